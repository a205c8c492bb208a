/*
 * Checks the tagline rules: which characters a line may hold, the order in which a save is judged,
 * which line comes up next and how trailing blanks are dropped. Each test walks a table of cases
 * through one rule function and reports the failing input. A helper builds a NameLines value from
 * a short list of texts.
 */
#include "sections/tagline/TaglineRules.h"

#include "sections/tagline/TaglineTexts.h"

#include <gtest/gtest.h>

using namespace pg::tagline;

namespace {

// Fills the slots in the order given and leaves every later slot at its default value, which the
// cases read as an empty line.
NameLines lines(std::initializer_list<const char16_t*> texts)
{
    NameLines out;
    std::size_t i = 0;
    for (const char16_t* t : texts) {
        out[i++] = QString::fromUtf16(t);
    }
    return out;
}

} // namespace

// Characters are judged as they appear on screen. A precomposed à and an a followed by a combining
// grave accent both pass, while é in either form is refused. Blanks at the end and the empty line
// are admitted, but a tab is refused.
TEST(TaglineRules, AdmittedCharactersAreJudgedAsThePersonSeesThem)
{
    struct Case
    {
        const char16_t* line;
        bool admitted;
    };
    const Case cases[] = {
        {u"QX1GG Link Radio", true},
        {u"Ponte \u00E0 \u00E8 \u00EC \u00F2 \u00F9 10\u00B0", true}, // à è ì ò ù °
        {u"\"Citazione\" (prova) [1] {2}", true},
        {u"a\\b/c<d>e.f,g:h~i&j#k@l+m-n_o'p", true},
        {u"Caff\u00E8", true},
        {u"Perch\u00E9", false}, // é
        {u"\u00C0 capo", false}, // capital À
        {u"a\u0300", true},      // a + combining grave: à
        {u"e\u0301", false},     // e + combining acute: é
        {u"Euro \u20AC", false},
        {u"\U0001F600", false}, // outside the basic plane
        {u"tab\there", false},
        {u"percento %", false},
        {u"punto e virgola;", false},
        {u"trailing   ", true},
        {u"", true},
    };
    // The line itself is streamed on failure so the refused or wrongly admitted text shows in the
    // report.
    for (const Case& c : cases) {
        EXPECT_EQ(isAdmittedLine(QString::fromUtf16(c.line)), c.admitted)
            << QString::fromUtf16(c.line).toStdString();
    }
}

TEST(TaglineRules, TheCharactersTheRefusalNamesAsAdmittedAreAdmitted)
{
    // Every character the message lists after "Sono ammessi:" passes the check: a message that
    // told the user to use a refused character would send him round in circles.
    const QString message = texts::admittedCharacters();
    // Only the text after the first colon is checked. If the message had no colon, indexOf would
    // give -1 and mid(0) would take the whole message.
    const QString listed = message.mid(message.indexOf(QLatin1Char(':')) + 1);
    ASSERT_FALSE(listed.isEmpty());
    for (QChar c : listed) {
        // The carriage return is the only listed character that may fail the check.
        EXPECT_TRUE(isAdmitted(c) || c == u'\r') << QString(c).toStdString();
    }
    // The list must name each of the five grave vowels that the first test admits.
    for (QChar vowel : QStringView(u"\u00E0\u00E8\u00EC\u00F2\u00F9")) {
        EXPECT_TRUE(listed.contains(vowel));
    }
}

// A save is judged on three things in this order: at least one non-blank line, then the period,
// then the characters. line is the 1-based slot of the first refused line, and 0 otherwise. The
// period is read after leading blanks are trimmed and is rounded, so ".6" is stored as 1 while
// ".4" becomes 0 and is too short.
TEST(TaglineRules, ASaveIsCheckedForALineThenThePeriodThenTheCharacters)
{
    using Kind = SaveVerdict::Kind;
    struct Case
    {
        NameLines lines;
        const char16_t* period;
        Kind kind;
        int line;
        qint16 storedPeriod;
    };
    const Case cases[] = {
        {lines({u"", u"", u"", u"", u"", u""}), u"5", Kind::NoLine, 0, 0},
        {lines({u"   ", u" ", u"", u"      ", u"", u"  "}), u"5", Kind::NoLine, 0, 0},
        {lines({u"", u"", u"", u"", u"", u""}), u"0", Kind::NoLine, 0, 0}, // the line comes first
        {lines({u"Uno"}), u"0", Kind::PeriodTooShort, 0, 0},
        {lines({u"Uno"}), u"", Kind::PeriodTooShort, 0, 0},
        {lines({u"Uno"}), u"ab", Kind::PeriodTooShort, 0, 0},
        {lines({u"Uno"}), u"-5", Kind::PeriodTooShort, 0, 0},
        {lines({u"Uno"}), u".4", Kind::PeriodTooShort, 0, 0},
        {lines({u"Perch\u00E9"}), u"0", Kind::PeriodTooShort, 0, 0}, // the period before the characters
        {lines({u"Uno", u"", u"Perch\u00E9"}), u"5", Kind::RefusedCharacter, 3, 0},
        {lines({u"Uno", u"Tr\u00E9", u"", u"", u"\u20AC"}), u"5", Kind::RefusedCharacter, 2, 0},
        {lines({u"", u"", u"", u"", u"", u"\u00E9"}), u"5", Kind::RefusedCharacter, 6, 0},
        {lines({u"Uno", u"", u"Tre"}), u"5", Kind::Accepted, 0, 5},
        {lines({u"Uno  "}), u" 7", Kind::Accepted, 0, 7},
        {lines({u"Uno"}), u".6", Kind::Accepted, 0, 1},
        {lines({u"Uno"}), u"99", Kind::Accepted, 0, 99},
        {lines({u"Citt\u00E0 10\u00B0"}), u"1", Kind::Accepted, 0, 1},
    };
    // The row index tells which table entry failed, since the cases carry no names.
    int row = 0;
    for (const Case& c : cases) {
        const SaveVerdict verdict = checkSave(c.lines, QString::fromUtf16(c.period));
        EXPECT_EQ(verdict.kind, c.kind) << "row " << row;
        EXPECT_EQ(verdict.line, c.line) << "row " << row;
        EXPECT_EQ(verdict.period, c.storedPeriod) << "row " << row;
        ++row;
    }
}

// last is a 1-based slot, and 0 means no line has been shown yet. The search runs forward and
// wraps to the top, so after slot 2 of "A", "B" it comes back to 1. A blank-only line is skipped,
// and when every line is blank there is no next line.
TEST(TaglineRules, TheNextLineIsTheFirstFilledOneAfterTheLastWrappingRound)
{
    struct Case
    {
        NameLines lines;
        int last;
        std::optional<int> next;
    };
    const Case cases[] = {
        {lines({u"A", u"B"}), 0, 1},
        {lines({u"A", u"B"}), 1, 2},
        {lines({u"A", u"B"}), 2, 1},
        {lines({u"A", u"", u"C"}), 1, 3},
        {lines({u"A", u"   ", u"C"}), 1, 3}, // blanks only count as empty
        {lines({u"A", u"", u"C"}), 3, 1},
        {lines({u"", u"", u"", u"", u"", u"F"}), 0, 6},
        {lines({u"", u"", u"", u"", u"", u"F"}), 6, 6}, // the only line comes round again
        {lines({u"A", u"B", u"C", u"D", u"E", u"F"}), 6, 1},
        {lines({u"A", u"B", u"", u"", u"E"}), 2, 5},
        {lines({u"", u"", u"", u"", u"", u""}), 0, std::nullopt},
        {lines({u"  ", u"", u"", u"", u"", u""}), 3, std::nullopt},
        {lines({u"A", u"B"}), 9, 1}, // an index out of range starts from the top
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextLinePosition(c.lines, c.last), c.next) << "after " << c.last;
    }
}

// Only spaces count as trailing blanks: a final tab is kept, and a string of spaces alone becomes
// empty.
TEST(TaglineRules, OnlyTrailingBlanksAreDropped)
{
    EXPECT_EQ(withoutTrailingBlanks(QStringLiteral("  a b  ")), QStringLiteral("  a b"));
    EXPECT_EQ(withoutTrailingBlanks(QStringLiteral("a\t")), QStringLiteral("a\t"));
    EXPECT_EQ(withoutTrailingBlanks(QStringLiteral("    ")), QString());
}
