#include "core/Journal.h"
#include "core/Logo.h"
#include "core/OptionsFile.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Start.h"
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
#include <gtest/gtest.h>

#include "TestFiles.h"

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg;
using namespace pg::core;

namespace {

// A node program whose automation object cannot be created.
class BrokenHost : public host::HostFactory
{
public:
    std::unique_ptr<host::MainObject> createMainObject() override { throw host::HostError(429, "cannot create"); }
    std::unique_ptr<host::StationSettings> createStationSettings() override { throw host::HostError(429); }
};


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
            setup.stations.push_back("QX" + std::to_string(i) + "AB-L");
        }
        return setup;
    }

    StartTest()
    {
        system.onTerminate = [this](const QString&) { node.terminateProgram(); };
    }

    QString opz() const { return dir.filePath(QStringLiteral("opz.dat")); }
    void writeOpz(const QByteArray& bytes)
    {
        QFile f(opz());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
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
        start->TimerAvvioSoft_Timer();
        start->TimerStart_Timer();
        return start;
    }
    std::unique_ptr<Services> services;
};

} // namespace

TEST_F(StartTest, LoadShowsTheTitlesAndReadsTheOptions)
{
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
    EXPECT_TRUE(start->TimerAvvioSoft.isActive());
    EXPECT_FALSE(start->TimerStart.isActive());
    EXPECT_FALSE(start->hasProbeHost());
    EXPECT_EQ(start->ImagePulsanteStart->toolTip(), QStringLiteral(" Esci "));
    EXPECT_EQ(start->ImagePulsanteStart->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(StartTest, ASuccessfulProbeSavesTheMinimiseChoiceAndLetsTheProgramGoOn)
{
    writeOpz("1\r\n1\r\n0\r\n1\r\n");
    auto start = open();
    start->TimerAvvioSoft_Timer();
    EXPECT_TRUE(start->ImageLogo->isHidden());
    EXPECT_FALSE(start->LblInfoStart[2]->isHidden());
    EXPECT_TRUE(start->hasProbeHost());
    EXPECT_TRUE(start->TimerStart.isActive());

    start->TimerStart_Timer();
    EXPECT_FALSE(start->TimerStart.isActive());
    EXPECT_TRUE(start->TimerRit.isActive());
    EXPECT_EQ(start->LblInfoStart[2]->text(),
              QStringLiteral("\nSoftware EchoLink attivo e connesso al server generale EchoLink:"));
    EXPECT_EQ(start->LblInfoStart[3]->text(),
              QStringLiteral("Attendere qualche secondo per il corretto avvio di Ponteguard..."));

    start->CheckRidIcona->setChecked(false);
    start->TimerRit_Timer();
    EXPECT_EQ(fileBytes(opz()), QByteArray("1\r\n1\r\n0\r\n0\r\n"));
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_EQ(start->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(StartTest, ProbeFailuresByErrorNumber)
{
    struct Case
    {
        const char* name;
        std::int32_t number;
        qint16 quit;
        bool terminates;
        const char* why; // what the journal and the console get; empty: the program goes on
    };
    const Case cases[] = {
        {"list object missing", host::errnum::ObjectMissing, 0, false, ""},
        {"host gone", host::errnum::RemoteMachineUnavailable, 1, true, "non è attivo oppure non è connesso"},
        {"rpc failed", host::errnum::RpcCallFailed, 1, true, "non è attivo oppure non è connesso"},
        {"anything else", 5, 1, false, "controllo della lista nodi di EchoLink è fallito con l'errore 5."},
    };
    system.onTerminate = nullptr; // the node keeps running from one case to the next
    for (const Case& c : cases) {
        state = SharedState{};
        system.terminated.clear();
        writeOpz("1\r\n1\r\n1\r\n0\r\n");
        node.clearFaults();
        node.injectFault("NodeListItem", c.number, 1);
        auto start = openAndProbe();
        EXPECT_EQ(state.QuitRequested, c.quit) << c.name;
        EXPECT_FALSE(start->TimerStart.isActive()) << c.name;
        EXPECT_FALSE(start->TimerRit.isActive()) << c.name;
        EXPECT_EQ(system.terminated.size(), c.terminates ? 1 : 0) << c.name;
        EXPECT_EQ(fileBytes(opz()), QByteArray("1\r\n1\r\n1\r\n0\r\n")) << c.name << ": opz.dat is not written";
        EXPECT_TRUE(messages.shown().isEmpty()) << c.name;
        const QString why = QString::fromUtf8(c.why);
        if (why.isEmpty()) {
            EXPECT_FALSE(journal.contains(QStringLiteral("Avvio interrotto"))) << c.name;
        } else {
            EXPECT_TRUE(journal.contains(QStringLiteral("Avvio interrotto: "))) << c.name;
            EXPECT_TRUE(journal.contains(why)) << c.name;
        }
    }
}

TEST_F(StartTest, ANodeNotYetLoggedInIsAwaitedAndTheStartGoesOnOnceItIs)
{
    // Both programs start together at boot and the node program takes a while to log in.
    node.setLoggedIn(false);
    auto start = openAndProbe();
    start->TimerStart_Timer();
    EXPECT_TRUE(start->TimerStart.isActive()) << "the probe goes on at its period";
    EXPECT_FALSE(start->TimerRit.isActive());
    EXPECT_EQ(state.QuitRequested, 0);
    EXPECT_TRUE(system.terminated.isEmpty());
    EXPECT_TRUE(node.state().running);
    EXPECT_EQ(start->LblInfoStart[2]->text(),
              QStringLiteral("\nSoftware EchoLink attivo, in attesa della connessione al server generale EchoLink..."));
    EXPECT_TRUE(messages.shown().isEmpty());

    node.setLoggedIn(true);
    start->TimerStart_Timer();
    EXPECT_FALSE(start->TimerStart.isActive());
    EXPECT_TRUE(start->TimerRit.isActive());
    start->TimerRit_Timer();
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
    start->ImagePulsanteStart->click();
    EXPECT_EQ(state.QuitRequested, 1);
    EXPECT_FALSE(start->TimerStart.isActive());
    EXPECT_EQ(start->result(), QDialog::Rejected);
    EXPECT_TRUE(system.terminated.isEmpty());
}

TEST_F(StartTest, EsciDuringTheLogoEndsBeforeAnyHostObject)
{
    auto start = open();
    start->ImagePulsanteStart->click();
    EXPECT_EQ(state.QuitRequested, 1);
    EXPECT_FALSE(start->hasProbeHost());
    EXPECT_FALSE(start->TimerAvvioSoft.isActive());
    EXPECT_EQ(start->result(), QDialog::Rejected);
}

TEST_F(StartTest, AHostThatCannotBeCreatedIsReportedAndEndsTheProgram)
{
    BrokenHost broken;
    auto start = open(&broken);
    start->TimerAvvioSoft_Timer();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, QStringLiteral("\r\nErrore interno codice 429 su TimerAvvioSoft_Timer "));
    EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Ponteguard"));
    EXPECT_EQ(messages.shown()[0].MsgKind, 1);
    EXPECT_EQ(state.QuitRequested, 1);
    EXPECT_FALSE(start->TimerStart.isActive());
}

TEST_F(StartTest, AnUnwritableDataFolderIsReportedAndTheStartGoesOn)
{
    services = nullptr;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder"));
    Services s{simulated, clock, messages, system, missing, journal};
    Start start(s, state);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].MsgBody.contains(QStringLiteral("opz.dat")));
    start.TimerAvvioSoft_Timer();
    start.TimerStart_Timer();
    start.TimerRit_Timer();
    EXPECT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(state.QuitRequested, 0);
}
