#pragma once

#include "sim/VirtualClock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <vector>

namespace pg::test {

// Real time that passes only when a test says so; a sleep passes it at once.
class SteppedRealTime : public sim::RealTime
{
public:
    TimePoint now() const override { return m_now; }
    void sleepFor(Duration span) override
    {
        m_now += span;
        slept += span;
    }
    Duration idle() const override { return m_idle; }
    // The program waits for work for the span.
    void step(Duration span)
    {
        m_now += span;
        m_idle += span;
    }
    // The program computes for the span.
    void spend(Duration span) { m_now += span; }

    Duration slept{};

private:
    TimePoint m_now{};
    Duration m_idle{};
};

// How a test runs the virtual clock: paced at a speed with real time stepped by the test, or as
// fast as possible.
struct RunSpeed
{
    const char* name;
    double factor; // 0: max

    bool isMax() const { return factor == 0; }
};

inline const RunSpeed everySpeed[] = {{"1x", 1}, {"600x", 600}, {"3600x", 3600}, {"max", 0}};

// Runs the clock at the speed until its time reaches target. Paced, real time is stepped
// unevenly, so that a step sometimes passes several timers and sometimes none, and the timers due
// are fired; max, the event loop runs and the clock's own pump jumps from timer to timer (it may
// run one timer past the target). Pending events run between firings, as in the event loop.
inline void runClockUntil(sim::VirtualClock& clock, SteppedRealTime& real, const RunSpeed& speed,
                          host::Clock::TimePoint target)
{
    using namespace std::chrono;
    static const milliseconds virtualSteps[] = {milliseconds(370), milliseconds(1290), milliseconds(55),
                                                milliseconds(2710), milliseconds(999)};
    std::size_t n = 0;
    for (int turns = 0; clock.now() < target; ++turns) {
        if (turns == 1000000) {
            ADD_FAILURE() << "the clock does not reach its target at " << speed.name;
            return;
        }
        if (speed.isMax()) {
            const auto due = clock.nextDue();
            if (!due || *due > target) {
                clock.advanceTo(target); // nothing due before the target: the idle clock jumps there
                break;
            }
            // The clock's own pump fires the timer from the event loop.
            QCoreApplication::processEvents();
        } else {
            real.step(duration_cast<sim::RealTime::Duration>(
                duration<double, std::milli>(double(virtualSteps[n++ % std::size(virtualSteps)].count()) /
                                             speed.factor)));
            while (clock.fireNext()) {
                QCoreApplication::processEvents();
            }
        }
    }
}

inline void setSpeed(sim::VirtualClock& clock, const RunSpeed& speed)
{
    if (speed.isMax()) {
        clock.setMax();
    } else {
        clock.setPaced(speed.factor);
    }
}

} // namespace pg::test
