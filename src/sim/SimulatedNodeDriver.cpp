/*
 * Turns text commands and timed bursts into calls on a SimulatedNode. execute splits a line into a
 * command word and blank-separated arguments, checks them, calls the node, and answers "ok",
 * "error: ..." or compact JSON from stateJson. A burst sets one of four node flags and starts a
 * single-shot timer on the node's clock; the timer's timeout clears that flag. Clock commands
 * (advance, until, pause, resume) need the node's clock to be a VirtualClock. The two-argument
 * execute lends its callback through m_answerLater so that advanceTo can answer once the event
 * loop has finished the advance. A node observer re-emits stateChanged and is removed in the
 * destructor.
 */
#include "sim/SimulatedNodeDriver.h"

#include "core/Timers.h"
#include "host/HostError.h"
#include "sim/SimulatedNode.h"
#include "sim/TimeSyntax.h"
#include "sim/VirtualClock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pg::sim {

namespace {

QJsonArray toJson(const std::vector<std::string>& list)
{
    QJsonArray array;
    for (const std::string& item : list) {
        array.append(QString::fromStdString(item));
    }
    return array;
}

// Error numbers are given in decimal or as 0x followed by hexadecimal digits (an HRESULT).
std::optional<std::int32_t> parseErrorNumber(const QString& text)
{
    bool ok = false;
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        const quint32 value = text.mid(2).toUInt(&ok, 16);
        return ok ? std::optional<std::int32_t>(static_cast<std::int32_t>(value)) : std::nullopt;
    }
    const qint32 value = text.toInt(&ok, 10);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

// Only the exact texts "1" and "0" are accepted; "true", "yes" or "01" give nullopt.
std::optional<bool> parseFlag(const QString& text)
{
    if (text == QStringLiteral("1")) {
        return true;
    }
    if (text == QStringLiteral("0")) {
        return false;
    }
    return std::nullopt;
}

QString error(const QString& why)
{
    return QStringLiteral("error: ") + why;
}

} // namespace

// m_virtualClock is null when the node's clock is of another kind. Clock commands then answer with
// an error, and bursts skip setWorldTimer.
SimulatedNodeDriver::SimulatedNodeDriver(SimulatedNode& node, QObject* parent)
    : QObject(parent), m_node(node), m_virtualClock(dynamic_cast<VirtualClock*>(&node.clock()))
{
    m_localRx.setObjectName(QStringLiteral("localRx"));
    m_netRx.setObjectName(QStringLiteral("netRx"));
    m_ptt.setObjectName(QStringLiteral("ptt"));
    m_carrier.setObjectName(QStringLiteral("carrier"));
    // Single-shot, so each timer only ends the burst that started it.
    for (QTimer* timer : {&m_localRx, &m_netRx, &m_ptt, &m_carrier}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_localRx, &QTimer::timeout, this, [this] { m_node.setLocalReceive(false); });
    connect(&m_netRx, &QTimer::timeout, this, [this] { m_node.setNetworkReceive(false); });
    connect(&m_ptt, &QTimer::timeout, this, [this] { m_node.setPtt(false); });
    connect(&m_carrier, &QTimer::timeout, this, [this] { m_node.setCarrier(false); });
    // The handle is kept so the destructor can remove this observer before the driver goes away.
    m_observer = m_node.addObserver([this] { emit stateChanged(); });
}

SimulatedNodeDriver::~SimulatedNodeDriver()
{
    m_node.removeObserver(m_observer);
}

// The setter is passed as a member pointer, so one routine serves all four flags. The matching
// timer's timeout lambda in the constructor clears the same flag.
void SimulatedNodeDriver::burst(QTimer& timer, void (SimulatedNode::*set)(bool), double seconds)
{
    if (timer.isActive()) {
        // A new burst while one lasts: the old one ends first, as a key released and pressed again.
        timer.stop();
        (m_node.*set)(false);
    }
    (m_node.*set)(true);
    // On the node's clock, so that the burst lasts its seconds of simulated time at any speed.
    core::setTimerInterval(timer, static_cast<int>(std::lround(seconds * 1000)), m_node.clock());
    if (m_virtualClock != nullptr) {
        // Its end comes after the program's ticks due at the same moment: a burst of whole
        // seconds lasts them all.
        m_virtualClock->setWorldTimer(timer);
    }
    // Restarting counts the whole length from this call, so the latest command decides when the
    // flag drops.
    timer.start();
}

void SimulatedNodeDriver::localReceive(double seconds)
{
    burst(m_localRx, &SimulatedNode::setLocalReceive, seconds);
}

void SimulatedNodeDriver::networkReceive(double seconds)
{
    burst(m_netRx, &SimulatedNode::setNetworkReceive, seconds);
}

void SimulatedNodeDriver::ptt(double seconds)
{
    burst(m_ptt, &SimulatedNode::setPtt, seconds);
}

void SimulatedNodeDriver::carrier(double seconds)
{
    burst(m_carrier, &SimulatedNode::setCarrier, seconds);
}

QJsonObject SimulatedNodeDriver::stateJson() const
{
    m_node.settle();
    const SimulatedNodeState& s = m_node.state();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_node.clock().now().time_since_epoch());
    QJsonObject json;
    json[QStringLiteral("running")] = s.running;
    json[QStringLiteral("loggedIn")] = s.loggedIn;
    json[QStringLiteral("callsign")] = QString::fromStdString(s.callsign);
    json[QStringLiteral("name")] = QString::fromStdString(s.name);
    json[QStringLiteral("location")] = QString::fromStdString(s.location);
    json[QStringLiteral("connections")] = toJson(s.connections);
    json[QStringLiteral("busy")] = s.busy;
    json[QStringLiteral("listenOnly")] = s.listenOnly;
    json[QStringLiteral("transmit")] = s.transmit;
    json[QStringLiteral("localReceive")] = s.localReceive;
    json[QStringLiteral("networkReceive")] = s.networkReceive;
    json[QStringLiteral("ptt")] = s.ptt;
    json[QStringLiteral("carrier")] = s.carrier;
    json[QStringLiteral("chat")] = toJson(s.chat);
    json[QStringLiteral("chatReceived")] = toJson(s.chatReceived);
    json[QStringLiteral("played")] = toJson(s.played);
    json[QStringLiteral("poweredOff")] = s.poweredOff;
    json[QStringLiteral("hung")] = m_node.isHung();
    json[QStringLiteral("starts")] = s.starts;
    json[QStringLiteral("startedFrom")] = QString::fromStdString(s.startedFrom);
    json[QStringLiteral("newCopies")] = s.newCopies;
    // The clock's milliseconds are turned into local time through the cache and formatted without
    // zone or fraction.
    json[QStringLiteral("time")] =
        m_localTime.local(ms.count()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // speed is present only with a virtual clock. It is a number when paced, 0 when paused and the
    // text "max" at maximum, so readers must accept both types.
    if (m_virtualClock != nullptr) {
        switch (m_virtualClock->mode()) {
        case VirtualClock::Mode::Paced:
            json[QStringLiteral("speed")] = m_virtualClock->speed();
            break;
        case VirtualClock::Mode::Max:
            json[QStringLiteral("speed")] = QStringLiteral("max");
            break;
        case VirtualClock::Mode::Paused:
            json[QStringLiteral("speed")] = 0;
            break;
        }
    }
    return json;
}

std::optional<double> SimulatedNodeDriver::burstSeconds(const QString& text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > maxBurstSeconds) {
        return std::nullopt;
    }
    return seconds;
}

QString SimulatedNodeDriver::execute(const QString& line)
{
    // Only a plain space separates the command word. Leading and trailing blanks are trimmed, but
    // "ptt\t3" is a single unknown command.
    const QString trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString command = space < 0 ? trimmed : trimmed.left(space);
    const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    const QStringList args = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    if (command == QStringLiteral("show") && args.isEmpty()) {
        emit showWindowRequested();
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("state") && args.isEmpty()) {
        return QString::fromUtf8(QJsonDocument(stateJson()).toJson(QJsonDocument::Compact));
    }
    if (command == QStringLiteral("connect")) {
        if (rest.isEmpty()) {
            return error(QStringLiteral("connect needs a callsign"));
        }
        // The whole rest of the line is the callsign, inner spaces included.
        return m_node.stationConnects(rest.toStdString())
                   ? QStringLiteral("ok")
                   : error(QStringLiteral("the node does not accept connections now"));
    }
    if (command == QStringLiteral("drop") && args.isEmpty()) {
        m_node.dropLink();
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("local-rx") || command == QStringLiteral("net-rx") ||
        command == QStringLiteral("ptt") || command == QStringLiteral("carrier")) {
        // The argument is checked before the node's running state, so a bad length gets the usage
        // error even while the program is closed.
        const auto seconds = args.size() == 1 ? burstSeconds(args[0]) : std::nullopt;
        if (!seconds) {
            return error(command + QStringLiteral(" needs a number of seconds above 0 and up to 3600"));
        }
        if (!m_node.state().running) {
            return error(QStringLiteral("the node program is closed"));
        }
        if (command == QStringLiteral("local-rx")) {
            localReceive(*seconds);
        } else if (command == QStringLiteral("net-rx")) {
            networkReceive(*seconds);
        } else if (command == QStringLiteral("ptt")) {
            ptt(*seconds);
        } else {
            carrier(*seconds);
        }
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("chat")) {
        if (!m_node.state().running) {
            return error(QStringLiteral("the node program is closed"));
        }
        // The line arrives as typed after the command word, trailing blanks included.
        const QString text = line.mid(line.indexOf(QStringLiteral("chat")) + 5);
        m_node.receiveChat(text.toStdString());
        return QStringLiteral("ok");
    }
    if ((command == QStringLiteral("logout") || command == QStringLiteral("login")) && args.isEmpty()) {
        m_node.setLoggedIn(command == QStringLiteral("login"));
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("close") && args.isEmpty()) {
        m_node.closeProgram();
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("crash") && args.isEmpty()) {
        if (!m_node.state().running) {
            return error(QStringLiteral("the node program is closed"));
        }
        m_node.crash();
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("hang")) {
        const auto seconds = args.size() == 1 ? burstSeconds(args[0]) : std::nullopt;
        if (!seconds) {
            return error(QStringLiteral("hang needs a number of seconds above 0 and up to 3600"));
        }
        if (!m_node.state().running) {
            return error(QStringLiteral("the node program is closed"));
        }
        // The hang length is converted to whole milliseconds, as for bursts.
        m_node.hang(host::Clock::Duration(std::lround(*seconds * 1000)));
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("fail")) {
        // COUNT defaults to 1, and 0 is accepted. The operation must be one of
        // SimulatedNode::operationNames().
        if (args.size() < 2 || args.size() > 3) {
            return error(QStringLiteral("usage: fail OPERATION NUMBER [COUNT]"));
        }
        const auto& names = SimulatedNode::operationNames();
        if (std::find(names.begin(), names.end(), args[0].toStdString()) == names.end()) {
            return error(QStringLiteral("unknown operation ") + args[0]);
        }
        const auto number = parseErrorNumber(args[1]);
        if (!number) {
            return error(QStringLiteral("bad error number ") + args[1]);
        }
        int count = 1;
        if (args.size() == 3) {
            bool ok = false;
            count = args[2].toInt(&ok);
            if (!ok || count < 0) {
                return error(QStringLiteral("bad count ") + args[2]);
            }
        }
        m_node.injectFault(args[0].toStdString(), *number, count);
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("clear-faults") && args.isEmpty()) {
        m_node.clearFaults();
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("set") && !args.isEmpty()) {
        const QString what = args[0];
        // The value is everything after the setting word, trimmed. Names may hold spaces, and "set
        // name" alone sets an empty name.
        const QString value = rest.mid(what.size()).trimmed();
        if (what == QStringLiteral("callsign") || what == QStringLiteral("name") ||
            what == QStringLiteral("location")) {
            if (what == QStringLiteral("callsign")) {
                m_node.setCallsign(value.toStdString());
            } else if (what == QStringLiteral("name")) {
                m_node.setName(value.toStdString());
            } else {
                m_node.setLocation(value.toStdString());
            }
            return QStringLiteral("ok");
        }
        if (what == QStringLiteral("listen-only") || what == QStringLiteral("busy")) {
            const auto flag = parseFlag(value);
            if (!flag) {
                return error(what + QStringLiteral(" takes 0 or 1"));
            }
            if (what == QStringLiteral("busy")) {
                m_node.setBusyByUser(*flag);
            } else {
                m_node.setListenOnlyByUser(*flag);
            }
            return QStringLiteral("ok");
        }
        return error(QStringLiteral("unknown setting ") + what);
    }
    if (command == QStringLiteral("advance") || command == QStringLiteral("until") ||
        command == QStringLiteral("pause") || command == QStringLiteral("resume")) {
        return clockCommand(command, args);
    }
    // Reached only when no command matched. A blank line gives an empty command word that none of
    // the branches above accepts.
    if (trimmed.isEmpty()) {
        return error(QStringLiteral("empty command"));
    }
    return error(QStringLiteral("unknown command ") + command);
}

void SimulatedNodeDriver::execute(const QString& line, Answer answered)
{
    // m_answerLater points at this call's callback only while the inner execute runs. The outer
    // value is restored afterwards, so a nested call keeps its own. A null reply means advanceTo
    // kept the callback and will answer later.
    Answer* outer = std::exchange(m_answerLater, &answered);
    const QString reply = execute(line);
    m_answerLater = outer;
    if (!reply.isNull()) {
        answered(reply);
    }
}

QString SimulatedNodeDriver::advanceTo(host::Clock::TimePoint until)
{
    if (m_answerLater != nullptr) {
        // Taking the callback and clearing the pointer means one command is answered exactly once:
        // by the lambda when startAdvance completes, not here. The null return tells execute to
        // stay silent.
        Answer answered = std::move(*std::exchange(m_answerLater, nullptr));
        m_virtualClock->startAdvance(until,
                                     [answered = std::move(answered)] { answered(QStringLiteral("ok")); });
        return {};
    }
    // Without a lent callback, the advance runs to its end before "ok" is returned.
    m_virtualClock->advanceTo(until);
    return QStringLiteral("ok");
}

QString SimulatedNodeDriver::clockCommand(const QString& command, const QStringList& args)
{
    if (m_virtualClock == nullptr) {
        return error(QStringLiteral("the clock is not the simulated world's virtual clock"));
    }
    if (command == QStringLiteral("advance")) {
        const auto span = args.size() == 1 ? parseDuration(args[0]) : std::nullopt;
        if (!span) {
            return error(QStringLiteral("advance needs a duration up to 366 days: seconds (90, 2.5) or "
                                        "[DAYS.]HH:MM:SS (00:10:00, 7.00:00:00)"));
        }
        return advanceTo(m_virtualClock->now() + *span);
    }
    if (command == QStringLiteral("until")) {
        // The days argument must start with a digit, which rejects "+3" even though toInt would
        // take it.
        const auto time = !args.isEmpty() && args.size() <= 2 ? parseTimeOfDay(args[0]) : std::nullopt;
        bool daysOk = true;
        const int days = args.size() == 2 ? args[1].toInt(&daysOk) : 0;
        if (!time || !daysOk || days < 0 || days > 365 || (args.size() == 2 && !args[1].front().isDigit())) {
            return error(QStringLiteral("until needs a time of day HH:MM or HH:MM:SS (00:00 to 23:59:59) and "
                                        "optionally a number of days more, 0 to 365"));
        }
        // The next time the clock shows that time of day (tomorrow when it shows it now), then
        // the days more.
        const auto nowMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_virtualClock->now().time_since_epoch()).count();
        // fromMSecsSinceEpoch gives local time, so the time of day is matched on the local clock.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
        QDateTime target(now.date(), *time);
        // A loop on <= rather than <: at exactly 10:00:00, "until 10:00" means tomorrow. At 10:00,
        // "until 09:00 2" lands three days later at 09:00.
        while (target <= now) {
            target = target.addDays(1);
        }
        target = target.addDays(days);
        return advanceTo(host::Clock::TimePoint(std::chrono::milliseconds(target.toMSecsSinceEpoch())));
    }
    if (command == QStringLiteral("pause") && args.isEmpty()) {
        m_virtualClock->pause();
        return QStringLiteral("ok");
    }
    if (command == QStringLiteral("resume")) {
        if (args.isEmpty()) {
            m_virtualClock->resume();
            return QStringLiteral("ok");
        }
        const auto speed = args.size() == 1 ? parseClockSpeed(args[0], false) : std::nullopt;
        if (!speed) {
            return error(QStringLiteral("resume takes no speed, or a speed from 1 to 3600 or max"));
        }
        if (speed->kind == ClockSpeed::Kind::Max) {
            m_virtualClock->setMax();
        } else {
            m_virtualClock->setPaced(speed->factor);
        }
        return QStringLiteral("ok");
    }
    // Every other clock command returns above, so only "pause" with arguments reaches this line.
    return error(QStringLiteral("pause takes no arguments"));
}

} // namespace pg::sim
