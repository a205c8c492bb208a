/*
 * Tests LocalRxSeries, which records the seconds of up to three local receives in
 * LocalRxSeconds[1..3], positioned by LocalRxCount. The end of the third receive closes the
 * series, and allShorterThan(threshold) then judges whether every one of the three was shorter
 * than the threshold. The receive helper drives the call order the class expects: receiveBegins,
 * then secondPassed once per second, then receiveEnds. Two minute counters, driven by
 * resetMinutePassed and listenOnlyMinutePassed, return true and wrap to 0 once they reach their
 * limit.
 */
#include "sections/kerchunk/LocalRxSeries.h"

#include <gtest/gtest.h>
#include <vector>

using pg::kerchunk::LocalRxSeries;

namespace {

// Runs one receive of `seconds` whole one-second ticks; true when its end completes a series.
bool receive(LocalRxSeries& series, int seconds)
{
    series.receiveBegins();
    for (int i = 0; i < seconds; ++i) {
        series.secondPassed();
    }
    return series.receiveEnds();
}

} // namespace

TEST(LocalRxSeries, ThreeReceivesCompleteASeriesAndTheThresholdItselfIsNotShort)
{
    struct Case
    {
        std::vector<int> seconds;
        qint16 threshold;
        bool kerchunk;
    };
    // Shorter means strictly below: {14,15,1} against 15 fails because 15 equals the threshold,
    // while {0,0,0} against 3 passes.
    const Case cases[] = {
        {{14, 14, 14}, 15, true},  {{14, 15, 1}, 15, false}, {{0, 0, 0}, 3, true},  {{2, 2, 2}, 3, true},
        {{2, 3, 2}, 3, false},     {{2, 2, 3}, 3, false},    {{3, 2, 2}, 3, false}, {{29, 29, 29}, 30, true},
        {{2, 1, 0}, 15, true},     {{30, 0, 0}, 30, false},
    };
    for (const Case& c : cases) {
        LocalRxSeries series;
        EXPECT_FALSE(receive(series, c.seconds[0]));
        EXPECT_FALSE(receive(series, c.seconds[1]));
        EXPECT_TRUE(receive(series, c.seconds[2]));
        EXPECT_EQ(series.LocalRxCount, 0) << "the evaluation closes the series";
        for (int n = 1; n <= 3; ++n) {
            // Slot 0 is never filled; receive n is stored at index n.
            EXPECT_EQ(series.LocalRxSeconds[std::size_t(n)], c.seconds[std::size_t(n - 1)]);
        }
        EXPECT_EQ(series.allShorterThan(c.threshold), c.kerchunk) << c.threshold;
    }
}

TEST(LocalRxSeries, ANewSeriesStartsFromZero)
{
    LocalRxSeries series;
    receive(series, 5);
    receive(series, 6);
    // Setting the reset minute count before the closing receive shows that the next start also
    // clears that count.
    series.ResetMinuteCount = 4;
    receive(series, 7);
    // receiveBegins returns true only when its start opens a new series.
    EXPECT_TRUE(series.receiveBegins()) << "the receive after an evaluation opens a series";
    EXPECT_EQ(series.LocalRxCount, 1);
    EXPECT_EQ(series.ResetMinuteCount, 0);
    EXPECT_EQ(series.LocalRxSeconds, (std::array<qint16, 4>{0, 0, 0, 0}));
    EXPECT_EQ(series.secondPassed(), 1);
    EXPECT_EQ(series.LocalRxSeconds[1], 1);
}

TEST(LocalRxSeries, TheCountNeverPassesThreeSoDetectionCannotStick)
{
    LocalRxSeries series;
    // Receive 3 began but its end never arrived (lost while the section was locked).
    EXPECT_TRUE(series.receiveBegins());
    series.secondPassed();
    EXPECT_FALSE(series.receiveBegins()); // an end lost: the next start still counts
    EXPECT_FALSE(series.receiveBegins());
    EXPECT_EQ(series.LocalRxCount, 3);
    EXPECT_TRUE(series.receiveBegins()) << "a fourth start opens a new series";
    EXPECT_EQ(series.LocalRxCount, 1);
    EXPECT_EQ(series.LocalRxSeconds[1], 0);
    // This end closes only the first receive of the new series, so two more receives are needed to
    // complete it.
    EXPECT_FALSE(series.receiveEnds());
    EXPECT_FALSE(receive(series, 1));
    EXPECT_TRUE(receive(series, 1)) << "and that series is evaluated as any other";
}

TEST(LocalRxSeries, NoSecondIsCountedOutsideAReceive)
{
    LocalRxSeries series;
    // With no receive open, a passing second changes nothing and returns 0.
    EXPECT_EQ(series.secondPassed(), 0);
    EXPECT_EQ(series.LocalRxSeconds, (std::array<qint16, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(series.receiveEnds()) << "an end without a start closes nothing";
}

TEST(LocalRxSeries, AVeryLongReceiveStaysAtTheSixteenBitLimit)
{
    LocalRxSeries series;
    series.receiveBegins();
    series.LocalRxSeconds[1] = 32766;
    // Two ticks from 32766 stop at 32767, the qint16 maximum, instead of wrapping to a negative
    // count.
    series.secondPassed();
    series.secondPassed();
    EXPECT_EQ(series.LocalRxSeconds[1], 32767);
    EXPECT_FALSE(series.allShorterThan(30));
}

TEST(LocalRxSeries, MinuteCountsReachTheirLimitAndStartAgain)
{
    struct Case
    {
        qint16 limit;
        qint16 startAt;
        int ticksUntilReached;
    };
    // A counter already at or above the limit reaches it on the next tick: {5,12,1} and {10,9,1}
    // each return true on their first tick, and a limit of 1 fires at once.
    const Case cases[] = {{5, 0, 5}, {31, 0, 31}, {10, 9, 1}, {5, 12, 1}, {1, 0, 1}};
    for (const Case& c : cases) {
        LocalRxSeries series;
        series.ResetMinuteCount = c.startAt;
        series.ListenOnlyMinuteCount = c.startAt;
        for (int tick = 1; tick < c.ticksUntilReached; ++tick) {
            EXPECT_FALSE(series.resetMinutePassed(c.limit)) << c.limit << " tick " << tick;
            EXPECT_FALSE(series.listenOnlyMinutePassed(c.limit)) << c.limit << " tick " << tick;
        }
        EXPECT_TRUE(series.resetMinutePassed(c.limit)) << c.limit;
        EXPECT_TRUE(series.listenOnlyMinutePassed(c.limit)) << c.limit;
        EXPECT_EQ(series.ResetMinuteCount, 0);
        EXPECT_EQ(series.ListenOnlyMinuteCount, 0);
    }
}
