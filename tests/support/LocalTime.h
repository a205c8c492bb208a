#pragma once

#include "host/Clock.h"

#include <QDateTime>

namespace pg::test {

// A moment of local time as the clock's time point, e.g. at(2026, 12, 11, 14, 20).
host::Clock::TimePoint at(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0);
host::Clock::TimePoint toTimePoint(const QDateTime& when);

// The system's zone (TZ) for one test, put back afterwards.
class SystemZone
{
public:
    explicit SystemZone(const char* zone);
    SystemZone(const SystemZone&) = delete;
    SystemZone& operator=(const SystemZone&) = delete;
    ~SystemZone();

private:
    QByteArray m_saved;
    bool m_had;
};

} // namespace pg::test
