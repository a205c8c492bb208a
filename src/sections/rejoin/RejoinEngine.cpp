#include "sections/rejoin/RejoinEngine.h"

#include "controls/ImageButton.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/SharedState.h"
#include "core/pages/PageParts.h"
#include "core/pages/RejoinPage.h"
#include "host/Clock.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/rejoin/RejoinTexts.h"

#include <QColor>
#include <QLabel>

namespace pg::rejoin {

namespace {
const QColor connectedColour(0, 64, 0);
const QColor notConnectedColour(255, 0, 0);
const QString procedure = QStringLiteral("TimerRec_Timer");
const QString midnightDisconnect = QStringLiteral("00:05");
const QString noonDisconnect = QStringLiteral("12:05");

std::string toHost(const QString& text)
{
    return text.toStdString();
}
} // namespace

RejoinEngine::RejoinEngine(core::MainEngine& mainEngine, core::RejoinPage& page, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_page(page)
{
    connect(&mainEngine.TimerRec, &QTimer::timeout, this, &RejoinEngine::TimerRec_Timer);
}

QDateTime RejoinEngine::now() const
{
    return m_main.services.now();
}

void RejoinEngine::setStatus(const QString& text, const QColor& colour)
{
    m_main.panel.setStatus(core::MainState::StatusLine::Link, text, colour);
}

void RejoinEngine::setStatus(const QString& text)
{
    m_main.panel.setStatus(core::MainState::StatusLine::Link, text);
}

void RejoinEngine::showCountdown()
{
    const core::SharedState& s = m_main.state;
    m_main.panel.setStatus(core::MainState::StatusLine::NextCheck,
                           texts::countdown(qint64(s.RejoinPeriod) - s.RejoinMinuteCount));
}

void RejoinEngine::showConferenceStatus(bool connected)
{
    const QString& conference = m_main.state.RejoinConference;
    if (connected) {
        setStatus(texts::connectedOnConference(conference), connectedColour);
    } else if (m_main.isNotLoggedIn()) {
        // Until the node is back on the server, that is the reason the line gives.
        setStatus(core::MainEngine::notLoggedInStatus(), notConnectedColour);
    } else {
        setStatus(texts::notConnectedOnConference(conference), notConnectedColour);
    }
}

void RejoinEngine::journal(const QString& text)
{
    m_main.services.journal.record(QStringLiteral("Rejoin: ") + text);
}

bool RejoinEngine::step(const std::function<void()>& body)
{
    if (m_main.hasEnded() || m_main.isHostLost()) {
        return false;
    }
    m_lastError = 0;
    try {
        body();
    } catch (const host::HostError& e) {
        return carryOn(e.number());
    } catch (const std::exception&) {
        m_main.TimerRec.stop();
        m_main.ReportFatalError(procedure, core::MainEngine::unexpectedError);
        return false;
    }
    // A host event raised by the call may have found the host gone.
    return !m_main.hasEnded() && !m_main.isHostLost();
}

bool RejoinEngine::carryOn(std::int32_t number)
{
    core::SharedState& s = m_main.state;
    m_lastError = number;
    if (number == host::errnum::NotLoggedIn) {
        // Not logged in to the server is a passing state: the next check tries again.
        m_main.reportNotLoggedIn(procedure);
        return true;
    }
    if (number == host::errnum::ConferenceNotFound) {
        const QString report = texts::conferenceNotFound(s.RejoinConference);
        setStatus(report);
        m_page.Label1[2]->setText(texts::errorLine(text::hhmmss(now()), report));
        return true;
    }
    if (number == host::errnum::ConnectTimeoutOrBusy) {
        setStatus(texts::timeOutOrBusy(s.RejoinTarget));
        return true;
    }
    m_main.TimerRec.stop();
    if (host::isHostGone(number)) {
        journal(QStringLiteral("errore %1: il software EchoLink non risponde").arg(number));
        m_main.HostLost();
    } else {
        // Stopped first, so that no tick runs while the message is open.
        m_main.ReportFatalError(procedure, number);
    }
    return false;
}

void RejoinEngine::TimerRec_Timer()
{
    if (m_main.hasEnded() || m_main.isHostLost()) {
        return;
    }
    core::SharedState& s = m_main.state;
    host::MainObject& echoL = *m_main.EchoL;
    const QDateTime time = now();
    const std::optional<QDateTime> previousTick = m_lastTick;
    const bool previousTickHeld = m_lastTickHeld;
    m_lastTick = time;

    m_main.panel.showClockAndDate();                                                                  // 1
    if (!step([&] { showConferenceStatus(echoL.IsConnectedTo(toHost(s.RejoinConference)) != 0); })) { // 2
        return;
    }
    bool stationAccepted = true;
    if (!step([&] { stationAccepted = m_main.ControllaQRZ(); }) || !stationAccepted) { // 3
        return;
    }
    if (!step([&] {
            m_main.panel.setStation(0, QString::fromStdString(echoL.GetStationSettings()->GetCallsign()));
        }) ||
        !step([&] {
            m_main.panel.setStation(1, QString::fromStdString(echoL.GetStationSettings()->GetName()));
        }) ||
        !step([&] {
            m_main.panel.setStation(2, QString::fromStdString(echoL.GetStationSettings()->GetLocation()));
        })) {
        return; // 4
    }

    // 5. The time of day is looked for since the Sleep sequence set busy, or else since the
    // previous tick only while the engine was held all along: only the current minute counts.
    const bool awaited = s.reactivationAwaitedSince.isValid();
    const std::optional<QDateTime> since = awaited ? std::optional<QDateTime>(s.reactivationAwaitedSince)
                                           : previousTickHeld ? previousTick
                                                              : std::nullopt;
    if ((s.RejoinRunning == 0 || awaited) && m_reactivation.fire(s.ReactivationTime, since, time)) {
        reactivate();
    } else if (m_busyClearPending) {
        if (awaited) {
            m_busyClearPending =
                false; // a later switch-off has set busy again: its own reactivation clears it
        } else {
            clearBusy();
        }
    }
    if (m_main.hasEnded() || m_main.isHostLost()) {
        return;
    }
    m_lastTickHeld = s.RejoinRunning == 0;
    if (s.RejoinRunning != 1) {
        return;
    }

    // 6.1 Likewise the twice-daily disconnect, only over a span the engine was running.
    const std::optional<QDateTime> runningSince = previousTickHeld ? std::nullopt : previousTick;
    if (s.TwiceDailyDisconnect == 1) {
        const bool midnight = m_midnightDisconnect.fire(midnightDisconnect, runningSince, time);
        const bool noon = m_noonDisconnect.fire(noonDisconnect, runningSince, time);
        if (midnight || noon) {
            journal(QStringLiteral("disconnessione delle ") +
                    (midnight ? midnightDisconnect : noonDisconnect));
            if (!step([&] { echoL.DisconnectAll(); })) {
                return;
            }
        }
    }
    s.RejoinMinuteCount = qint16(s.RejoinMinuteCount + 1); // 6.2
    showCountdown();
    if (s.RejoinMinuteCount >= s.RejoinPeriod) { // 6.3
        check();
    }
}

void RejoinEngine::reactivate()
{
    core::SharedState& s = m_main.state;
    // Left running by a sequence without the Rejoin-off option: its count goes on.
    if (s.RejoinRunning == 0) {
        s.RejoinRunning = 1;
        s.RejoinMinuteCount = 1;
    }
    s.reactivationAwaitedSince = QDateTime();
    journal(QStringLiteral("riattivazione del Link alle ") + s.ReactivationTime);
    // The controls and the daily schedule come back even while busy cannot be cleared yet.
    m_main.announceReactivation();
    m_main.panel.setMenuEntryEnabled(0, true);
    m_busyClearPending = true;
    clearBusy();
}

bool RejoinEngine::clearBusy()
{
    try {
        m_main.EchoL->SetBusy(false);
    } catch (const host::HostError& e) {
        if (host::isHostGone(e.number())) {
            carryOn(e.number());
            return false;
        }
        // Given up here, the node would stay busy until the next night: tried again each minute.
        m_main.panel.setStatus(core::MainState::StatusLine::Reactivation, texts::busyNotCleared);
        journal(
            QStringLiteral("impossibile togliere la modalità BUSY (errore %1): nuovo tentativo tra un minuto")
                .arg(e.number()));
        return false;
    }
    m_busyClearPending = false;
    m_main.setLamp(core::MainState::lampBusy, false);
    m_main.panel.setStatus(core::MainState::StatusLine::Reactivation, texts::reactivated);
    journal(QStringLiteral("modalità BUSY tolta, il Link é stato riattivato"));
    return true;
}

void RejoinEngine::check()
{
    core::SharedState& s = m_main.state;
    host::MainObject& echoL = *m_main.EchoL;
    const std::string conference = toHost(s.RejoinConference);

    m_main.panel.setStatus(core::MainState::StatusLine::Reactivation, texts::noInformation);
    s.RejoinMinuteCount = 0;
    bool onConference = false;
    if (!step([&] {
            if (echoL.IsConnectedTo(conference) != 0) {
                s.RejoinTarget = s.RejoinConference;
                onConference = true;
            }
        })) {
        return;
    }
    showCountdown();
    if (onConference) {
        setStatus(texts::connectedWith(s.RejoinTarget), connectedColour);
        return;
    }
    // Elsewhere or nowhere: drop what there is and connect to the conference.
    if (!step([&] { echoL.DisconnectAll(); })) {
        return;
    }
    setStatus(texts::linkDisconnected, notConnectedColour);
    setStatus(texts::connectionAttempt(s.RejoinConference));
    s.RejoinTarget = s.RejoinConference;
    journal(QStringLiteral("il Link non é sulla Conferenza ") + s.RejoinConference +
            QStringLiteral(": tentativo di connessione"));
    if (!step([&] { echoL.ConnectTo(conference, true); })) {
        return;
    }
    const std::int32_t connectError = m_lastError;
    if (connectError == host::errnum::NotLoggedIn) {
        journal(QStringLiteral("tentativo non riuscito: EchoLink non é connesso al server EchoLink"));
        return; // the status line keeps saying why
    }
    bool connected = false;
    if (!step([&] { connected = echoL.IsConnectedTo(conference) != 0; })) {
        return;
    }
    if (m_lastError == 0) {
        showConferenceStatus(connected);
    }
    if (connected) {
        journal(QStringLiteral("connesso sulla Conferenza ") + s.RejoinConference);
    } else {
        journal(QStringLiteral("tentativo non riuscito") +
                (connectError != 0 ? QStringLiteral(" (errore %1)").arg(connectError) : QString()));
    }
}

} // namespace pg::rejoin
