// The start-up's logic without its window, on an application object with no platform at all.
#include "core/StartEngine.h"

#include "RecordingSystemServices.h"
#include "ScriptedMessages.h"
#include "SteppedRealTime.h"
#include "TestFiles.h"
#include "core/Journal.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Timers.h"
#include "host/HostError.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"
#include "sim/VirtualClock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg;
using namespace pg::core;
using namespace std::chrono;

namespace {

const QString checkingText =
    QStringLiteral("E' in corso il controllo della lista nodi per verficare la corretta "
                   "presenza in memoria del software EchoLink... ");
const QString waitingText =
    QStringLiteral("\nSoftware EchoLink attivo, in attesa della connessione al server generale EchoLink...");
const QString foundText =
    QStringLiteral("\nSoftware EchoLink attivo e connesso al server generale EchoLink:");
const QString pleaseWaitText =
    QStringLiteral("Attendere qualche secondo per il corretto avvio di Ponteguard...");

// A node program whose automation object cannot be created.
class BrokenHost : public host::HostFactory
{
public:
    // Both creators throw HostError 429. The engine must turn this into one message box naming the
    // handler that failed, and a quit request.
    std::unique_ptr<host::MainObject> createMainObject() override
    {
        throw host::HostError(429, "cannot create");
    }
    std::unique_ptr<host::StationSettings> createStationSettings() override { throw host::HostError(429); }
};

// The twelve stations are named QX1AB-L to QX12AB-L, so the simulated node has a non-empty
// directory for the probe to read.
sim::SimulatedNodeSetup directoryOfTwelve()
{
    sim::SimulatedNodeSetup setup;
    for (int i = 1; i <= 12; ++i) {
        setup.stations.push_back("QX" + std::to_string(i) + "AB-L");
    }
    return setup;
}

// The engine on a simulated node and a clock of the test's own; the handlers are called by the test.
struct StartEngineTest : ::testing::Test
{
    QTemporaryDir dir;
    host::FakeClock clock;
    sim::SimulatedNode node{directoryOfTwelve(), clock};
    sim::SimulatedHost simulated{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    SharedState state;
    Journal journal{clock};
    // Services is built by begin rather than here, because each test may choose its own host
    // factory and data folder.
    std::unique_ptr<Services> services;

    StartEngineTest()
    {
        // A terminate request from the engine ends the simulated node's program, as on a real
        // system. ProbeFailuresByErrorNumber clears this so the node survives from case to case.
        system.onTerminate = [this](const QString&) { node.terminateProgram(); };
    }

    QString opz() const { return dir.filePath(QStringLiteral("opz.dat")); }
    // Each call replaces the Services, so a loop over cases gets a new one each time. A null
    // factory means the simulated node, and an empty folder means the temporary one. begin() only
    // starts the logo phase.
    std::unique_ptr<StartEngine> begin(host::HostFactory* factory = nullptr, const QString& dataDir = {})
    {
        services =
            std::make_unique<Services>(Services{factory != nullptr ? *factory : simulated, clock, messages,
                                                system, dataDir.isEmpty() ? dir.path() : dataDir, journal});
        auto engine = std::make_unique<StartEngine>(*services, state);
        engine->begin();
        return engine;
    }
    // Through the logo phase to the first probe.
    std::unique_ptr<StartEngine> beginAndProbe()
    {
        // The handlers are called directly instead of waiting for the timers to fire. The logo
        // handler creates the probe host and starts TimerStart, and TimerStart's handler probes
        // once.
        auto engine = begin();
        engine->TimerAvvioSoft_Timer();
        engine->TimerStart_Timer();
        return engine;
    }
};

} // namespace

// The engine tests must run on a core application with no GUI one, which shows the engine needs no
// platform or window to work.
TEST(EngineEnvironment, HasNoGuiApplication)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(StartEngineTest, BeginShowsTheLogoPhaseAndReadsTheOptions)
{
    // The four CRLF lines map, by the checks below, to KerchunkActive, SleepActive, TaglineActive
    // and the minimise choice. So 1, 0, 1, 1 gives 1, 0, 1 and true.
    putFile(opz(), "1\r\n0\r\n1\r\n1\r\n");
    Services s{simulated, clock, messages, system, dir.path(), journal};
    StartEngine engine(s, state);
    // The spy is attached before begin so it catches the one emission made while the options are
    // read.
    QSignalSpy choice(&engine, &StartEngine::minimiseChoiceChanged);
    EXPECT_FALSE(engine.TimerAvvioSoft.isActive()) << "nothing runs before begin";
    engine.begin();

    const StartScreen& screen = engine.screen();
    EXPECT_EQ(state.ProgramTitle, QStringLiteral("Ponteguard v1.2.2022"));
    EXPECT_FALSE(state.CreditLine.isEmpty());
    EXPECT_EQ(screen.infoText[0], state.ProgramTitle);
    EXPECT_EQ(screen.infoText[1], state.CreditLine);
    EXPECT_EQ(screen.infoText[2], checkingText);
    EXPECT_TRUE(screen.infoText[3].startsWith(QStringLiteral("Se questa finestra dovesse rimanere aperta")));
    EXPECT_EQ(screen.infoShown, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_TRUE(screen.logoShown);
    EXPECT_FALSE(screen.separatorShown);
    EXPECT_TRUE(engine.minimiseChoice());
    ASSERT_EQ(choice.size(), 1);
    EXPECT_EQ(choice[0][0].toBool(), true);
    EXPECT_EQ(state.KerchunkActive, 1);
    EXPECT_EQ(state.SleepActive, 0);
    EXPECT_EQ(state.TaglineActive, 1);
    EXPECT_EQ(engine.TimerAvvioSoft.objectName(), QStringLiteral("TimerAvvioSoft"));
    EXPECT_TRUE(engine.TimerAvvioSoft.isActive());
    EXPECT_TRUE(engine.TimerAvvioSoft.isSingleShot());
    EXPECT_FALSE(engine.TimerStart.isActive());
    EXPECT_FALSE(engine.TimerRit.isActive());
    EXPECT_FALSE(engine.hasProbeHost());
    EXPECT_FALSE(engine.isFinished());
}

TEST_F(StartEngineTest, ASuccessfulProbeSavesTheChoiceMadeMeanwhileAndLetsTheProgramGoOn)
{
    // Saved as line 4 whatever the file held, and whatever the user chose while the start ran.
    struct Case
    {
        const char* before;
        bool chosen;
        const char* after;
    };
    const Case cases[] = {
        {"1\r\n1\r\n0\r\n1\r\n", false, "1\r\n1\r\n0\r\n0\r\n"},
        {"0\r\n1\r\n1\r\n0\r\n", true, "0\r\n1\r\n1\r\n1\r\n"},
        {"1\r\n0\r\n", true, "1\r\n0\r\n0\r\n1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // The fixture is shared by all cases, so the shared state is reset to stop one case's
        // flags leaking into the next.
        state = SharedState{};
        putFile(opz(), c.before);
        auto engine = begin();
        // The spies start after begin, so they count only what the handlers below emit.
        QSignalSpy screenChanges(engine.get(), &StartEngine::screenChanged);
        QSignalSpy finished(engine.get(), &StartEngine::finished);

        engine->TimerAvvioSoft_Timer();
        EXPECT_FALSE(engine->screen().logoShown);
        EXPECT_TRUE(engine->screen().separatorShown);
        EXPECT_EQ(engine->screen().infoShown, (std::array<bool, 4>{true, true, true, true}));
        EXPECT_TRUE(engine->hasProbeHost());
        EXPECT_TRUE(engine->TimerStart.isActive());
        EXPECT_FALSE(screenChanges.isEmpty());

        // The choice is changed after the probe has begun. The expected file shows that it is read
        // only when TimerRit closes the start.
        engine->setMinimiseChoice(c.chosen);
        engine->TimerStart_Timer();
        EXPECT_FALSE(engine->TimerStart.isActive());
        EXPECT_TRUE(engine->TimerRit.isActive());
        EXPECT_EQ(engine->screen().infoText[2], foundText);
        EXPECT_EQ(engine->screen().infoText[3], pleaseWaitText);
        EXPECT_TRUE(finished.isEmpty());

        // The close writes opz.dat, copies the choice into MinimiseAfterMinute, releases the probe
        // host and emits finished once.
        engine->TimerRit_Timer();
        EXPECT_EQ(fileBytes(opz()), QByteArray(c.after));
        EXPECT_EQ(state.MinimiseAfterMinute, c.chosen ? 1 : 0);
        EXPECT_EQ(state.QuitRequested, 0);
        EXPECT_TRUE(engine->goesOn());
        EXPECT_EQ(finished.size(), 1);
        EXPECT_TRUE(engine->isFinished());
        EXPECT_FALSE(engine->hasProbeHost()) << "nothing uses the probe object after the start";
        EXPECT_FALSE(engine->TimerRit.isActive());
    }
    // No case shows a message or terminates the node. The success line is written to the journal
    // at least once across the three runs.
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(system.terminated.isEmpty());
    EXPECT_TRUE(journal.contains(
        QStringLiteral("Avvio: software EchoLink attivo e connesso al server generale EchoLink")));
}

TEST_F(StartEngineTest, ProbeFailuresByErrorNumber)
{
    struct Case
    {
        const char* name;
        std::int32_t number;
        qint16 quit;
        bool terminates;
        const char* line; // the journal's line, also on the console when the program ends
    };
    // Only the missing list object lets the start go on. A host that is gone or a failed RPC also
    // terminates the node program, and every other number just requests a quit. The expected lines
    // give small numbers in decimal and the HRESULT-style ones in hex.
    const Case cases[] = {
        {"list object missing", host::errnum::ObjectMissing, 0, false,
         "Avvio: lista nodi non disponibile (errore 91), si prosegue"},
        {"host gone", host::errnum::RemoteMachineUnavailable, 1, true,
         "Avvio interrotto: il programma EchoLink non è attivo oppure non è connesso al server EchoLink "
         "(errore 462 nel controllo della lista nodi)."},
        {"rpc failed", host::errnum::RpcCallFailed, 1, true,
         "Avvio interrotto: il programma EchoLink non è attivo oppure non è connesso al server EchoLink "
         "(errore 0x800706BE nel controllo della lista nodi)."},
        {"anything else", 5, 1, false,
         "Avvio interrotto: il controllo della lista nodi di EchoLink è fallito con l'errore 5."},
        {"any other HRESULT", host::errnum::InvalidArgument, 1, false,
         "Avvio interrotto: il controllo della lista nodi di EchoLink è fallito con l'errore 0x80070057."},
    };
    system.onTerminate = nullptr; // the node keeps running from one case to the next
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = SharedState{};
        system.terminated.clear();
        putFile(opz(), "1\r\n1\r\n1\r\n0\r\n");
        // Faults from the previous case are cleared before this case's error number is injected on
        // NodeListItem, so exactly one failure is in play.
        node.clearFaults();
        node.injectFault("NodeListItem", c.number, 1);
        auto engine = begin();
        QSignalSpy finished(engine.get(), &StartEngine::finished);
        engine->TimerAvvioSoft_Timer();
        engine->TimerStart_Timer();
        EXPECT_EQ(state.QuitRequested, c.quit);
        EXPECT_EQ(engine->goesOn(), c.quit == 0);
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(engine->TimerStart.isActive());
        EXPECT_FALSE(engine->TimerRit.isActive());
        EXPECT_FALSE(engine->hasProbeHost());
        EXPECT_EQ(system.terminated.size(), c.terminates ? 1 : 0);
        // A failed probe, even one the start survives, leaves opz.dat as it was.
        EXPECT_EQ(fileBytes(opz()), QByteArray("1\r\n1\r\n1\r\n0\r\n")) << "opz.dat is not written";
        EXPECT_TRUE(messages.shown().isEmpty());
        // Exactly one journal line must match, so a failure may not be logged twice.
        EXPECT_EQ(journal.lines().filter(QString::fromUtf8(c.line)).size(), 1);
        // When the start goes on, no case may also log an interruption.
        if (c.quit == 0) {
            EXPECT_FALSE(journal.contains(QStringLiteral("Avvio interrotto")));
        }
    }
}

TEST_F(StartEngineTest, ANodeNotYetLoggedInIsProbedAgainUntilItIs)
{
    node.setLoggedIn(false);
    auto engine = beginAndProbe();
    QSignalSpy finished(engine.get(), &StartEngine::finished);
    // Five more probes follow the first, and none ends the start, quits or writes a second waiting
    // line.
    for (int probe = 0; probe < 5; ++probe) {
        engine->TimerStart_Timer();
    }
    EXPECT_TRUE(engine->TimerStart.isActive()) << "the probe goes on at its period";
    EXPECT_FALSE(engine->TimerRit.isActive());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_TRUE(system.terminated.isEmpty());
    EXPECT_TRUE(node.state().running);
    EXPECT_EQ(engine->screen().infoText[2], waitingText);
    EXPECT_EQ(journal.lines().filter(QStringLiteral("in attesa della connessione")).size(), 1)
        << "one journal line for the wait, not one a probe";

    // Once the node logs in, the very next probe switches to the found text and arms TimerRit.
    node.setLoggedIn(true);
    engine->TimerStart_Timer();
    EXPECT_EQ(engine->screen().infoText[2], foundText);
    EXPECT_TRUE(engine->TimerRit.isActive());
    engine->TimerRit_Timer();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(StartEngineTest, EsciEndsTheStartInEveryPhase)
{
    enum class Phase { Logo, Waiting, Found };
    for (Phase phase : {Phase::Logo, Phase::Waiting, Phase::Found}) {
        SCOPED_TRACE(int(phase));
        state = SharedState{};
        putFile(opz(), "0\r\n0\r\n0\r\n0\r\n");
        // In the Waiting phase TimerStart is still probing; in the Found phase TimerRit is
        // pending. The click must stop whichever timer is running.
        node.setLoggedIn(phase != Phase::Waiting);
        auto engine = begin();
        if (phase != Phase::Logo) {
            engine->TimerAvvioSoft_Timer();
            engine->TimerStart_Timer();
        }
        QSignalSpy finished(engine.get(), &StartEngine::finished);
        const qsizetype before = journal.lines().size();
        // The choice is set to true only to show that Esci discards it: the all-zero file stays as
        // it was.
        engine->setMinimiseChoice(true);
        engine->ImagePulsanteStart_Click();
        EXPECT_EQ(state.QuitRequested, 1);
        EXPECT_FALSE(engine->goesOn());
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(engine->TimerAvvioSoft.isActive());
        EXPECT_FALSE(engine->TimerStart.isActive());
        EXPECT_FALSE(engine->TimerRit.isActive());
        EXPECT_FALSE(engine->hasProbeHost());
        EXPECT_EQ(fileBytes(opz()), QByteArray("0\r\n0\r\n0\r\n0\r\n")) << "Esci saves no choice";
        EXPECT_TRUE(system.terminated.isEmpty());
        // Exactly one journal line is added, and it is the Esci line, whatever the phase.
        ASSERT_EQ(journal.lines().size(), before + 1);
        EXPECT_TRUE(
            journal.lines().last().endsWith(QStringLiteral("Avvio: Esci premuto nella finestra di avvio")));
    }
}

TEST_F(StartEngineTest, AHostThatCannotBeCreatedIsReportedAndEndsTheProgram)
{
    // The factory fails when the logo handler first creates the probe host, so begin itself
    // succeeds.
    BrokenHost broken;
    auto engine = begin(&broken);
    QSignalSpy finished(engine.get(), &StartEngine::finished);
    engine->TimerAvvioSoft_Timer();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody,
              QStringLiteral("\r\nErrore interno codice 429 su TimerAvvioSoft_Timer "));
    EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Ponteguard"));
    EXPECT_EQ(messages.shown()[0].MsgKind, 1);
    EXPECT_TRUE(journal.contains(QStringLiteral("Avvio: errore 429 su TimerAvvioSoft_Timer")));
    EXPECT_EQ(state.QuitRequested, 1);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(engine->TimerStart.isActive());
}

TEST_F(StartEngineTest, AnUnwritableDataFolderIsReportedAndTheStartGoesOn)
{
    // The folder does not exist. Reading the options at begin reports one message, and writing
    // them at the close reports a second, yet the start still ends with no quit.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder"));
    auto engine = begin(nullptr, missing);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].MsgBody.contains(QStringLiteral("opz.dat")));
    engine->TimerAvvioSoft_Timer();
    engine->TimerStart_Timer();
    engine->TimerRit_Timer();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown()[1].MsgBody.startsWith(
        QStringLiteral("\r\nImpossibile leggere o scrivere il file delle opzioni ")));
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_TRUE(engine->isFinished());
}

namespace {

// The engine on the simulated world's virtual clock running as fast as it can: its timers fire
// from the event loop, as in a rehearsal.
struct StartOnVirtualTime : ::testing::Test
{
    QTemporaryDir dir;
    test::SteppedRealTime real;
    // The clock is driven by the stepped real time, which SteppedRealTime provides.
    sim::VirtualClock clock{host::Clock::TimePoint{} + hours(1000), &real};
    sim::SimulatedNode node{directoryOfTwelve(), clock};
    sim::SimulatedHost simulated{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    SharedState state;
    Journal journal{clock};
    Services services{simulated, clock, messages, system, dir.path(), journal};
    // Ends a run that would never end, one simulated hour on.
    QTimer watchdog;

    StartOnVirtualTime()
    {
        system.onTerminate = [this](const QString&) { node.terminateProgram(); };
        putFile(dir.filePath(QStringLiteral("opz.dat")), "0\r\n0\r\n0\r\n1\r\n");
        // The watchdog is a single shot one hour of the virtual clock away, long after any start
        // here should end.
        setUpTimer(watchdog, QStringLiteral("watchdog"), 3600 * 1000, true, clock);
        clock.setWorldTimer(watchdog);
        clock.setMax();
    }

    milliseconds run(StartEngine& engine)
    {
        bool stuck = false;
        // The engine is the connection's context, so the lambda goes with it. Pressing Esci makes
        // runToEnd return, and stuck turns the hang into a failure instead of an endless run.
        QObject::connect(&watchdog, &QTimer::timeout, &engine, [&] {
            stuck = true;
            engine.ImagePulsanteStart_Click();
        });
        watchdog.start();
        const auto began = clock.now();
        // runToEnd returns when the start finishes. The elapsed time is read on the virtual clock,
        // not on the wall clock.
        engine.runToEnd();
        EXPECT_FALSE(stuck) << "the start did not end by itself";
        return duration_cast<milliseconds>(clock.now() - began);
    }
};

} // namespace

TEST_F(StartOnVirtualTime, RunToEndGoesThroughThePhasesOnTheProgramsClock)
{
    StartEngine engine(services, state);
    // The logo ends at 3 s, the first probe at 5 s finds the node, and TimerRit closes at 9 s.
    EXPECT_EQ(run(engine), seconds(9)) << "the logo 3 s, the first probe 2 s later, the close 4 s after it";
    EXPECT_TRUE(engine.isFinished());
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("opz.dat"))), QByteArray("0\r\n0\r\n0\r\n1\r\n"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(StartOnVirtualTime, RunToEndWaitsForTheNodeToLogIn)
{
    node.setLoggedIn(false);
    QTimer login;
    setUpTimer(login, QStringLiteral("login"), 20 * 1000, true, clock);
    clock.setWorldTimer(login);
    QObject::connect(&login, &QTimer::timeout, [this] { node.setLoggedIn(true); });
    login.start();
    StartEngine engine(services, state);
    // The login timer fires at 20 s. The probes every 2 s from 5 s, eight of them up to 19 s, all
    // wait; the one at 21 s succeeds and the close follows 4 s later at 25 s.
    EXPECT_EQ(run(engine), seconds(25)) << "probes at 5, 7, ... 19 s wait; the one at 21 s finds it";
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_EQ(journal.lines().filter(QStringLiteral("in attesa della connessione")).size(), 1);
}

TEST_F(StartOnVirtualTime, RunToEndReturnsAtOnceWhenTheNodeIsGone)
{
    node.injectFault("NodeListItem", host::errnum::RemoteMachineUnavailable, 1);
    StartEngine engine(services, state);
    // The probe at 5 s finds the host gone. The start ends there with no close delay, and the node
    // is terminated once.
    EXPECT_EQ(run(engine), seconds(5));
    EXPECT_EQ(state.QuitRequested, 1);
    EXPECT_EQ(system.terminated.size(), 1);
    EXPECT_FALSE(engine.TimerStart.isActive());
}
