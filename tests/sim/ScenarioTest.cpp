#include "sim/Scenario.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace pg::sim;
using pg::host::Clock;

namespace {

Clock::TimePoint at(const char* isoLocal)
{
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(isoLocal), Qt::ISODate);
    return Clock::TimePoint(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
}

} // namespace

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
