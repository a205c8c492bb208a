/*
 * Checks the two parts of the minute trigger: reading a strict two-digit "HH:mm" time of day, and
 * deciding whether that minute was reached between the previous tick and now. A table of
 * parameterised cases covers the span rules, including midnight and a clock set back. A separate
 * test shows that a trigger fires only once for each day's occurrence of its minute.
 */
#include "sections/rejoin/MinuteTrigger.h"

#include <gtest/gtest.h>

using namespace pg::rejoin;

namespace {

// Builds a moment on a given day of one fixed month, so a case can cross midnight by changing only
// the day.
QDateTime on(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second, ms));
}

struct ReachCase
{
    const char* what;
    const char* minute;
    std::optional<QDateTime> since;
    QDateTime now;
    bool due;
};

// Lets the test framework name a failing case by its description instead of dumping its raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os)
{
    *os << c.what;
}

class MinuteReached : public ::testing::TestWithParam<ReachCase>
{
};

} // namespace

TEST(MinuteTriggerTest, OnlyTwoDigitTimesOfTheDayAreRead)
{
    EXPECT_EQ(minuteOfText(QStringLiteral("08:00")), QTime(8, 0));
    EXPECT_EQ(minuteOfText(QStringLiteral("23:59")), QTime(23, 59));
    // Each of these is refused: one hour digit, a dot, hour 24, minute 60, empty text, a trailing
    // space, letters and a sign.
    for (const char* bad : {"8:00", "08.00", "24:00", "12:60", "", "08:00 ", "ab:cd", "-1:00"}) {
        EXPECT_FALSE(minuteOfText(QString::fromLatin1(bad))) << bad;
    }
}

TEST_P(MinuteReached, WithinTheSpanSinceThePreviousTick)
{
    const ReachCase& c = GetParam();
    MinuteTrigger trigger;
    EXPECT_EQ(trigger.fire(QString::fromLatin1(c.minute), c.since, c.now), c.due);
}

// The cases trace one rule: the minute's start must lie after the previous tick and no later than
// now. So 12:04:10 to 12:05:10 fires, while a previous tick already inside 12:05 does not. With no
// previous tick, or with now earlier than the previous tick, only a now inside the minute fires.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinuteReached,
    ::testing::Values(
        ReachCase{"no previous tick: the minute of now", "12:05", std::nullopt, on(11, 12, 5, 30), true},
        ReachCase{"no previous tick: another minute", "12:05", std::nullopt, on(11, 12, 6, 0), false},
        ReachCase{"a tick in the minute after one the minute before", "12:05", on(11, 12, 4, 10),
                  on(11, 12, 5, 10), true},
        ReachCase{"ticks straddling the minute", "12:05", on(11, 12, 3, 59, 900), on(11, 12, 6, 0, 100),
                  true},
        ReachCase{"the previous tick was in the minute", "12:05", on(11, 12, 5, 0, 100), on(11, 12, 6, 0, 50),
                  false},
        ReachCase{"not yet", "12:05", on(11, 12, 3, 10), on(11, 12, 4, 59, 999), false},
        ReachCase{"across midnight", "00:05", on(11, 23, 59, 30), on(12, 0, 6, 10), true},
        ReachCase{"the span ends just at the minute", "00:05", on(12, 0, 4, 0), on(12, 0, 5, 0), true},
        ReachCase{"a span of hours", "08:00", on(11, 1, 0, 0), on(11, 14, 0, 0), true},
        ReachCase{"clock set back: the minute of now only", "12:05", on(11, 12, 30, 0), on(11, 12, 5, 20),
                  true},
        ReachCase{"clock set back elsewhere", "12:05", on(11, 12, 30, 0), on(11, 12, 10, 0), false},
        ReachCase{"an unreadable time never fires", "8:00", on(11, 7, 59, 0), on(11, 8, 1, 0), false}));

TEST(MinuteTriggerTest, FiresOncePerOccurrence)
{
    MinuteTrigger trigger;
    const QString noon = QStringLiteral("12:05");
    // The first call fires for this day's 12:05 and the trigger keeps that occurrence.
    EXPECT_TRUE(trigger.fire(noon, on(11, 12, 4, 0), on(11, 12, 5, 0, 100)));
    // An early tick in the same minute, then the clock set back into it: still the same occurrence.
    EXPECT_FALSE(trigger.fire(noon, on(11, 12, 5, 0, 100), on(11, 12, 5, 59, 900)));
    // A fresh trigger would fire here, as the first table case shows, but this one has already
    // fired for today's 12:05.
    EXPECT_FALSE(trigger.fire(noon, std::nullopt, on(11, 12, 5, 30)));
    EXPECT_FALSE(trigger.fire(noon, on(11, 12, 5, 59, 900), on(11, 12, 6, 59, 900)));
    // The next day's occurrence fires again.
    EXPECT_TRUE(trigger.fire(noon, on(12, 12, 4, 30), on(12, 12, 5, 30)));
}
