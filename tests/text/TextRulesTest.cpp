/*
 * Tests the text rules of text/TextRules.h: reading a leading number, writing numbers and clock
 * times, turning line breaks into display form, and finding and naming the characters that
 * Windows-1252 cannot hold. Each test feeds fixed inputs and compares exact strings or values.
 */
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
    // Blanks are dropped anywhere ("1 5" is 15), reading stops at the first other character, and
    // text without digits gives 0. A fraction is rounded half to even: 2.5 gives 2, 3.5 gives 4,
    // 0.5 gives 0, but 2.51 gives 3. A value outside qint16, -32768 to 32767, gives no number.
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
    // numberAsText has no leading blank; numberInMessage puts a blank before a number that is not
    // negative, none before a minus, and accepts values beyond the qint16 range.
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
    EXPECT_EQ(hhmmss(QDateTime(QDate(2026, 12, 11), QTime(0, 0))), QStringLiteral("00:00:00"));
    // Milliseconds are dropped, not rounded: 10:30:59.999 stays 10:30:59.
    EXPECT_EQ(hhmmss(QDateTime(QDate(2026, 12, 11), QTime(10, 30, 59, 999))), QStringLiteral("10:30:59"));
    EXPECT_TRUE(hhmm(QDateTime()).isEmpty()) << "no time, no text";
}

TEST(DisplayLineBreaks, CrLfAndBareCrBothBreakTheLine)
{
    // A CR LF and a lone CR each become one LF, so the leading CR LF gives a leading LF.
    EXPECT_EQ(displayLineBreaks(QStringLiteral("\r\nuno\rdue")), QStringLiteral("\nuno\ndue"));
}

TEST(Windows1252, TheCharactersTheCodePageCannotHoldAreFoundOnceEach)
{
    struct Case
    {
        const char16_t* text;
        QStringList refused;
    };
    // Each refused character is listed once, in order of first appearance, and a character beyond
    // the first plane counts as one. The typographic characters of bytes 0x80–0x9F are accepted,
    // while U+0081, U+008D, U+008F, U+0090 and U+009D are refused.
    const Case cases[] = {
        {u"*ORBIQUAD* àèìòù é ° ç ß ÿ", {}},
        {u"€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ", {}}, // the bytes 0x80-0x9F
        {u"\u00A0\u00FF~", {}},
        {u"Ciao ☺ ☺ mondo ✓", {QStringLiteral(u"☺"), QStringLiteral(u"✓")}},
        {u"\u0081\u008D\u008F\u0090\u009D", {QStringLiteral(u"\u0081"), QStringLiteral(u"\u008D"),
                                             QStringLiteral(u"\u008F"), QStringLiteral(u"\u0090"),
                                             QStringLiteral(u"\u009D")}}, // undefined in the code page
        {u"Ł ő ș", {QStringLiteral(u"Ł"), QStringLiteral(u"ő"), QStringLiteral(u"ș")}},
        {u"QX1GG 😀 ok", {QStringLiteral(u"😀")}}, // one character, not two halves
        {u"e\u0301", {QStringLiteral(u"\u0301")}}, // a combining accent
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(pg::text::charactersNotInWindows1252(text), c.refused) << text.toStdString();
    }
}

TEST(Windows1252, RefusedCharactersAreNamedSoThatEveryOneShows)
{
    // A printable character is quoted, while a combining mark, a space such as U+2003 and an
    // unassigned control are written as U+ and four hex digits, so every one is visible.
    EXPECT_EQ(pg::text::namedCharacters({QStringLiteral(u"☺"), QStringLiteral(u"😀")}),
              QStringLiteral(u"\"☺\" \"😀\""));
    EXPECT_EQ(pg::text::namedCharacters({QStringLiteral(u"\u0301"), QStringLiteral(u"\u2003"),
                                         QStringLiteral(u"\u0081")}),
              QStringLiteral("U+0301 U+2003 U+0081"));
}
