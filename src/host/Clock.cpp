/*
 * Scales clock intervals to real timer intervals by speed (1000 at speed 4 gives 250, never below
 * 1), and reads and sleeps on system time.
 */
#include "host/Clock.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace pg::host {

int Clock::realInterval(int clockMilliseconds) const
{
    const double real = std::round(clockMilliseconds / speed());
    return std::max(1, static_cast<int>(real));
}

Clock::TimePoint SystemClock::now() const
{
    return std::chrono::system_clock::now();
}

void SystemClock::waitFor(Duration span)
{
    std::this_thread::sleep_for(span);
}

} // namespace pg::host
