#include "controls/CaretRest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using pg::controls::CaretRest;

// The caret stops blinking after a while without input and blinks again at the next key or
// click; the blinking the system asks for comes back when the program lets go.
TEST(CaretRest, BlinkingRestsWhenNobodyTypesAndComesBackWithInput)
{
    QApplication::setCursorFlashTime(1000);
    QLineEdit edit;
    edit.show();
    {
        CaretRest caret;
        auto* idle = caret.findChild<QTimer*>(QStringLiteral("CaretRestTimer"));
        ASSERT_NE(idle, nullptr);
        EXPECT_TRUE(idle->isActive());
        EXPECT_EQ(idle->interval(), CaretRest::restAfterMs);
        EXPECT_EQ(QApplication::cursorFlashTime(), 1000);

        caret.rest(); // the idle timer's tick
        EXPECT_EQ(QApplication::cursorFlashTime(), 0);

        QTest::keyClick(&edit, Qt::Key_A);
        EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
        EXPECT_TRUE(idle->isActive());

        caret.rest();
        QTest::mouseClick(&edit, Qt::LeftButton);
        EXPECT_EQ(QApplication::cursorFlashTime(), 1000);

        caret.rest();
    }
    EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
}
