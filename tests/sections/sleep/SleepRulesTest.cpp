/*
 * Tests the Sleep section's rules with no program: timeCheckStatus sorts an hh:mm text into valid,
 * wrong shape or out of range; countdownText builds the countdown line from the current and
 * switch-off minutes; and SleepSettings maps the file's seven lines to values with fallbacks. Each
 * test is table-driven and prints the input on failure.
 */
#include "sections/sleep/SleepRules.h"

#include <gtest/gtest.h>

using namespace pg::sections::sleep;

TEST(SleepTimeCheck, FormatAndRangeStatuses)
{
    struct Case
    {
        const char* text;
        int status;
    };
    // 0 is valid, 1 a wrong shape and 2 out of range; a part out of range wins over a wrong shape,
    // so "25:0x" and "7:99" give 2 while "7:30" gives 1.
    const Case cases[] = {{"07:30", 0}, {"00:00", 0}, {"23:59", 0}, {"7:30", 1},  {"ab:cd", 1}, {"07.30", 1},
                          {"0730", 1},  {"07:300", 1}, {"", 1},     {"24:00", 2}, {"12:60", 2}, {"25:0x", 2},
                          {"99:99", 2}, {"7:99", 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(timeCheckStatus(QString::fromLatin1(c.text)), c.status) << c.text;
    }
}

TEST(SleepCountdown, HoursAndMinutesAcrossMidnight)
{
    struct Case
    {
        const char* current;
        const char* switchOff;
        const char* added;
    };
    // The count wraps past midnight (23:30 to 00:10 is 40 minutes, 10:30 to 10:20 is 23 h 50 min);
    // equal minutes add nothing; "manca 1 minuto" is used only for exactly one minute, so 61
    // minutes read "1 ore e 1 minuti".
    const Case cases[] = {
        {"23:30", "00:10", " mancano 40 minuti"},     {"10:30", "10:20", " mancano 23 ore e 50 minuti"},
        {"08:00", "09:00", " mancano 1 ore"},         {"08:59", "09:00", " manca 1 minuto"},
        {"07:59", "09:00", " mancano 1 ore e 1 minuti"}, {"06:15", "06:15", ""},
        {"06:16", "06:15", " mancano 23 ore e 59 minuti"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countdownText(QString::fromLatin1(c.current), QString::fromLatin1(c.switchOff)),
                  QStringLiteral("Sezione attiva, procedura in corso:") + QString::fromLatin1(c.added))
            << c.current << " -> " << c.switchOff;
    }
}

TEST(SleepSettingsFile, LinesAndFallbacks)
{
    const SleepSettings defaults;
    EXPECT_EQ(defaults.lines(), (QStringList{QStringLiteral("00:01"), QStringLiteral("0"), QStringLiteral("-"),
                                             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                                             QStringLiteral("08:00")}));

    // "1 " with a trailing space on the Rejoin-off line is not a checked box.
    const auto full = SleepSettings::fromLines({QStringLiteral("22:30"), QStringLiteral("1"), QStringLiteral("Ciao"),
                                                QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1 "),
                                                QStringLiteral("07:15")});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->switchOffTime, QStringLiteral("22:30"));
    EXPECT_TRUE(full->pcShutdown);
    EXPECT_EQ(full->chatText, QStringLiteral("Ciao"));
    EXPECT_EQ(full->voiceMessage, true);
    EXPECT_EQ(full->closeHost, false);
    EXPECT_EQ(full->rejoinOff, false) << "only exactly 1 checks a box";
    EXPECT_EQ(full->reactivationTime, QStringLiteral("07:15"));

    // Three lines are enough: an empty switch-off time takes 00:01, the missing boxes stay unset,
    // and the missing reactivation time takes 08:00.
    const auto shortFile = SleepSettings::fromLines({QStringLiteral(""), QStringLiteral("x"), QStringLiteral("-")});
    ASSERT_TRUE(shortFile);
    EXPECT_EQ(shortFile->switchOffTime, QStringLiteral("00:01"));
    EXPECT_FALSE(shortFile->voiceMessage.has_value()) << "a missing line leaves its box as it is";
    EXPECT_FALSE(shortFile->rejoinOff.has_value());
    EXPECT_EQ(shortFile->reactivationTime, QStringLiteral("08:00"));

    // Not a real time of day: each takes its fallback, as a badly written one does.
    for (const char* bad : {"8:00", "08:000", "", "0800", "25:00", "12:6", "12:60", "ab:cd", "1a:00"}) {
        const auto s = SleepSettings::fromLines({QStringLiteral("123456"), QStringLiteral("0"), QStringLiteral("-"),
                                                 QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                                 QString::fromLatin1(bad)});
        EXPECT_EQ(s->reactivationTime, QStringLiteral("08:00")) << bad;
        EXPECT_EQ(s->switchOffTime, QStringLiteral("00:01"));
        const auto off = SleepSettings::fromLines({QString::fromLatin1(bad), QStringLiteral("0"), QStringLiteral("-")});
        EXPECT_EQ(off->switchOffTime, QStringLiteral("00:01")) << bad;
    }
    // Two lines give no settings at all.
    EXPECT_FALSE(SleepSettings::fromLines({QStringLiteral("00:01"), QStringLiteral("0")}));
}
