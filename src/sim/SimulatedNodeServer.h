#pragma once

#include <QLocalServer>
#include <QObject>

namespace pg::sim {

class SimulatedNodeDriver;

// The simulated node's control socket: one command per line, one answer line per command.
class SimulatedNodeServer : public QObject
{
    Q_OBJECT
public:
    SimulatedNodeServer(SimulatedNodeDriver& driver, QObject* parent = nullptr);
    // Listens on the given name (or socket path); returns an error text, empty on success.
    QString listen(const QString& name);
    QString fullServerName() const { return m_server.fullServerName(); }

    static constexpr qsizetype maxLineLength = 8192;

private:
    void accept();

    SimulatedNodeDriver& m_driver;
    QLocalServer m_server;
};

} // namespace pg::sim
