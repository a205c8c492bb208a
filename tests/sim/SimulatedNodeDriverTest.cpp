/*
 * Tests the text command driver of a simulated node. Each test sends command lines through
 * SimulatedNodeDriver::execute, checks for an "ok" or "error: " answer, then reads the node back,
 * either directly or through the JSON object that the "state" command returns. The fixture members
 * are declared clock, node, driver, the order in which each needs the one before, since members
 * are built in declaration order. Later tests put the same driver behind a SimulatedNodeServer on
 * a local socket and behind a SimulatedNodeWindow, checking one answer line per command, hiding
 * instead of closing, and a clock label whose timer runs only while the window is on screen.
 */
#include "sim/SimulatedNodeDriver.h"

#include "host/HostError.h"
#include "sim/SimulatedNode.h"
#include "sim/SimulatedNodeServer.h"
#include "sim/SimulatedNodeWindow.h"
#include "sim/VirtualClock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pg::host;
using namespace pg::sim;

namespace {

struct DriverTest : ::testing::Test
{
    FakeClock clock;
    // The setup is built by a lambda called at once so the member initialiser can fill in
    // conferences; "*TEST*" is the only conference, which the ConnectTo calls in the fault test
    // rely on.
    SimulatedNode node{[] {
                           SimulatedNodeSetup s;
                           s.conferences = {"*TEST*"};
                           return s;
                       }(),
                       clock};
    SimulatedNodeDriver driver{node};

    // A malformed answer makes fromJson give a null document whose object() is empty, so the key
    // checks then fail instead of throwing.
    QJsonObject state()
    {
        return QJsonDocument::fromJson(driver.execute(QStringLiteral("state")).toUtf8()).object();
    }
};

} // namespace

TEST_F(DriverTest, CommandsActOnTheNodeAndStateReportsIt)
{
    EXPECT_EQ(driver.execute(QStringLiteral("connect QX2BBB-L")), QStringLiteral("ok"));
    EXPECT_EQ(driver.execute(QStringLiteral("set listen-only 1")), QStringLiteral("ok"));
    EXPECT_EQ(driver.execute(QStringLiteral("set busy 1")), QStringLiteral("ok"));
    // Everything after the key word becomes the name, inner spaces included.
    EXPECT_EQ(driver.execute(QStringLiteral("set name Link di prova")), QStringLiteral("ok"));
    // The two trailing spaces belong to the chat text and are expected back unchanged, so the end
    // of a command line is not trimmed.
    EXPECT_EQ(driver.execute(QStringLiteral("chat QX2BBB-L>MLOQX2DD-R  ")), QStringLiteral("ok"));
    EXPECT_EQ(driver.execute(QStringLiteral("logout")), QStringLiteral("ok"));

    const QJsonObject s = state();
    EXPECT_EQ(s[QStringLiteral("connections")].toArray().size(), 0) << "logging out drops the link";
    EXPECT_TRUE(s[QStringLiteral("listenOnly")].toBool());
    EXPECT_TRUE(s[QStringLiteral("busy")].toBool());
    EXPECT_FALSE(s[QStringLiteral("loggedIn")].toBool());
    EXPECT_EQ(s[QStringLiteral("name")].toString(), QStringLiteral("Link di prova"));
    EXPECT_EQ(s[QStringLiteral("chatReceived")].toArray().first().toString(),
              QStringLiteral("QX2BBB-L>MLOQX2DD-R  "));
    // Only the presence of these keys is checked, whatever their values.
    for (const char* key :
         {"running", "callsign", "location", "transmit", "chat", "played", "poweredOff", "time"}) {
        EXPECT_TRUE(s.contains(QLatin1String(key))) << key;
    }
}

TEST_F(DriverTest, BadCommandsGetAnErrorAnswerAndChangeNothing)
{
    // Each line is an unknown command, a missing or extra argument, or a number the command cannot
    // take.
    const char* bad[] = {"",
                         "fly",
                         "connect",
                         "local-rx",
                         "local-rx -1",
                         "local-rx abc",
                         "local-rx 99999",
                         "fail",
                         "fail NoSuchOp 462",
                         "fail GetBusy x",
                         "fail GetBusy 462 -3",
                         "set listen-only 2",
                         "set colour red",
                         "state extra"};
    for (const char* line : bad) {
        EXPECT_TRUE(driver.execute(QString::fromLatin1(line)).startsWith(QStringLiteral("error: "))) << line;
    }
    // Had any bad line been partly applied, listen-only would now be on or a GetBusy fault would
    // be armed, so both are checked.
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_NO_THROW(node.GetBusy());
}

TEST_F(DriverTest, FailTakesDecimalOrHexadecimalNumbers)
{
    // The code is hexadecimal and the count is 2, so exactly the next two ConnectTo calls fail and
    // the third goes through.
    EXPECT_EQ(driver.execute(QStringLiteral("fail ConnectTo 0x80040F11 2")), QStringLiteral("ok"));
    for (int i = 0; i < 2; ++i) {
        try {
            node.ConnectTo("*TEST*", true);
            ADD_FAILURE() << "expected a failure";
        } catch (const HostError& e) {
            // The number given to fail comes back as the thrown error number, which equals
            // errnum::ConferenceNotFound.
            EXPECT_EQ(e.number(), errnum::ConferenceNotFound);
        }
    }
    EXPECT_NO_THROW(node.ConnectTo("*TEST*", true));
    // With no count, GetBusy fails on its next call.
    EXPECT_EQ(driver.execute(QStringLiteral("fail GetBusy 462")), QStringLiteral("ok"));
    EXPECT_THROW(node.GetBusy(), HostError);
}

TEST(DriverOnVirtualTime, ALocalReceiveEndsAfterItsSeconds)
{
    // Pausing the virtual clock keeps real time from moving it, so only advanceBy moves time.
    VirtualClock clock(Clock::TimePoint(std::chrono::hours(500000)));
    clock.pause();
    SimulatedNode node(SimulatedNodeSetup{}, clock);
    SimulatedNodeDriver driver(node);
    // The argument is in seconds: 0.05 s is 50 ms, so the receive is still on after 49 ms and ends
    // exactly at the 50th.
    driver.localReceive(0.05);
    EXPECT_TRUE(node.state().localReceive);
    clock.advanceBy(std::chrono::milliseconds(49));
    EXPECT_TRUE(node.state().localReceive);
    clock.advanceBy(std::chrono::milliseconds(1));
    EXPECT_FALSE(node.state().localReceive);
}

TEST_F(DriverTest, CloseEndsTheNodeProgram)
{
    EXPECT_EQ(driver.execute(QStringLiteral("close")), QStringLiteral("ok"));
    EXPECT_FALSE(state()[QStringLiteral("running")].toBool());
    // Once the program is closed, a command that acts on it answers with an error.
    EXPECT_TRUE(driver.execute(QStringLiteral("local-rx 1")).startsWith(QStringLiteral("error: ")));
}

TEST_F(DriverTest, CrashHangAndStartsAreDrivenAndReported)
{
    EXPECT_EQ(driver.execute(QStringLiteral("hang 300")), QStringLiteral("ok"));
    EXPECT_TRUE(state()[QStringLiteral("hung")].toBool());
    EXPECT_TRUE(state()[QStringLiteral("running")].toBool());
    // Zero, negative, above 3600, non-numeric and two-argument hangs are refused, and crash takes
    // no argument.
    for (const char* bad : {"hang", "hang 0", "hang -5", "hang 3601", "hang x", "hang 1 2", "crash now"}) {
        EXPECT_TRUE(driver.execute(QString::fromLatin1(bad)).startsWith(QStringLiteral("error: "))) << bad;
    }
    EXPECT_EQ(driver.execute(QStringLiteral("crash")), QStringLiteral("ok"));
    QJsonObject s = state();
    EXPECT_FALSE(s[QStringLiteral("running")].toBool());
    EXPECT_FALSE(s[QStringLiteral("hung")].toBool());
    // A crash does not count as a start; starts grows only through startProgram, as the restart
    // below shows.
    EXPECT_EQ(s[QStringLiteral("starts")].toInt(), 0);
    EXPECT_TRUE(driver.execute(QStringLiteral("crash")).startsWith(QStringLiteral("error: ")));
    EXPECT_TRUE(driver.execute(QStringLiteral("hang 5")).startsWith(QStringLiteral("error: ")));

    // A start with an empty path still runs the program, but logged out until loginTime has
    // passed.
    node.startProgram("");
    s = state();
    EXPECT_EQ(s[QStringLiteral("starts")].toInt(), 1);
    EXPECT_TRUE(s[QStringLiteral("running")].toBool());
    EXPECT_FALSE(s[QStringLiteral("loggedIn")].toBool());
    clock.advance(SimulatedNode::loginTime);
    EXPECT_TRUE(state()[QStringLiteral("loggedIn")].toBool()) << "the state is read at the clock's time";
}

TEST_F(DriverTest, TheControlSocketAnswersOneLinePerCommand)
{
    SimulatedNodeServer server(driver);
    const QString name = QStringLiteral("pg-test-%1").arg(QCoreApplication::applicationPid());
    // listen returns an empty string on success; the process id in the name keeps separate test
    // processes from sharing a socket name.
    ASSERT_TRUE(server.listen(name).isEmpty());
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(2000));
    // Three commands in one write, the first ended by CRLF and the others by LF: both endings
    // split lines, and each line gets one answer.
    socket.write("connect QX2BBB-L\r\nnonsense\nstate\n");
    QStringList answers;
    // The lambda runs on each retry, moving whole lines into answers until three have come or
    // three seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            while (socket.canReadLine()) {
                answers.append(QString::fromUtf8(socket.readLine()).trimmed());
            }
            return answers.size() == 3;
        }(),
        3000);
    EXPECT_EQ(answers[0], QStringLiteral("ok"));
    EXPECT_TRUE(answers[1].startsWith(QStringLiteral("error: unknown command")));
    // The link made by the first line shows in the third answer, so the lines are run in the order
    // sent.
    EXPECT_EQ(
        QJsonDocument::fromJson(answers[2].toUtf8()).object()[QStringLiteral("connections")].toArray().size(),
        1);
}

// Closing the node's window only hides it; the "show" command brings it back, and the node runs on.
TEST_F(DriverTest, TheWindowClosedIsOnlyHiddenAndShowBringsItBack)
{
    SimulatedNodeWindow window(driver);
    window.show();
    // close() returns false because the close event is refused; the window is hidden instead.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(node.state().running);
    QSignalSpy shown(&driver, &SimulatedNodeDriver::showWindowRequested);
    EXPECT_EQ(driver.execute(QStringLiteral("show")), QStringLiteral("ok"));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(window.isVisible());
    // show also restores a minimised window, not only a hidden one.
    window.showMinimized();
    driver.execute(QStringLiteral("show"));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(driver.execute(QStringLiteral("show now")).startsWith(QStringLiteral("error: ")));
}

// The window is redrawn when the node changes, and its clock at real speed on the turn of each
// minute while it is on the screen; hidden or minimised, nothing wakes the program for it.
TEST_F(DriverTest, TheWindowFollowsTheNodeAndItsClockTicksOnlyWhileShown)
{
    // The fake clock is set 250 ms past a whole second so that the interval of the first tick can
    // be checked to the millisecond.
    clock.set(FakeClock::TimePoint(std::chrono::milliseconds(1781000000250)));
    SimulatedNodeWindow window(driver);
    // The labels and the timer are found by object name, so renaming them in the window breaks
    // this test.
    auto* radio = window.findChild<QLabel*>(QStringLiteral("SimRadio"));
    auto* shownClock = window.findChild<QLabel*>(QStringLiteral("SimClock"));
    auto* tick = window.findChild<QTimer*>(QStringLiteral("SimClockTick"));
    ASSERT_TRUE(radio && shownClock && tick);
    EXPECT_FALSE(tick->isActive());

    window.show();
    EXPECT_EQ(shownClock->text(),
              QDateTime::fromMSecsSinceEpoch(1781000000250).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    ASSERT_TRUE(tick->isActive());
    // 20.25 s into the minute.
    EXPECT_GE(tick->interval(), 39750);
    // 60000 − 20250 = 39750 ms to the turn of the minute; the 10 ms of slack let the tick land
    // just past it.
    EXPECT_LE(tick->interval(), 39760) << "the next tick is due just past the turn of the minute";

    EXPECT_TRUE(radio->text().contains(QStringLiteral("RX locale: no")));
    // No events are processed before the check, so the label is updated within execute itself.
    EXPECT_EQ(driver.execute(QStringLiteral("local-rx 5")), QStringLiteral("ok"));
    EXPECT_TRUE(radio->text().contains(QStringLiteral("RX locale: sì")));

    window.showMinimized();
    EXPECT_FALSE(tick->isActive()) << "minimised";
    window.showNormal();
    EXPECT_TRUE(tick->isActive());
    window.hide();
    EXPECT_FALSE(tick->isActive()) << "hidden";
}
