#pragma once

#include "sim/Scenario.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace pg::sim {

// Plays a scenario's steps on the program's clock: each command goes to the simulated node at its
// time, as if typed on the control socket then.
class Rehearsal : public QObject
{
    Q_OBJECT
public:
    using Execute = std::function<QString(const QString& command)>;
    // Each refused command: its line, the command and the node's answer.
    using Refused = std::function<void(int line, const QString& command, const QString& answer)>;

    Rehearsal(std::vector<ScenarioStep> steps, host::Clock& clock, Execute execute, Refused refused,
              QObject* parent = nullptr);

    // Arms the timer for the first step (or ends at once when there is none).
    void start();
    // Runs every step due by now, then arms the timer for the next; ends after the last.
    void runDue();
    bool done() const { return m_next >= m_steps.size(); }

    // The longest single wait of the timer: the rest is waited in turns.
    static constexpr int maxWaitMs = 6 * 60 * 60 * 1000;

signals:
    void finished();

private:
    void arm();

    std::vector<ScenarioStep> m_steps;
    std::size_t m_next = 0;
    host::Clock& m_clock;
    Execute m_execute;
    Refused m_refused;
    QTimer TimerProva;
};

} // namespace pg::sim
