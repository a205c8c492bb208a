#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <optional>

namespace pg::core {

// Local time of a moment for a clock shown every second: the zone's offset from UTC is looked up
// again only at the zone's next change and at the next hour in any case (the system's zone may be
// changed meanwhile), never once a call, which reads the zone's file each time.
class LocalTimeCache
{
public:
    LocalTimeCache() = default;                     // the system's zone
    explicit LocalTimeCache(const QTimeZone& zone); // a fixed zone

    // The moment as local date and time, with its offset from UTC.
    QDateTime local(qint64 msecsSinceEpoch);
    int lookups() const { return m_lookups; }

private:
    void lookUp(qint64 msecsSinceEpoch);

    std::optional<QTimeZone> m_zone;
    qint64 m_validFrom = 0;
    qint64 m_validUntil = 0;
    int m_offsetSeconds = 0;
    int m_lookups = 0;
};

} // namespace pg::core
