#include "sim/SimulatedNodeServer.h"

#include "sim/SimulatedNodeDriver.h"

#include <QLocalSocket>
#include <algorithm>
#include <utility>

namespace pg::sim {

namespace {
constexpr qint64 readChunk = 16 * 1024;
}

SimulatedNodeServer::SimulatedNodeServer(SimulatedNodeDriver& driver, QObject* parent)
    : QObject(parent), m_driver(driver)
{
    connect(&m_server, &QLocalServer::newConnection, this, &SimulatedNodeServer::accept);
}

SimulatedNodeServer::~SimulatedNodeServer()
{
    // The sockets go with the server below; nothing of theirs may reach this object on the way.
    for (const auto& client : m_clients) {
        if (client->socket) {
            client->socket->disconnect(this);
        }
    }
}

QString SimulatedNodeServer::listen(const QString& name)
{
    // A socket left behind by a process that did not end cleanly would block the name.
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(name)) {
        return m_server.errorString();
    }
    return {};
}

int SimulatedNodeServer::connectedClients() const
{
    return static_cast<int>(std::count_if(m_clients.begin(), m_clients.end(), [](const auto& client) {
        return !client->gone && client->socket && client->socket->state() == QLocalSocket::ConnectedState;
    }));
}

void SimulatedNodeServer::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        auto client = std::make_shared<Client>();
        client->socket = socket;
        // What a client sends beyond this stays in the operating system until it is run.
        socket->setReadBufferSize(maxQueuedBytes);
        const std::weak_ptr<Client> weak = client;
        connect(socket, &QLocalSocket::readyRead, this, [this, weak] {
            if (const auto c = weak.lock()) {
                take(*c);
                scheduleTurn();
            }
        });
        connect(socket, &QLocalSocket::bytesWritten, this, &SimulatedNodeServer::scheduleTurn);
        connect(socket, &QLocalSocket::disconnected, this, [this, weak, socket] {
            if (const auto c = weak.lock()) {
                take(*c);
                c->gone = true;
                scheduleTurn();
            }
            socket->deleteLater();
        });
        m_clients.push_back(client);
        take(*client);
        scheduleTurn();
    }
}

void SimulatedNodeServer::take(Client& client)
{
    QLocalSocket* socket = client.socket;
    while (socket != nullptr && client.queuedBytes < maxQueuedBytes && socket->bytesAvailable() > 0) {
        const QByteArray chunk = socket->read(std::min(socket->bytesAvailable(), readChunk));
        if (chunk.isEmpty()) {
            break;
        }
        qsizetype from = 0;
        while (from < chunk.size()) {
            const qsizetype end = chunk.indexOf('\n', from);
            const QByteArray piece = chunk.mid(from, end < 0 ? -1 : end - from);
            from = end < 0 ? chunk.size() : end + 1;
            if (client.discarding) {
                client.discarding = end < 0;
                continue;
            }
            client.partial += piece;
            if (client.partial.size() > maxLineLength + 1) {
                // Refused at once, without waiting for the end of a line that may never come.
                client.partial.clear();
                client.lines.push_back({{}, true});
                client.discarding = end < 0;
                continue;
            }
            if (end < 0) {
                break;
            }
            QByteArray text = std::exchange(client.partial, {});
            if (text.endsWith('\r')) {
                text.chop(1);
            }
            const bool tooLong = text.size() > maxLineLength;
            client.queuedBytes += tooLong ? 0 : text.size();
            client.lines.push_back({tooLong ? QByteArray() : text, tooLong});
        }
    }
}

void SimulatedNodeServer::scheduleTurn()
{
    if (!m_turnScheduled) {
        m_turnScheduled = true;
        QMetaObject::invokeMethod(this, &SimulatedNodeServer::serve, Qt::QueuedConnection);
    }
}

void SimulatedNodeServer::serve()
{
    m_turnScheduled = false;
    bool more = false;
    // A command may open a modal box whose event loop serves the other clients meanwhile: work
    // on a copy of the list, and never run two commands of one client at once.
    const std::vector<std::shared_ptr<Client>> clients = m_clients;
    for (const auto& client : clients) {
        if (client->running) {
            continue;
        }
        const auto waitsForItsReader = [&client] {
            return client->socket && client->socket->bytesToWrite() > maxUnsentBytes;
        };
        for (int n = 0; n < linesPerTurn && !client->lines.empty() && !waitsForItsReader(); ++n) {
            const Line line = std::move(client->lines.front());
            client->lines.pop_front();
            client->queuedBytes -= line.text.size();
            if (line.tooLong) {
                answer(*client,
                       QStringLiteral("error: line too long (more than %1 bytes), ignored up to its end")
                           .arg(maxLineLength));
                continue;
            }
            client->running = true;
            const std::weak_ptr<Client> weak = client;
            m_driver.execute(QString::fromUtf8(line.text),
                             [self = QPointer<SimulatedNodeServer>(this), weak](const QString& reply) {
                                 const auto c = weak.lock();
                                 if (self.isNull() || !c) {
                                     return;
                                 }
                                 c->running = false;
                                 self->answer(*c, reply);
                                 if (std::exchange(c->answersLater, false)) {
                                     self->scheduleTurn();
                                 }
                             });
            if (client->running) {
                // An advance runs on through the event loop; this client's next lines wait for it.
                client->answersLater = true;
                break;
            }
        }
        take(*client);
        more = more || (!client->running && !client->lines.empty() && !waitsForItsReader());
    }
    std::erase_if(m_clients, [](const auto& client) {
        return client->gone && !client->running && client->lines.empty();
    });
    if (more) {
        scheduleTurn();
    }
}

void SimulatedNodeServer::answer(Client& client, const QString& text)
{
    // The client may have left while its command ran; its answer then goes nowhere.
    QLocalSocket* socket = client.socket;
    if (socket != nullptr && !client.gone && socket->state() == QLocalSocket::ConnectedState) {
        socket->write(text.toUtf8() + '\n');
        socket->flush();
    }
}

} // namespace pg::sim
