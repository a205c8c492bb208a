#pragma once

#include <chrono>

namespace pg::host {

// Every reading of the date and time goes through a Clock, so tests and the simulator can set it.
class Clock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::milliseconds;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // How many times faster than real time this clock runs.
    virtual double speed() const { return 1.0; }
    // Blocks the caller for a span of this clock's time (a host call that takes that long).
    virtual void waitFor(Duration span) = 0;

    // A timer interval of this clock's time, in real milliseconds (at least 1).
    int realInterval(int clockMilliseconds) const;
};

class SystemClock : public Clock
{
public:
    TimePoint now() const override;
    void waitFor(Duration span) override;
};

// A clock that only moves when told; waiting advances it at once.
class FakeClock : public Clock
{
public:
    explicit FakeClock(TimePoint start = TimePoint{}) : m_now(start) {}
    TimePoint now() const override { return m_now; }
    void waitFor(Duration span) override { m_now += span; }
    void set(TimePoint when) { m_now = when; }
    void advance(Duration span) { m_now += span; }

private:
    TimePoint m_now;
};

} // namespace pg::host
