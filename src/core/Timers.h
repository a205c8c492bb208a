#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

class QTimer;

namespace pg::host {
class Clock;
}

namespace pg::core {

// A clock that runs the program's timers on its own time rather than leaving them to Qt's
// real-time timers: the simulated world's virtual clock. A driven QTimer still starts, stops and
// reports isActive() as usual; only when its timeout comes is up to the driver.
class TimerDriver
{
public:
    virtual ~TimerDriver() = default;
    // From now on the timer falls due every designMilliseconds of the driver's time after each
    // start. An active timer starts its period again, as QTimer::setInterval does.
    virtual void driveTimer(QTimer& timer, int designMilliseconds) = 0;
};

// The clock's timer driver, or nullptr when the clock leaves timers to Qt.
TimerDriver* timerDriver(host::Clock& clock);

// Gives a timer its name and its design interval, run through the clock's speed (or handed to the
// clock's timer driver) so that the simulator can make every timer run faster. Timers start stopped.
void setUpTimer(QTimer& timer, const QString& name, int designMilliseconds, bool singleShot,
                host::Clock& clock);

// Restarts a timer with a new design interval, as the Sleep steps change theirs.
void setTimerInterval(QTimer& timer, int designMilliseconds, host::Clock& clock);

// Waits its design time on the clock while every timer of the program keeps running.
void waitOnClock(host::Clock& clock, int designMilliseconds);

// Timers stopped while the node program is lost, and started again, as they were, once it is back.
class PausedTimers
{
public:
    // Stops every timer, keeping in mind those that were running.
    void pause(std::initializer_list<QTimer*> timers);
    // Starts again those that were running; true when there were any.
    bool resume();
    bool wasRunning(const QTimer& timer) const;

private:
    std::vector<QTimer*> m_paused;
};

} // namespace pg::core
