#include "sections/rejoin/RejoinEngine.h"

#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/ReplacedValues.h"
#include "core/SharedState.h"
#include "core/Timers.h"
#include "host/Clock.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/rejoin/RejoinSaveCheck.h"
#include "sections/rejoin/RejoinSettings.h"
#include "sections/rejoin/RejoinState.h"
#include "sections/rejoin/RejoinTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QColor>
#include <algorithm>

namespace pg::rejoin {

namespace {
constexpr int timerRecMs = 60000;
// The file has three lines; a damaged one is read only this far, so that it cannot fill memory.
constexpr int maxFileLines = 3 * 1000;
constexpr int maxLineLength = 256;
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

RejoinEngine::RejoinEngine(core::MainEngine& mainEngine, RejoinState& state, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_state(state)
{
    core::setUpTimer(TimerRec, QStringLiteral("TimerRec"), timerRecMs, false, mainEngine.services.clock);
    connect(&TimerRec, &QTimer::timeout, this, &RejoinEngine::TimerRec_Timer);
    mainEngine.hooks.loadRejoinSettings = [this] { loadSettings(); };
    // The Sleep sequence and the exit hold the ticks or let them run on.
    connect(&mainEngine, &core::MainEngine::rejoinTickingRequested, this,
            [this](bool on) { on ? TimerRec.start() : TimerRec.stop(); });
    // While the link sleeps the Rejoin checks pause and their settings cannot be saved.
    connect(&mainEngine, &core::MainEngine::switchOffStarted, this, [this] {
        TimerRec.stop();
        m_state.setSaveEnabled(false);
    });
    connect(&mainEngine, &core::MainEngine::reactivated, this, [this] { m_state.setSaveEnabled(true); });
    connect(&mainEngine, &core::MainEngine::hostLost, this, [this] { m_paused.pause({&TimerRec}); });
    // The node program was started again: it is on no conference, so the check comes at once.
    connect(&mainEngine, &core::MainEngine::hostRestored, this, [this] {
        if (m_paused.resume()) {
            m_main.state.RejoinMinuteCount = qint16(std::max(0, m_main.state.RejoinPeriod - 1));
            TimerRec_Timer();
        }
    });
    connect(&mainEngine, &core::MainEngine::stationRefused, this, [this] { TimerRec.stop(); });
    connect(&mainEngine, &core::MainEngine::programEnded, this, [this] { TimerRec.stop(); });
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

QString RejoinEngine::filePath() const
{
    return m_main.services.dataFile(QString::fromLatin1(rejoinFileName));
}

QString RejoinEngine::writeFile(const RejoinSettings& settings) const
{
    return text::writeLinesAtomically(filePath(), rejoinFileLines(settings));
}

void RejoinEngine::showMessage(const QString& body)
{
    m_main.services.messages.ShowMessage(core::MessageCall::notice(body, texts::sectionTitle));
}

void RejoinEngine::loadSettings()
{
    core::SharedState& s = m_main.state;
    m_state.setInput(RejoinState::conferenceInput, QString());
    m_state.setInput(RejoinState::minutesInput, QString());

    const RejoinSettings initial{QString(), s.RejoinPeriod, s.TwiceDailyDisconnect};
    text::removeInterruptedSaves(filePath());
    const text::ReadResult read = text::readLines(filePath(), maxFileLines, maxLineLength);
    RejoinSettings settings;
    if (!read.error.isEmpty()) {
        // Unreadable: the file is left as it is, for the user to mend; the engine runs on the defaults.
        settings = normaliseRejoinFile({}, initial, s.StationCallsign);
        core::fileNotice(m_main.services, core::unreadableFileNotice(filePath(), read.error),
                         texts::sectionTitle);
    } else if (read.damaged() || read.moreLines) {
        // Normalising would keep a cut or binary name: the file is set aside whole instead.
        settings = normaliseRejoinFile({}, initial, s.StationCallsign);
        core::fileNotice(m_main.services, core::replaceDamagedFile(filePath(), rejoinFileLines(settings)),
                         texts::sectionTitle);
    } else {
        // A missing or empty file gives no lines, hence the defaults.
        QList<core::ReplacedValue> replaced;
        settings = normaliseRejoinFile(read.lines, initial, s.StationCallsign, &replaced);
        core::journalReplacedValues(m_main.services.journal, QString::fromLatin1(rejoinFileName), replaced);
        const QString error = writeFile(settings);
        if (!error.isEmpty()) {
            core::fileNotice(m_main.services, core::unwritableFileNotice(filePath(), error),
                             texts::sectionTitle);
        }
    }

    m_state.setInput(RejoinState::conferenceInput, settings.conference);
    m_state.setInput(RejoinState::minutesInput, text::numberAsText(settings.period));
    m_state.setTwiceDailyChecked(settings.twiceDailyDisconnect == 1);
    s.RejoinConference = settings.conference;
    s.RejoinPeriod = settings.period;
    s.TwiceDailyDisconnect = settings.twiceDailyDisconnect;

    // Host errors here belong to the start-up's own error handling.
    showConferenceStatus(m_main.EchoL->IsConnectedTo(s.RejoinConference.toStdString()) != 0);
    m_state.setErrorLine(QString());
    showCountdown();

    s.RejoinRunning = 1;
    s.RejoinMinuteCount = 1;
    TimerRec.start();
    TimerRec_Timer();
}

void RejoinEngine::restorePeriod(qint16 old)
{
    m_state.setInput(RejoinState::minutesInput, text::numberAsText(old));
    m_main.state.RejoinPeriod = old;
}

void RejoinEngine::ImagePulsanteRec_Click()
{
    const qint16 old = m_main.state.RejoinPeriod;
    const QString conference = m_state.input(RejoinState::conferenceInput);
    // Written in the 8-bit code page, such a character would come back as another after a restart.
    const QStringList refused = text::charactersNotInWindows1252(conference);
    if (!refused.isEmpty()) {
        showMessage(texts::refusedConferenceCharacters(text::namedCharacters(refused)));
        return;
    }
    const SaveCheck check =
        checkSave(conference, m_state.input(RejoinState::minutesInput), m_main.state.StationCallsign);
    if (check.outcome == SaveCheck::Outcome::MissingConference) {
        showMessage(texts::missingConference);
        return;
    }
    if (check.showCapped) {
        m_state.setInput(RejoinState::minutesInput, text::numberAsText(check.period));
    }
    if (check.outcome == SaveCheck::Outcome::InvalidPeriod) {
        showMessage(texts::invalidPeriod);
        restorePeriod(old);
        return;
    }
    if (check.outcome == SaveCheck::Outcome::AskShortPeriod) {
        const qint16 reply = m_main.services.messages.ShowMessage(
            core::MessageCall::question(texts::shortPeriodQuestion, texts::sectionTitle));
        if (reply != core::replyYes) {
            restorePeriod(old);
            return;
        }
    }
    // The period takes effect only now: no tick acts on one that is still being asked about.
    store(check.period);
}

void RejoinEngine::store(qint16 period)
{
    core::SharedState& s = m_main.state;
    const QString typed = m_state.input(RejoinState::conferenceInput);
    const RejoinSettings settings{conferenceName(typed), period, qint16(m_state.twiceDailyChecked() ? 1 : 0)};
    const QString error = writeFile(settings);
    if (!error.isEmpty()) {
        // The old file stays whole and the settings in force stay as they were; the inputs keep
        // their marks, as the values on the page are still unsaved.
        m_main.services.journal.record(texts::saveFileError(error).trimmed());
        showMessage(texts::saveFileError(error));
        return;
    }
    if (typed != settings.conference) {
        m_state.setInput(RejoinState::conferenceInput, settings.conference);
    }
    emit settingsStored();
    s.RejoinPeriod = settings.period;
    s.TwiceDailyDisconnect = settings.twiceDailyDisconnect;
    s.RejoinConference = settings.conference;
    try {
        showConferenceStatus(m_main.EchoL->IsConnectedTo(s.RejoinConference.toStdString()) != 0);
    } catch (const host::HostError& e) {
        if (host::isHostGone(e.number())) {
            m_main.HostLost();
            return;
        }
        if (e.number() == host::errnum::NotLoggedIn) {
            m_main.reportNotLoggedIn(QStringLiteral("Salva"));
        } else {
            showMessage(texts::saveHostError(e.number()));
        }
    }
    s.RejoinMinuteCount = 0;
    m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::countdownAfterSave(s.RejoinPeriod));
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
        TimerRec.stop();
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
        m_state.setErrorLine(texts::errorLine(text::hhmmss(now()), report));
        return true;
    }
    if (number == host::errnum::ConnectTimeoutOrBusy) {
        setStatus(texts::timeOutOrBusy(s.RejoinTarget));
        return true;
    }
    TimerRec.stop();
    if (host::isHostGone(number)) {
        journal(QStringLiteral("errore %1: il software EchoLink non risponde").arg(number));
        // HostLost stops the Tagline timer as well.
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
