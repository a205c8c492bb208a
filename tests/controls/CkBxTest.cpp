/*
 * Exercises the CkBx check-box control through its setters, mouse and key events, its own painting
 * and its property-bag save and load. A fixture puts each box in a container with its own font and
 * text colour, so defaults inherited from the container can be told apart from the control's own,
 * and it records Click signals and the names sent by propertyChanged. Rendering helpers paint the
 * control onto a transparent image, compare its top-left 16x16 area with the control's own
 * picture(), and locate caption ink by an alpha threshold. Table-driven suites cover clicks,
 * enabling, colour changes, key flips, overflow and loading, and each row prints under its name.
 */
#include "controls/CkBx.h"

#include "controls/OverflowError.h"
#include "controls/PropertyBag.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using pg::controls::CkBx;
using pg::controls::OverflowError;
using pg::controls::PropertyBag;
using Picture = CkBx::BoxPicture;

namespace pg::controls {
// Failure messages name the picture instead of printing a number.
void PrintTo(CkBx::BoxPicture picture, std::ostream* os)
{
    *os << QMetaEnum::fromType<CkBx::BoxPicture>().valueToKey(static_cast<int>(picture));
}
} // namespace pg::controls

namespace {

// A colour no default would produce, used as the container's WindowText so that a ForeColor taken
// from the container (the defaults test and the empty-bag load) can be recognised.
const QColor containerText(0x20, 0x40, 0x60);

// Both sides of every image comparison go through this format, the same one rendered() uses, so
// equality depends on pixels rather than on how the pixmap happened to be stored.
QImage asImage(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The control as it paints itself, without a background: outside the box and the caption the
// image stays transparent.
QImage rendered(CkBx& box)
{
    // The image is exactly the control's size, so coordinates in it are widget coordinates: the
    // box sits at 0..15 and the caption starts further right.
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    // Filling with transparent keeps alpha 0 wherever the control paints nothing, which ink() and
    // the None check rely on.
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, leaving out DrawWindowBackground, so the widget's background is
    // not filled in and only the box and caption leave ink.
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage boxArea(const QImage& image)
{
    // The box picture occupies the top-left 16x16 pixels, the same size every picture is checked
    // to have.
    return image.copy(0, 0, 16, 16);
}

// Bounding box of the clearly drawn pixels within area.
QRect ink(const QImage& image, const QRect& area)
{
    // Starts null; uniting it with each qualifying 1x1 rect grows it to their bounding box, and it
    // stays null when no pixel qualifies.
    QRect found;
    // Clipping the area to the image keeps pixel() within range even when a caller's rectangle
    // runs past the edges.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // An alpha above 96 out of 255 counts as ink; faint antialiasing fringes, say alpha
            // 64, are ignored so extents are not widened by a pixel of blur.
            if (qAlpha(image.pixel(x, y)) > 96)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

QRect captionInk(const QImage& image)
{
    // Everything right of the 16-pixel box area, at full height; for a 150-pixel-wide control that
    // is columns 16 to 149.
    return ink(image, QRect(16, 0, image.width() - 16, image.height()));
}

void expectBoxShows(CkBx& box, Picture expected)
{
    const QImage drawn = boxArea(rendered(box));
    // For None the control must leave the box area transparent, so the whole 16x16 region has to
    // show no ink at all.
    if (expected == Picture::None) {
        EXPECT_TRUE(ink(drawn, drawn.rect()).isNull()) << "no box picture should be drawn";
    } else {
        // Exact pixel equality: the area drawn must be the very pixmap the control returns for
        // that picture.
        EXPECT_EQ(drawn, asImage(box.picture(expected))) << "the box drawn is not the picture in view";
    }
}

// A container with its own font and text colour, so the defaults that come from it are visible.
class CkBxTest : public ::testing::Test
{
protected:
    CkBxTest()
    {
        // A serif 9-point font differs from the control's own Arial 10 bold default, so a font
        // inherited from the container is distinguishable.
        m_container.setFont(QFont(QStringLiteral("DejaVu Serif"), 9));
        QPalette colors = m_container.palette();
        colors.setColor(QPalette::WindowText, containerText);
        m_container.setPalette(colors);
        // Large enough to hold a 150x28 box and the later resizes to 200x40 and 150x48 without
        // clipping.
        m_container.resize(400, 200);
        // The first box is added before the container is shown, so it becomes visible together
        // with it.
        m_box = addBox(QStringLiteral("Check1"));
        m_container.show();
    }

    CkBx* addBox(const QString& name)
    {
        // The container owns the box through Qt parenting and deletes it when the fixture ends.
        auto* box = new CkBx(name, &m_container);
        QObject::connect(box, &CkBx::Click, [this] { ++m_clicks; });
        // Names are appended in the order they arrive; tests either clear the list before acting
        // or look only at its last entry.
        QObject::connect(box, &CkBx::propertyChanged, [this](const QString& name) { m_marks.append(name); });
        // A child created after its parent is already visible stays hidden until shown, so boxes
        // added later by tests need this call.
        box->show();
        return box;
    }

    // (8, 8) is the centre of the 16x16 box, so the click lands on the box rather than on the
    // caption.
    void click(CkBx* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8)); }

    QWidget m_container;
    CkBx* m_box = nullptr;
    int m_clicks = 0;
    QStringList m_marks;
};

TEST_F(CkBxTest, NewInstanceHasTheDocumentedDefaults)
{
    // With no caption set, the caption is the name passed to the constructor.
    EXPECT_EQ(m_box->caption(), QStringLiteral("Check1"));
    EXPECT_EQ(m_box->accessibleName(), QStringLiteral("Check1"));
    EXPECT_EQ(m_box->size(), QSize(150, 28));
    EXPECT_EQ(m_box->sizeHint(), QSize(150, 28));
    EXPECT_EQ(m_box->captionFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(m_box->captionFont().pointSize(), 10);
    EXPECT_TRUE(m_box->captionFont().bold());
    // The text colour comes from the container's palette, not from a fixed default.
    EXPECT_EQ(m_box->foreColor(), containerText);
    EXPECT_TRUE(m_box->boxEnabled());
    EXPECT_EQ(m_box->value(), 0);
    EXPECT_EQ(m_box->checkColor(), 0);
    EXPECT_EQ(m_box->boxPicture(), Picture::imgBlankCheck);
    // The stored picture starts as None; this is why a key flip or re-enabling on a box that was
    // never checked shows no box at all.
    EXPECT_EQ(m_box->storedPicture(), Picture::None);
    EXPECT_EQ(m_box->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(m_box->focusPolicy(), Qt::StrongFocus);
    expectBoxShows(*m_box, Picture::imgBlankCheck);
}

// The pictures are drawn by the program; these checks keep the artwork telling its states apart.
TEST(CkBxPictures, EachPictureIsDistinctAndCarriesItsColour)
{
    // A box with no parent is enough here, since the pictures are asked for directly and not
    // rendered.
    CkBx box;
    const QList<Picture> pictures = {Picture::imgBlankCheck,  Picture::imgRedCheck,
                                     Picture::imgGreenCheck,  Picture::imgBlueCheck,
                                     Picture::imgGrayChecked, Picture::imgGrayUnChecked};
    for (Picture picture : pictures) {
        SCOPED_TRACE(::testing::PrintToString(picture));
        EXPECT_EQ(box.picture(picture).size(), QSize(16, 16));
        // Every ordered pair is compared, 30 comparisons for six pictures, so no two states share
        // artwork.
        for (Picture other : pictures) {
            if (other != picture) {
                EXPECT_NE(asImage(box.picture(picture)), asImage(box.picture(other)))
                    << ::testing::PrintToString(other);
            }
        }
    }
    // None stands for no picture, so its pixmap is null rather than an empty 16x16 image.
    EXPECT_TRUE(box.picture(Picture::None).isNull());

    // The most saturated pixel of a picture is its check mark, if it has one.
    const auto markColour = [&](Picture picture) {
        const QImage image = asImage(box.picture(picture));
        QColor best(Qt::white);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // Only fully opaque pixels count, so a semi-transparent fringe with distorted
                // colour cannot win.
                if (colour.alpha() == 255 && colour.hsvSaturation() > best.hsvSaturation())
                    best = colour;
            }
        }
        return best;
    };
    const struct
    {
        Picture picture;
        int hueFrom, hueTo;
    } coloured[] = {
        {Picture::imgRedCheck, -1, 15}, {Picture::imgGreenCheck, 90, 150}, {Picture::imgBlueCheck, 200, 250}};
    for (const auto& row : coloured) {
        SCOPED_TRACE(::testing::PrintToString(row.picture));
        const QColor mark = markColour(row.picture);
        // Saturation runs 0 to 255, so above 150 demands a strongly coloured mark rather than a
        // tint.
        EXPECT_GT(mark.hsvSaturation(), 150);
        // Hues above 345 are moved below zero so red near 360 compares against the -1..15 range:
        // 359 becomes -1 and passes, 350 becomes -10 and fails.
        const int hue = mark.hsvHue() > 345 ? mark.hsvHue() - 360 : mark.hsvHue();
        EXPECT_GE(hue, row.hueFrom);
        EXPECT_LE(hue, row.hueTo);
    }
    // The blank and both grey pictures must contain no saturated opaque pixel at all.
    for (Picture grey : {Picture::imgBlankCheck, Picture::imgGrayChecked, Picture::imgGrayUnChecked})
        EXPECT_EQ(markColour(grey).hsvSaturation(), 0) << ::testing::PrintToString(grey);
}

// Table rows print as their name in test output.
template <typename Case>
requires requires(const Case& row)
{
    // Restricts this overload to row types that have a name member; being in the same namespace as
    // the row structs, it is found by argument-dependent lookup when gtest prints a parameter.
    row.name;
}
void PrintTo(const Case& row, std::ostream* os)
{
    *os << row.name;
}

struct ClickCase
{
    const char* name;
    bool enabled;
    int checkColor;
    int valueBefore;
    int valueAfter;
    Picture shown;
    // How many Click signals one click should raise: 1 when enabled, 0 when disabled.
    int clicksRaised;
};

class CkBxClick : public CkBxTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(CkBxClick, TogglesOnlyWhenEnabled)
{
    const ClickCase& c = GetParam();
    // Colour is set before Value, so the value set already draws with the chosen colour.
    m_box->setCheckColor(c.checkColor);
    m_box->setValue(c.valueBefore);
    // Enabled is set last so a disabled row starts from the grey picture of its value.
    m_box->setBoxEnabled(c.enabled);
    // Marks left over from the setup would otherwise hide whether the click itself marked Value.
    m_marks.clear();

    click(m_box);

    EXPECT_EQ(m_box->value(), c.valueAfter);
    EXPECT_EQ(m_box->boxPicture(), c.shown);
    EXPECT_EQ(m_clicks, c.clicksRaised);
    // Value is marked as changed exactly when the click was taken, that is when the box is
    // enabled.
    EXPECT_EQ(m_marks.contains(QStringLiteral("Value")), c.enabled);
}

// An enabled click sets Value to 0 only when it was 1 and to 1 from anything else: -1 becomes 1 in
// red under colour 0, and 2 becomes 1 in blue under colour 2. A disabled box keeps its value and
// grey picture and raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CkBxClick,
    ::testing::Values(ClickCase{"UncheckedGreenBecomesGreenCheck", true, 1, 0, 1, Picture::imgGreenCheck, 1},
                      ClickCase{"CheckedGreenBecomesEmpty", true, 1, 1, 0, Picture::imgBlankCheck, 1},
                      ClickCase{"ValueTwoBecomesChecked", true, 2, 2, 1, Picture::imgBlueCheck, 1},
                      ClickCase{"NegativeValueBecomesChecked", true, 0, -1, 1, Picture::imgRedCheck, 1},
                      ClickCase{"DisabledUncheckedIgnoresClick", false, 1, 0, 0, Picture::imgGrayUnChecked,
                                0},
                      ClickCase{"DisabledCheckedIgnoresClick", false, 1, 1, 1, Picture::imgGrayChecked, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CkBxTest, TwoClicksDrawTheGreenCheckThenTheEmptyBox)
{
    m_box->setCheckColor(1);
    click(m_box);
    EXPECT_EQ(m_box->value(), 1);
    EXPECT_EQ(m_clicks, 1);
    // The first click draws the green check because colour 1 was chosen before it.
    expectBoxShows(*m_box, Picture::imgGreenCheck);

    click(m_box);
    EXPECT_EQ(m_box->value(), 0);
    EXPECT_EQ(m_clicks, 2);
    expectBoxShows(*m_box, Picture::imgBlankCheck);
}

TEST_F(CkBxTest, OnlyALeftPressAndReleaseOnTheControlIsAClick)
{
    // A right click must be ignored entirely.
    QTest::mouseClick(m_box, Qt::RightButton, {}, QPoint(8, 8));
    QTest::mousePress(m_box, Qt::LeftButton, {}, QPoint(8, 8));
    // x 300 lies outside the 150-wide control, so the release is not over it and no click results.
    QTest::mouseRelease(m_box, Qt::LeftButton, {}, QPoint(300, 8)); // dragged off before release
    EXPECT_EQ(m_clicks, 0);
    EXPECT_EQ(m_box->value(), 0);

    // The caption is part of the clickable area, not just the 16x16 box.
    QTest::mouseClick(m_box, Qt::LeftButton, {}, QPoint(100, 20)); // on the caption
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_box->value(), 1);
}

struct EnableCase
{
    const char* name;
    std::function<void(CkBx&)> setUp;
    Picture whenDisabled;
    Picture whenEnabledAgain;
};

class CkBxEnable : public CkBxTest, public ::testing::WithParamInterface<EnableCase>
{
};

TEST_P(CkBxEnable, DisabledIsGreyAndEnablingShowsTheCurrentMark)
{
    const EnableCase& c = GetParam();
    c.setUp(*m_box);
    // Saved so the test can show that disabling and enabling never change Value.
    const qint16 value = m_box->value();

    m_box->setBoxEnabled(false);
    EXPECT_EQ(m_box->boxPicture(), c.whenDisabled);
    expectBoxShows(*m_box, c.whenDisabled);

    m_box->setBoxEnabled(true);
    EXPECT_EQ(m_box->boxPicture(), c.whenEnabledAgain);
    EXPECT_EQ(m_box->value(), value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CkBxEnable,
    ::testing::Values(EnableCase{"CheckedRed", [](CkBx& b) { b.setValue(1); }, Picture::imgGrayChecked,
                                 Picture::imgRedCheck},
                      EnableCase{"CheckedBlue",
                                 [](CkBx& b) {
                                     // Colour comes before Value so the stored check is blue when
                                     // the value is set.
                                     b.setCheckColor(2);
                                     b.setValue(1);
                                 },
                                 Picture::imgGrayChecked, Picture::imgBlueCheck},
                      EnableCase{"Unchecked", [](CkBx& b) { b.setValue(0); }, Picture::imgGrayUnChecked,
                                 Picture::imgBlankCheck},
                      // Any value but 0 counts as checked here, and shows whatever mark imgStore holds.
                      EnableCase{"ValueTwoAfterAGreenCheck",
                                 [](CkBx& b) {
                                     // Value 1 stores the green check; the following 2 is checked
                                     // too but leaves that stored green in place, which
                                     // re-enabling then shows.
                                     b.setCheckColor(1);
                                     b.setValue(1);
                                     b.setValue(2);
                                 },
                                 Picture::imgGrayChecked, Picture::imgGreenCheck},
                      EnableCase{"ValueTwoNeverChecked", [](CkBx& b) { b.setValue(2); },
                                 Picture::imgGrayChecked, Picture::None},
                      EnableCase{"ColourChosenWhileDisabled",
                                 [](CkBx& b) {
                                     b.setValue(1);
                                     b.setBoxEnabled(false);
                                     // The colour chosen while disabled is not shown until the box
                                     // is enabled again, which then draws green.
                                     b.setCheckColor(1);
                                 },
                                 Picture::imgGrayChecked, Picture::imgGreenCheck}),
    [](const auto& info) { return std::string(info.param.name); });

struct ColourCase
{
    const char* name;
    int newColour;
    std::function<void(CkBx&)> next;
    Picture shownAfterNext;
};

class CkBxColour : public CkBxTest, public ::testing::WithParamInterface<ColourCase>
{
};

TEST_P(CkBxColour, NewColourShowsFromTheNextSetOn)
{
    const ColourCase& c = GetParam();
    // Colour 0 is red, so Value 1 draws the red check.
    m_box->setValue(1);
    ASSERT_EQ(m_box->boxPicture(), Picture::imgRedCheck);

    // The test expects the new colour to be remembered but not drawn until a later set, click or
    // key.
    m_box->setCheckColor(c.newColour);
    EXPECT_EQ(m_box->checkColor(), c.newColour);
    EXPECT_EQ(m_box->boxPicture(), Picture::imgRedCheck) << "the check in view must not change yet";
    expectBoxShows(*m_box, Picture::imgRedCheck);

    c.next(*m_box);
    EXPECT_EQ(m_box->boxPicture(), c.shownAfterNext);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CkBxColour,
    ::testing::Values(
        ColourCase{"BlueOnNextValueSet", 2, [](CkBx& b) { b.setValue(1); }, Picture::imgBlueCheck},
        ColourCase{"BlueOnNextEnabledSet", 2, [](CkBx& b) { b.setBoxEnabled(true); }, Picture::imgBlueCheck},
        ColourCase{"GreenAfterUncheckAndCheck", 1,
                   [](CkBx& b) {
                       // The first click unchecks the box, and the second checks it again, now
                       // drawing the new colour.
                       QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(8, 8));
                       QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(8, 8));
                   },
                   Picture::imgGreenCheck},
        // A key shows imgStore whenever the picture in view is another one.
        ColourCase{"BlueOnKeyPress", 2, [](CkBx& b) { QTest::keyClick(&b, Qt::Key_Space); },
                   Picture::imgBlueCheck},
        ColourCase{"UnknownColourKeepsRed", 3, [](CkBx& b) { b.setValue(1); }, Picture::imgRedCheck},
        ColourCase{"NegativeColourKeepsRed", -1, [](CkBx& b) { b.setValue(1); }, Picture::imgRedCheck}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase
{
    const char* name;
    std::function<void(CkBx&)> setUp;
    Picture afterFirstKey;
    Picture afterSecondKey;
};

class CkBxKey : public CkBxTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(CkBxKey, AnyKeyFlipsOnlyThePicture)
{
    const KeyCase& c = GetParam();
    c.setUp(*m_box);
    // Value, Enabled, the click count and the marks are snapshotted so the test can prove a key
    // changes nothing but the picture.
    const qint16 value = m_box->value();
    const bool enabled = m_box->boxEnabled();
    m_marks.clear();

    // The first key swaps the picture in view for the stored one, or for the blank box when the
    // stored one is already showing; the second key swaps back.
    QTest::keyClick(m_box, Qt::Key_A);
    EXPECT_EQ(m_box->boxPicture(), c.afterFirstKey);
    expectBoxShows(*m_box, c.afterFirstKey);
    QTest::keyClick(m_box, Qt::Key_Space);
    EXPECT_EQ(m_box->boxPicture(), c.afterSecondKey);

    EXPECT_EQ(m_box->value(), value);
    EXPECT_EQ(m_box->boxEnabled(), enabled);
    EXPECT_EQ(m_clicks, 0);
    EXPECT_TRUE(m_marks.isEmpty()) << m_marks.join(QLatin1Char(',')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CkBxKey,
                         ::testing::Values(KeyCase{"CheckedRed", [](CkBx& b) { b.setValue(1); },
                                                   Picture::imgBlankCheck, Picture::imgRedCheck},
                                           KeyCase{"UncheckedAfterAGreenCheck",
                                                   [](CkBx& b) {
                                                       // Colour 1 then Value 1 stores green; Value 0 puts
                                                       // the blank box in view while the green stays
                                                       // stored.
                                                       b.setCheckColor(1);
                                                       b.setValue(1);
                                                       b.setValue(0);
                                                   },
                                                   Picture::imgGreenCheck, Picture::imgBlankCheck},
                                           // imgStore is still empty, so the flip shows no box at all.
                                           KeyCase{"NeverChecked", [](CkBx&) {}, Picture::None,
                                                   Picture::imgBlankCheck},
                                           KeyCase{"DisabledChecked",
                                                   [](CkBx& b) {
                                                       // Disabling shows the grey check, so the first key
                                                       // brings up the stored red and the second shows
                                                       // blank.
                                                       b.setValue(1);
                                                       b.setBoxEnabled(false);
                                                   },
                                                   Picture::imgRedCheck, Picture::imgBlankCheck},
                                           // imgStore takes a new colour only while enabled and
                                           // at Value 1.
                                           KeyCase{"ColourChosenWhileDisabled",
                                                   [](CkBx& b) {
                                                       b.setValue(1);
                                                       b.setBoxEnabled(false);
                                                       b.setCheckColor(1);
                                                   },
                                                   Picture::imgRedCheck, Picture::imgBlankCheck},
                                           KeyCase{"ColourChosenAtValueTwo",
                                                   [](CkBx& b) {
                                                       b.setValue(1);
                                                       b.setValue(2);
                                                       // Colour 2 is chosen at Value 2, which leaves the
                                                       // stored red, so the flips alternate between blank
                                                       // and red.
                                                       b.setCheckColor(2);
                                                   },
                                                   Picture::imgBlankCheck, Picture::imgRedCheck}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CkBxTest, ResizeShowsTheEmptyBoxUntilTheValueIsSetAgain)
{
    m_box->setValue(1);
    // A resize puts the blank box in view although Value stays 1.
    m_box->resize(200, 40);
    EXPECT_EQ(m_box->boxPicture(), Picture::imgBlankCheck);
    EXPECT_EQ(m_box->value(), 1);
    expectBoxShows(*m_box, Picture::imgBlankCheck);

    // Setting the same value again redraws the check for it.
    m_box->setValue(1);
    EXPECT_EQ(m_box->boxPicture(), Picture::imgRedCheck);
}

TEST(CkBxPlacement, FirstShowingKeepsTheCheck)
{
    // Qt delivers the size of a hidden widget when it is shown or rendered; that is no resize.
    QWidget hidden;
    auto* shown = new CkBx(QStringLiteral("Shown"), &hidden);
    // The resize happens while the parent is still hidden, so Qt delivers it later, when the
    // parent is shown.
    shown->resize(160, 30);
    shown->setCheckColor(1);
    shown->setValue(1);
    // Showing the parent delivers that pending size, which the control must not treat as a resize
    // that blanks the check.
    hidden.show();
    EXPECT_EQ(shown->boxPicture(), Picture::imgGreenCheck);

    CkBx alone(QStringLiteral("Alone"));
    alone.setValue(1);
    // Rendering comes first, so the size delivered to a never-shown top-level widget during render
    // is checked not to blank the red check either.
    expectBoxShows(alone, Picture::imgRedCheck);
    EXPECT_EQ(alone.boxPicture(), Picture::imgRedCheck);
}

struct OverflowCase
{
    const char* name;
    std::function<void(CkBx&)> act;
};

class CkBxOverflow : public CkBxTest, public ::testing::WithParamInterface<OverflowCase>
{
};

TEST_P(CkBxOverflow, NumberOutside16BitsRaisesOverflowAndChangesNothing)
{
    // Blue at Value 1 is a state no failed set could produce by accident, so any change would
    // show.
    m_box->setCheckColor(2);
    m_box->setValue(1);
    m_marks.clear();

    try {
        GetParam().act(*m_box);
        // Reached only when the setter returned without throwing.
        FAIL() << "no overflow raised";
    } catch (const OverflowError& error) {
        // The error carries number 6 and the text "Overflow".
        EXPECT_EQ(error.number(), 6);
        EXPECT_STREQ(error.what(), "Overflow");
    }
    // A rejected number leaves colour, value, picture and marks exactly as they were.
    EXPECT_EQ(m_box->checkColor(), 2);
    EXPECT_EQ(m_box->value(), 1);
    EXPECT_EQ(m_box->boxPicture(), Picture::imgBlueCheck);
    EXPECT_TRUE(m_marks.isEmpty());
}

// Each row is one step past a 16-bit signed limit (32768, -32769), or far beyond it (40000, 65536,
// 70000); the last two go through Qt's property system rather than the setters.
INSTANTIATE_TEST_SUITE_P(
    Cases, CkBxOverflow,
    ::testing::Values(
        OverflowCase{"ValueAbove", [](CkBx& b) { b.setValue(32768); }},
        OverflowCase{"ValueBelow", [](CkBx& b) { b.setValue(-32769); }},
        OverflowCase{"CheckColorAbove", [](CkBx& b) { b.setCheckColor(40000); }},
        OverflowCase{"CheckColorBelow", [](CkBx& b) { b.setCheckColor(-32769); }},
        OverflowCase{"ValueAsQtProperty", [](CkBx& b) { b.setProperty("Value", QVariant(qint64(70000))); }},
        OverflowCase{"CheckColorAsQtProperty", [](CkBx& b) { b.setProperty("CheckColor", 65536); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CkBxTest, NumbersAtThe16BitLimitsAreAccepted)
{
    // 32767 and -32768 are the exact ends of the signed 16-bit range and must be stored unchanged.
    for (qint64 number : {qint64(32767), qint64(-32768)}) {
        m_box->setValue(number);
        m_box->setCheckColor(number);
        EXPECT_EQ(m_box->value(), number);
        EXPECT_EQ(m_box->checkColor(), number);
    }
    // Neither is a known value or colour, so the picture of the last known state stays.
    EXPECT_EQ(m_box->boxPicture(), Picture::imgBlankCheck);
}

TEST_F(CkBxTest, LoadingAnOutOfRangeNumberRaisesOverflow)
{
    for (const char* name : {"CheckColor", "Value"}) {
        PropertyBag bag;
        // The third argument is the default for the entry; 40000 is outside 16 bits for both
        // properties.
        bag.writeProperty(QLatin1String(name), 40000, 0);
        // A fresh box for each name keeps one property's failure from affecting the other's load.
        EXPECT_THROW(addBox(QStringLiteral("Loaded"))->loadProperties(bag), OverflowError) << name;
    }
}

TEST_F(CkBxTest, EverySetMarksItsPropertyChangedUnderItsName)
{
    const struct
    {
        const char* name;
        QVariant value;
    } rows[] = {
        {"Caption", QStringLiteral("&Attiva")},
        {"CheckColor", qint64(1)},
        {"Enabled", false},
        {"Font", QVariant::fromValue(QFont(QStringLiteral("DejaVu Sans"), 12))},
        {"ForeColor", QVariant::fromValue(QColor(Qt::darkRed))},
        {"Value", qint64(1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_marks.clear();
        // setProperty returns true only for a property the class declares, so a misspelt name
        // fails here.
        ASSERT_TRUE(m_box->setProperty(row.name, row.value));
        ASSERT_FALSE(m_marks.isEmpty());
        // Other marks may come first; only the last one must carry this property's name.
        EXPECT_EQ(m_marks.back(), QLatin1String(row.name));
        // The value read back through the Qt property must equal the one written.
        EXPECT_EQ(m_box->property(row.name), row.value);
    }
}

// The caption rectangle starts 20 pixels from the left and reaches the right and bottom edges.
TEST_F(CkBxTest, CaptionIsDrawnBesideTheBoxInForeColor)
{
    m_box->setCaption(QStringLiteral("Prova"));
    m_box->setForeColor(QColor(Qt::red));
    const QImage image = rendered(*m_box);
    const QRect caption = captionInk(image);
    ASSERT_FALSE(caption.isNull());
    EXPECT_GE(caption.left(), 20);
    // The caption area starts at x 20; up to 3 more pixels are allowed for the first glyph's side
    // bearing.
    EXPECT_LE(caption.left(), 23);
    // Text is drawn from near the top of the 28-pixel control, not centred lower down.
    EXPECT_LE(caption.top(), 6);

    int reddest = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only fully opaque pure red counts; antialiased edges blend with transparency and are
            // skipped.
            if (pixel.alpha() == 255 && pixel.red() == 255 && pixel.green() == 0 && pixel.blue() == 0)
                ++reddest;
        }
    }
    // More than ten such pixels require solid glyph strokes drawn in ForeColor itself.
    EXPECT_GT(reddest, 10) << "the caption is not drawn in ForeColor";
}

TEST_F(CkBxTest, CaptionBreaksLinesButDoesNotWrapWords)
{
    // 48 pixels leave room for a second line of the 10-point caption font.
    m_box->resize(150, 48);
    const int lineSpacing = QFontMetrics(m_box->captionFont()).lineSpacing();
    const struct
    {
        const char* caption;
        bool twoLines;
    } rows[] = {
        {"Riga uno\nRiga due", true},
        {"Riga uno\r\nRiga due", true},
        {"Riga uno\rRiga due", true},
        {"Una didascalia troppo lunga per la riga", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        m_box->setCaption(QString::fromLatin1(row.caption));
        const QRect caption = captionInk(rendered(*m_box));
        // Ink at or below one line spacing can only belong to a second line; if lineSpacing were
        // 16, a single line ends above row 16, and any bottom of 16 or more means two.
        EXPECT_EQ(caption.bottom() >= lineSpacing, row.twoLines) << "ink ends at " << caption.bottom();
        if (!row.twoLines) {
            // Within 6 pixels of the right edge means the long text ran on and was clipped instead
            // of wrapping onto a second line.
            EXPECT_GE(caption.right(), m_box->width() - 6) << "a long caption runs to the right edge";
        }
    }
}

TEST_F(CkBxTest, AmpersandUnderlinesTheNextCharacterInsteadOfBeingDrawn)
{
    m_box->setCaption(QStringLiteral("Attiva"));
    const QRect plain = captionInk(rendered(*m_box));
    m_box->setCaption(QStringLiteral("&Attiva"));
    const QImage underlinedImage = rendered(*m_box);
    const QRect underlined = captionInk(underlinedImage);

    // The same left and right extents, to one pixel, show the ampersand took no space.
    EXPECT_LE(std::abs(underlined.left() - plain.left()), 1) << "an ampersand was drawn";
    EXPECT_LE(std::abs(underlined.right() - plain.right()), 1);
    // The underline under the A extends the ink below the plain caption's lowest row.
    EXPECT_GT(underlined.bottom(), plain.bottom()) << "no underline under the A";
    EXPECT_EQ(m_box->accessibleName(), QStringLiteral("Attiva"));

    m_box->setCaption(QStringLiteral("A && B"));
    // A doubled ampersand stands for a single literal one.
    EXPECT_EQ(m_box->accessibleName(), QStringLiteral("A & B"));
}

struct LoadCase
{
    const char* name;
    QList<std::pair<QString, QVariant>> stored;
    Picture shown;
    int checkColor;
    bool enabled;
    int value;
};

class CkBxLoad : public CkBxTest, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(CkBxLoad, ShowsTheStoredStateWithoutMarkingChanges)
{
    const LoadCase& c = GetParam();
    PropertyBag bag;
    // Each pair is written with no default, so the bag holds exactly the listed entries.
    for (const auto& [name, value] : c.stored)
        bag.writeProperty(name, value, QVariant());
    CkBx* box = addBox(QStringLiteral("Check2"));
    // Marks raised while the box was created are cleared so only the load is checked.
    m_marks.clear();

    box->loadProperties(bag);

    EXPECT_EQ(box->boxPicture(), c.shown);
    expectBoxShows(*box, c.shown);
    EXPECT_EQ(box->checkColor(), c.checkColor);
    EXPECT_EQ(box->boxEnabled(), c.enabled);
    EXPECT_EQ(box->value(), c.value);
    // Loading must not report any property as changed.
    EXPECT_TRUE(m_marks.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CkBxLoad,
    ::testing::Values(
        LoadCase{"NothingStored", {}, Picture::imgBlankCheck, 0, true, 0},
        LoadCase{"CheckedDefaultsToRed", {{QStringLiteral("Value"), 1}}, Picture::imgRedCheck, 0, true, 1},
        LoadCase{"CheckedGreen",
                 {{QStringLiteral("CheckColor"), 1}, {QStringLiteral("Value"), 1}},
                 Picture::imgGreenCheck,
                 1,
                 true,
                 1},
        // The bag's own order does not matter: the colour is always read first.
        LoadCase{"ValueStoredBeforeColour",
                 {{QStringLiteral("Value"), 1}, {QStringLiteral("CheckColor"), 2}},
                 Picture::imgBlueCheck,
                 2,
                 true,
                 1},
        LoadCase{"DisabledChecked",
                 {{QStringLiteral("CheckColor"), 2},
                  {QStringLiteral("Enabled"), false},
                  {QStringLiteral("Value"), 1}},
                 Picture::imgGrayChecked,
                 2,
                 false,
                 1},
        // No valid colour ever filled imgStore, so there is no box to show.
        LoadCase{"CheckColorFiveShowsNoBox",
                 {{QStringLiteral("CheckColor"), 5}, {QStringLiteral("Value"), 1}},
                 Picture::None,
                 5,
                 true,
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CkBxTest, LoadingWithoutStoredValuesTakesNameAndContainerLook)
{
    CkBx* box = addBox(QStringLiteral("Check9"));
    // Caption and ForeColor are changed first to show that an empty bag resets them, not that they
    // were never set.
    box->setCaption(QStringLiteral("Altro"));
    box->setForeColor(Qt::green);
    box->loadProperties(PropertyBag());

    EXPECT_EQ(box->caption(), QStringLiteral("Check9"));
    // The font falls back to the container's serif 9, not the control's own Arial default.
    EXPECT_EQ(box->captionFont(), m_container.font());
    EXPECT_EQ(box->foreColor(), containerText);
}

TEST_F(CkBxTest, SavingLeavesOutDefaultsAndKeepsTheOrder)
{
    PropertyBag fresh;
    // A fresh box differs from a loaded one only by its Arial font, so only Font is saved.
    m_box->saveProperties(fresh);
    // Only the font differs from what loading would assume (the container's font).
    EXPECT_EQ(fresh.names(), QStringList{QStringLiteral("Font")});

    m_box->setForeColor(Qt::darkBlue);
    m_box->setValue(1);
    m_box->setBoxEnabled(false);
    m_box->setCheckColor(2);
    // Properties are set in an order different from the order saved, which is fixed whatever the
    // order of the sets.
    m_box->setCaption(QStringLiteral("Spunta"));
    PropertyBag changed;
    m_box->saveProperties(changed);
    EXPECT_EQ(changed.names(),
              (QStringList{QStringLiteral("Caption"), QStringLiteral("CheckColor"), QStringLiteral("Enabled"),
                           QStringLiteral("Value"), QStringLiteral("Font"), QStringLiteral("ForeColor")}));

    // A value set back to its default is dropped from a bag written again.
    m_box->setValue(0);
    // Written into the same bag, so the Value entry from the earlier save must be removed, not
    // just left alone.
    m_box->saveProperties(changed);
    EXPECT_FALSE(changed.contains(QStringLiteral("Value")));
    // Reading with default 0 returns 0 once the entry is gone.
    EXPECT_EQ(changed.readProperty(QStringLiteral("Value"), 0), QVariant(0));
}

TEST_F(CkBxTest, SavedPropertiesSurviveAStreamAndLoadIntoANewControl)
{
    // The caption holds a mnemonic and a CR LF break, both of which must survive the stream.
    m_box->setCaption(QStringLiteral("&Prova\r\nseconda riga"));
    m_box->setCheckColor(2);
    m_box->setValue(1);
    m_box->setBoxEnabled(false);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 12);
    font.setItalic(true);
    m_box->setCaptionFont(font);
    m_box->setForeColor(QColor(0x80, 0x10, 0x40));

    PropertyBag saved;
    m_box->saveProperties(saved);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Writer and reader both pin the same stream version, so the bytes read back are laid out
        // as written.
        out.setVersion(QDataStream::Qt_6_4);
        out << saved;
    }
    PropertyBag restored;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    in >> restored;
    // A stream error would leave the bag partial and make the comparisons below meaningless.
    ASSERT_EQ(in.status(), QDataStream::Ok);

    QWidget otherContainer;
    // A container font different from both the saved font and the fixture's, so the Font check
    // proves the font came from the bag.
    otherContainer.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    CkBx copy(QStringLiteral("Copia"), &otherContainer);
    copy.loadProperties(restored);

    for (const char* name : {"Caption", "CheckColor", "Enabled", "Font", "ForeColor", "Value"})
        EXPECT_EQ(copy.property(name), m_box->property(name)) << name;
    // Disabled, so the grey check is in view; re-enabling then shows blue, proving the loaded
    // colour 2 was kept.
    EXPECT_EQ(copy.boxPicture(), Picture::imgGrayChecked);
    copy.setBoxEnabled(true);
    EXPECT_EQ(copy.boxPicture(), Picture::imgBlueCheck);
}

TEST(CkBxQtProperties, CarryTheStoredNames)
{
    QStringList names;
    const QMetaObject& meta = CkBx::staticMetaObject;
    // Starting at propertyOffset skips QWidget's inherited properties, leaving only those CkBx
    // declares itself.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names.append(QLatin1String(meta.property(i).name()));
    // Sorted so the comparison does not depend on declaration order.
    names.sort();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Caption"), QStringLiteral("CheckColor"), QStringLiteral("Enabled"),
                           QStringLiteral("Font"), QStringLiteral("ForeColor"), QStringLiteral("Value")}));
}

// Six states side by side, for a person to look at: set PONTEGUARD_CKBX_DEMO to a file name
// to keep the picture.
TEST(CkBxDemo, SixStatesSideBySide)
{
    QWidget strip;
    // Without it the grab would not have a filled window background behind the boxes.
    strip.setAutoFillBackground(true);
    const struct
    {
        const char* caption;
        int checkColor;
        int value;
        bool enabled;
        Picture shown;
    } states[] = {
        {"Non spuntato", 0, 0, true, Picture::imgBlankCheck},
        {"&Rosso", 0, 1, true, Picture::imgRedCheck},
        {"&Verde", 1, 1, true, Picture::imgGreenCheck},
        {"&Blu", 2, 1, true, Picture::imgBlueCheck},
        {"Grigio spuntato", 0, 1, false, Picture::imgGrayChecked},
        {"Grigio vuoto", 0, 0, false, Picture::imgGrayUnChecked},
    };
    const int gap = 8;
    int x = gap;
    QList<CkBx*> boxes;
    for (const auto& state : states) {
        auto* box = new CkBx(QString::fromLatin1(state.caption), &strip);
        box->move(x, gap);
        box->setCheckColor(state.checkColor);
        box->setValue(state.value);
        box->setBoxEnabled(state.enabled);
        // With the default 150-pixel width the boxes sit 158 pixels apart, so after six x is 8 + 6
        // * 158 = 956.
        x += box->width() + gap;
        boxes.append(box);
    }
    // The strip is the total width by the control's default height plus a gap above and below.
    strip.resize(x, CkBx::defaultHeight + 2 * gap);
    // Grabbing makes the whole strip paint, so every box renders at least once before its picture
    // is checked.
    const QImage picture = asImage(strip.grab());

    for (qsizetype i = 0; i < boxes.size(); ++i) {
        CkBx* box = boxes.at(i);
        SCOPED_TRACE(box->caption().toStdString());
        EXPECT_EQ(box->boxPicture(), states[i].shown);
        // Nothing of the caption may be cut off by the control's edges.
        const QRect needed = QFontMetrics(box->captionFont())
                                 .boundingRect(QRect(0, 0, 1000, 1000), Qt::TextShowMnemonic, box->caption());
        // The caption must fit between its left offset and the control's right edge.
        EXPECT_LE(needed.width(), box->width() - CkBx::captionLeft);
        EXPECT_LE(needed.height(), box->height());
    }
    const QString keep = qEnvironmentVariable("PONTEGUARD_CKBX_DEMO");
    // An unset or empty variable skips saving; any other value is used as the file name.
    if (!keep.isEmpty()) {
        EXPECT_TRUE(picture.save(keep));
    }
}

} // namespace
