/*
 * Runs the program's timers on its clock. Each timer keeps its design interval as a property, and
 * gets either a driven timeout from the clock's TimerDriver or a real interval scaled by the
 * clock. PausedTimers remembers which timers were active when stopped, so that only those start
 * again.
 */
#include "core/Timers.h"

#include "host/Clock.h"

#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <algorithm>

namespace pg::core {

TimerDriver* timerDriver(host::Clock& clock)
{
    return dynamic_cast<TimerDriver*>(&clock);
}

void setUpTimer(QTimer& timer, const QString& name, int designMilliseconds, bool singleShot,
                host::Clock& clock)
{
    timer.setObjectName(name);
    timer.setSingleShot(singleShot);
    timer.setTimerType(Qt::PreciseTimer);
    setTimerInterval(timer, designMilliseconds, clock);
}

void setTimerInterval(QTimer& timer, int designMilliseconds, host::Clock& clock)
{
    timer.setProperty("designInterval", QVariant(designMilliseconds));
    if (TimerDriver* driver = timerDriver(clock)) {
        driver->driveTimer(timer, designMilliseconds);
    } else {
        timer.setInterval(clock.realInterval(designMilliseconds));
    }
}

void waitOnClock(host::Clock& clock, int designMilliseconds)
{
    // A timer of the program's clock, so that the wait lasts its design time at any speed.
    QEventLoop loop;
    QTimer wait;
    setUpTimer(wait, QStringLiteral("pause"), designMilliseconds, true, clock);
    QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
    wait.start();
    // Nested event loop: other timers still fire while this waits for the single-shot pause.
    loop.exec();
}

void PausedTimers::pause(std::initializer_list<QTimer*> timers)
{
    // A second pause without a resume forgets the timers of the first.
    m_paused.clear();
    for (QTimer* timer : timers) {
        if (timer->isActive()) {
            m_paused.push_back(timer);
        }
        timer->stop();
    }
}

bool PausedTimers::resume()
{
    const bool any = !m_paused.empty();
    for (QTimer* timer : m_paused) {
        // start() begins a full period again, so what was left of the interval is lost.
        timer->start();
    }
    m_paused.clear();
    return any;
}

bool PausedTimers::wasRunning(const QTimer& timer) const
{
    return std::find(m_paused.begin(), m_paused.end(), &timer) != m_paused.end();
}

} // namespace pg::core
