/*
 * Checks Scenario parsing and scheduling. parse() reads the lines, keeps the well-formed ones and
 * names each malformed line in errors(). schedule() then turns the kept lines into timed steps
 * from a start, adding to errors() and returning nothing when times run backwards or reach past
 * 366 days.
 */
#include "sim/Scenario.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace pg::sim;
using pg::host::Clock;

namespace {

// A string without an offset is read as local time and turned into milliseconds since the epoch.
Clock::TimePoint at(const char* isoLocal)
{
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(isoLocal), Qt::ISODate);
    return Clock::TimePoint(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
}

} // namespace

// A "+" time counts from the line before, and a full date stands alone, so "+1:00" after 00:05
// gives 01:05. Comment, blank and start lines make no steps. A step's number is its line in the
// text, so drop is 4. CRLF endings are accepted.
TEST(Scenario, TimesCountFromTheLineBeforeOrStandAlone)
{
    Scenario scenario = Scenario::parse(QStringLiteral("# a stormy night\r\n"
                                                       "start 2026-12-14T21:00\r\n"
                                                       "\r\n"
                                                       "+00:10:00 drop\r\n"
                                                       "+00:00:30 local-rx 1.5\r\n"
                                                       "2026-12-15T00:05 until\r\n"
                                                       "+1:00 chat ciao  a tutti  \r\n"));
    ASSERT_TRUE(scenario.ok()) << scenario.errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(scenario.start());
    EXPECT_EQ(*scenario.start(), at("2026-12-14T21:00:00"));
    const auto steps = scenario.schedule(*scenario.start());
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 4u);
    EXPECT_EQ((*steps)[0].number, 4);
    EXPECT_EQ((*steps)[0].when, at("2026-12-14T21:10:00"));
    EXPECT_EQ((*steps)[0].command, QStringLiteral("drop"));
    EXPECT_EQ((*steps)[1].when, at("2026-12-14T21:10:30"));
    EXPECT_EQ((*steps)[1].command, QStringLiteral("local-rx 1.5"));
    // "until" only lets the time pass.
    EXPECT_EQ((*steps)[2].when, at("2026-12-15T00:05:00"));
    EXPECT_TRUE((*steps)[2].command.isEmpty());
    // A chat line keeps its text as typed, inner and trailing blanks included.
    EXPECT_EQ((*steps)[3].when, at("2026-12-15T01:05:00"));
    EXPECT_EQ((*steps)[3].command, QStringLiteral("chat ciao  a tutti  "));
}

TEST(Scenario, AMalformedLineIsNamedAndNothingOfItIsKept)
{
    struct Case
    {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"+00:60:00 drop", "minuti e secondi fino a 59"},
        {"+00:10:75 drop", "minuti e secondi fino a 59"},
        {"+745:00 drop", "ore fino a 744"},
        {"+-1:00 drop", "+HH:MM"},
        {"10:00 drop", "2026-12-14T00:05"},
        {"2026-02-30T10:00 drop", "data e ora valida"},
        {"2026-12-14T24:00 drop", "data e ora valida"},
        {"2026-12-14T10:60 drop", "data e ora valida"},
        {"+00:01 dance", "comando \"dance\" sconosciuto"},
        {"+00:01 advance 10", "comando \"advance\" sconosciuto"},
        {"+00:01 local-rx", "local-rx vuole un numero di secondi"},
        {"+00:01 local-rx 0", "local-rx vuole un numero di secondi"},
        {"+00:01 carrier 3601", "carrier vuole un numero di secondi"},
        {"+00:01 ptt nan", "ptt vuole un numero di secondi"},
        {"+00:01 until later", "\"until\" non vuole altro"},
    };
    for (const Case& c : cases) {
        const Scenario scenario =
            Scenario::parse(QStringLiteral("+00:05 drop\n") + QString::fromUtf8(c.line) + QStringLiteral("\n"));
        SCOPED_TRACE(c.line);
        ASSERT_EQ(scenario.errors().size(), 1);
        EXPECT_TRUE(scenario.errors().first().startsWith(QStringLiteral("riga 2: ")))
            << scenario.errors().first().toStdString();
        EXPECT_TRUE(scenario.errors().first().contains(QString::fromUtf8(c.said)))
            << scenario.errors().first().toStdString();
        EXPECT_EQ(scenario.lines().size(), 1u);
    }
}

TEST(Scenario, StartGoesFirstAndTimeNeverRunsBackwards)
{
    // start is allowed only on the first line.
    const Scenario late = Scenario::parse(QStringLiteral("+00:05 drop\nstart 2026-12-14T08:00\n"));
    ASSERT_EQ(late.errors().size(), 1);
    EXPECT_TRUE(late.errors().first().startsWith(QStringLiteral("riga 2: \"start\" va sulla prima riga")));

    const Scenario vague = Scenario::parse(QStringLiteral("start tomorrow\n"));
    ASSERT_EQ(vague.errors().size(), 1);
    EXPECT_TRUE(vague.errors().first().startsWith(QStringLiteral("riga 1: dopo \"start\" ci vuole una data e ora")));

    Scenario backwards = Scenario::parse(QStringLiteral("start 2026-12-14T08:00\n"
                                                        "2026-12-14T09:00 drop\n"
                                                        "2026-12-14T08:30 login\n"
                                                        "+00:01 logout\n"));
    ASSERT_TRUE(backwards.ok());
    EXPECT_FALSE(backwards.schedule(*backwards.start()));
    ASSERT_EQ(backwards.errors().size(), 1);
    EXPECT_TRUE(backwards.errors().first().startsWith(QStringLiteral("riga 3: l'orario viene prima")))
        << backwards.errors().first().toStdString();

    // Before the start is backwards too.
    Scenario early = Scenario::parse(QStringLiteral("2026-12-14T07:59 drop\n"));
    EXPECT_FALSE(early.schedule(at("2026-12-14T08:00:00")));
}

// The limit is 366 days after the start: from 2026-12-14T08:00 that is 2027-12-15T08:00, which is
// allowed, while one second later is refused.
TEST(Scenario, AScenarioReachesAtMost366DaysPastItsStart)
{
    struct Case
    {
        const char* name;
        QString text;
        int badLine; // 0: accepted
    };
    QString elevenMonths;
    QString twelveMonths;
    for (int i = 0; i < 12; ++i) {
        (i < 11 ? elevenMonths : twelveMonths) += QStringLiteral("+744:00 drop\n"); // 31 days each
    }
    twelveMonths.prepend(elevenMonths);
    const Case cases[] = {
        {"exactly 366 days", QStringLiteral("start 2026-12-14T08:00\n2027-12-15T08:00 until\n"), 0},
        {"a second more", QStringLiteral("start 2026-12-14T08:00\n+00:10 drop\n2027-12-15T08:00:01 until\n"),
         3},
        {"another century", QStringLiteral("start 2026-12-14T08:00\n2100-01-01T00:00 until\n"), 2},
        {"the last day there is", QStringLiteral("start 2026-12-14T08:00\n9999-12-31T23:59 until\n"), 2},
        {"eleven steps of 31 days", QStringLiteral("start 2026-12-14T08:00\n") + elevenMonths, 0},
        {"twelve steps of 31 days",
         QStringLiteral("start 2026-12-14T08:00\n") + twelveMonths + QStringLiteral("+00:01 login\n"), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = Scenario::parse(c.text);
        ASSERT_TRUE(scenario.ok()) << scenario.errors().join(QLatin1Char('\n')).toStdString();
        const auto steps = scenario.schedule(*scenario.start());
        if (c.badLine == 0) {
            EXPECT_TRUE(steps);
            EXPECT_TRUE(scenario.errors().isEmpty())
                << scenario.errors().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        // The steps after the first line past the limit, such as the final login, must not add
        // errors.
        EXPECT_FALSE(steps);
        // Only the first line past the limit is named.
        if (scenario.errors().size() != 1) {
            ADD_FAILURE() << scenario.errors().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_TRUE(scenario.errors().first().startsWith(QStringLiteral("riga %1: l'orario ").arg(c.badLine)))
            << scenario.errors().first().toStdString();
        EXPECT_TRUE(scenario.errors().first().contains(QStringLiteral(
            "è oltre 366 giorni dopo l'inizio (2026-12-14T08:00:00): una prova copre al massimo 366 giorni")))
            << scenario.errors().first().toStdString();
    }
}
