#pragma once

#include "LocalTime.h"
#include "RecordingSystemServices.h"
#include "ScriptedMessages.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "host/Clock.h"
#include "link/LinkMonitor.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pg::test {

// The program without a window: its engine and the link monitor on a simulated node, with a fake
// clock, scripted message answers and recorded system services. The start-up window is skipped
// (it has tests of its own).
class ProgramFixture : public ::testing::Test
{
protected:
    ProgramFixture();
    ~ProgramFixture() override;

    static sim::SimulatedNodeSetup nodeSetup();

    // Where a section's tests put the section on the program, before its start-up runs.
    virtual void installSections() {}

    // Puts a non-empty fv/MSG_OFF.WAV in the program folder (the start-up refuses to run without it).
    void putVoiceFile();
    // Builds the program and runs its start-up; false when the start-up ended the program.
    bool startProgram();
    // Runs what the start-up left for the application's loop: the notices it kept.
    void showKeptNotices();
    void setTime(int hour, int minute, int second = 0);
    // The journal's lines that hold text, each from text on (without its date).
    QStringList journalFrom(const QString& text) const;

    QTemporaryDir dataDir;
    QTemporaryDir programDir;
    host::FakeClock clock{at(2026, 12, 11, 14, 20)};
    sim::SimulatedNode node{nodeSetup(), clock};
    sim::SimulatedHost hostFactory{node};
    ScriptedMessages messages;
    RecordingSystemServices system;
    core::Journal journal{clock};
    core::Services services{hostFactory, clock, messages, system, QString(), journal};
    core::SharedState state;
    std::unique_ptr<core::MainEngine> program;
    std::unique_ptr<link::LinkMonitor> linkMonitor;
    int programEndedSignals = 0;
    int lastExitCode = -1;

private:
    // The window of the tests that have one, built before the link monitor and the sections.
    virtual void makeWindow() {}
    virtual void runStartUp();
};

} // namespace pg::test
