/*
 * Caches a zone's UTC offset for a window that begins at the looked-up moment and ends at the
 * earlier of the zone's next transition and the next local hour. local builds each date from the
 * cached offset, and every lookup is counted.
 */
#include "core/LocalTimeCache.h"

#include <algorithm>
#include <limits>

namespace pg::core {

namespace {
constexpr qint64 hourMs = 3600 * 1000;
}

LocalTimeCache::LocalTimeCache(const QTimeZone& zone) : m_zone(zone) {}

QDateTime LocalTimeCache::local(qint64 msecsSinceEpoch)
{
    if (m_lookups == 0 || msecsSinceEpoch < m_validFrom || msecsSinceEpoch >= m_validUntil) {
        lookUp(msecsSinceEpoch);
    }
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, m_offsetSeconds);
}

void LocalTimeCache::lookUp(qint64 msecsSinceEpoch)
{
    ++m_lookups;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
    const QTimeZone zone = m_zone ? *m_zone : QTimeZone::systemTimeZone();
    qint64 nextChange = std::numeric_limits<qint64>::max();
    if (zone.isValid()) {
        m_offsetSeconds = zone.offsetFromUtc(utc);
        const QTimeZone::OffsetData next = zone.nextTransition(utc);
        if (next.atUtc.isValid()) {
            nextChange = next.atUtc.toMSecsSinceEpoch();
        }
    } else {
        m_offsetSeconds = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).offsetFromUtc();
    }
    const qint64 offsetMs = qint64(m_offsetSeconds) * 1000;
    const qint64 localMs = msecsSinceEpoch + offsetMs;
    // This is the start of the next local hour, back in UTC; the double modulo keeps the remainder
    // non-negative before 1970. At offset +3600 s, 10:20 UTC is 11:20 local, so the window ends at
    // 11:00 UTC.
    const qint64 nextLocalHour = (localMs - (localMs % hourMs + hourMs) % hourMs) + hourMs - offsetMs;
    m_validFrom = msecsSinceEpoch;
    m_validUntil = std::min(nextChange, nextLocalHour);
}

} // namespace pg::core
