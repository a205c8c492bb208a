#pragma once

#include <QString>

class QTimer;

namespace pg::host {
class Clock;
}

namespace pg::core {

// Gives a timer its name and its design interval, run through the clock's speed so that the
// simulator can make every timer run faster. Timers start stopped.
void setUpTimer(QTimer& timer, const QString& name, int designMilliseconds, bool singleShot,
                const host::Clock& clock);

// Restarts a timer with a new design interval, as the Sleep steps change theirs.
void setTimerInterval(QTimer& timer, int designMilliseconds, const host::Clock& clock);

} // namespace pg::core
