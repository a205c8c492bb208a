#include "text/TextRules.h"

#include <gtest/gtest.h>

using namespace pg::text;

TEST(NumberOfText, ReadsTheLeadingNumberLikeTheSettingsFiles)
{
    struct Case
    {
        const char* text;
        std::optional<qint16> expected;
    };
    const Case cases[] = {
        {"3", 3},          {" 15", 15},      {"1 5", 15},      {"12abc", 12},  {"abc", 0},
        {"", 0},           {"-7", -7},       {"2.5", 2},       {"3.5", 4},     {"0.5", 0},
        {"1.5", 2},        {"2.51", 3},      {"32767", 32767}, {"32768", std::nullopt},
        {"-32768", -32768}, {"-32769", std::nullopt}, {"99999999999", std::nullopt}, {"5\r", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberOfText(QString::fromLatin1(c.text)), c.expected) << "text: '" << c.text << "'";
    }
}

TEST(NumberAsText, StoredWithoutBlankAndComposedWithOne)
{
    EXPECT_EQ(numberAsText(3), QStringLiteral("3"));
    EXPECT_EQ(numberAsText(-3), QStringLiteral("-3"));
    EXPECT_EQ(numberInMessage(3), QStringLiteral(" 3"));
    EXPECT_EQ(numberInMessage(0), QStringLiteral(" 0"));
    EXPECT_EQ(numberInMessage(-2147221228), QStringLiteral("-2147221228"));
}

TEST(TimeTexts, TwentyFourHourClockWithTwoDigits)
{
    const QDateTime when(QDate(2026, 12, 11), QTime(7, 5, 9));
    EXPECT_EQ(hhmm(when), QStringLiteral("07:05"));
    EXPECT_EQ(hhmmss(when), QStringLiteral("07:05:09"));
    EXPECT_EQ(hhmm(QDateTime(QDate(2026, 12, 11), QTime(23, 59, 59))), QStringLiteral("23:59"));
}

TEST(DisplayLineBreaks, CrLfAndBareCrBothBreakTheLine)
{
    EXPECT_EQ(displayLineBreaks(QStringLiteral("\r\nuno\rdue")), QStringLiteral("\nuno\ndue"));
}
