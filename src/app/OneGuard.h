#pragma once

#include <QLockFile>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace pg::app {

// One Ponteguard guards a node: the copy that holds the data folder's lock guards, and a second copy
// started on the same folder asks the first to come to the front and leaves. The lock belongs to a
// live process: one left by a copy that was killed is taken over.
class OneGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* lockName = "Ponteguard.lock";
    static constexpr int exitCode = 6;

    explicit OneGuard(const QString& dataDir, QObject* parent = nullptr);
    ~OneGuard() override;

    enum class Verdict { Guard, AnotherGuards, NoLock };
    // Tries to take the folder. AnotherGuards: the running copy was asked to show its window and
    // why() says which copy it is. NoLock: the lock file cannot be made (a read-only folder); this
    // copy guards all the same and why() says so.
    // A copy started by the one before it waits up to waitMs for that one to let go.
    Verdict take(int waitMs = 0);
    QString why() const { return m_why; }

    // Runs when another copy started on the same folder asks this one to come to the front.
    void onShowRequest(std::function<void()> show) { m_show = std::move(show); }

    // The local socket's name for a data folder: the same for the same folder, whatever its spelling.
    static QString socketName(const QString& dataDir);

private:
    void serve();
    bool askToShow();

    QString m_dataDir;
    QLockFile m_lock;
    QLocalServer m_server;
    QString m_why;
    std::function<void()> m_show;
};

} // namespace pg::app
