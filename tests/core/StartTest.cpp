/*
 * Drives the start window and its engine against a simulated node and host, calling the engine's
 * timer handlers in firing order (logo tick, probe tick, delay tick) instead of waiting on real
 * time. After each step the tests check the widgets, the shared state, the options file and the
 * journal. Each fixture gets a fresh temporary data folder, a fake clock shared by the node and
 * the journal, and recording message and system services. Every way to quit (the Esci button, Esc
 * or the close box) must leave QuitRequested at 1 and the dialog rejected. A finished probe and
 * delay must leave it accepted.
 */
#include "core/Journal.h"
#include "core/Logo.h"
#include "core/OptionsFile.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Start.h"
#include "core/StartEngine.h"
#include "host/HostError.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"

#include "controls/ImageButton.h"
#include "RecordingSystemServices.h"
#include "ScriptedMessages.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestFiles.h"

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg;
using namespace pg::core;

namespace {

// Members are built in declaration order. The clock must come before the node and journal built
// from it, and the node before the simulated host that wraps it.
struct StartTest : ::testing::Test
{
    QTemporaryDir dir;
    host::FakeClock clock;
    sim::SimulatedNode node{directoryOfTwelve(), clock};
    sim::SimulatedHost simulated{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    SharedState state;
    Journal journal{clock};

    static sim::SimulatedNodeSetup directoryOfTwelve()
    {
        sim::SimulatedNodeSetup setup;
        for (int i = 1; i <= 12; ++i) {
            // i = 1 gives "QX1AB-L" and i = 12 gives "QX12AB-L", so the node's directory holds
            // twelve link callsigns.
            setup.stations.push_back("QX" + std::to_string(i) + "AB-L");
        }
        return setup;
    }

    StartTest()
    {
        // A terminate request recorded by the system services also ends the simulated node
        // program. Tests that expect no termination can therefore check both system.terminated and
        // node.state().running.
        system.onTerminate = [this](const QString&) { node.terminateProgram(); };
    }

    QString opz() const { return dir.filePath(QStringLiteral("opz.dat")); }
    void writeOpz(const QByteArray& bytes)
    {
        QFile f(opz());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A null factory selects the simulated host. Each call replaces the fixture's Services, which
    // is built on the temporary folder so Start reads and writes opz.dat there.
    std::unique_ptr<Start> open(host::HostFactory* factory = nullptr)
    {
        services = std::make_unique<Services>(
            Services{factory != nullptr ? *factory : simulated, clock, messages, system, dir.path(), journal});
        return std::make_unique<Start>(*services, state);
    }
    // Runs the windows's phases up to the probe.
    std::unique_ptr<Start> openAndProbe()
    {
        auto start = open();
        start->engine().TimerAvvioSoft_Timer();
        start->engine().TimerStart_Timer();
        return start;
    }
    std::unique_ptr<Services> services;
};

} // namespace

TEST_F(StartTest, LoadShowsTheTitlesAndReadsTheOptions)
{
    // The fourth line of opz.dat is the minimise choice that drives CheckRidIcona. With this
    // content the test expects both KerchunkActive and TaglineActive to be read as 1.
    writeOpz("1\r\n0\r\n1\r\n1\r\n");
    auto start = open();
    EXPECT_EQ(start->windowTitle(), QStringLiteral("Avvio del Software"));
    EXPECT_EQ(state.ProgramTitle, QStringLiteral("Ponteguard v1.2.2022"));
    EXPECT_EQ(start->LblInfoStart[0]->text(), state.ProgramTitle);
    EXPECT_EQ(start->LblInfoStart[1]->text(), state.CreditLine);
    EXPECT_TRUE(start->LblInfoStart[2]->isHidden());
    EXPECT_TRUE(start->LblInfoStart[3]->isHidden());
    EXPECT_TRUE(start->LineSeparator->isHidden());
    EXPECT_FALSE(start->ImageLogo->isHidden());
    EXPECT_TRUE(start->CheckRidIcona->isChecked());
    EXPECT_EQ(state.KerchunkActive, 1);
    EXPECT_EQ(state.TaglineActive, 1);
    // Right after loading, only the logo timer runs, and no probe host exists until its tick.
    EXPECT_TRUE(start->engine().TimerAvvioSoft.isActive());
    EXPECT_FALSE(start->engine().TimerStart.isActive());
    EXPECT_FALSE(start->engine().hasProbeHost());
    EXPECT_EQ(start->ImagePulsanteStart->toolTip(), QStringLiteral(" Esci "));
    EXPECT_EQ(start->ImagePulsanteStart->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(StartTest, ASuccessfulProbeSavesTheMinimiseChoiceAndLetsTheProgramGoOn)
{
    writeOpz("1\r\n1\r\n0\r\n1\r\n");
    auto start = open();
    // The logo tick hides the logo, reveals the third info line, creates the probe host and starts
    // the probe timer.
    start->engine().TimerAvvioSoft_Timer();
    EXPECT_TRUE(start->ImageLogo->isHidden());
    EXPECT_FALSE(start->LblInfoStart[2]->isHidden());
    EXPECT_TRUE(start->engine().hasProbeHost());
    EXPECT_TRUE(start->engine().TimerStart.isActive());

    // On a node that is logged in, one probe tick ends probing and starts the delay timer
    // TimerRit.
    start->engine().TimerStart_Timer();
    EXPECT_FALSE(start->engine().TimerStart.isActive());
    EXPECT_TRUE(start->engine().TimerRit.isActive());
    EXPECT_EQ(start->LblInfoStart[2]->text(),
              QStringLiteral("\nSoftware EchoLink attivo e connesso al server generale EchoLink:"));
    EXPECT_EQ(start->LblInfoStart[3]->text(),
              QStringLiteral("Attendere qualche secondo per il corretto avvio di Ponteguard..."));

    // The checkbox is read at the delay tick, so unchecking it first rewrites only the fourth
    // line: "1 1 0 1" becomes "1 1 0 0".
    start->CheckRidIcona->setChecked(false);
    start->engine().TimerRit_Timer();
    EXPECT_EQ(fileBytes(opz()), QByteArray("1\r\n1\r\n0\r\n0\r\n"));
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_EQ(start->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(StartTest, ANodeNotYetLoggedInIsAwaitedAndTheStartGoesOnOnceItIs)
{
    // Both programs start together at boot and the node program takes a while to log in.
    node.setLoggedIn(false);
    auto start = openAndProbe();
    start->engine().TimerStart_Timer();
    // While the node is not logged in, each probe tick only updates the info text and keeps the
    // probe timer running. It neither quits nor terminates anything.
    EXPECT_TRUE(start->engine().TimerStart.isActive()) << "the probe goes on at its period";
    EXPECT_FALSE(start->engine().TimerRit.isActive());
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_TRUE(system.terminated.isEmpty());
    EXPECT_TRUE(node.state().running);
    EXPECT_EQ(start->LblInfoStart[2]->text(),
              QStringLiteral("\nSoftware EchoLink attivo, in attesa della connessione al server generale EchoLink..."));
    EXPECT_TRUE(messages.shown().isEmpty());

    node.setLoggedIn(true);
    start->engine().TimerStart_Timer();
    EXPECT_FALSE(start->engine().TimerStart.isActive());
    EXPECT_TRUE(start->engine().TimerRit.isActive());
    start->engine().TimerRit_Timer();
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_EQ(start->result(), QDialog::Accepted);
    EXPECT_EQ(journal.lines().filter(QStringLiteral("in attesa della connessione")).size(), 1)
        << "one journal line for the wait, not one a probe";
    EXPECT_TRUE(journal.contains(QStringLiteral("attivo e connesso al server")));
}

TEST_F(StartTest, EsciStillQuitsWhileTheNodeIsAwaited)
{
    node.setLoggedIn(false);
    auto start = openAndProbe();
    // Esci during the wait rejects the dialog and stops probing without terminating the node
    // program.
    start->ImagePulsanteStart->click();
    EXPECT_EQ(state.QuitRequested, 1);
    EXPECT_FALSE(start->engine().TimerStart.isActive());
    EXPECT_EQ(start->result(), QDialog::Rejected);
    EXPECT_TRUE(system.terminated.isEmpty());
}

TEST_F(StartTest, EsciDuringTheLogoEndsBeforeAnyHostObject)
{
    auto start = open();
    // Clicked before the logo tick, Esci stops the logo timer, so the probe host is never created.
    start->ImagePulsanteStart->click();
    EXPECT_EQ(state.QuitRequested, 1);
    EXPECT_FALSE(start->engine().hasProbeHost());
    EXPECT_FALSE(start->engine().TimerAvvioSoft.isActive());
    EXPECT_EQ(start->result(), QDialog::Rejected);
}

TEST_F(StartTest, TheWindowShowsItsEngineAndHandsItTheCheckBox)
{
    auto start = open();
    // The fresh folder has no opz.dat, so the choice starts unchecked. The next lines show that
    // the engine and the checkbox follow each other both ways.
    EXPECT_FALSE(start->CheckRidIcona->isChecked());
    start->engine().setMinimiseChoice(true);
    EXPECT_TRUE(start->CheckRidIcona->isChecked());
    start->CheckRidIcona->click();
    EXPECT_FALSE(start->engine().minimiseChoice());

    start->engine().TimerAvvioSoft_Timer();
    EXPECT_TRUE(start->ImageLogo->isHidden());
    EXPECT_TRUE(start->ShapeLogo->isHidden());
    EXPECT_FALSE(start->LineSeparator->isHidden());
    // After the logo tick, every info label is visible and mirrors the engine's screen text at the
    // same index.
    for (std::size_t i = 0; i < start->LblInfoStart.size(); ++i) {
        EXPECT_FALSE(start->LblInfoStart[i]->isHidden()) << i;
        EXPECT_EQ(start->LblInfoStart[i]->text(), start->engine().screen().infoText[i]) << i;
    }
}

TEST_F(StartTest, EscAndTheCloseBoxAreEsci)
{
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "close box");
        // The state is reset each round so that the first round's QuitRequested cannot satisfy the
        // second. The journal is shared, so its Esci lines are counted as a difference from
        // before.
        state = SharedState{};
        auto start = open();
        // The window is shown so that the Esc key event reaches it and so that close() can be seen
        // to hide it.
        start->show();
        const qsizetype before = journal.lines().filter(QStringLiteral("Esci premuto")).size();
        if (esc) {
            QTest::keyClick(start.get(), Qt::Key_Escape);
        } else {
            start->close();
        }
        EXPECT_EQ(state.QuitRequested, 1);
        EXPECT_TRUE(start->engine().isFinished());
        EXPECT_FALSE(start->engine().TimerAvvioSoft.isActive());
        EXPECT_EQ(start->result(), QDialog::Rejected);
        EXPECT_FALSE(start->isVisible());
        EXPECT_EQ(journal.lines().filter(QStringLiteral("Esci premuto")).size(), before + 1);
    }
}

TEST_F(StartTest, ExecReturnsOnceTheEngineHasDecided)
{
    auto start = open();
    StartEngine& engine = start->engine();
    // A zero-delay single shot runs only once exec() has entered its event loop. The three ticks
    // therefore decide the dialog from inside exec(), and exec() returns Accepted. Using the
    // engine as context drops the call if the engine is gone.
    QTimer::singleShot(0, &engine, [&engine] {
        engine.TimerAvvioSoft_Timer();
        engine.TimerStart_Timer();
        engine.TimerRit_Timer();
    });
    EXPECT_EQ(start->exec(), QDialog::Accepted);
    EXPECT_EQ(state.QuitRequested, 0);
}

TEST_F(StartTest, AWindowOnAGivenEngineBeginsItAndLeavesItBehind)
{
    putFile(opz(), "0\r\n0\r\n0\r\n1\r\n");
    services = std::make_unique<Services>(Services{simulated, clock, messages, system, dir.path(), journal});
    StartEngine engine(*services, state);
    {
        // A window built on an existing engine starts it: the logo timer runs and the widgets show
        // what the engine read from opz.dat.
        Start start(engine);
        EXPECT_EQ(&start.engine(), &engine);
        EXPECT_TRUE(engine.TimerAvvioSoft.isActive());
        EXPECT_TRUE(start.CheckRidIcona->isChecked());
        EXPECT_EQ(start.LblInfoStart[0]->text(), state.ProgramTitle);
        engine.TimerAvvioSoft_Timer();
        EXPECT_FALSE(start.LblInfoStart[2]->isHidden());
    }
    // With the window gone, the engine carries on by itself through the probe and delay ticks.
    // opz.dat still holds "0 0 0 1", because the saved minimise choice is the one that was read.
    engine.TimerStart_Timer();
    engine.TimerRit_Timer();
    EXPECT_TRUE(engine.isFinished());
    EXPECT_EQ(fileBytes(opz()), QByteArray("0\r\n0\r\n0\r\n1\r\n"));
}
