#include "core/Timers.h"

#include "host/Clock.h"

#include <QTimer>
#include <QVariant>

namespace pg::core {

TimerDriver* timerDriver(host::Clock& clock)
{
    return dynamic_cast<TimerDriver*>(&clock);
}

void setUpTimer(QTimer& timer, const QString& name, int designMilliseconds, bool singleShot, host::Clock& clock)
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

} // namespace pg::core
