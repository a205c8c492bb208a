// The program's own waits (the start-up window, a box counting down, the caption being typed) are
// timers of the virtual clock like the others: an hour advanced in one step is the same hour as one
// stepped a minute at a time or lived at a paced speed, however long the program computes.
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
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"
#include "sim/SimulatedNodeDriver.h"
#include "sim/VirtualClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace pg;
using namespace std::chrono;
using test::putFile;

namespace {

// The virtual clock of a program that computes: every reading of the time costs it real time at
// work, which a paced clock must not turn into simulated time.
class WorkingClock : public sim::VirtualClock
{
public:
    WorkingClock(TimePoint start, test::SteppedRealTime& real) : VirtualClock(start, &real), m_real(real) {}

    TimePoint now() const override
    {
        m_real.spend(workPerReading);
        return VirtualClock::now();
    }

    static constexpr auto workPerReading = microseconds(40);

private:
    test::SteppedRealTime& m_real;
};

// How the hour passes.
struct HourRun
{
    const char* name;
    enum class Kind { OneAdvance, MinuteAdvances, Paced, Max } kind;
    double speed = 0;
};

// The whole program from 10:00, start-up window, real boxes and sections included: a damaged
// Kerchunk file raises a box that closes itself after a minute, Rejoin checks every 5 minutes and
// the Sleep sequence switches the node off at 10:05 and on again at 10:30.
struct ProgramHour
{
    explicit ProgramHour(const HourRun& run) : run(run)
    {
        services.dataDir = dataDir.path();
        system.folder = programDir.path();
        system.onTerminate = [this](const QString&) { node.terminateProgram(); };
        messages.setJournal(&journal);
        journal.setObserver([this](const QString& line) { lines << line; });
        putFile(programDir.filePath(QStringLiteral("fv/MSG_OFF.WAV")), QByteArray(64, '\x80'));
        putFile(dataDir.filePath(QStringLiteral("opz.dat")), "1\r\n1\r\n0\r\n0\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")),
                "10:05\r\n0\r\nLink in pausa\r\n0\r\n0\r\n1\r\n10:30\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_rj.dat")), "*TEST*\r\n5\r\n0\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_kc.dat")), "\x01\x02\x03\r\n\xff\r\n");
    }

    ~ProgramHour()
    {
        clock.pause();
        idleLoop.stop();
        sections.clear();
        linkMonitor.reset();
        frm.reset();
        program.reset();
    }

    // Starts the program with the hour already under way, as a script driving the control socket
    // or the clock running from the start would have it, and lets the hour pass.
    void live()
    {
        const auto end = clock.now() + hours(1);
        bool ended = false;
        // A start-up still held when the advances end would wait for ever on the paused clock: it
        // goes on as fast as possible instead, too late.
        const auto advanced = [&] {
            ended = true;
            clock.setMax();
        };
        switch (run.kind) {
        case HourRun::Kind::OneAdvance:
            clock.pause();
            command(QStringLiteral("advance 01:00:00"), advanced);
            break;
        case HourRun::Kind::MinuteAdvances:
            clock.pause();
            minuteAdvances(60, advanced);
            break;
        case HourRun::Kind::Paced:
            clock.setPaced(run.speed);
            idleUntil(end, [&] { ended = true; });
            break;
        case HourRun::Kind::Max:
            clock.setMax();
            break;
        }
        messages.holdUntilStarted();
        program = std::make_unique<core::MainEngine>(services, state);
        frm = std::make_unique<core::FrmMain>(*program);
        linkMonitor = std::make_unique<link::LinkMonitor>(*program);
        sections = app::installSections(*program, *linkMonitor, frm.get());
        frm->Form_Load();
        if (run.kind == HourRun::Kind::Max) {
            test::runClockUntil(clock, real, test::RunSpeed{"max", 0}, end);
            clock.pause();
            ended = true;
        }
        for (long turns = 0; !ended && turns < 2'000'000; ++turns) {
            QCoreApplication::processEvents();
        }
        clock.pause();
        ASSERT_TRUE(ended) << "the hour never ends";
        EXPECT_EQ(clock.now(), end);
    }

    // A control command given from the event loop, as the control socket gives it.
    void command(const QString& line, std::function<void()> then)
    {
        QTimer::singleShot(0, [this, line, then = std::move(then)] {
            driver.execute(line, [line, then](const QString& answer) {
                EXPECT_EQ(answer, QStringLiteral("ok")) << line.toStdString();
                then();
            });
        });
    }

    void minuteAdvances(int left, std::function<void()> then)
    {
        if (left == 0) {
            then();
            return;
        }
        command(QStringLiteral("advance 00:01:00"),
                [this, left, then = std::move(then)] { minuteAdvances(left - 1, then); });
    }

    // The event loop waiting for work between the program's timers, in uneven spans of real time:
    // one timer fired per turn, as the clock's own pump does.
    void idleUntil(host::Clock::TimePoint end, std::function<void()> then)
    {
        static const milliseconds virtualSteps[] = {milliseconds(370), milliseconds(1290), milliseconds(55),
                                                    milliseconds(2710), milliseconds(999)};
        QObject::connect(&idleLoop, &QTimer::timeout, [this, end, then = std::move(then)] {
            QCoreApplication::sendPostedEvents();
            if (clock.fireNext()) {
                return;
            }
            const auto left = end - clock.VirtualClock::now();
            if (left <= nanoseconds::zero()) {
                idleLoop.stop();
                clock.pause();
                then();
                return;
            }
            const nanoseconds step =
                std::min<nanoseconds>(virtualSteps[steps++ % std::size(virtualSteps)], left);
            const auto realStep =
                duration_cast<sim::RealTime::Duration>(duration<double, std::nano>(step) / run.speed);
            if (realStep <= sim::RealTime::Duration::zero()) {
                clock.advanceTo(end); // less than a nanosecond of real time left
                return;
            }
            real.step(realStep);
        });
        idleLoop.start(0);
    }

    HourRun run;
    QTemporaryDir dataDir;
    QTemporaryDir programDir;
    test::SteppedRealTime real;
    WorkingClock clock{test::at(2026, 12, 13, 10, 0), real};
    sim::SimulatedNode node{test::twelveStationNode(), clock};
    sim::SimulatedHost hostFactory{node};
    sim::SimulatedNodeDriver driver{node};
    core::DialogMessageService messages{clock};
    test::RecordingSystemServices system;
    core::Journal journal{clock};
    core::Services services{hostFactory, clock, messages, system, QString(), journal};
    core::SharedState state;
    std::unique_ptr<core::MainEngine> program;
    std::unique_ptr<core::FrmMain> frm;
    std::unique_ptr<link::LinkMonitor> linkMonitor;
    std::vector<std::unique_ptr<QObject>> sections;
    QTimer idleLoop;
    std::size_t steps = 0;
    QStringList lines;
};

QStringList linesWith(const QStringList& lines, const QString& text)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.contains(text)) {
            found << line;
        }
    }
    return found;
}

} // namespace

TEST(WaitsOnTheClock, AnHourAdvancedInOneStepIsTheHourSteppedOrLivedAtAnySpeed)
{
    ProgramHour reference(HourRun{"one advance from the start", HourRun::Kind::OneAdvance});
    reference.live();
    // The start-up and the box it raises end at their moments, not when the advance ends.
    const QStringList started = linesWith(reference.lines, QStringLiteral("Avvio completato"));
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].contains(QStringLiteral(" 10:00:1"))) << qPrintable(started[0]);
    const QStringList closed = linesWith(reference.lines, QStringLiteral("(chiuso da solo dopo 60 secondi"));
    ASSERT_EQ(closed.size(), 1);
    EXPECT_TRUE(closed[0].contains(QStringLiteral(" 10:01:1"))) << qPrintable(closed[0]);
    const QStringList switchOff = linesWith(reference.lines, QStringLiteral("Sleep: inizio della procedura"));
    ASSERT_EQ(switchOff.size(), 1);
    EXPECT_TRUE(switchOff[0].contains(QStringLiteral(" 10:05:00"))) << qPrintable(switchOff[0]);

    const HourRun others[] = {{"sixty advances of a minute", HourRun::Kind::MinuteAdvances},
                              {"paced at 60x", HourRun::Kind::Paced, 60},
                              {"paced at 3600x", HourRun::Kind::Paced, 3600},
                              {"as fast as possible", HourRun::Kind::Max}};
    for (const HourRun& run : others) {
        SCOPED_TRACE(run.name);
        ProgramHour hour(run);
        hour.live();
        EXPECT_EQ(hour.lines.join(QLatin1Char('\n')).toStdString(),
                  reference.lines.join(QLatin1Char('\n')).toStdString());
    }
}
