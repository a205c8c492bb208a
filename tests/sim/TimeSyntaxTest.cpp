/*
 * Table tests for the three text parsers of TimeSyntax: durations, times of day and clock speeds.
 * Each table pairs an input with the expected result, or std::nullopt where the input must be
 * refused, and each failure is tagged with its input text.
 */
#include "sim/TimeSyntax.h"

#include <gtest/gtest.h>

using namespace pg::sim;
using namespace std::chrono;

TEST(TimeSyntax, DurationsAreSecondsOrClockSpansAndNothingOutOfRangeIsWrapped)
{
    struct Case
    {
        const char* text;
        std::optional<milliseconds> span;
    };
    // Seconds with up to three decimals, or H:MM:SS with an optional D. prefix; the longest span,
    // 366 days, is accepted in all three forms, as 366.00:00:00, 8784 hours (366 × 24) and
    // 31622400 seconds (8784 × 3600).
    const Case cases[] = {
        {"0", milliseconds(0)},
        {"90", seconds(90)},
        {"2.5", milliseconds(2500)},
        {"2.05", milliseconds(2050)},
        {"0.001", milliseconds(1)},
        {"00:10:00", minutes(10)},
        {"36:00:00", hours(36)},
        {"7.00:00:00", hours(24 * 7)},
        {"366.00:00:00", hours(24 * 366)},
        {"8784:00:00", hours(24 * 366)},
        {"31622400", hours(24 * 366)},
        {"31622400.001", std::nullopt}, // a millisecond past the longest advance
        {"366.00:00:01", std::nullopt},
        {"8784:00:01", std::nullopt},
        {"1.24:00:00", std::nullopt}, // hours beyond a day once days are given
        {"00:60:00", std::nullopt},
        {"00:00:60", std::nullopt},
        {"10:00", std::nullopt},
        {"2.0005", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"5s", std::nullopt},
        {"", std::nullopt},
        {"\u0665", std::nullopt}, // a digit of another script
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDuration(QString::fromUtf8(c.text)), c.span) << c.text;
    }
}

TEST(TimeSyntax, TimesOfDayRunFromMidnightToOneSecondBefore)
{
    struct Case
    {
        const char* text;
        std::optional<QTime> time;
    };
    // Hours 00 to 23, and minutes and seconds 00 to 59, each written with exactly two digits;
    // seconds may be left out, but a trailing colon or missing colons are refused.
    const Case cases[] = {
        {"00:00", QTime(0, 0)},       {"23:59:59", QTime(23, 59, 59)}, {"00:05", QTime(0, 5)},
        {"12:05:30", QTime(12, 5, 30)}, {"24:00", std::nullopt},        {"23:60", std::nullopt},
        {"12:00:60", std::nullopt},   {"7:00", std::nullopt},          {"07:00:", std::nullopt},
        {"0700", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseTimeOfDay(QString::fromUtf8(c.text)), c.time) << c.text;
    }
}

TEST(TimeSyntax, SpeedsAreOneTo3600MaxOrZeroForPaused)
{
    struct Case
    {
        const char* text;
        bool allowPaused;
        std::optional<ClockSpeed::Kind> kind;
        double factor;
    };
    // From 1 to 3600, decimals included, the speed is Paced with that factor; lower-case "max"
    // alone is Max; any zero is Paused only when allowPaused is set; values between 0 and 1 are
    // refused.
    const Case cases[] = {
        {"1", true, ClockSpeed::Kind::Paced, 1},      {"60", true, ClockSpeed::Kind::Paced, 60},
        {"1.5", true, ClockSpeed::Kind::Paced, 1.5},  {"3600", true, ClockSpeed::Kind::Paced, 3600},
        {"max", true, ClockSpeed::Kind::Max, 1},      {"0", true, ClockSpeed::Kind::Paused, 1},
        {"0", false, std::nullopt, 0},                {"0.0", true, ClockSpeed::Kind::Paused, 1},
        {"0.5", true, std::nullopt, 0},               {"3600.5", true, std::nullopt, 0},
        {"3601", true, std::nullopt, 0},              {"-5", true, std::nullopt, 0},
        {"MAX", true, std::nullopt, 0},               {"1e3", true, std::nullopt, 0},
        {"", true, std::nullopt, 0},                  {"fast", true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto speed = parseClockSpeed(QString::fromUtf8(c.text), c.allowPaused);
        // ASSERT ends the test on a mismatch, so a refused speed is never dereferenced below.
        ASSERT_EQ(speed.has_value(), c.kind.has_value()) << c.text;
        if (speed) {
            EXPECT_EQ(speed->kind, *c.kind) << c.text;
            EXPECT_EQ(speed->factor, c.factor) << c.text;
        }
    }
}
