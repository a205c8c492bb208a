/*
 * Drives the link monitor inside the whole main window against a simulated node. Node events (a
 * station connecting, the link dropping, chat lines) arrive through the node. The periodic check,
 * the greeting and the chat reply run by calling their timer handlers directly. The fixture
 * replaces the three sections' open and lock hooks with counters, and a flag makes section 1
 * (Kerchunk) refuse to open. Checks cover the menu and warning, lamps and status lines, how host
 * errors are sorted into a lost host, a fatal end or a passing state, ChatBoard commands with
 * their delayed reply, and a notice answered after a control client left.
 */
#include "MainWindowFixture.h"
#include "controls/ImageButton.h"
#include "core/Journal.h"
#include "core/pages/KerchunkPage.h"
#include "core/pages/RejoinPage.h"
#include "core/pages/SleepPage.h"
#include "host/HostError.h"
#include "sim/SimulatedNodeDriver.h"
#include "sim/SimulatedNodeServer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pg;
using core::FrmMain;

namespace {

const QString notLoggedIn = QStringLiteral(
    "Il tuo Link Radio non é connesso al server EchoLink: nuovo tentativo al prossimo controllo");

class LinkMonitorTest : public test::MainWindowFixture
{
protected:
    void SetUp() override { putVoiceFile(); }

    // An entry counts as shown only when its button is visible and its label is enabled.
    bool menuShown(int entry) const
    {
        return !control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_%1").arg(entry))
                    ->isHidden() &&
               label(QStringLiteral("LabelPulsMain_%1").arg(entry))->isEnabled();
    }
    // The warning is two labels, and both must be visible.
    bool warningShown() const
    {
        return !label(QStringLiteral("LabelMain_3"))->isHidden() &&
               !label(QStringLiteral("LabelMain_5"))->isHidden();
    }
    std::vector<std::string> chat() const { return node.state().chat; }

    // The sections' own part of opening and locking, counted.
    void installSections() override
    {
        // The hooks are indexed by page number 1 to 3, so index 0 of each counter array stays
        // unused.
        for (int page = 1; page <= 3; ++page) {
            program->hooks.enableSection[std::size_t(page)] = [this, page] {
                ++opened[std::size_t(page)];
                // An open reports failure only for page 1, and only while refuseKerchunk is set.
                return !(page == 1 && refuseKerchunk);
            };
            program->hooks.disableSection[std::size_t(page)] = [this, page] { ++locked[std::size_t(page)]; };
        }
    }
    std::array<int, 4> opened{};
    std::array<int, 4> locked{};
    bool refuseKerchunk = false;
};

} // namespace

TEST_F(LinkMonitorTest, AConnectionReleasesTheSectionsAndGreetsFifteenSecondsLater)
{
    state.KerchunkActive = 1;
    ASSERT_TRUE(startProgram());
    state.KerchunkActive = state.TaglineActive = 1; // as the sections' switches will have restored them
    EXPECT_TRUE(warningShown());
    EXPECT_FALSE(menuShown(1));

    // On a connection, the status names the conference, the disconnected lamp and the warning go
    // off, all three entries appear, and only the Tagline section is opened. The greeting waits on
    // its timer, so no chat line is sent yet.
    node.stationConnects("*TEST*");
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::Link),
              QStringLiteral("Il tuo Link Radio è connesso con *TEST*"));
    EXPECT_FALSE(program->lampShown(core::MainState::lampDisconnected));
    EXPECT_FALSE(warningShown());
    for (int entry = 1; entry <= 3; ++entry) {
        EXPECT_TRUE(menuShown(entry)) << entry;
    }
    EXPECT_EQ(state.SectionsEnabled, 1);
    EXPECT_EQ(opened[3], 1) << "the Tagline section opens";
    EXPECT_TRUE(program->TimerMsgConnesso.isActive());
    EXPECT_TRUE(chat().empty());

    setTime(14, 20);
    program->TimerMsgConnesso.stop(); // the tick stops its own timer; drive it directly
    linkMonitor->TimerMsgConnesso_Timer();
    // 14 lies in the 14–18 band, so the greeting starts with "Buon pomeriggio".
    EXPECT_EQ(chat(), std::vector<std::string>{"Buon pomeriggio a tutti - Link Radio attivo e connesso."});
    EXPECT_FALSE(program->TimerMsgConnesso.isActive());
}

TEST_F(LinkMonitorTest, OnlyLinksAndRepeatersGreet)
{
    ASSERT_TRUE(startProgram());
    state.StationCallsign = QStringLiteral("QX1GG-l");
    node.stationConnects("*TEST*");
    // With a callsign ending in lower-case "-l", connecting does not start the greeting timer.
    EXPECT_FALSE(program->TimerMsgConnesso.isActive());
}

TEST_F(LinkMonitorTest, ADisconnectionLocksTheSectionsUnlessSleepHoldsTheLink)
{
    ASSERT_TRUE(startProgram());
    state.RejoinPeriod = 3;
    state.KerchunkActive = 1;
    node.stationConnects("*TEST*");
    frm->OpenSection(1);
    // A drop resets the running Rejoin count, so the status shows the full 3 minutes again rather
    // than the 1 minute left.
    state.RejoinMinuteCount = 2;

    state.SleepHold = 1;
    node.dropLink();
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::Link), QStringLiteral("DISCONNESSO"));
    EXPECT_TRUE(program->lampShown(core::MainState::lampDisconnected));
    EXPECT_EQ(state.RejoinMinuteCount, 0);
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::NextCheck),
              QStringLiteral("Mancano 3 minuti al prossimo controllo Rejoin sulla Conferenza indicata"));
    EXPECT_TRUE(menuShown(1)) << "held by Sleep: the sections stay as they are";
    EXPECT_FALSE(warningShown());

    linkMonitor->TimerControllo_Timer(); // the periodic check does not look at the hold
    EXPECT_FALSE(menuShown(1));
    EXPECT_FALSE(menuShown(2));
    EXPECT_FALSE(menuShown(3));
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(control<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), 0);

    state.SleepHold = 0;
    // Without the Sleep hold, the drop locks the sections at once, closes the menu, returns to the
    // first tab and clears SectionsEnabled.
    node.stationConnects("*TEST*");
    frm->OpenSection(1);
    node.dropLink();
    EXPECT_FALSE(menuShown(1));
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(control<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), 0);
    EXPECT_EQ(state.SectionsEnabled, 0);
}

TEST_F(LinkMonitorTest, ThePeriodicCheckFollowsTheHostAndKeepsTheTaglineCount)
{
    ASSERT_TRUE(startProgram());
    state.TaglineActive = 1;
    node.stationConnects("*TEST*");
    state.TaglineMinuteCount = 2;
    node.setListenOnlyByUser(true);
    node.setBusyByUser(true);
    linkMonitor->TimerControllo_Timer();
    // The periodic check turns the listen-only and busy lamps on from the host's state but leaves
    // a Tagline count that is already running.
    EXPECT_EQ(state.TaglineMinuteCount, 2) << "a running Tagline timer is not restarted";
    EXPECT_TRUE(program->lampShown(core::MainState::lampListenOnly));
    EXPECT_TRUE(program->lampShown(core::MainState::lampBusy));
    EXPECT_FALSE(program->lampShown(core::MainState::lampDisconnected));
}

TEST_F(LinkMonitorTest, NoConnectionShowsTheLampWithoutAnEvent)
{
    ASSERT_TRUE(startProgram());
    state.KerchunkActive = 0;
    state.TaglineActive = 1;
    node.stationConnects("*TEST*");
    linkMonitor->TimerControllo_Timer();
    EXPECT_FALSE(program->lampShown(core::MainState::lampDisconnected));

    // The link drops and the event is lost on the way.
    program->EchoL->setListener(nullptr);
    node.dropLink();
    linkMonitor->TimerControllo_Timer();
    EXPECT_TRUE(program->lampShown(core::MainState::lampDisconnected));
    EXPECT_FALSE(menuShown(3));

    // Connected again, still without an event: only the Kerchunk release shows the Tagline entry.
    node.stationConnects("*TEST*");
    linkMonitor->TimerControllo_Timer();
    EXPECT_FALSE(program->lampShown(core::MainState::lampDisconnected));
    EXPECT_FALSE(menuShown(3));
}

TEST_F(LinkMonitorTest, ThePeriodicCheckErrorClasses)
{
    ASSERT_TRUE(startProgram());
    // An unavailable remote machine is sorted as a lost host and shows no box.
    node.injectFault("GetBusy", host::errnum::RemoteMachineUnavailable);
    linkMonitor->TimerControllo_Timer();
    EXPECT_TRUE(program->isHostLost());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(LinkMonitorTest, AnotherErrorInThePeriodicCheckIsFatal)
{
    ASSERT_TRUE(startProgram());
    // Code 13 belongs to no handled class, so the check shows the fatal box with its code and
    // routine and ends the program.
    node.injectFault("GetListenOnly", 13);
    linkMonitor->TimerControllo_Timer();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody,
              QStringLiteral("\r\nERRORE INTERNO CODICE  13 SU TimerControllo_Timer "
                             "\rPONTEGUARD VERRA' TERMINATO. "));
    EXPECT_TRUE(program->hasEnded());
}

TEST_F(LinkMonitorTest, ANodeNotLoggedInIsAPassingStateOfThePeriodicCheck)
{
    ASSERT_TRUE(startProgram());
    // Not being logged in is a passing state: two failing ticks show no box, keep the check timer
    // running, set the status line and journal the state once rather than on each tick.
    node.injectFault("GetConnectionCount", host::errnum::NotLoggedIn, 2);
    linkMonitor->TimerControllo_Timer();
    linkMonitor->TimerControllo_Timer();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(program->isHostLost());
    EXPECT_FALSE(program->hasEnded());
    EXPECT_TRUE(program->TimerControllo.isActive());
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::Link), notLoggedIn);
    EXPECT_EQ(journal.lines().filter(QStringLiteral("non é connesso al server EchoLink")).size(), 1);

    node.stationConnects("*TEST*"); // the next tick, and the node back on the server
    // The first good tick afterwards journals both the return to the server and the current
    // connection.
    linkMonitor->TimerControllo_Timer();
    EXPECT_TRUE(journal.contains(QStringLiteral("di nuovo connesso al server EchoLink")));
    EXPECT_TRUE(journal.contains(QStringLiteral("Connesso con *TEST*")));
}

TEST_F(LinkMonitorTest, OneChatErrorBoxAtATime)
{
    node.setCallsign("QX2DD-R");
    ASSERT_TRUE(startProgram());
    node.stationConnects("*TEST*");
    node.injectFault("GetConnectionCount", 5, 0);
    // Every chat line hits the failing call; those arriving while the box is open are journaled.
    messages.whileOpen([this] {
        node.receiveChat("QX2BBB-L>?LOQX2DD-R");
        node.receiveChat("QX2BBB-L>?LOQX2DD-R");
    });
    node.receiveChat("QX2BBB-L>?LOQX2DD-R");
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(journal.lines().filter(QStringLiteral("nella routine ChatBoard")).size(), 3);
    node.receiveChat("QX2BBB-L>?LOQX2DD-R");
    EXPECT_EQ(messages.shown().size(), 2) << "once closed, the next error is shown again";
}

TEST_F(LinkMonitorTest, ChatCommandsOnTheAddressedNode)
{
    node.setCallsign("QX2DD-R");
    ASSERT_TRUE(startProgram());
    node.stationConnects("*TEST*");
    struct Case
    {
        const char* line;
        bool listenOnlyBefore;
        const char* reply; // nullptr: no reply
        bool listenOnlyAfter;
    };
    // Each case sets the listen-only state beforehand. For a query, the reply is "SILO" when
    // listen-only is on and "NSILO" when it is off. A sender outside the list, or a line with a
    // leading space, gets no reply and no change.
    const Case cases[] = {
        {"QX2BBB-L>MLOQX2DD-R", false, "LOA", true},    {"qx2bbb-l>mloqx2dd-r", false, "LOA", true},
        {"QX9AAA>TLOQX2DD-R  ", true, "LOD", false},    {"QX2CC-R>?LOQX2DD-R", true, "SILO", true},
        {"QX2CC-R>?LOQX2DD-R", false, "NSILO", false},  {" QX2BBB-L>MLOQX2DD-R", false, nullptr, false},
        {"QX2BBB-X>MLOQX2DD-R", false, nullptr, false},
    };
    for (const Case& c : cases) {
        node.setListenOnlyByUser(c.listenOnlyBefore);
        // The reply timer is stopped before each line, so its state reflects this line alone.
        program->TimerTestoChat.stop();
        const std::size_t posted = chat().size();
        node.receiveChat(c.line);
        EXPECT_EQ(node.state().listenOnly, c.listenOnlyAfter) << c.line;
        EXPECT_EQ(program->TimerTestoChat.isActive(), c.reply != nullptr) << c.line;
        if (c.reply != nullptr) {
            EXPECT_EQ(chat().size(), posted) << "the reply waits a second";
            linkMonitor->TimerTestoChat_Timer();
            ASSERT_EQ(chat().size(), posted + 1) << c.line;
            EXPECT_EQ(chat().back(), c.reply) << c.line;
        }
    }
}

TEST_F(LinkMonitorTest, ChatCommandsAreIgnoredElsewhereOrWithoutConnection)
{
    node.setCallsign("QX2DD-L");
    ASSERT_TRUE(startProgram());
    node.stationConnects("*TEST*");
    // The node is QX2DD-L while the list addresses QX2DD-R, so neither line matches both. Later,
    // with the callsign matching, no command is taken while no station is connected.
    node.receiveChat("QX2BBB-L>MLOQX2DD-R");
    node.receiveChat("QX2BBB-L>MLOQX2DD-L");
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(program->TimerTestoChat.isActive());

    state.StationCallsign = QStringLiteral("QX2DD-R");
    node.dropLink();
    node.receiveChat("QX2BBB-L>MLOQX2DD-R");
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(program->TimerTestoChat.isActive());
}

TEST_F(LinkMonitorTest, AChatErrorIsShownAndTheReplyStillGoesOut)
{
    node.setCallsign("QX2DD-R");
    ASSERT_TRUE(startProgram());
    node.stationConnects("*TEST*");
    // A failing SetListenOnly shows the ChatBoard error box but does not end the program, and the
    // "LOA" reply is still sent on the next reply tick.
    node.injectFault("SetListenOnly", 5);
    node.receiveChat("QX2BBB-L>MLOQX2DD-R");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody,
              QStringLiteral("\r\nERRORE INTERNO CODICE  5\rnella routine ChatBoard "));
    EXPECT_FALSE(program->hasEnded());
    linkMonitor->TimerTestoChat_Timer();
    EXPECT_EQ(chat().back(), "LOA");
}

TEST_F(LinkMonitorTest, TheSectionsAreOpenedAndLockedThroughTheirGates)
{
    ASSERT_TRUE(startProgram());
    state.KerchunkActive = state.SleepActive = state.TaglineActive = 1;
    opened = {};
    node.stationConnects("*TEST*");
    // Connecting opens each section once, and dropping locks each once and brings the panel back
    // to page 0.
    EXPECT_EQ(opened, (std::array<int, 4>{0, 1, 1, 1}));
    locked = {};
    node.dropLink();
    EXPECT_EQ(locked, (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_EQ(state.SectionsEnabled, 0);
    EXPECT_EQ(program->panel.currentPage(), 0);

    // A section kept as it is by a procedure under way leaves the menu and the warning as they are.
    refuseKerchunk = true;
    ASSERT_FALSE(menuShown(1));
    ASSERT_TRUE(warningShown());
    // When the Kerchunk section refuses to open, SectionsEnabled is still set to 1, but its menu
    // entry stays hidden and the warning stays shown.
    linkMonitor->EnableKerchunkSection();
    EXPECT_EQ(state.SectionsEnabled, 1);
    EXPECT_FALSE(menuShown(1));
    EXPECT_TRUE(warningShown());
}

TEST_F(LinkMonitorTest, AnUnreadableAllowListObeysNobodyAndSaysSo)
{
    node.setCallsign("QX2DD-R");
    const QByteArray damaged("QX2DD-R\r\nQX2BBB-L\r\nQX9 AAA\r\n");
    {
        QFile file(QDir(dataDir.path()).filePath(QStringLiteral("ponte_cb.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    ASSERT_TRUE(startProgram());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].MsgBody.startsWith(QStringLiteral(
        "\r\nIl file ponte_cb.dat non può essere letto come elenco (la riga 3 non è un nominativo")));
    EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Ponteguard"));
    EXPECT_TRUE(journal.contains(QStringLiteral("nessuna stazione può dare comandi dalla ChatBoard")));

    node.stationConnects("*TEST*");
    node.receiveChat("QX2BBB-L>MLOQX2DD-R");
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(program->TimerTestoChat.isActive());
    QFile file(QDir(dataDir.path()).filePath(QStringLiteral("ponte_cb.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

// A chat line sent on the control socket makes the chat routine show its notice; the client
// leaves while the box is open and the box is answered later: nothing is answered to the gone
// client, the program goes on and the control socket serves the next client.
TEST_F(LinkMonitorTest, AChatNoticeAnsweredAfterTheControlClientLeftBreaksNothing)
{
    node.setCallsign("QX2DD-R");
    ASSERT_TRUE(startProgram());
    node.stationConnects("*TEST*");
    sim::SimulatedNodeDriver driver(node);
    sim::SimulatedNodeServer server(driver);
    const QString name = QStringLiteral("pg-link-test-%1").arg(QCoreApplication::applicationPid());
    // listen() returns an empty string when the server is listening.
    ASSERT_TRUE(server.listen(name).isEmpty());
    constexpr int maxRounds = 200000;
    // Runs the event loop until the condition holds or 200000 rounds have passed, then returns the
    // condition's final value.
    const auto spinUntil = [](const std::function<bool()>& done) {
        for (int round = 0; round < maxRounds && !done(); ++round) {
            QCoreApplication::processEvents();
        }
        return done();
    };

    auto client = std::make_unique<QLocalSocket>();
    client->connectToServer(name);
    ASSERT_TRUE(client->waitForConnected(2000));
    ASSERT_TRUE(spinUntil([&] { return server.connectedClients() == 1; }));
    messages.whileOpen([&] {
        client->disconnectFromServer();
        // The box's own event loop, open a while after the client has gone.
        QEventLoop box;
        QTimer turn;
        turn.setInterval(0);
        int afterwards = 0;
        QObject::connect(&turn, &QTimer::timeout, &box, [&] {
            // Leaves the box's loop once the server has counted the client as gone and more than
            // 1000 further turns have run. This gives the server turns to handle the departure
            // while the box is still open.
            if ((server.connectedClients() == 0 && ++afterwards > 1000) || afterwards > maxRounds) {
                box.quit();
            }
        });
        turn.start();
        box.exec();
        // Resetting the client here is what the later spin waits for: a null client means the box
        // was opened and answered.
        client.reset();
    });
    // The fault is armed first, so the chat command fails inside SetListenOnly and opens the box.
    // The trailing state request is the answer that goes to a client already gone.
    client->write("fail SetListenOnly 5\nchat QX2BBB-L>MLOQX2DD-R\nstate\n");
    ASSERT_TRUE(spinUntil([&] { return client == nullptr; }));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody,
              QStringLiteral("\r\nERRORE INTERNO CODICE  5\rnella routine ChatBoard "));
    EXPECT_FALSE(program->hasEnded());

    QLocalSocket next;
    next.connectToServer(name);
    ASSERT_TRUE(next.waitForConnected(2000));
    next.write("state\n");
    ASSERT_TRUE(spinUntil([&] { return next.canReadLine(); }));
    // A new client gets a state reply, and a reply beginning with "{" shows that the control
    // socket still serves requests.
    EXPECT_TRUE(next.readLine().startsWith("{"));
}
