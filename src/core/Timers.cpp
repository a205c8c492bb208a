#include "core/Timers.h"

#include "host/Clock.h"

#include <QTimer>
#include <QVariant>

namespace pg::core {

void setUpTimer(QTimer& timer, const QString& name, int designMilliseconds, bool singleShot,
                const host::Clock& clock)
{
    timer.setObjectName(name);
    timer.setSingleShot(singleShot);
    timer.setTimerType(Qt::PreciseTimer);
    setTimerInterval(timer, designMilliseconds, clock);
}

void setTimerInterval(QTimer& timer, int designMilliseconds, const host::Clock& clock)
{
    timer.setInterval(clock.realInterval(designMilliseconds));
    timer.setProperty("designInterval", QVariant(designMilliseconds));
}

} // namespace pg::core
