#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <vector>

class QLocalSocket;

namespace pg::sim {

class SimulatedNodeDriver;

// The simulated node's control socket: one command per line, one answer line per command.
// Commands run from the event loop, never from inside the socket's own signals, a few lines of a
// client at a time: a command that opens a modal box while its client leaves, a line of a
// megabyte or a flood of commands leaves the program and its windows going.
class SimulatedNodeServer : public QObject
{
    Q_OBJECT
public:
    SimulatedNodeServer(SimulatedNodeDriver& driver, QObject* parent = nullptr);
    ~SimulatedNodeServer() override;
    // Listens on the given name (or socket path); returns an error text, empty on success.
    QString listen(const QString& name);
    QString fullServerName() const { return m_server.fullServerName(); }
    int connectedClients() const;

    static constexpr qsizetype maxLineLength = 8192;
    // Lines of one client run in one turn of the event loop before the others and the windows.
    static constexpr int linesPerTurn = 16;
    // Input taken from a client ahead of running it; the rest waits in the socket.
    static constexpr qsizetype maxQueuedBytes = 64 * 1024;
    // Answers not yet taken by a client; past this its commands wait until it reads.
    static constexpr qint64 maxUnsentBytes = 1024 * 1024;

private:
    struct Line
    {
        QByteArray text;
        bool tooLong = false;
    };
    struct Client
    {
        QPointer<QLocalSocket> socket;
        std::deque<Line> lines;
        qsizetype queuedBytes = 0;
        QByteArray partial;      // the start of a line whose end has not come yet
        bool discarding = false; // inside an overlong line: dropped up to its end
        bool running = false;    // one of its commands is running (perhaps under a modal box)
        bool answersLater = false; // that command is an advance left to the event loop
        bool gone = false;
    };

    void accept();
    void take(Client& client);
    void scheduleTurn();
    void serve();
    void answer(Client& client, const QString& text);

    SimulatedNodeDriver& m_driver;
    QLocalServer m_server;
    std::vector<std::shared_ptr<Client>> m_clients;
    bool m_turnScheduled = false;
};

} // namespace pg::sim
