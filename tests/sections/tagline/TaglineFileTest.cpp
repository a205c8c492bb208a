/*
 * Tests the tagline file functions alone. parseTaglineFile works on lists of lines,
 * readTaglineFile on real files in a temporary folder, composeTaglineFile is written out through
 * writeLinesAtomically, and defaultTaglineFile is checked last. Each read is judged first by its
 * Outcome, and the contents are compared only when the Outcome is Read.
 */
#include "sections/tagline/TaglineFile.h"

#include "text/EightBitFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pg::tagline;
using Outcome = TaglineFileRead::Outcome;

namespace {

// Turns UTF-16 literals into a QStringList, so that accented expectations can be written directly.
QStringList list(std::initializer_list<const char16_t*> texts)
{
    QStringList out;
    for (const char16_t* t : texts) {
        out.append(QString::fromUtf16(t));
    }
    return out;
}

// Gives each test a fresh temporary folder; put writes raw bytes to ponte_tl.dat in it without any
// encoding.
class TaglineFileTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("ponte_tl.dat")); }
    void put(const QByteArray& bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir;
};

} // namespace

// Each row gives the lines of a file and the expected outcome, period text, period and names. " 5"
// is read as 5 but keeps its text. "2.5" rounds to 2. Leading spaces of a name are kept and
// trailing ones dropped. Blank lines do not count toward the six names, while a seventh real name
// gives TooManyNames with the first six. An empty list gives Empty.
TEST(TaglineFileParse, ThePeriodFallsBackToThreeAndBlankNameLinesAreDropped)
{
    struct Case
    {
        QStringList lines;
        Outcome outcome;
        const char16_t* periodText;
        qint16 period;
        QStringList names;
    };
    const QString long30 = QStringLiteral("123456789012345678901234567890");
    const Case cases[] = {
        {list({u"3", u"Uno", u"Due"}), Outcome::Read, u"3", 3, list({u"Uno", u"Due"})},
        {list({u"0", u"Uno"}), Outcome::Read, u"3", 3, list({u"Uno"})},
        {list({u"-2", u"Uno"}), Outcome::Read, u"3", 3, list({u"Uno"})},
        {list({u"abc"}), Outcome::Read, u"3", 3, {}},
        {list({u""}), Outcome::Read, u"3", 3, {}},
        {list({u"99999", u"Uno"}), Outcome::Read, u"3", 3, list({u"Uno"})},   // beyond 16 bits
        {list({u"100", u"Uno"}), Outcome::Read, u"100", 100, list({u"Uno"})}, // only below 1 is replaced
        {list({u" 5", u"Uno"}), Outcome::Read, u" 5", 5, list({u"Uno"})},
        {list({u"2.5", u"Uno"}), Outcome::Read, u"2.5", 2, list({u"Uno"})}, // halves to the even neighbour
        {list({u"99"}), Outcome::Read, u"99", 99, {}},
        {list({u"4", u"Uno   ", u"", u"    ", u"Tre"}), Outcome::Read, u"4", 4, list({u"Uno", u"Tre"})},
        {list({u"4", u"  rientro"}), Outcome::Read, u"4", 4, list({u"  rientro"})},
        {QStringList{QStringLiteral("1"), long30}, Outcome::Read, u"1", 1,
         QStringList{QStringLiteral("12345678901234567890123")}},
        {list({u"1", u"1", u"2", u"", u"3", u"4", u"5", u"6", u"", u""}), Outcome::Read, u"1", 1,
         list({u"1", u"2", u"3", u"4", u"5", u"6"})},
        {list({u"1", u"1", u"2", u"3", u"4", u"5", u"6", u"7"}), Outcome::TooManyNames, u"1", 1,
         list({u"1", u"2", u"3", u"4", u"5", u"6"})},
        {{}, Outcome::Empty, u"", 3, {}},
    };
    // Counts the rows so that a failure names its row of the table.
    int row = 0;
    for (const Case& c : cases) {
        const TaglineFileRead read = parseTaglineFile(c.lines);
        EXPECT_EQ(read.outcome, c.outcome) << "row " << row;
        // Period and names are compared only for Read rows; other outcomes are checked for the
        // outcome alone.
        if (c.outcome == Outcome::Read) {
            EXPECT_EQ(read.contents.periodText, QString::fromUtf16(c.periodText)) << "row " << row;
            EXPECT_EQ(read.contents.period, c.period) << "row " << row;
            EXPECT_EQ(read.contents.names, c.names) << "row " << row;
        }
        ++row;
    }
}

TEST_F(TaglineFileTest, AMissingOrEmptyFileAsksForTheDefaults)
{
    // The file does not exist yet here; put then creates it with no bytes, and both cases ask for
    // the defaults.
    EXPECT_EQ(readTaglineFile(path()).outcome, Outcome::Empty);
    put(QByteArray());
    EXPECT_EQ(readTaglineFile(path()).outcome, Outcome::Empty);
}

TEST_F(TaglineFileTest, TheFileIsReadInTheEightBitCodePageWithEitherLineEnd)
{
    // LF and CR LF endings are mixed in one file, and the name bytes are 8-bit characters that
    // must come back as "à" and "°".
    put(QByteArray("2\nCitt\xE0 10\xB0\r\n\"Q\"\n"));
    const TaglineFileRead read = readTaglineFile(path());
    ASSERT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.contents.period, 2);
    EXPECT_EQ(read.contents.names, list({u"Citt\u00E0 10\u00B0", u"\"Q\""}));
}

TEST_F(TaglineFileTest, AFileThatCannotBeReadIsReportedWithItsReason)
{
    // A directory under the file's name gives Unreadable, with a reason text that is not empty.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ponte_tl.dat")));
    const TaglineFileRead read = readTaglineFile(path());
    EXPECT_EQ(read.outcome, Outcome::Unreadable);
    EXPECT_FALSE(read.error.isEmpty());
}

TEST_F(TaglineFileTest, ASavedFileKeepsEmptyLinesAndTrailingBlanksAndReadsBackCompacted)
{
    NameLines lines{QStringLiteral("Uno  "),
                    QString(),
                    QString::fromUtf16(u"Citt\u00E0"),
                    QString(),
                    QString(),
                    QString()};
    // writeLinesAtomically returns an empty string on success.
    ASSERT_EQ(pg::text::writeLinesAtomically(path(), composeTaglineFile(5, lines)), QString());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every line ends in CR LF, trailing blanks are kept, and the four empty names still take a
    // line each.
    EXPECT_EQ(file.readAll(), QByteArray("5\r\nUno  \r\n\r\nCitt\xE0\r\n\r\n\r\n\r\n"));

    // Reading the same file back drops the blanks and empty lines again, leaving two names.
    const TaglineFileRead read = readTaglineFile(path());
    ASSERT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.contents.names, list({u"Uno", u"Citt\u00E0"}));
}

TEST(TaglineFileCompose, TheDefaultFileHoldsPeriodThreeAndTheCurrentName)
{
    // The default is the two lines period 3 and the given Name.
    EXPECT_EQ(defaultTaglineFile(QStringLiteral("Link di prova")), list({u"3", u"Link di prova"}));
}
