#pragma once

#include "LocalTime.h"
#include "RecordingSystemServices.h"
#include "ScriptedMessages.h"
#include "core/FrmMain.h"
#include "core/Journal.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "host/Clock.h"
#include "link/LinkMonitor.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"

#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pg::test {

// The main window and the link monitor on a simulated node, with a fake clock, scripted message
// answers and recorded system services. The start-up window is skipped (it has tests of its own)
// and the caption typing does not wait.
class MainWindowFixture : public ::testing::Test
{
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    static sim::SimulatedNodeSetup nodeSetup();

    // Where a section's tests put the section on the window, before its start-up runs.
    virtual void installSections() {}

    // Puts a non-empty fv/MSG_OFF.WAV in the program folder (the start-up refuses to run without it).
    void putVoiceFile();
    // Builds the window and runs its start-up; false when the start-up ended the program.
    bool startProgram();
    // A control of the main window, by its name.
    template <typename T = QWidget> T* control(const QString& name) const { return frm->findChild<T*>(name); }
    QLabel* label(const QString& name) const;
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
    std::unique_ptr<core::FrmMain> frm;
    std::unique_ptr<link::LinkMonitor> linkMonitor;
    int programEndedSignals = 0;
    int lastExitCode = -1;
    int typedCaptionSteps = 0;
};

} // namespace pg::test
