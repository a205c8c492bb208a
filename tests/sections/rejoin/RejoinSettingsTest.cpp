/*
 * Tests the rejoin functions that need no window. normaliseRejoinFile turns the file's lines into
 * settings on top of initial values, with the period range set by the station. rejoinFileLines
 * produces the three lines the file stores. checkSave decides what a save does with the typed
 * conference and minutes. texts::countdown builds the countdown line. The parameterised suites
 * carry a description in each case, and PrintTo is found by argument-dependent lookup so that
 * gtest reports that description instead of raw bytes.
 */
#include "sections/rejoin/RejoinSettings.h"

#include "sections/rejoin/RejoinSaveCheck.h"
#include "sections/rejoin/RejoinTexts.h"

#include <gtest/gtest.h>

using namespace pg::rejoin;

namespace {

// On this station periods from 1 to 15 are allowed.
const QString ordinary = QStringLiteral("QX1GG-L");

// Converts each literal from UTF-8 into one list entry, in order.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts) {
        out.append(QString::fromUtf8(t));
    }
    return out;
}
// On this callsign periods up to 60 are allowed; the match is exact, so a lower-case final letter
// counts as the ordinary station.
const QString longPeriod = QStringLiteral("QX6EEE-L");

struct FileCase
{
    const char* what;
    QStringList lines;
    QString station;
    // The values in place before reading; a value whose line is missing is taken from here, and
    // the period is still forced into range.
    RejoinSettings initial;
    RejoinSettings expected;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.what;
}

class RejoinFileNormalisation : public ::testing::TestWithParam<FileCase>
{
};

} // namespace

TEST(RejoinSettingsTest, TheDefaultConferenceIsStoredEnciphered)
{
    EXPECT_EQ(DefaultConference(), QStringLiteral("*ITALINK*"));
}

TEST_P(RejoinFileNormalisation, ReadsGroupsOfThreeLinesAndForcesTheRange)
{
    const FileCase& c = GetParam();
    EXPECT_EQ(normaliseRejoinFile(c.lines, c.initial, c.station), c.expected);
}

// Period 0 is out of range, so any case starting from here without a period line ends with 3.
const RejoinSettings atStart{QString(), 0, 0};

// Lines are read in groups of name, period and flag, and each line read overrides the value before
// it. A period out of range, not a number, negative, below one or huge becomes 3. A leading number
// followed by a word is taken ("  7 minuti" gives 7), and 4.5 rounds to 4. Only the exact text "1"
// sets the flag; "1 ", "01" and "2" clear it, even over an initial 1. Trailing blanks leave the
// name but leading ones stay, and an empty name becomes *ITALINK*.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejoinFileNormalisation,
    ::testing::Values(
        FileCase{
            "empty file: defaults", QStringList(), ordinary, atStart, {QStringLiteral("*ITALINK*"), 3, 0}},
        FileCase{
            "plain file", lines({"*TEST*", "5", "1"}), ordinary, atStart, {QStringLiteral("*TEST*"), 5, 1}},
        FileCase{"period 20 on an ordinary station",
                 lines({"*ORBIQUAD*", "20", "1"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*ORBIQUAD*"), 3, 1}},
        FileCase{"period 20 on the long-period station",
                 lines({"*ORBIQUAD*", "20", "1"}),
                 longPeriod,
                 atStart,
                 {QStringLiteral("*ORBIQUAD*"), 20, 1}},
        FileCase{"period 61 on the long-period station",
                 lines({"*X*", "61", "0"}),
                 longPeriod,
                 atStart,
                 {QStringLiteral("*X*"), 3, 0}},
        FileCase{"period 15 and 1 are in range",
                 lines({"*X*", "15", "0", "*Y*", "1", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*Y*"), 1, 0}},
        FileCase{"period 0", lines({"*X*", "0", "0"}), ordinary, atStart, {QStringLiteral("*X*"), 3, 0}},
        FileCase{
            "negative period", lines({"*X*", "-4", "0"}), ordinary, atStart, {QStringLiteral("*X*"), 3, 0}},
        FileCase{
            "period in words", lines({"*X*", "tre", "0"}), ordinary, atStart, {QStringLiteral("*X*"), 3, 0}},
        FileCase{"leading blanks and a trailing word",
                 lines({"*X*", "  7 minuti", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*X*"), 7, 0}},
        FileCase{"a fraction rounds half to even",
                 lines({"*X*", "4.5", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*X*"), 4, 0}},
        FileCase{"a fraction below one",
                 lines({"*X*", "0.6", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*X*"), 3, 0}},
        FileCase{"a huge period",
                 lines({"*X*", "99999999999", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*X*"), 3, 0}},
        FileCase{"only one line: the initial period is forced into range",
                 lines({"*X*"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*X*"), 3, 0}},
        FileCase{"only one line keeps an initial period in range",
                 lines({"*X*"}),
                 ordinary,
                 {QString(), 7, 1},
                 {QStringLiteral("*X*"), 7, 1}},
        FileCase{"two lines: the flag stays",
                 lines({"*X*", "4"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*X*"), 4, 0}},
        FileCase{"trailing blanks of the name go",
                 lines({"*X*   ", "4", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*X*"), 4, 0}},
        FileCase{"leading blanks of the name stay",
                 lines({"  *X*", "4", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("  *X*"), 4, 0}},
        FileCase{"a name of blanks is empty: the default",
                 lines({"    ", "4", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*ITALINK*"), 4, 0}},
        FileCase{"an empty first line",
                 lines({"", "4", "1"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*ITALINK*"), 4, 1}},
        FileCase{"flag 1 followed by a blank is off",
                 lines({"*X*", "4", "1 "}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*X*"), 4, 0}},
        FileCase{
            "flag 01 is off", lines({"*X*", "4", "01"}), ordinary, atStart, {QStringLiteral("*X*"), 4, 0}},
        FileCase{"flag 2 is off",
                 lines({"*X*", "4", "2"}),
                 ordinary,
                 {QString(), 0, 1},
                 {QStringLiteral("*X*"), 4, 0}},
        FileCase{"the last full group wins",
                 lines({"*A*", "4", "1", "*B*", "6", "0"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*B*"), 6, 0}},
        FileCase{"a partial last group overrides what it reads",
                 lines({"*A*", "4", "1", "*B*", "9"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*B*"), 9, 1}},
        FileCase{"a last group of one line overrides the name only",
                 lines({"*A*", "4", "1", "*B*"}),
                 ordinary,
                 atStart,
                 {QStringLiteral("*B*"), 4, 1}},
        FileCase{"garbage bytes",
                 lines({"\xc3\xbf\xc3\xbe\x01zz", "\x02\x03", "\x7f"}),
                 ordinary,
                 atStart,
                 {QString::fromUtf8("\xc3\xbf\xc3\xbe\x01zz"), 3, 0}}));

// The name loses its trailing blanks only, so a name of blanks is written as an empty line; the
// period is written in decimal and the flag as 0 or 1.
TEST(RejoinSettingsTest, TheFileHoldsNameDigitsAndFlag)
{
    EXPECT_EQ(rejoinFileLines({QStringLiteral("*TEST*"), 12, 1}),
              (QStringList{QStringLiteral("*TEST*"), QStringLiteral("12"), QStringLiteral("1")}));
    // Trailing blanks are no part of a conference name.
    EXPECT_EQ(rejoinFileLines({QStringLiteral("  "), 3, 0}),
              (QStringList{QString(), QStringLiteral("3"), QStringLiteral("0")}));
    EXPECT_EQ(rejoinFileLines({QStringLiteral(" *TEST*  "), 3, 0}),
              (QStringList{QStringLiteral(" *TEST*"), QStringLiteral("3"), QStringLiteral("0")}));
}

namespace {

struct SaveCase
{
    const char* conference;
    const char* minutes;
    QString station;
    SaveCheck::Outcome outcome;
    // showCapped is checked in every case; here it is true only for "99", on both stations.
    qint16 period; // checked when the outcome stores or asks
    bool showCapped;
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << "'" << c.conference << "' '" << c.minutes << "' " << c.station.toStdString();
}

class RejoinSaveValidation : public ::testing::TestWithParam<SaveCase>
{
};

using O = SaveCheck::Outcome;

} // namespace

TEST_P(RejoinSaveValidation, DecidesWhatTheSaveDoes)
{
    const SaveCase& c = GetParam();
    // The callsign decides the allowed range, so the same minutes text can end in Store on one
    // station and InvalidPeriod on the other.
    const SaveCheck check =
        checkSave(QString::fromLatin1(c.conference), QString::fromLatin1(c.minutes), c.station);
    EXPECT_EQ(check.outcome, c.outcome);
    if (c.outcome == O::Store || c.outcome == O::AskShortPeriod) {
        EXPECT_EQ(check.period, c.period);
    }
    EXPECT_EQ(check.showCapped, c.showCapped);
}

// An empty conference is refused first, whatever the minutes are, but a name of blanks passes.
// Periods 1 and 2 ask for confirmation, and so does "2.", which reads as 2. " 4" is accepted
// despite its leading blank, while ".5", "-1" and the empty text are refused. On the long-period
// station 16 to 60 are stored as they are and 99 is stored as 60.
INSTANTIATE_TEST_SUITE_P(Cases, RejoinSaveValidation,
                         ::testing::Values(SaveCase{"", "3", ordinary, O::MissingConference, 0, false},
                                           SaveCase{"", "XX", ordinary, O::MissingConference, 0, false},
                                           SaveCase{"   ", "3", ordinary, O::Store, 3, false},
                                           SaveCase{"*TEST*", "3", ordinary, O::Store, 3, false},
                                           SaveCase{"*TEST*", "15", ordinary, O::Store, 15, false},
                                           SaveCase{"*TEST*", "0", ordinary, O::InvalidPeriod, 0, false},
                                           SaveCase{"*TEST*", "16", ordinary, O::InvalidPeriod, 0, false},
                                           SaveCase{"*TEST*", "AB", ordinary, O::InvalidPeriod, 0, false},
                                           SaveCase{"*TEST*", "", ordinary, O::InvalidPeriod, 0, false},
                                           SaveCase{"*TEST*", "-1", ordinary, O::InvalidPeriod, 0, false},
                                           SaveCase{"*TEST*", "99", ordinary, O::InvalidPeriod, 0, true},
                                           SaveCase{"*TEST*", ".5", ordinary, O::InvalidPeriod, 0, false},
                                           SaveCase{"*TEST*", "1", ordinary, O::AskShortPeriod, 1, false},
                                           SaveCase{"*TEST*", "2", ordinary, O::AskShortPeriod, 2, false},
                                           SaveCase{"*TEST*", "2.", ordinary, O::AskShortPeriod, 2, false},
                                           SaveCase{"*TEST*", " 4", ordinary, O::Store, 4, false},
                                           SaveCase{"*TEST*", "16", longPeriod, O::Store, 16, false},
                                           SaveCase{"*TEST*", "45", longPeriod, O::Store, 45, false},
                                           SaveCase{"*TEST*", "60", longPeriod, O::Store, 60, false},
                                           SaveCase{"*TEST*", "99", longPeriod, O::Store, 60, true},
                                           SaveCase{"*TEST*", "0", longPeriod, O::InvalidPeriod, 0, false},
                                           SaveCase{"*TEST*", "1", longPeriod, O::AskShortPeriod, 1, false},
                                           // the exact callsign only
                                           SaveCase{"*TEST*", "16", QStringLiteral("QX6EEE-l"),
                                                    O::InvalidPeriod, 0, false}));

// The singular form is used for exactly 1 minute; 0 and negative counts use the plural.
TEST(RejoinTextsTest, CountdownIsSingularOnlyForOneMinute)
{
    EXPECT_EQ(texts::countdown(1),
              QStringLiteral("Manca 1 minuto al prossimo controllo Rejoin sulla Conferenza indicata"));
    EXPECT_EQ(texts::countdown(2),
              QStringLiteral("Mancano 2 minuti al prossimo controllo Rejoin sulla Conferenza indicata"));
    EXPECT_EQ(texts::countdown(0),
              QStringLiteral("Mancano 0 minuti al prossimo controllo Rejoin sulla Conferenza indicata"));
    EXPECT_EQ(texts::countdown(-2),
              QStringLiteral("Mancano-2 minuti al prossimo controllo Rejoin sulla Conferenza indicata"));
}
