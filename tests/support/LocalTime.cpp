/*
 * Turns local wall-clock moments into the clock's time points through milliseconds since the
 * epoch. SystemZone sets TZ for one test and on destruction restores the old value or unsets it.
 */
#include "LocalTime.h"

namespace pg::test {

host::Clock::TimePoint toTimePoint(const QDateTime& when)
{
    return host::Clock::TimePoint(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
}

host::Clock::TimePoint at(int year, int month, int day, int hour, int minute, int second, int ms)
{
    // The QDateTime is local time, so the same arguments give different points under different TZ
    // values.
    return toTimePoint(QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms)));
}

// Whether TZ was set is kept apart from its value, so an unset variable is unset again instead of
// being left empty.
SystemZone::SystemZone(const char* zone) : m_saved(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
}

SystemZone::~SystemZone()
{
    if (m_had) {
        qputenv("TZ", m_saved);
    } else {
        qunsetenv("TZ");
    }
}

} // namespace pg::test
