/*
 * Wires the fixture's temporary folders and the simulated node into the services, then builds the
 * program in a fixed order: engine, window, link monitor, sections. After that it runs the
 * start-up and flushes the notices it kept. startProgram reports whether the program is still
 * running. The destructor frees the monitor before the engine it refers to.
 */
#include "ProgramFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace pg::test {

ProgramFixture::ProgramFixture()
{
    services.dataDir = dataDir.path();
    system.folder = programDir.path();
    // A termination request from the program ends it on the simulated node.
    system.onTerminate = [this](const QString&) { node.terminateProgram(); };
}

ProgramFixture::~ProgramFixture()
{
    // The monitor is made from *program, so it goes first.
    linkMonitor.reset();
    program.reset();
}

sim::SimulatedNodeSetup ProgramFixture::nodeSetup()
{
    sim::SimulatedNodeSetup setup;
    setup.callsign = "QX1GG-L";
    setup.name = "Link di prova";
    setup.location = "Collina";
    setup.conferences = {"*TEST*", "*ITALINK*"};
    setup.stations = {"QX2BBB-L", "QX2CC-R", "QX9AAA-L"};
    setup.unreachable = {"*SILENZIO*"};
    return setup;
}

void ProgramFixture::putVoiceFile()
{
    QDir(programDir.path()).mkpath(QStringLiteral("fv"));
    QFile file(programDir.filePath(QStringLiteral("fv/MSG_OFF.WAV")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, '\x80'));
}

bool ProgramFixture::startProgram()
{
    program = std::make_unique<core::MainEngine>(services, state);
    makeWindow();
    linkMonitor = std::make_unique<link::LinkMonitor>(*program);
    installSections();
    // An empty hook, so the start-up window is not run.
    program->hooks.runStartWindow = [] {};
    // Counts every programEnded signal and keeps the last exit code for the tests.
    QObject::connect(program.get(), &core::MainEngine::programEnded, [this](int code) {
        ++programEndedSignals;
        lastExitCode = code;
    });
    state.ProgramTitle = QStringLiteral("Ponteguard v1.2.2022");
    runStartUp();
    // The application's loop begins: the notices the start-up kept are shown now.
    showKeptNotices();
    // False if the start-up or the notices ended the program or lost the host.
    return !program->hasEnded() && !program->isHostLost();
}

void ProgramFixture::runStartUp()
{
    program->load();
}

void ProgramFixture::showKeptNotices()
{
    // Each kept notice is shown from its own turn of the loop.
    for (int turn = 0; turn < 64; ++turn) {
        // Read before sending, so one more pass of posted events runs after the last kept notice
        // is handled; at most 64 passes.
        const bool more = !messages.kept().isEmpty();
        QCoreApplication::sendPostedEvents();
        if (!more) {
            break;
        }
    }
}

void ProgramFixture::setTime(int hour, int minute, int second)
{
    // Always on the fixture clock's starting date, 11 December 2026, in local time.
    clock.set(at(2026, 12, 11, hour, minute, second));
}

QStringList ProgramFixture::journalFrom(const QString& text) const
{
    QStringList found;
    for (const QString& line : journal.lines()) {
        const qsizetype from = line.indexOf(text);
        if (from >= 0) {
            // From the match onward, which drops the date and anything else before text.
            found.append(line.mid(from));
        }
    }
    return found;
}

} // namespace pg::test
