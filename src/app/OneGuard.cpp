/*
 * Keeps one running copy per data folder with a QLockFile inside the folder and a QLocalServer
 * named after the folder. take() decides: the copy that gets the lock clears any leftover socket
 * and listens; a copy that does not reads the holder's process id, sends it the "mostra" line and
 * reports. serve accepts connections and runs the onShowRequest callback for each such line, so
 * the callback must be set for a request to have any effect.
 */
#include "app/OneGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace pg::app {

namespace {
constexpr int answerWaitMs = 2000;
const QByteArray showRequest = QByteArrayLiteral("mostra\n");
} // namespace

OneGuard::OneGuard(const QString& dataDir, QObject* parent)
    : QObject(parent), m_dataDir(dataDir), m_lock(QDir(dataDir).filePath(QString::fromLatin1(lockName)))
{
    // Only a dead owner makes the lock stale: a copy guarding for weeks keeps it.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &OneGuard::serve);
}

OneGuard::~OneGuard() = default;

QString OneGuard::socketName(const QString& dataDir)
{
    // canonicalFilePath resolves links and "..", but is empty for a folder that does not exist;
    // the absolute path stands in then.
    QString path = QFileInfo(dataDir).canonicalFilePath();
    if (path.isEmpty()) {
        path = QDir(dataDir).absolutePath();
    }
#ifdef Q_OS_WIN
    path = path.toLower(); // one folder, however its name is written
#endif
    // Sixteen hex digits of the hash keep the name short and free of path characters.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("ponteguard-") + QString::fromLatin1(hash);
}

OneGuard::Verdict OneGuard::take(int waitMs)
{
    const QString name = socketName(m_dataDir);
    if (m_lock.tryLock(waitMs)) {
        // A socket left by a killed copy would keep the name taken.
        QLocalServer::removeServer(name);
        m_server.listen(name);
        return Verdict::Guard;
    }
    // LockFailedError alone means a live process holds the lock; any other error, such as a folder
    // that cannot be written, gives NoLock.
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_why = QStringLiteral("impossibile creare il file %1 nella cartella dei dati %2: non si può escludere che "
                               "un'altra copia di Ponteguard sorvegli lo stesso nodo")
                    .arg(QString::fromLatin1(lockName), QDir::toNativeSeparators(m_dataDir));
        return Verdict::NoLock;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    m_lock.getLockInfo(&pid, &host, &application);
    const bool shown = askToShow();
    m_why = QStringLiteral("Ponteguard è già in funzione sulla cartella dei dati %1 (processo %2): questa copia "
                           "non sorveglia il nodo e termina%3")
                .arg(QDir::toNativeSeparators(m_dataDir))
                .arg(pid)
                .arg(shown ? QStringLiteral("; la finestra della copia in funzione è stata portata in primo piano")
                           : QString());
    return Verdict::AnotherGuards;
}

bool OneGuard::askToShow()
{
    QLocalSocket socket;
    socket.connectToServer(socketName(m_dataDir));
    // Waits up to two seconds; false when the holder does not accept a connection in that time.
    if (!socket.waitForConnected(answerWaitMs)) {
        return false;
    }
    socket.write(showRequest);
    const bool sent = socket.waitForBytesWritten(answerWaitMs);
    socket.disconnectFromServer();
    return sent;
}

void OneGuard::serve()
{
    while (QLocalSocket* client = m_server.nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            while (client->canReadLine()) {
                // readLine(64) bounds each line; anything other than exactly "mostra\n" is
                // ignored, and nothing runs when no callback was set.
                if (client->readLine(64) == showRequest && m_show) {
                    m_show();
                }
            }
        });
    }
}

} // namespace pg::app
