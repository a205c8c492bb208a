#include "core/LocalTimeCache.h"

#include "LocalTime.h"

#include <gtest/gtest.h>

using pg::core::LocalTimeCache;

namespace {

struct ZoneChange
{
    const char* zone;
    const char* atUtc; // the moment the zone's offset changes
    int offsetBefore;  // seconds ahead of UTC
    int offsetAfter;
};

qint64 msecs(const char* isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

// A clock shown second by second across a change of summer time reads what the zone itself says
// at every second, with the zone looked up a few times, not once a second; and a clock set back
// across the change reads right again.
TEST(LocalTimeCache, FollowsTheZoneAcrossItsChangesLookingItUpRarely)
{
    const ZoneChange changes[] = {
        {"Europe/Rome", "2026-03-29T01:00:00Z", 3600, 7200},
        {"Europe/Rome", "2026-10-25T01:00:00Z", 7200, 3600},
        {"Australia/Lord_Howe", "2026-04-04T15:00:00Z", 11 * 3600, 10 * 3600 + 1800},
        {"Asia/Kathmandu", "2026-06-01T00:00:00Z", 5 * 3600 + 2700, 5 * 3600 + 2700},
    };
    for (const ZoneChange& change : changes) {
        const QTimeZone zone(change.zone);
        if (!zone.isValid()) {
            GTEST_SKIP() << "no time-zone data for " << change.zone;
        }
        const qint64 at = msecs(change.atUtc);
        ASSERT_EQ(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(at - 1, Qt::UTC)), change.offsetBefore)
            << change.zone << " " << change.atUtc;
        ASSERT_EQ(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC)), change.offsetAfter)
            << change.zone << " " << change.atUtc;

        LocalTimeCache cache(zone);
        const qint64 start = at - 90 * 60 * 1000 + 250;
        const qint64 end = at + 90 * 60 * 1000;
        for (qint64 ms = start; ms < end; ms += 1000) {
            const QDateTime expected = QDateTime::fromMSecsSinceEpoch(ms, zone);
            const QDateTime shown = cache.local(ms);
            ASSERT_EQ(shown.date(), expected.date()) << change.zone << " at " << ms;
            ASSERT_EQ(shown.time(), expected.time()) << change.zone << " at " << ms;
            ASSERT_EQ(shown.offsetFromUtc(), expected.offsetFromUtc()) << change.zone << " at " << ms;
            ASSERT_EQ(shown.toMSecsSinceEpoch(), ms);
        }
        // Three hours: at most the first look, the change and the hours' turns.
        EXPECT_LE(cache.lookups(), 6) << change.zone;

        EXPECT_EQ(cache.local(at - 1000).offsetFromUtc(), change.offsetBefore) << "set back, " << change.zone;
        EXPECT_EQ(cache.local(at).offsetFromUtc(), change.offsetAfter) << "set forward, " << change.zone;
    }
}

// Without a zone given, the system's zone: the same local time as the system's own conversion,
// summer and winter.
TEST(LocalTimeCache, TheSystemZoneGivesTheSystemLocalTime)
{
    if (!QTimeZone("Europe/Rome").isValid()) {
        GTEST_SKIP() << "no time-zone data";
    }
    const pg::test::SystemZone rome("Europe/Rome");
    ASSERT_EQ(QDateTime::fromMSecsSinceEpoch(msecs("2026-07-01T00:00:00Z")).offsetFromUtc(), 7200);
    LocalTimeCache cache;
    for (const char* when : {"2026-01-15T12:34:56Z", "2026-07-15T23:59:59Z", "2026-12-31T23:00:00Z"}) {
        const qint64 ms = msecs(when);
        const QDateTime expected = QDateTime::fromMSecsSinceEpoch(ms);
        EXPECT_EQ(cache.local(ms).date(), expected.date()) << when;
        EXPECT_EQ(cache.local(ms).time(), expected.time()) << when;
        EXPECT_EQ(cache.local(ms).offsetFromUtc(), expected.offsetFromUtc()) << when;
    }
}
