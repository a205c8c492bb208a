#include "LocalTime.h"

namespace pg::test {

host::Clock::TimePoint toTimePoint(const QDateTime& when)
{
    return host::Clock::TimePoint(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
}

host::Clock::TimePoint at(int year, int month, int day, int hour, int minute, int second, int ms)
{
    return toTimePoint(QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms)));
}

} // namespace pg::test
