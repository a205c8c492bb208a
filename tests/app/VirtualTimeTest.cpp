// The whole program on the simulated world's virtual clock: its timers decide the same at every
// speed.
#include "LocalTime.h"
#include "RecordingSystemServices.h"
#include "ScriptedMessages.h"
#include "SteppedRealTime.h"
#include "TestFiles.h"
#include "core/FrmMain.h"
#include "core/Journal.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Start.h"
#include "core/StartEngine.h"
#include "link/LinkMonitor.h"
#include "sections/kerchunk/KerchunkSection.h"
#include "sim/Rehearsal.h"
#include "sim/Scenario.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"
#include "sim/SimulatedNodeDriver.h"
#include "sim/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <memory>

using namespace pg;
using namespace std::chrono;
using test::putFile;

namespace {

// A speed of the table below, or the paused clock moved on by the control socket's "advance".
struct Speed
{
    // Speed for runClockUntil; its multiplier 0 means maximum speed.
    test::RunSpeed run;
    // When set, the clock stays paused and time moves only through the "advance" command.
    bool paused;
};
const Speed speeds[] = {{{"1x", 1}, false},
                        {{"600x", 600}, false},
                        {{"3600x", 3600}, false},
                        {{"max", 0}, false},
                        {{"paused", 0}, true}};

// Twelve stations and the single conference *TEST*.
sim::SimulatedNodeSetup nodeSetup()
{
    sim::SimulatedNodeSetup setup;
    setup.callsign = "QX1GG-L";
    setup.conferences = {"*TEST*"};
    for (int i = 1; i <= 12; ++i) {
        setup.stations.push_back("QX" + std::to_string(i) + "AB-L");
    }
    return setup;
}

// The program's parts on a simulated node whose clock is virtual, with the node's control commands.
struct VirtualWorld
{
    explicit VirtualWorld(const Speed& speed) : speed(speed)
    {
        services.dataDir = dataDir.path();
        system.folder = programDir.path();
        system.onTerminate = [this](const QString&) { node.terminateProgram(); };
        // Paused at construction, so no virtual time passes before go().
        clock.pause();
    }

    void go()
    {
        // In the paused case, go() changes nothing: only pass() moves time.
        if (!speed.paused) {
            test::setSpeed(clock, speed.run);
        }
    }

    // Lets span of simulated time pass, as the speed does it.
    void pass(milliseconds span)
    {
        // Target is taken before anything runs. In the paused case the span is sent in seconds, so
        // 6 s becomes "advance 6", and the answer must be "ok".
        const auto target = clock.now() + span;
        if (speed.paused) {
            ASSERT_EQ(driver.execute(QStringLiteral("advance %1").arg(double(span.count()) / 1000)),
                      QStringLiteral("ok"));
        } else {
            test::runClockUntil(clock, real, speed.run, target);
        }
    }

    Speed speed;
    QTemporaryDir dataDir;
    QTemporaryDir programDir;
    test::SteppedRealTime real;
    sim::VirtualClock clock{test::at(2026, 12, 11, 14, 20), &real};
    sim::SimulatedNode node{nodeSetup(), clock};
    sim::SimulatedHost hostFactory{node};
    sim::SimulatedNodeDriver driver{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    core::Journal journal{clock};
    core::Services services{hostFactory, clock, messages, system, QString(), journal};
    core::SharedState state;
};

} // namespace

TEST(VirtualTime, TheStartUpPhasesLastExactlyNineSimulatedSecondsAtEverySpeed)
{
    for (const Speed& speed : speeds) {
        SCOPED_TRACE(speed.run.name);
        VirtualWorld world(speed);
        const auto began = world.clock.now();
        std::vector<milliseconds> moments;
        // Records virtual time since began at each timer's timeout and at the dialog's close.
        // Twelve seconds leave room past the 9 s close.
        auto mark = [&] { moments.push_back(duration_cast<milliseconds>(world.clock.now() - began)); };
        core::Start start(world.services, world.state);
        QObject::connect(&start.engine().TimerAvvioSoft, &QTimer::timeout, mark);
        QObject::connect(&start.engine().TimerStart, &QTimer::timeout, mark);
        QObject::connect(&start, &QDialog::finished, mark);
        world.go();
        world.pass(seconds(12));
        EXPECT_EQ(moments, (std::vector<milliseconds>{seconds(3), seconds(5), seconds(9)}))
            << "the logo 3 s, the first probe 2 s later, the close 4 s after it";
        EXPECT_EQ(world.state.QuitRequested, 0);
        // Paused before the world is destroyed, so no timer fires during teardown.
        world.clock.pause();
    }
}

namespace {

struct KerchunkWorld : VirtualWorld
{
    using VirtualWorld::VirtualWorld;

    // Destructor body runs before the members are destroyed, so these three go before section, and
    // all before the base class's clock, node and services.
    ~KerchunkWorld()
    {
        linkMonitor.reset();
        frm.reset();
        program.reset();
    }

    // Writes the settings files, skips the start window and the pause, and sets the title, then
    // runs Form_Load. It returns true only if the program is still running, the node connects to
    // *TEST*, and the sections are enabled.
    bool startProgram()
    {
        putFile(programDir.filePath(QStringLiteral("fv/MSG_OFF.WAV")), QByteArray(64, '\x80'));
        putFile(dataDir.filePath(QStringLiteral("ponte_kc.dat")), "3\r\n5\r\n10\r\n"); // threshold 3 s
        putFile(dataDir.filePath(QStringLiteral("opz.dat")), "1\r\n0\r\n0\r\n0\r\n");
        program = std::make_unique<core::MainEngine>(services, state);
        frm = std::make_unique<core::FrmMain>(*program);
        linkMonitor = std::make_unique<link::LinkMonitor>(*program);
        section = std::make_unique<kerchunk::KerchunkSection>(*program);
        section->showOn(*frm);
        program->hooks.runStartWindow = [] {};
        frm->hooks.pause = [](int) {};
        state.ProgramTitle = QStringLiteral("Ponteguard v1.2.2022");
        frm->Form_Load();
        return !program->hasEnded() && node.stationConnects("*TEST*") && state.SectionsEnabled == 1;
    }

    std::unique_ptr<core::MainEngine> program;

    std::unique_ptr<core::FrmMain> frm;
    std::unique_ptr<link::LinkMonitor> linkMonitor;
    std::unique_ptr<kerchunk::KerchunkSection> section;
};

} // namespace

TEST(VirtualTime, ReceivesJustUnderAndJustOverTheKerchunkThresholdAreDecidedAlikeAtEverySpeed)
{
    struct Case
    {
        const char* seconds;
        bool kerchunk;
    };
    // Threshold is 3 s: three receives of 2.9 s must start listen-only, and three of 3.1 s must
    // not.
    for (const Case c : {Case{"2.9", true}, Case{"3.1", false}}) {
        for (const Speed& speed : speeds) {
            SCOPED_TRACE(std::string(c.seconds) + " s at " + speed.run.name);
            KerchunkWorld world(speed);
            ASSERT_TRUE(world.startProgram());
            world.go();
            // Three receives, 6 s of virtual time apart, each longer than its receive.
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(world.driver.execute(QStringLiteral("local-rx ") + QLatin1String(c.seconds)),
                          QStringLiteral("ok"));
                world.pass(seconds(6));
            }
            EXPECT_EQ(world.node.state().listenOnly, c.kerchunk);
            EXPECT_EQ(world.section->engine().TimerLO.isActive(), c.kerchunk);
            world.clock.pause();
        }
    }
}

namespace {

// A local receive lasts its seconds of simulated time; the one-second ticks of TimerRXlocale count
// the whole seconds that passed, the last one included when the receive ends exactly on it.
struct WholeSecondsCase
{
    const char* seconds;
    qint16 counted;
    bool kerchunk; // threshold 3 s: three receives counted under 3 start listen-only
};
// A receive counts the whole seconds that passed: 2.5 counts 2, and 3.999 counts 3. Only counts
// under 3 start listen-only.
const WholeSecondsCase wholeSecondsCases[] = {
    {"1.0", 1, true}, {"2.0", 2, true}, {"3.0", 3, false}, {"2.5", 2, true}, {"3.999", 3, false}};

void expectCounted(KerchunkWorld& world, const WholeSecondsCase& c)
{
    // Slots 1 to 3 of the series hold the three receives' counts; each must equal the case's
    // count.
    const auto& series = world.section->engine().series();
    EXPECT_EQ(
        (std::array<qint16, 3>{series.LocalRxSeconds[1], series.LocalRxSeconds[2], series.LocalRxSeconds[3]}),
        (std::array<qint16, 3>{c.counted, c.counted, c.counted}));
    EXPECT_EQ(world.node.state().listenOnly, c.kerchunk);
    EXPECT_EQ(world.section->engine().TimerLO.isActive(), c.kerchunk);
}

} // namespace

TEST(VirtualTime, AReceiveOfWholeSecondsCountsEachOfThemAtEverySpeed)
{
    for (const WholeSecondsCase& c : wholeSecondsCases) {
        for (const Speed& speed : speeds) {
            SCOPED_TRACE(std::string(c.seconds) + " s at " + speed.run.name);
            KerchunkWorld world(speed);
            ASSERT_TRUE(world.startProgram());
            world.go();
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(world.driver.execute(QStringLiteral("local-rx ") + QLatin1String(c.seconds)),
                          QStringLiteral("ok"));
                world.pass(seconds(6));
            }
            expectCounted(world, c);
            world.clock.pause();
        }
    }
}

TEST(VirtualTime, AScenarioOfBackToBackWholeSecondReceivesCountsWhatItSays)
{
    // Each receive begins at the very moment the one before ends, on the line's own timer.
    for (const WholeSecondsCase& c : wholeSecondsCases) {
        const QString length = QLatin1String(c.seconds);
        // Only lengths ending in ".0" are run, because the gap uses just the first digit. Example:
        // for "2.0" the gap is "+00:00:02 ", so each receive begins the moment the one before it
        // ends.
        if (!length.endsWith(QStringLiteral(".0"))) {
            continue;
        }
        for (const Speed& speed : speeds) {
            SCOPED_TRACE(std::string(c.seconds) + " s at " + speed.run.name);
            KerchunkWorld world(speed);
            ASSERT_TRUE(world.startProgram());
            const QString gap = QStringLiteral("+00:00:0%1 ").arg(length.left(1));
            sim::Scenario scenario = sim::Scenario::parse(
                QStringLiteral("+00:00:01 local-rx %1\n").arg(length) + gap +
                QStringLiteral("local-rx %1\n").arg(length) + gap +
                QStringLiteral("local-rx %1\n").arg(length) + QStringLiteral("+00:00:10 until\n"));
            ASSERT_TRUE(scenario.ok()) << scenario.errors().join(QLatin1Char('\n')).toStdString();
            auto steps = scenario.schedule(world.clock.now());
            ASSERT_TRUE(steps);
            bool done = false;
            // Each step is run as a driver command. A step whose answer the rehearsal rejects
            // becomes a test failure with its line and answer, and finished marks the scenario
            // done.
            sim::Rehearsal rehearsal(
                *steps, world.clock, [&](const QString& command) { return world.driver.execute(command); },
                [](int line, const QString& command, const QString& answer) {
                    ADD_FAILURE() << line << " " << command.toStdString() << ": " << answer.toStdString();
                });
            QObject::connect(&rehearsal, &sim::Rehearsal::finished, [&] { done = true; });
            rehearsal.start();
            world.go();
            // Thirty seconds cover the 1 s start, the three receives and the 10 s "until".
            world.pass(seconds(30));
            EXPECT_TRUE(done);
            expectCounted(world, c);
            world.clock.pause();
        }
    }
}

TEST(VirtualTime, TheCaptionTypingPauseLastsItsDesignTime)
{
    KerchunkWorld world(Speed{{"max", 0}, false});
    ASSERT_TRUE(world.startProgram());
    // A separate main window keeps its own pause hook; the world's window had its pause replaced
    // by a no-op. At maximum speed, the pause must move the virtual clock by exactly 350 ms.
    core::MainEngine probeProgram(world.services, world.state);
    core::FrmMain probe(probeProgram); // its own pause, on the virtual clock
    world.clock.setMax();
    const auto before = world.clock.now();
    probe.hooks.pause(350);
    EXPECT_EQ(world.clock.now() - before, milliseconds(350));
    world.clock.pause();
}
