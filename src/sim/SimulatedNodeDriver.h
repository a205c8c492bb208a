#pragma once

#include "core/LocalTimeCache.h"
#include "host/Clock.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

namespace pg::sim {

class SimulatedNode;
class VirtualClock;

// Drives the simulated node as the world around it would: timed receives on the radio and the
// network, stations connecting, chat lines. The window and the control socket both go through it.
class SimulatedNodeDriver : public QObject
{
    Q_OBJECT
public:
    explicit SimulatedNodeDriver(SimulatedNode& node, QObject* parent = nullptr);
    ~SimulatedNodeDriver() override;

    SimulatedNode& node() { return m_node; }

    // Runs one control command and returns its one-line answer: "ok", "error: ..." or JSON. An
    // advance or until runs to its end before it returns.
    QString execute(const QString& line);
    // Runs one control command and hands its answer to answered. An advance or until is left to
    // the event loop and answered once it has run to its end, so that the program's own waits
    // meanwhile end at their moments.
    using Answer = std::function<void(const QString&)>;
    void execute(const QString& line, Answer answered);

    // A burst that starts now and ends the given seconds of simulated time later.
    void localReceive(double seconds);
    void networkReceive(double seconds);
    void ptt(double seconds);
    void carrier(double seconds);

    QJsonObject stateJson() const;

    static constexpr double maxBurstSeconds = 3600.0;
    // The length of a burst as written after its command: above 0 and up to maxBurstSeconds.
    static std::optional<double> burstSeconds(const QString& text);

signals:
    void stateChanged();
    // The "show" command: the node's window comes back to the screen.
    void showWindowRequested();

private:
    void burst(QTimer& timer, void (SimulatedNode::*set)(bool), double seconds);
    QString clockCommand(const QString& command, const QStringList& args);
    // An advance to until, run now or left to the event loop; a null text when it answers later.
    QString advanceTo(host::Clock::TimePoint until);

    SimulatedNode& m_node;
    VirtualClock* m_virtualClock; // the node's clock when it is virtual: advance, until, pause, resume
    QTimer m_localRx;
    QTimer m_netRx;
    QTimer m_ptt;
    QTimer m_carrier;
    int m_observer = 0;
    mutable core::LocalTimeCache m_localTime;
    Answer* m_answerLater = nullptr; // while execute(line, answered) runs
};

} // namespace pg::sim
