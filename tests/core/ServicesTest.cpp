#include "core/Journal.h"
#include "core/Services.h"
#include "host/Clock.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include "RecordingSystemServices.h"
#include "ScriptedMessages.h"

using namespace pg;

namespace {

// The system's zone for one test, put back afterwards.
class SystemZone
{
public:
    explicit SystemZone(const char* zone) : m_saved(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
    }
    SystemZone(const SystemZone&) = delete;
    SystemZone& operator=(const SystemZone&) = delete;
    ~SystemZone()
    {
        if (m_had) {
            qputenv("TZ", m_saved);
        } else {
            qunsetenv("TZ");
        }
    }

private:
    QByteArray m_saved;
    bool m_had;
};

host::Clock::TimePoint utc(const char* iso)
{
    const qint64 ms = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
    return host::Clock::TimePoint(std::chrono::milliseconds(ms));
}

qint64 msecs(host::Clock::TimePoint when)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

} // namespace

// The sections read the time every second for weeks: it is the system's local time at every second,
// across both changes of summer time and when the clock is set back, while the zone is looked up a
// few times an hour at most, not once a call.
TEST(Services, NowIsTheSystemsLocalTimeAndLooksTheZoneUpRarely)
{
    if (!QTimeZone("Europe/Rome").isValid()) {
        GTEST_SKIP() << "no time-zone data";
    }
    const SystemZone rome("Europe/Rome");
    host::FakeClock clock;
    sim::SimulatedNode node{sim::SimulatedNodeSetup{}, clock};
    sim::SimulatedHost hostFactory{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    core::Journal journal{clock};
    const core::Services services{hostFactory, clock, messages, system, QString(), journal};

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
        EXPECT_EQ(services.now(), QDateTime::fromMSecsSinceEpoch(msecs(clock.now())));
        EXPECT_EQ(services.now().time(), QDateTime::fromMSecsSinceEpoch(msecs(clock.now())).time()) << change;
    }
}

// The zone is not read on each call: a system zone changed by hand is followed from the next hour.
TEST(Services, ASystemZoneChangedByHandIsFollowedFromTheNextHour)
{
    if (!QTimeZone("Europe/Rome").isValid() || !QTimeZone("Asia/Tokyo").isValid()) {
        GTEST_SKIP() << "no time-zone data";
    }
    const SystemZone rome("Europe/Rome");
    host::FakeClock clock{utc("2026-12-13T10:20:00Z")};
    sim::SimulatedNode node{sim::SimulatedNodeSetup{}, clock};
    sim::SimulatedHost hostFactory{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    core::Journal journal{clock};
    const core::Services services{hostFactory, clock, messages, system, QString(), journal};

    EXPECT_EQ(services.now().time(), QTime(11, 20));
    qputenv("TZ", "Asia/Tokyo");
    clock.advance(std::chrono::minutes(30));
    EXPECT_EQ(services.now().time(), QTime(11, 50)) << "the zone was read again within the hour";
    clock.advance(std::chrono::minutes(10));
    EXPECT_EQ(services.now().time(), QTime(20, 0));
    EXPECT_EQ(services.now().date(), QDate(2026, 12, 13));
}
