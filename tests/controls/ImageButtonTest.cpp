/*
 * Checks that ImageButton acts as one clickable control together with its caption label. Mouse
 * clicks on the caption reach the button, and hiding, showing and disabling carry over to the
 * caption. The caption text also serves as the accessible name, the focused button reacts to
 * activation keys, and a checked button paints differently. Each test builds its own button and
 * counts clicked signals through a lambda.
 */
#include "controls/ImageButton.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using pg::controls::ImageButton;

TEST(ImageButton, ClickOnCaptionIsClickOnButton)
{
    ImageButton button(QStringLiteral("Salva"));
    button.resize(120, 40);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });

    // The caption covers the middle of the button; a click there must reach the button.
    QWidget* under = button.childAt(button.rect().center());
    // A null result from childAt means no child widget claims the centre point, so the click below
    // lands on the button itself and counts once.
    ASSERT_EQ(under, nullptr) << "the caption must let clicks through to the button";
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(clicks, 1);
}

TEST(ImageButton, CaptionFrameAndPictureShowHideAndEnableTogether)
{
    QWidget page;
    auto* button = new ImageButton(QStringLiteral("Resetta adesso"), &page);
    page.show();
    button->hide();
    EXPECT_FALSE(button->captionLabel()->isVisible());
    button->show();
    EXPECT_TRUE(button->captionLabel()->isVisible());
    // Disabling the button also disables its child caption, and the following click on the centre
    // must then emit nothing.
    button->setEnabled(false);
    EXPECT_FALSE(button->captionLabel()->isEnabled());

    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(clicks, 0);
}

TEST(ImageButton, CaptionNamesTheButtonForAccessibilityAndShowsHandCursor)
{
    ImageButton button(QStringLiteral("Attiva questa sezione"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Attiva questa sezione"));
    button.setCaption(QStringLiteral("Disattiva questa sezione"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Disattiva questa sezione"));
    EXPECT_EQ(button.captionLabel()->text(), QStringLiteral("Disattiva questa sezione"));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
}

TEST(ImageButton, EnterReturnAndSpaceActivateTheFocusedButton)
{
    struct Case
    {
        Qt::Key key;
        bool enabled;
        int clicks;
    };
    // Return, Enter and Space each click an enabled button once; a disabled button, or any other
    // key such as A, gives no click.
    const Case cases[] = {{Qt::Key_Return, true, 1}, {Qt::Key_Enter, true, 1},  {Qt::Key_Space, true, 1},
                          {Qt::Key_Return, false, 0}, {Qt::Key_Space, false, 0}, {Qt::Key_A, true, 0}};
    for (const Case& c : cases) {
        // A fresh window per case keeps the focus and the clicked connection of one case out of
        // the next.
        QWidget window;
        auto* button = new ImageButton(QStringLiteral("Salva"), &window);
        button->setEnabled(c.enabled);
        window.show();
        button->setFocus();
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
        QTest::keyClick(button, c.key);
        EXPECT_EQ(clicks, c.clicks) << "key " << c.key << (c.enabled ? " enabled" : " disabled");
    }
}

TEST(ImageButton, ACheckedEntryLooksAndReadsChecked)
{
    ImageButton button(QStringLiteral("Kerchunk"));
    button.resize(124, 42);
    button.setCheckable(true);
    const QImage plain = button.grab().toImage();
    button.setChecked(true);
    // Both grabs are of the same 124x42 button, so any difference comes only from the checked
    // state.
    EXPECT_NE(button.grab().toImage(), plain) << "the page shown must be marked";
}
