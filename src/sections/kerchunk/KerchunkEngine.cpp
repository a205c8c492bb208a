/*
 * Detects a series of short local receives and answers it with a timed listen-only period.
 * EchoL_TX counts each local receive into LocalRxSeries, with TimerRXlocale timing it a second a
 * tick and TimerReset counting the minutes after which an unfinished series is dropped. When
 * receiveEnds reports the series ready and every receive was shorter than the threshold,
 * ControllaRXlocali switches the node to listen-only, writes a log record and starts TimerLO. The
 * minutes TimerLO counts end the procedure through liftListenOnly. The carrier and TX events act
 * only while SectionsEnabled is 1.
 */
#include "sections/kerchunk/KerchunkEngine.h"

#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/SharedState.h"
#include "core/Timers.h"
#include "host/Clock.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/kerchunk/KerchunkLog.h"
#include "sections/kerchunk/KerchunkSettings.h"
#include "sections/kerchunk/KerchunkState.h"
#include "sections/kerchunk/KerchunkTexts.h"
#include "text/TextRules.h"

#include <QDateTime>

namespace pg::kerchunk {

namespace {
constexpr int timerRXlocaleMs = 1000;
constexpr int timerResetMs = 60000;
constexpr int timerLOMs = 60000;
} // namespace

// State, settings and series come from the KerchunkState given; the log path is kept for
// appendLogRecord.
KerchunkEngine::KerchunkEngine(core::MainEngine& mainEngine, KerchunkState& state, QString logPath,
                               QObject* parent)
    : QObject(parent), m_main(mainEngine), m_state(state), m_settings(state.settings),
      m_logPath(std::move(logPath)), m_series(state.series)
{
    host::Clock& clock = mainEngine.services.clock;
    core::setUpTimer(TimerRXlocale, QStringLiteral("TimerRXlocale"), timerRXlocaleMs, false, clock);
    core::setUpTimer(TimerReset, QStringLiteral("TimerReset"), timerResetMs, false, clock);
    core::setUpTimer(TimerLO, QStringLiteral("TimerLO"), timerLOMs, false, clock);
    connect(&TimerRXlocale, &QTimer::timeout, this, &KerchunkEngine::TimerRXlocale_Timer);
    connect(&TimerReset, &QTimer::timeout, this, &KerchunkEngine::TimerReset_Timer);
    connect(&TimerLO, &QTimer::timeout, this, &KerchunkEngine::TimerLO_Timer);
    // The node program lost, a station that is no link, or the program's end: nothing goes on.
    // A receive being timed ends with the process that reported it; a series and a listen-only
    // procedure go on once the node program is started again.
    connect(&mainEngine, &core::MainEngine::hostLost, this, [this] {
        TimerRXlocale.stop();
        m_paused.pause({&TimerReset, &TimerLO});
    });
    connect(&mainEngine, &core::MainEngine::hostRestored, this, [this] { m_paused.resume(); });
    // A refused station stops only the receive timing; the reset and listen-only timers keep
    // running.
    connect(&mainEngine, &core::MainEngine::stationRefused, this, [this] { TimerRXlocale.stop(); });
    connect(&mainEngine, &core::MainEngine::programEnded, this, &KerchunkEngine::stopTimers);
}

LocalRxSeries& KerchunkEngine::series()
{
    return m_series;
}

const LocalRxSeries& KerchunkEngine::series() const
{
    return m_series;
}

void KerchunkEngine::stopTimers()
{
    TimerReset.stop();
    TimerLO.stop();
    TimerRXlocale.stop();
}

void KerchunkEngine::lamps(std::initializer_list<int> shown, std::initializer_list<int> hidden)
{
    for (int lamp : shown) {
        m_main.setLamp(lamp, true);
    }
    for (int lamp : hidden) {
        m_main.setLamp(lamp, false);
    }
}

void KerchunkEngine::EchoL_RX(bool bRX)
{
    if (bRX) {
        // A receive lights lamps 0 and 1 and puts out 2 and 3; its end puts out only 0 and 1.
        lamps({0, 1}, {2, 3});
    } else {
        lamps({}, {0, 1});
    }
}

void KerchunkEngine::EchoL_PTT(bool bPTT)
{
    if (bPTT) {
        lamps({1}, {0});
    } else {
        lamps({}, {0, 1, 2, 3});
    }
}

void KerchunkEngine::EchoL_CarrierDetect(bool bCD)
{
    // Carrier and TX lamps change only while SectionsEnabled is 1, unlike the RX and PTT lamps.
    if (m_main.state.SectionsEnabled != 1) {
        return;
    }
    if (bCD) {
        lamps({2}, {});
    } else {
        lamps({}, {2});
    }
}

void KerchunkEngine::EchoL_TX(bool bTX)
{
    const core::SharedState& s = m_main.state;
    if (s.SectionsEnabled != 1) {
        return;
    }
    if (bTX) {
        lamps({2, 3}, {0, 1});
        if (s.KerchunkActive != 1 || TimerLO.isActive()) {
            return; // during a procedure, or with the section off, receives are not counted
        }
        // receiveBegins is true for the first receive of a new series, which resets the page and
        // disables the inputs while the series is open.
        if (m_series.receiveBegins()) {
            m_state.setDurationsIdle();
            m_state.setText(KerchunkState::resetProgress, texts::minutesPassed(text::numberInMessage(0)));
            TimerReset.start(); // a new series counts its reset time from its own first receive
            m_state.setButtonShown(KerchunkState::saveButton, false);
            m_state.setInputsEnabled(false);
        } else if (!TimerReset.isActive()) {
            // A series interrupted by a link loss goes on: so does its reset time, so that it can
            // still run out.
            TimerReset.start();
        }
        // TimerRXlocale then advances the current receive's duration once a tick.
        TimerRXlocale.start();
        return;
    }
    lamps({}, {2, 3});
    if (s.KerchunkActive != 1) {
        return;
    }
    TimerRXlocale.stop();
    if (m_series.receiveEnds()) {
        ControllaRXlocali();
    }
}

void KerchunkEngine::TimerRXlocale_Timer()
{
    m_main.guarded(QStringLiteral("TimerRXlocale_Timer"), [this] {
        const int n = m_series.secondPassed();
        // n is 1-based: for n = 2, the second duration field, firstDuration + 1, shows
        // LocalRxSeconds[2]. A value outside 1 to seriesLength changes nothing.
        if (n >= 1 && n <= LocalRxSeries::seriesLength) {
            m_state.setText(KerchunkState::firstDuration + n - 1,
                            texts::seconds(text::numberAsText(m_series.LocalRxSeconds[std::size_t(n)])));
        }
    });
}

void KerchunkEngine::TimerReset_Timer()
{
    m_main.guarded(QStringLiteral("TimerReset_Timer"), [this] {
        // While the limit is not reached, the page shows ResetMinuteCount, the minutes counted so
        // far.
        const bool reached = m_series.resetMinutePassed(m_settings.DetectionResetMinutes);
        if (!reached) {
            m_state.setText(KerchunkState::resetProgress,
                            texts::minutesPassed(text::numberInMessage(m_series.ResetMinuteCount)));
            return;
        }
        m_state.setText(KerchunkState::resetProgress, texts::idleProgress());
        TimerReset.stop();
        // With a procedure under way the series is left to it; only an idle series is dropped and
        // the page given back.
        if (!TimerLO.isActive()) {
            if (m_series.LocalRxCount > 0) {
                // Else the operator would find no trace of the receives that brought nothing.
                m_main.services.journal.record(texts::seriesDropped(m_series.LocalRxCount,
                                                                    durationsText(m_series.LocalRxCount),
                                                                    m_settings.DetectionResetMinutes));
            }
            m_series.clear();
            m_state.setDurationsIdle();
            m_state.setButtonShown(KerchunkState::saveButton, true);
            m_state.setInputsEnabled(true);
        }
    });
}

void KerchunkEngine::TimerLO_Timer()
{
    m_main.guarded(QStringLiteral("TimerLO_Timer"), [this] {
        // After a failed lift the minutes are not counted again, and each tick goes straight to
        // another attempt.
        if (!m_liftPending) {
            const bool usedUp = m_series.listenOnlyMinutePassed(m_settings.ListenOnlyMinutes);
            if (!usedUp) {
                m_state.setText(KerchunkState::listenOnlyProgress,
                                texts::minutesPassed(text::numberInMessage(m_series.ListenOnlyMinuteCount)));
                return;
            }
        }
        const std::int32_t error = liftListenOnly();
        // On failure, liftListenOnly has already restarted TimerLO, so the attempt repeats in a
        // minute.
        if (error != 0) {
            m_main.services.journal.record(QStringLiteral("Kerchunk: impossibile togliere il Listen Only "
                                                          "(errore %1): nuovo tentativo tra un minuto")
                                               .arg(error));
            return;
        }
        m_main.setLamp(core::MainState::lampListenOnly, false);
        if (m_main.state.KerchunkActive != 1) {
            // Switched off meanwhile: its page is already as the switch left it.
            m_main.services.journal.record(QStringLiteral("Kerchunk: Listen Only tolto"));
            return;
        }
        m_main.services.journal.record(QStringLiteral("Kerchunk: fine della procedura, Listen Only tolto"));
        // The page returns to its idle state, and the series is cleared for the next detection.
        m_state.setDurationsIdle();
        m_series.clear();
        m_state.setStatusLines(QString(), QString());
        m_state.setText(KerchunkState::listenOnlyProgress, texts::idleProgress());
        m_state.setButtonShown(KerchunkState::saveButton, true);
        m_state.setButtonShown(KerchunkState::cancelButton, false);
        m_state.setInputsEnabled(true);
        m_state.setAlertShown(false);
    });
}

std::int32_t KerchunkEngine::liftListenOnly()
{
    // Stopped first, so a successful lift leaves the minute timer off.
    TimerLO.stop();
    try {
        m_main.EchoL->SetListenOnly(false);
    } catch (const host::HostError& e) {
        // A host that is gone is not retried; the error goes on to the caller.
        if (host::isHostGone(e.number())) {
            throw;
        }
        // Given up here, the node would stay in listen-only for good: the minute timer goes on
        // and tries again.
        m_liftPending = true;
        TimerLO.start();
        return e.number();
    }
    m_liftPending = false;
    return 0;
}

void KerchunkEngine::ControllaRXlocali()
{
    core::SharedState& s = m_main.state;
    // With the sections locked, nothing is judged or logged.
    if (s.SectionsEnabled == 0) {
        return;
    }
    // The date is taken before any host call and used for whichever log record is written.
    const QString date = logDate(m_main.services.now().date());
    if (!m_series.allShorterThan(m_settings.KerchunkThreshold)) {
        // Not a kerchunk series: nothing shown, nothing logged; the journal says why.
        m_main.services.journal.record(
            texts::seriesNotShort(durationsText(LocalRxSeries::seriesLength), m_settings.KerchunkThreshold));
        return;
    }
    // Cleared so that only this call's log failure is reported at the end.
    m_logError.clear();
    // Every error here ends the program with this procedure's name, the host's included.
    try {
        s.ListenOnlyState = m_main.EchoL->GetListenOnly();
        const QString detected = texts::seriesDetected(text::numberInMessage(m_settings.KerchunkThreshold));
        // Any nonzero state counts as already in listen-only, so only the log record, marked as
        // not started, is written.
        if (s.ListenOnlyState != 0) {
            m_main.services.journal.record(QStringLiteral(
                "Kerchunk: tre RX Locali brevi, procedura non avviata: il Link é già in Listen Only"));
            m_state.setStatusLines(detected, texts::procedureNotStarted());
            appendLogRecord(false, date);
        } else {
            // The alert and status go up before SetListenOnly; if that call throws NotLoggedIn,
            // the handler below takes them down again.
            m_state.setAlertShown(true);
            m_state.setStatusLines(
                detected, texts::procedureStarted(text::numberInMessage(m_settings.ListenOnlyMinutes)));
            m_main.EchoL->SetListenOnly(true);
            // A fresh procedure starts with no failed lift pending.
            m_liftPending = false;
            m_main.services.journal.record(
                QStringLiteral("Kerchunk: tre RX Locali brevi (%1, %2, %3 sec.): Listen Only "
                               "per %4 min.")
                    .arg(m_series.LocalRxSeconds[1])
                    .arg(m_series.LocalRxSeconds[2])
                    .arg(m_series.LocalRxSeconds[3])
                    .arg(m_settings.ListenOnlyMinutes));
            m_main.setLamp(core::MainState::lampListenOnly, true);
            appendLogRecord(true, date);
            // The listen-only minutes start from 0, and TimerLO counts them until
            // ListenOnlyMinutes is used up.
            m_series.ListenOnlyMinuteCount = 0;
            m_state.setText(KerchunkState::listenOnlyProgress,
                            texts::minutesPassed(text::numberInMessage(0)));
            TimerLO.start();
            m_state.setInputsEnabled(false);
            m_state.setButtonShown(KerchunkState::saveButton, false);
            // While the procedure runs, only the cancel button of these three is shown, and the
            // inputs are disabled.
            m_state.setButtonShown(KerchunkState::resetButton, false);
            m_state.setButtonShown(KerchunkState::cancelButton, true);
        }
    } catch (const host::HostError& e) {
        if (e.number() == host::errnum::NotLoggedIn) {
            // A passing state: no procedure this time, and nothing on the page claims one.
            m_state.setAlertShown(false);
            m_state.setStatusLines(QString(), QString());
            m_main.reportNotLoggedIn(QStringLiteral("ControllaRXlocali"));
            m_main.services.journal.record(QStringLiteral(
                "Kerchunk: tre RX Locali brevi, procedura non avviata: EchoLink non é connesso al server"));
            return;
        }
        m_main.ReportFatalError(QStringLiteral("ControllaRXlocali"), e.number());
        return;
    } catch (const std::exception&) {
        m_main.ReportFatalError(QStringLiteral("ControllaRXlocali"), core::MainEngine::unexpectedError);
        return;
    }
    // Reported only now: the procedure, already under way, must not wait for the message's "OK".
    if (!m_logError.isEmpty()) {
        m_main.services.journal.record(texts::logNotWritten(m_logError));
        m_main.services.messages.ShowMessage(core::MessageCall::programNotice(
            QStringLiteral("\r\n") + texts::logNotWritten(m_logError), texts::sectionTitle()));
    }
}

QString KerchunkEngine::durationsText(int count) const
{
    QStringList seconds;
    // count is capped at seriesLength, and the durations are 1-based: for count 2 the text is the
    // first two durations joined by ", ".
    for (int n = 1; n <= count && n <= LocalRxSeries::seriesLength; ++n) {
        seconds << text::numberAsText(m_series.LocalRxSeconds[std::size_t(n)]);
    }
    return seconds.join(QStringLiteral(", "));
}

void KerchunkEngine::appendLogRecord(bool started, const QString& date)
{
    RecordValues values;
    values.date = date;
    // The time is read anew here, so it can differ slightly from the date taken at the start of
    // the check.
    values.time = text::hhmmss(m_main.services.now());
    values.thresholdSeconds = m_settings.KerchunkThreshold;
    // All three durations are recorded, together with the threshold and listen-only minutes in
    // force.
    values.durations = {m_series.LocalRxSeconds[1], m_series.LocalRxSeconds[2], m_series.LocalRxSeconds[3]};
    values.listenOnlyMinutes = m_settings.ListenOnlyMinutes;
    // A non-empty result is the error text, which ControllaRXlocali reports once the procedure is
    // under way.
    m_logError =
        appendRecord(m_logPath, logRecord(started ? RecordKind::Started : RecordKind::NotStarted, values));
}

} // namespace pg::kerchunk
