#include "sim/SimulatedNodeServer.h"

#include "sim/SimulatedNodeDriver.h"

#include <QLocalSocket>
#include <QPointer>

namespace pg::sim {

SimulatedNodeServer::SimulatedNodeServer(SimulatedNodeDriver& driver, QObject* parent)
    : QObject(parent), m_driver(driver)
{
    connect(&m_server, &QLocalServer::newConnection, this, &SimulatedNodeServer::accept);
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

void SimulatedNodeServer::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QPointer<QLocalSocket> guard(socket);
            while (guard && socket->canReadLine()) {
                QByteArray raw = socket->readLine(maxLineLength + 2);
                QString answer;
                if (!raw.endsWith('\n')) {
                    answer = QStringLiteral("error: line too long");
                    // Skip the rest of the overlong line.
                    while (socket->bytesAvailable() > 0 && !socket->readLine(maxLineLength).endsWith('\n')) {
                    }
                } else {
                    raw.chop(1);
                    if (raw.endsWith('\r')) {
                        raw.chop(1);
                    }
                    answer = m_driver.execute(QString::fromUtf8(raw));
                }
                // A command may end the program's handlers, not the socket; check it is still there.
                if (guard) {
                    socket->write(answer.toUtf8() + '\n');
                    socket->flush();
                }
            }
            if (guard && !socket->canReadLine() && socket->bytesAvailable() > maxLineLength) {
                socket->write("error: line too long\n");
                socket->disconnectFromServer();
            }
        });
    }
}

} // namespace pg::sim
