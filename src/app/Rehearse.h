#pragma once

#include "core/MessageService.h"
#include "host/Clock.h"
#include "sim/Rehearsal.h"
#include "sim/RehearsalSummary.h"
#include "sim/Scenario.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

namespace pg::core {
class Journal;
}
namespace pg::sim {
class SimulatedNodeDriver;
}

namespace pg::app {

struct CommandLine;

// A rehearsal run of the whole program: the scenario, a copy of the operator's settings to run on
// (their own files are never touched), message boxes answered by nobody, and the summary at the end.
class RehearsalRun : public core::MessageService
{
public:
    // Reads and checks the scenario and copies the settings; on failure returns nothing and says
    // why in error.
    static std::unique_ptr<RehearsalRun> prepare(const CommandLine& options, const QString& dataDir,
                                                 QString& error);

    QString dataDir() const { return m_copy.path(); }
    host::Clock::TimePoint start() const { return m_start; }

    // Every journal line goes to the summary.
    void watch(core::Journal& journal);
    // Plays the scenario on the node from now on; done() once its last line has run.
    void begin(sim::SimulatedNodeDriver& driver, host::Clock& clock, std::function<void()> done);
    // Prints the summary and gives back the program's exit code.
    int finish(int exitCode, const host::Clock& clock);

protected:
    // Nobody answers during a rehearsal: the box is noted and closed without a button.
    Outcome present(const core::MessageCall& call) override;

private:
    RehearsalRun() = default;

    QString m_name;
    sim::Scenario m_scenario;
    std::vector<sim::ScenarioStep> m_steps;
    host::Clock::TimePoint m_start;
    QTemporaryDir m_copy;
    sim::RehearsalSummary m_summary;
    std::unique_ptr<sim::Rehearsal> m_rehearsal;
    QElapsedTimer m_real;
};

} // namespace pg::app
