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

SimulatedClock::SimulatedClock(TimePoint start, double speed)
    : m_start(start), m_realStart(std::chrono::steady_clock::now()), m_speed(speed > 0 ? speed : 1.0)
{
}

Clock::TimePoint SimulatedClock::now() const
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_realStart;
    return m_start + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed * m_speed);
}

void SimulatedClock::waitFor(Duration span)
{
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(span.count() / m_speed));
}

} // namespace pg::host
