#pragma once

#include "host/Clock.h"

#include <QDateTime>

namespace pg::test {

// A moment of local time as the clock's time point, e.g. at(2026, 12, 11, 14, 20).
host::Clock::TimePoint at(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0);
host::Clock::TimePoint toTimePoint(const QDateTime& when);

} // namespace pg::test
