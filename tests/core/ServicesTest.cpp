#include "core/Services.h"

#include "LocalTime.h"
#include "RecordingSystemServices.h"
#include "ScriptedMessages.h"
#include "core/Journal.h"
#include "host/Clock.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace pg;

namespace {

host::Clock::TimePoint utc(const char* iso)
{
    return test::toTimePoint(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate));
}

qint64 msecs(host::Clock::TimePoint when)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

// The services on a fake clock, with the system's zone set to Rome for the test.
class ServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QTimeZone("Europe/Rome").isValid()) {
            GTEST_SKIP() << "no time-zone data";
        }
    }

    const test::SystemZone rome{"Europe/Rome"};
    host::FakeClock clock;
    sim::SimulatedNode node{sim::SimulatedNodeSetup{}, clock};
    sim::SimulatedHost hostFactory{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    core::Journal journal{clock};
    const core::Services services{hostFactory, clock, messages, system, QString(), journal};
};

} // namespace

// The sections read the time every second for weeks: it is the system's local time at every second,
// across both changes of summer time and when the clock is set back, while the zone is looked up a
// few times an hour at most, not once a call.
TEST_F(ServicesTest, NowIsTheSystemsLocalTimeAndLooksTheZoneUpRarely)
{
    for (const char* change : {"2026-03-29T01:00:00Z", "2026-10-25T01:00:00Z"}) {
        const int before = services.localTime.lookups();
        clock.set(utc(change) - std::chrono::minutes(90) + std::chrono::milliseconds(250));
        for (int second = 0; second < 3 * 3600; ++second) {
            const qint64 ms = msecs(clock.now());
            const QDateTime expected = QDateTime::fromMSecsSinceEpoch(ms);
            const QDateTime now = services.now();
            ASSERT_EQ(now.date(), expected.date()) << change << " + " << second << " s";
            ASSERT_EQ(now.time(), expected.time()) << change << " + " << second << " s";
            ASSERT_EQ(now.toMSecsSinceEpoch(), ms);
            ASSERT_EQ(now, expected);
            clock.advance(std::chrono::seconds(1));
        }
        EXPECT_LE(services.localTime.lookups() - before, 6) << change;

        // Set back across the change: the hour before it again.
        clock.set(utc(change) - std::chrono::minutes(30));
        const QDateTime expected = QDateTime::fromMSecsSinceEpoch(msecs(clock.now()));
        EXPECT_EQ(services.now(), expected);
        EXPECT_EQ(services.now().time(), expected.time()) << change;
    }
}

// The zone is not read on each call: a system zone changed by hand is followed from the next hour.
TEST_F(ServicesTest, ASystemZoneChangedByHandIsFollowedFromTheNextHour)
{
    if (!QTimeZone("Asia/Tokyo").isValid()) {
        GTEST_SKIP() << "no time-zone data";
    }
    clock.set(utc("2026-12-13T10:20:00Z"));
    EXPECT_EQ(services.now().time(), QTime(11, 20));
    qputenv("TZ", "Asia/Tokyo");
    clock.advance(std::chrono::minutes(30));
    EXPECT_EQ(services.now().time(), QTime(11, 50)) << "the zone was read again within the hour";
    clock.advance(std::chrono::minutes(10));
    EXPECT_EQ(services.now().time(), QTime(20, 0));
    EXPECT_EQ(services.now().date(), QDate(2026, 12, 13));
}
