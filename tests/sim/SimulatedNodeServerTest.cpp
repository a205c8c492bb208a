#include "sim/SimulatedNodeServer.h"

#include "sim/SimulatedNode.h"
#include "sim/SimulatedNodeDriver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pg::host;
using namespace pg::sim;

namespace {

// Turns of the event loop given to a condition before a test gives up: local sockets deliver at
// once, so this bounds a broken test without waiting on the clock.
constexpr int maxRounds = 200000;

bool spinUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < maxRounds && !done(); ++round) {
        QCoreApplication::processEvents();
    }
    return done();
}

// A modal box as the program runs one: a nested event loop, left when the condition holds.
void runModalUntil(const std::function<bool()>& done)
{
    QEventLoop box;
    QTimer turn;
    turn.setInterval(0);
    int rounds = 0;
    QObject::connect(&turn, &QTimer::timeout, &box, [&] {
        if (done() || ++rounds > maxRounds) {
            box.quit();
        }
    });
    turn.start();
    box.exec();
}

class Client
{
public:
    explicit Client(const QString& name)
    {
        m_socket.connectToServer(name);
        m_socket.waitForConnected(2000);
    }

    QLocalSocket& socket() { return m_socket; }
    bool connected() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    void send(const QByteArray& bytes) { m_socket.write(bytes); }

    // Every answer line that has arrived so far.
    const QStringList& answers()
    {
        while (m_socket.canReadLine()) {
            m_answers.append(QString::fromUtf8(m_socket.readLine()).chopped(1));
        }
        return m_answers;
    }
    bool waitForAnswers(qsizetype count)
    {
        return spinUntil([&] { return answers().size() >= count; });
    }

private:
    QLocalSocket m_socket;
    QStringList m_answers;
};

struct ServerTest : ::testing::Test
{
    FakeClock clock;
    SimulatedNode node{SimulatedNodeSetup{}, clock};
    SimulatedNodeDriver driver{node};
    SimulatedNodeServer server{driver};
    const QString name = QStringLiteral("pg-server-test-%1").arg(QCoreApplication::applicationPid());

    void SetUp() override { ASSERT_TRUE(server.listen(name).isEmpty()); }
};

} // namespace

// A chat line that makes the program show a notice, answered after the client has gone: the
// answer goes nowhere, and the next client is served as usual.
TEST_F(ServerTest, AClientGoneWhileACommandHoldsAModalBoxOpenBreaksNothing)
{
    auto client = std::make_unique<Client>(name);
    ASSERT_TRUE(client->connected());
    bool boxShown = false;
    const int observer = node.addObserver([&] {
        if (boxShown || node.state().chatReceived.empty()) {
            return;
        }
        boxShown = true;
        client->socket().disconnectFromServer();
        // The box stays open a while after the client has gone, as a person answers it later.
        int afterwards = 0;
        runModalUntil([&] { return server.connectedClients() == 0 && ++afterwards > 1000; });
        client.reset();
    });
    client->send("chat QX2BBB-L>QX1GG-L LO?\nstate\n");
    ASSERT_TRUE(spinUntil([&] { return boxShown && client == nullptr; }));
    EXPECT_EQ(server.connectedClients(), 0);

    Client next(name);
    next.send("state\n");
    ASSERT_TRUE(next.waitForAnswers(1));
    EXPECT_TRUE(
        QJsonDocument::fromJson(next.answers()[0].toUtf8()).object()[QStringLiteral("running")].toBool());
    node.removeObserver(observer);
}

// A line of a megabyte is refused as soon as it is too long, without waiting for its end; the rest
// of it is dropped and the connection goes on with the next line.
TEST_F(ServerTest, AnOverlongLineIsRefusedAndTheNextLineServed)
{
    Client client(name);
    ASSERT_TRUE(client.connected());
    client.send(QByteArray(1024 * 1024, 'x'));
    ASSERT_TRUE(client.waitForAnswers(1));
    EXPECT_EQ(client.answers()[0],
              QStringLiteral("error: line too long (more than %1 bytes), ignored up to its end")
                  .arg(SimulatedNodeServer::maxLineLength));
    client.send(QByteArray(1000, 'y') + "\nset name Dopo\nstate extra\n");
    ASSERT_TRUE(client.waitForAnswers(3));
    EXPECT_EQ(client.answers().mid(1, 1), QStringList{QStringLiteral("ok")});
    EXPECT_TRUE(client.answers()[2].startsWith(QStringLiteral("error: ")));
    EXPECT_EQ(node.state().name, "Dopo");
    EXPECT_TRUE(client.connected());
}

// A thousand commands at once are all answered, in order, while the event loop keeps turning
// (the windows repaint, timers fire) and a second client is not kept waiting behind them.
TEST_F(ServerTest, AFloodIsServedInOrderAFewLinesATurnAndOthersStillServed)
{
    Client flood(name);
    Client other(name);
    ASSERT_TRUE(flood.connected() && other.connected());
    constexpr int count = 1000;
    QByteArray lines;
    for (int i = 1; i <= count; ++i) {
        lines += "set name N" + QByteArray::number(i) + '\n';
    }
    std::vector<std::string> namesSeenByTheLoop;
    QTimer loopTurn;
    loopTurn.setInterval(0);
    QObject::connect(&loopTurn, &QTimer::timeout, [&] { namesSeenByTheLoop.push_back(node.state().name); });
    loopTurn.start();
    flood.send(lines);
    flood.socket().flush();
    other.send("state\n");
    other.socket().flush();

    ASSERT_TRUE(other.waitForAnswers(1));
    EXPECT_NE(node.state().name, "N1000") << "the other client waited for the whole flood";
    ASSERT_TRUE(flood.waitForAnswers(count));
    EXPECT_EQ(flood.answers(), QStringList(count, QStringLiteral("ok")));
    EXPECT_EQ(node.state().name, "N1000");
    const auto between =
        std::count_if(namesSeenByTheLoop.begin(), namesSeenByTheLoop.end(),
                      [](const std::string& n) { return n != "N1000" && n.starts_with('N'); });
    EXPECT_GT(between, 10) << "the event loop turned only " << between << " times during the flood";
}

// Commands sent just before a client leaves are still run; only their answers are lost.
TEST_F(ServerTest, CommandsSentJustBeforeLeavingAreRun)
{
    {
        Client client(name);
        ASSERT_TRUE(client.connected());
        client.send("set name Uscito\n");
        client.socket().flush();
        client.socket().disconnectFromServer();
    }
    ASSERT_TRUE(spinUntil([&] { return node.state().name == "Uscito"; }));
    EXPECT_TRUE(spinUntil([&] { return server.connectedClients() == 0; }));
}
