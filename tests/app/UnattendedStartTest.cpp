// Nobody at the PC: the whole program starts on damaged or unreadable files with the real message
// boxes, on the simulated world's virtual clock, and guards the node without a single click.
#include "LocalTime.h"
#include "RecordingSystemServices.h"
#include "SteppedRealTime.h"
#include "TestFiles.h"
#include "TwelveStationNode.h"
#include "app/Sections.h"
#include "core/FrmMain.h"
#include "core/Journal.h"
#include "core/MessageDialog.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "link/LinkMonitor.h"
#include "sections/sleep/SleepSection.h"
#include "sections/rejoin/RejoinSection.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"
#include "sim/VirtualClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace pg;
using namespace std::chrono;
using test::putFile;

namespace {

// A folder where a settings file should be: it cannot be read.
void putFolder(const QString& path)
{
    // ASSERT_TRUE in a void helper returns only from the helper; a failure is recorded, but the
    // case keeps going.
    ASSERT_TRUE(QDir().mkpath(path));
}

// The whole program, start-up window included, with the production message boxes.
struct UnattendedWorld
{
    // Ending the program is routed to the simulated node. The journal is attached to the message
    // boxes so their closing is logged, and the tests count those lines. Every file is written
    // before start() builds the program.
    UnattendedWorld()
    {
        services.dataDir = dataDir.path();
        system.folder = programDir.path();
        system.onTerminate = [this](const QString&) { node.terminateProgram(); };
        messages.setJournal(&journal);
        putFile(programDir.filePath(QStringLiteral("fv/MSG_OFF.WAV")), QByteArray(64, '\x80'));
        // Sleep on, switch-off at 10:05 leaving EchoLink open, back on at 10:30.
        putFile(dataDir.filePath(QStringLiteral("opz.dat")), "0\r\n1\r\n0\r\n0\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")),
                "10:05\r\n0\r\nLink in pausa\r\n0\r\n0\r\n1\r\n10:30\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_rj.dat")), "*TEST*\r\n5\r\n0\r\n");
    }

    // Clock is paused first, so no timer runs while parts are destroyed. The parts go in the
    // reverse order of start(), each before the one it was built on.
    ~UnattendedWorld()
    {
        clock.pause();
        sections.clear();
        linkMonitor.reset();
        frm.reset();
        program.reset();
    }

    // Message boxes are held before any part that could show one is built. The clock is set to
    // maximum speed before Form_Load, so the start-up's timers run without waiting.
    void start()
    {
        // As the program does before anything that can show a box is made.
        messages.holdUntilStarted();
        program = std::make_unique<core::MainEngine>(services, state);
        frm = std::make_unique<core::FrmMain>(*program);
        linkMonitor = std::make_unique<link::LinkMonitor>(*program);
        sections = app::installSections(*program, *linkMonitor, frm.get());
        clock.setMax();
        frm->Form_Load();
    }

    void runUntil(int hour, int minute)
    {
        // Runs the virtual clock at maximum speed up to the given hour and minute of the test day.
        test::runClockUntil(clock, real, test::RunSpeed{"max", 0}, test::at(2026, 12, 13, hour, minute));
    }

    // The journal's lines holding text, without their dates.
    QStringList linesWith(const QString& text) const
    {
        // Substring match over every journal line; an empty result means no line holds the text.
        QStringList found;
        for (const QString& line : journal.lines()) {
            if (line.contains(text)) {
                found << line;
            }
        }
        return found;
    }

    QTemporaryDir dataDir;
    QTemporaryDir programDir;
    test::SteppedRealTime real;
    // Virtual clock starts at 10:00 of the test day. Members are built in the order declared, so
    // every reference that services holds points to an already-built member.
    sim::VirtualClock clock{test::at(2026, 12, 13, 10, 0), &real};
    sim::SimulatedNode node{test::twelveStationNode(), clock};
    sim::SimulatedHost hostFactory{node};
    core::DialogMessageService messages{clock};
    test::RecordingSystemServices system;
    core::Journal journal{clock};
    core::Services services{hostFactory, clock, messages, system, QString(), journal};
    core::SharedState state;
    std::unique_ptr<core::MainEngine> program;
    std::unique_ptr<core::FrmMain> frm;
    std::unique_ptr<link::LinkMonitor> linkMonitor;
    std::vector<std::unique_ptr<QObject>> sections;

    sections::sleep::SleepEngine& sleepEngine()
    {
        // Returns the engine of the first installed Sleep section; with none installed it throws
        // logic_error.
        for (const auto& section : sections) {
            if (auto* sleep = qobject_cast<sections::sleep::SleepSection*>(section.get())) {
                return sleep->engine();
            }
        }
        throw std::logic_error("no Sleep section");
    }
};

} // namespace

TEST(UnattendedStart, DamagedOrUnreadableFilesNeverHoldTheStartUpOrTheSwitchOff)
{
    struct Case
    {
        const char* name;
        std::function<void(UnattendedWorld&)> spoil;
        // Expected number of boxes that closed by themselves; -1 asks only for at least one.
        int notices;
        bool sleepOn; // an unreadable opz.dat leaves every section at its default: off
    };
    const Case cases[] = {
        {"damaged ponte_kc.dat and ponte_cb.dat",
         [](UnattendedWorld& w) {
             putFile(w.dataDir.filePath(QStringLiteral("ponte_kc.dat")), "\x01\x02\x03\r\n\xff\r\n");
             putFile(w.dataDir.filePath(QStringLiteral("ponte_cb.dat")),
                     "QX1GG-L\r\n<<non un nominativo>>\r\n");
         },
         2, true},
        {"unreadable opz.dat",
         [](UnattendedWorld& w) {
             QFile::remove(w.dataDir.filePath(QStringLiteral("opz.dat")));
             putFolder(w.dataDir.filePath(QStringLiteral("opz.dat")));
         },
         -1, false},
        {"unreadable ponte_rj.dat",
         [](UnattendedWorld& w) {
             QFile::remove(w.dataDir.filePath(QStringLiteral("ponte_rj.dat")));
             putFolder(w.dataDir.filePath(QStringLiteral("ponte_rj.dat")));
         },
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedWorld world;
        c.spoil(world);
        world.start();
        ASSERT_FALSE(world.program->hasEnded());
        // Start-up must finish exactly once, at 10:00 virtual time, in every case.
        const QStringList started = world.linesWith(QStringLiteral("Avvio completato"));
        ASSERT_EQ(started.size(), 1);
        EXPECT_TRUE(started[0].contains(QStringLiteral(" 10:00:"))) << qPrintable(started[0]);
        // Rejoin is the first installed section; its timer running shows Rejoin was restored.
        auto* rejoinSection = dynamic_cast<rejoin::RejoinSection*>(world.sections.front().get());
        ASSERT_NE(rejoinSection, nullptr);
        EXPECT_TRUE(rejoinSection->engine().TimerRec.isActive());
        EXPECT_TRUE(world.sleepEngine().TimerOff1.isActive()) << "Sleep restored";

        // Running to 10:06 crosses the 10:05 switch-off. With Sleep on, exactly one switch-off is
        // logged, at 10:05:00.
        world.runUntil(10, 6);
        const QStringList switchOff =
            world.linesWith(QStringLiteral("Sleep: inizio della procedura di spegnimento"));
        ASSERT_EQ(switchOff.size(), c.sleepOn ? 1 : 0);
        if (c.sleepOn) {
            EXPECT_TRUE(switchOff[0].contains(QStringLiteral(" 10:05:00"))) << qPrintable(switchOff[0]);
        }
        // Each box closed by itself after 60 seconds adds one such line. None may be closed by a
        // person, and none may be left open.
        const QStringList closed =
            world.linesWith(QStringLiteral("(chiuso da solo dopo 60 secondi: \"OK\")"));
        if (c.notices >= 0) {
            EXPECT_EQ(closed.size(), c.notices);
        } else {
            EXPECT_GE(closed.size(), 1);
        }
        EXPECT_TRUE(world.linesWith(QStringLiteral("(chiuso da una persona")).isEmpty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "every box closed itself";
    }
}
