#include "core/Timers.h"

#include "host/Clock.h"

#include <QEventLoop>
#include <QTimer>
#include <QVariant>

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
    loop.exec();
}

} // namespace pg::core
