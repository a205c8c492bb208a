/*
 * Plays scenario steps in time order off one timer. start and each timeout run every step already
 * due on the clock and hand its command to the execute function. An answer starting with "error"
 * goes to the refused function. The timer is then armed for the next step, or finished is emitted
 * after the last.
 */
#include "sim/Rehearsal.h"

#include "core/Timers.h"
#include "sim/VirtualClock.h"

#include <algorithm>

namespace pg::sim {

Rehearsal::Rehearsal(std::vector<ScenarioStep> steps, host::Clock& clock, Execute execute, Refused refused,
                     QObject* parent)
    : QObject(parent), m_steps(std::move(steps)), m_clock(clock), m_execute(std::move(execute)),
      m_refused(std::move(refused))
{
    core::setUpTimer(TimerProva, QStringLiteral("TimerProva"), maxWaitMs, true, m_clock);
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(&m_clock)) {
        // A line runs after the program's ticks and the bursts' ends due at its moment.
        virtualClock->setWorldTimer(TimerProva);
    }
    connect(&TimerProva, &QTimer::timeout, this, &Rehearsal::runDue);
}

void Rehearsal::start()
{
    runDue();
}

void Rehearsal::runDue()
{
    while (!done() && m_steps[m_next].when <= m_clock.now()) {
        const ScenarioStep& step = m_steps[m_next++];
        // An empty command, as from an until line, runs nothing, but it still keeps the rehearsal
        // going until its time.
        if (step.command.isEmpty()) {
            continue;
        }
        const QString answer = m_execute(step.command);
        if (answer.startsWith(QStringLiteral("error"))) {
            m_refused(step.number, step.command, answer);
        }
    }
    if (done()) {
        TimerProva.stop();
        emit finished();
        return;
    }
    arm();
}

void Rehearsal::arm()
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_steps[m_next].when - m_clock.now());
    // The wait is at least 1 ms and at most 21,600,000 ms. A step ten hours off is reached by a
    // six-hour wait, a run that finds nothing due, then a four-hour wait.
    const auto wait = std::clamp<std::int64_t>(left.count(), 1, maxWaitMs);
    core::setTimerInterval(TimerProva, static_cast<int>(wait), m_clock);
    TimerProva.start();
}

} // namespace pg::sim
