/*
 * Runs the Sleep section: it loads and saves its settings file, watches the clock for the daily
 * switch-off minute, and carries out the switch-off as numbered steps. TimerOff1 is the watch;
 * each tick refreshes the current hh:mm, and on the first tick of a minute it decides whether the
 * switch-off is due. trigger stops the watch and starts TimerOff2, whose ticks call runStep to
 * move SwitchOffStep from 1 to 6. Host calls go through attempt, which turns exceptions into
 * m_failures and m_lastError so that one failed call does not stop the sequence, and outcome picks
 * the text from those. The main engine reaches the section through the hooks set in the
 * constructor.
 */
#include "sections/sleep/SleepEngine.h"

#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/ReplacedValues.h"
#include "core/SharedState.h"
#include "core/SystemServices.h"
#include "core/Timers.h"
#include "core/VoiceFiles.h"
#include "host/Clock.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/sleep/SleepRules.h"
#include "sections/sleep/SleepState.h"
#include "sections/sleep/SleepTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QFile>

namespace pg::sections::sleep {

namespace {

constexpr std::int32_t skippableWatchError = 432;
// Two minutes: the longest gap between two watch ticks for which a switch-off minute that fell
// between them is still carried out.
constexpr qint64 longestDelayedTickMs = 2 * 60 * 1000;

} // namespace

SleepEngine::SleepEngine(core::MainEngine& mainEngine, SleepState& state, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_state(state)
{
    setObjectName(QStringLiteral("SleepEngine"));
    host::Clock& clock = mainEngine.services.clock;
    // TimerOff1 is the watch at watchMs; TimerOff2 paces the switch-off steps, starting at
    // firstStepMs, and runStep changes its interval later.
    core::setUpTimer(TimerOff1, QStringLiteral("TimerOff1"), watchMs, false, clock);
    core::setUpTimer(TimerOff2, QStringLiteral("TimerOff2"), firstStepMs, false, clock);
    connect(&TimerOff1, &QTimer::timeout, this, &SleepEngine::TimerOff1_Timer);
    connect(&TimerOff2, &QTimer::timeout, this, &SleepEngine::TimerOff2_Timer);
    const auto stopTimers = [this] {
        TimerOff1.stop();
        TimerOff2.stop();
    };
    // While the host is lost, both timers are paused as one set, and hostRestored resumes them.
    connect(&mainEngine, &core::MainEngine::hostLost, this, [this] {
        m_paused.pause({&TimerOff1, &TimerOff2});
    });
    connect(&mainEngine, &core::MainEngine::hostRestored, this, [this] { m_paused.resume(); });
    connect(&mainEngine, &core::MainEngine::programEnded, this, stopTimers);

    // Index 2 is this section's slot in the main engine's per-section hooks.
    mainEngine.hooks.enableSection[2] = [this] { return open(); };
    mainEngine.hooks.disableSection[2] = [this] { lock(); };
    // The reactivation brings back the switch-off controls and the daily schedule.
    connect(&mainEngine, &core::MainEngine::reactivated, this, [this] {
        m_state.setSaveShown(true);
        m_state.setActivateEnabled(true);
        // This restarts the watch that trigger stopped.
        TimerOff1.start();
    });
    mainEngine.hooks.loadSleepSettings = [this] { LoadSleepSettings(); };
    // On maps to index 0 (activate) and off to index 1 (deactivate), so a restore never saves the
    // file.
    mainEngine.hooks.restoreSection[2] = [this](bool on) { ImagePulsanteOff_Click(on ? 0 : 1); };
    mainEngine.hooks.sleepInputsAvailability = [this] { setReactivationInputsAvailability(); };
}

bool SleepEngine::open()
{
    m_state.setLinkInputsEnabled(true);
    return true;
}

void SleepEngine::lock()
{
    m_state.setLinkInputsEnabled(false);
}

QDateTime SleepEngine::now() const
{
    return m_main.services.now();
}

void SleepEngine::notice(const QString& text)
{
    m_main.services.messages.ShowMessage(
        core::MessageCall::notice(QStringLiteral("\r\n") + text, texts::title()));
}

void SleepEngine::LoadSleepSettings()
{
    // While m_loading is set, markSaveFrame stays quiet, so applying the file's values does not
    // mark the frame as unsaved.
    m_loading = true;
    const QString path = m_main.services.dataFile(QString::fromLatin1(SleepSettings::fileName));
    text::removeInterruptedSaves(path);
    const text::ReadResult file = text::readLines(path, 16, 256);
    SleepSettings settings;
    QList<core::ReplacedValue> replaced;
    // The parse runs in every case, but its result is used only when the file read cleanly.
    const auto read = SleepSettings::fromLines(file.lines, &replaced);
    bool fileRead = false;
    // There are four outcomes: unreadable (notice, defaults, file left alone), missing or empty
    // (rewritten with defaults), unparsable or damaged (replaced with defaults), or read. Only the
    // last sets fileRead, so replaced values are journaled only for a read file.
    if (!file.error.isEmpty()) {
        core::fileNotice(m_main.services, core::unreadableFileNotice(path, file.error), texts::title());
    } else if (!file.exists || file.size == 0) {
        QFile::remove(path);
        const QString error = text::writeLinesAtomically(path, settings.lines());
        if (!error.isEmpty()) {
            core::fileNotice(m_main.services, core::unwritableFileNotice(path, error), texts::title());
        }
    } else if (!read || file.damaged()) {
        core::fileNotice(m_main.services, core::replaceDamagedFile(path, settings.lines()), texts::title());
    } else {
        settings = *read;
        fileRead = true;
    }
    // In the three failure branches, these are the default-constructed settings.
    m_state.SwitchOffTime = settings.switchOffTime;
    m_state.setSwitchOffInput(settings.switchOffTime);
    m_state.setPcShutdownBox(settings.pcShutdown);
    m_state.setChatText(settings.chatText.left(SleepSettings::chatTextLength));
    // An optional line that is absent leaves its box as it already was.
    if (settings.voiceMessage) {
        m_state.setVoiceMessageBox(*settings.voiceMessage);
    }
    if (settings.closeHost) {
        setCloseHostBox(*settings.closeHost);
    }
    if (settings.rejoinOff) {
        m_state.setRejoinOffBox(*settings.rejoinOff);
    }
    m_main.state.ReactivationTime = settings.reactivationTime;
    // Kept so the journal can tell a close-host box forced on by PC shutdown from one the file
    // set.
    const bool closeHostAsRead = m_state.closeHostBox();
    // PC shutdown implies closing the host; setCloseHostBox also turns the reactivation inputs
    // off.
    if (m_state.pcShutdownBox()) {
        setCloseHostBox(true);
    }
    if (fileRead) {
        // A line that is missing leaves its box as it was.
        const bool boxes[] = {m_state.voiceMessageBox(), m_state.closeHostBox(), m_state.rejoinOffBox()};
        for (int line = 4; line <= 6; ++line) {
            if (file.lines.size() < line) {
                replaced.append({line, std::nullopt,
                                 boxes[line - 4] ? QStringLiteral("1") : QStringLiteral("0"), QString()});
            }
        }
        if (!closeHostAsRead && m_state.closeHostBox() && file.lines.size() >= 5) {
            replaced.removeIf([](const core::ReplacedValue& v) { return v.line == 5; });
            replaced.append({5, file.lines[4], QStringLiteral("1"),
                             QStringLiteral("lo spegnimento del PC chiude anche EchoLink")});
        }
        core::journalReplacedValues(m_main.services.journal, QString::fromLatin1(SleepSettings::fileName),
                                    replaced);
    }
    // runStep and playVoiceMessage read these numeric options. They follow the boxes only at load
    // and at save, so a box changed without saving does not alter a switch-off.
    m_state.VoiceMessageOption = m_state.voiceMessageBox() ? 1 : 0;
    m_state.CloseHostOption = m_state.closeHostBox() ? 1 : 0;
    m_state.setReactivationInput(m_main.state.ReactivationTime);
    setInfo(0, QString());
    setInfo(1, QString());
    // The intervals are reset because runStep may have left TimerOff2 at stepShortMs or
    // stepLongMs.
    core::setTimerInterval(TimerOff1, watchMs, m_main.services.clock);
    core::setTimerInterval(TimerOff2, firstStepMs, m_main.services.clock);
    // Seeding the last watch time with now means the load's own minute does not count as a minute
    // start; the next minute does.
    m_lastWatch = now();
    TimerOff1.start();
    TimerOff2.stop();
    m_loading = false;
}

void SleepEngine::setReactivationInputsAvailability()
{
    // The reactivation inputs are offered only while Sleep is on and the saved option leaves the
    // host open.
    enableReactivationInputs(m_main.state.SleepActive == 1 && m_state.CloseHostOption == 0);
}

void SleepEngine::enableReactivationInputs(bool enabled)
{
    m_state.setReactivationEnabled(enabled);
}

void SleepEngine::ImagePulsanteOff_Click(int index)
{
    if (index == 0) {
        activate();
    } else if (index == 1) {
        deactivate();
    } else if (index == 2) {
        save();
    }
}

void SleepEngine::activate()
{
    m_state.setSwitchedOn(true);
    m_state.setSettingsEnabled(true);
    // This uses the saved option, not the box, as the switch-off itself will.
    enableReactivationInputs(m_state.CloseHostOption == 0);
    m_state.setSaveShown(true);
    m_state.setLinkInputsEnabled(true);
    m_main.state.SleepActive = 1;
    m_state.CurrentHourMinute = text::hhmm(now());
    setInfo(0, QString());
    setInfo(1, QString());
    ShowSleepCountdown();
    m_main.SaveOptions();
}

void SleepEngine::deactivate()
{
    m_state.setSwitchedOn(false);
    m_state.setSettingsEnabled(false);
    m_state.setReactivationEnabled(false);
    m_state.setLinkInputsEnabled(false);
    m_state.setSaveShown(false);
    setInfo(0, texts::deactivated());
    setInfo(1, QString());
    m_main.state.SleepActive = 0;
    m_main.SaveOptions();
}

void SleepEngine::save()
{
    // Written in the 8-bit code page, such a character would come back as another after a restart.
    const QStringList refused = text::charactersNotInWindows1252(m_state.chatText());
    if (!refused.isEmpty()) {
        notice(texts::refusedChatCharacters(text::namedCharacters(refused)));
        emit inputMarked(Input::Chat, true);
        emit saveFrameMarked(true);
        return;
    }
    emit saveFrameMarked(false);

    // A nonzero status means a bad format (1) or a value out of range (any other), and each puts
    // in its fallback and goes on checking.
    const int offStatus = timeCheckStatus(m_state.switchOffInput());
    if (offStatus != 0) {
        notice(offStatus == 1 ? texts::offFormat() : texts::offRange());
        m_state.setSwitchOffInput(QStringLiteral("00:05"));
    }
    m_state.CurrentHourMinute = text::hhmm(now());
    // A switch-off at the current minute is refused, although the fallback may already be in the
    // input.
    if (m_state.CurrentHourMinute == m_state.switchOffInput()) {
        notice(texts::offIsNow());
        return;
    }
    // The input marks are cleared only after their input has passed its check.
    emit inputMarked(Input::SwitchOff, false);
    emit inputMarked(Input::Chat, false);

    const int onStatus = timeCheckStatus(m_state.reactivationInput());
    if (onStatus != 0) {
        notice(onStatus == 1 ? texts::onFormat() : texts::onRange());
        m_state.setReactivationInput(QStringLiteral("08:00"));
    }
    // The minute is read again, so the second check uses the time at that moment.
    m_state.CurrentHourMinute = text::hhmm(now());
    if (m_state.CurrentHourMinute == m_state.reactivationInput()) {
        notice(texts::onIsNowAtSave());
        return;
    }
    emit inputMarked(Input::Reactivation, false);

    // The fallbacks above take effect at once, as an edit of the input would.
    m_state.SwitchOffTime = m_state.switchOffInput();
    m_main.state.ReactivationTime = m_state.reactivationInput();

    SleepSettings settings;
    settings.switchOffTime = m_state.switchOffInput();
    settings.pcShutdown = m_state.pcShutdownBox();
    settings.chatText = m_state.chatText();
    settings.voiceMessage = m_state.voiceMessageBox();
    settings.closeHost = m_state.closeHostBox();
    settings.rejoinOff = m_state.rejoinOffBox();
    settings.reactivationTime = m_state.reactivationInput();
    const QString path = m_main.services.dataFile(QString::fromLatin1(SleepSettings::fileName));
    // On failure, the error is journaled and shown, the frame stays marked, and the numeric
    // options and countdown are left as they were.
    const QString error = text::writeLinesAtomically(path, settings.lines());
    if (!error.isEmpty()) {
        const QString text = QStringLiteral("Impossibile salvare le impostazioni nel file ") + path +
                             QStringLiteral(": ") + error;
        m_main.services.journal.record(text);
        notice(text + QStringLiteral(" "));
        emit saveFrameMarked(true);
        return;
    }
    // PC shutdown forces close-host only after the write, so the file keeps the box as set; the
    // load applies the same rule again.
    if (m_state.pcShutdownBox()) {
        setCloseHostBox(true);
    }
    m_state.VoiceMessageOption = m_state.voiceMessageBox() ? 1 : 0;
    m_state.CloseHostOption = m_state.closeHostBox() ? 1 : 0;
    emit saveFrameMarked(false);
    ShowSleepCountdown();
}

void SleepEngine::markSaveFrame()
{
    if (!m_loading) {
        emit saveFrameMarked(true);
    }
}

// Index 0 is the switch-off input and any other is the reactivation input. The typed value takes
// effect at once, before any save. A clash with the current minute or with the other time gives a
// notice and leaves the frame unmarked.
void SleepEngine::TxtOra_Change(int index, const QString& typed)
{
    m_state.CurrentHourMinute = text::hhmm(now());
    if (index == 0) {
        m_state.setSwitchOffInput(typed);
    } else {
        m_state.setReactivationInput(typed);
    }
    emit inputMarked(index == 0 ? Input::SwitchOff : Input::Reactivation, true);
    if (index == 0) {
        m_state.SwitchOffTime = typed;
        if (m_state.SwitchOffTime == m_state.CurrentHourMinute) {
            notice(texts::offIsNow());
        } else if (m_main.state.ReactivationTime == m_state.SwitchOffTime) {
            notice(texts::offIsReactivation());
        } else {
            markSaveFrame();
        }
    } else {
        m_main.state.ReactivationTime = typed;
        if (m_main.state.ReactivationTime == m_state.CurrentHourMinute) {
            notice(texts::onIsNow());
        } else if (m_main.state.ReactivationTime == m_state.SwitchOffTime) {
            notice(texts::onIsSwitchOff());
        } else {
            markSaveFrame();
        }
    }
}

void SleepEngine::TextChat_Change(const QString& text)
{
    m_state.setChatText(text);
    // Unlike the boxes, the chat marks the frame directly, even during a load.
    emit inputMarked(Input::Chat, true);
    emit saveFrameMarked(true);
}

void SleepEngine::CheckMsgVoc_Click(bool checked)
{
    m_state.setVoiceMessageBox(checked);
    markSaveFrame();
}

void SleepEngine::CheckRec_Click(bool checked)
{
    m_state.setRejoinOffBox(checked);
    markSaveFrame();
}

void SleepEngine::CheckPC_Click(bool checked)
{
    m_state.setPcShutdownBox(checked);
    if (checked) {
        setCloseHostBox(true);
    }
    markSaveFrame();
}

void SleepEngine::CheckClhiudiEcho_Click(bool checked)
{
    // Nothing is marked here; setCloseHostBox marks the frame only when the box really changes.
    setCloseHostBox(checked);
}

void SleepEngine::setCloseHostBox(bool on)
{
    // Whoever changes the box, a person or the PC-shutdown rule, the same follows.
    if (m_state.closeHostBox() == on) {
        return;
    }
    m_state.setCloseHostBox(on);
    markSaveFrame();
    // Closing the host turns the reactivation inputs off and leaving it open turns them on;
    // SleepActive is not checked here.
    enableReactivationInputs(!on);
}

void SleepEngine::setInfo(int line, const QString& text)
{
    m_state.setInfoLine(line, text);
}

void SleepEngine::ShowSleepCountdown()
{
    setInfo(0, countdownText(m_state.CurrentHourMinute, m_state.SwitchOffTime));
}

void SleepEngine::TimerOff1_Timer()
{
    const QDateTime current = now();
    const QDateTime previous = m_lastWatch;
    m_lastWatch = current;
    // This is the previous tick's view: whether a reactivation was awaited. It decides the skip at
    // the reactivation minute below.
    const bool offBefore = m_offAtLastWatch;
    m_offAtLastWatch = m_main.state.reactivationAwaitedSince.isValid();

    // The first tick of each minute stands for its second 00: a tick held up by a blocking host
    // call may skip that second, and the day's switch-off must not be lost with it.
    const auto minuteOf = [](const QDateTime& t) { return t.toMSecsSinceEpoch() / 60000; };
    const qint64 currentMinute = minuteOf(current);
    const bool minuteStart = !previous.isValid() || minuteOf(previous) != currentMinute;
    // The text changes once a minute; formatting it on every tick cost more than the rest of it.
    if (currentMinute != m_watchTextMinute || m_state.CurrentHourMinute.isEmpty()) {
        m_state.CurrentHourMinute = text::hhmm(current);
        m_watchTextMinute = currentMinute;
    }
    // With Sleep off, a switch-off still waiting for the link is dropped.
    if (m_main.state.SleepActive != 1) {
        m_switchOffAwaitingLink = QDateTime();
        return;
    }
    // A switch-off minute that found the link down (right after the 00:05 disconnect, say) is
    // not lost: it starts as soon as the link is back, or is reported once the wait is over.
    if (m_switchOffAwaitingLink.isValid()) {
        const QString missed = text::hhmm(m_switchOffAwaitingLink);
        if (m_main.state.SectionsEnabled != 0) {
            m_switchOffAwaitingLink = QDateTime();
            journal(QStringLiteral("il Link é di nuovo connesso: spegnimento delle ") + missed +
                    QStringLiteral(" avviato"));
            trigger();
            return;
        }
        if (m_switchOffAwaitingLink.msecsTo(current) > linkWaitMs) {
            m_switchOffAwaitingLink = QDateTime();
            setInfo(1, texts::switchOffMissed(missed));
            journal(texts::switchOffMissed(missed));
        }
    }
    // Everything below runs only on the first tick of a minute.
    if (!minuteStart) {
        return;
    }
    ShowSleepCountdown();
    bool due = m_state.SwitchOffTime == m_state.CurrentHourMinute;
    // A tick late by more than a minute may jump over the switch-off minute altogether.
    const auto minute = minuteOfDay(m_state.SwitchOffTime);
    // Example: switch-off at 08:30, previous tick 08:29:50, current tick 08:31:10 (80 s). Then at
    // = 08:30 today and previous < at ≤ current, so it is due. For 23:59 with the current tick at
    // 00:00:30, at falls after current and moves back a day.
    if (!due && minute && previous.isValid() && previous.msecsTo(current) <= longestDelayedTickMs) {
        QDateTime at(current.date(), QTime(*minute / 60, *minute % 60));
        if (at > current) {
            at = at.addDays(-1);
        }
        due = previous < at && at <= current;
    }
    if (!due) {
        return;
    }
    if (offBefore && m_state.SwitchOffTime == m_main.state.ReactivationTime) {
        // The minute that brings the node back from the previous switch-off: switching it off
        // again now would undo the reactivation, and so every day after.
        journal(
            QStringLiteral("spegnimento delle ") + m_state.SwitchOffTime +
            QStringLiteral(
                " non eseguito: il Link era ancora spento dal giorno prima e a quest'ora viene riattivato"));
        return;
    }
    // With the link down, the minute is kept without its seconds, and the wait above takes over on
    // the following ticks.
    if (m_main.state.SectionsEnabled == 0) {
        m_switchOffAwaitingLink =
            QDateTime(current.date(), QTime(current.time().hour(), current.time().minute()));
        journal(QStringLiteral("alle ") + m_state.CurrentHourMinute +
                QStringLiteral(
                    " il Link non é connesso: lo spegnimento attende il Link per 15 minuti al massimo"));
        return;
    }
    trigger();
}

// A HostError keeps its number and any other std::exception records unexpectedError; both count
// one failure. m_failures is not reset here, because runStep resets it for each step and before a
// second attempt within a step.
template <typename F> bool SleepEngine::attempt(F&& operation)
{
    try {
        operation();
        return true;
    } catch (const host::HostError& e) {
        m_lastError = e.number();
    } catch (const std::exception&) {
        m_lastError = core::MainEngine::unexpectedError;
    }
    ++m_failures;
    return false;
}

void SleepEngine::journal(const QString& text)
{
    m_main.services.journal.record(QStringLiteral("Sleep: ") + text);
}

QString SleepEngine::outcome(const QString& done, const QString& failed) const
{
    // For example, with m_lastError at 5 this gives the failed text followed by " (errore 5)".
    return m_failures == 0 ? done : failed + QStringLiteral(" (errore %1)").arg(m_lastError);
}

void SleepEngine::trigger()
{
    core::SharedState& s = m_main.state;
    journal(QStringLiteral("inizio della procedura di spegnimento (") +
            (m_state.closeHostBox() ? QStringLiteral("chiusura di EchoLink")
                                    : QStringLiteral("EchoLink lasciato aperto")) +
            (m_state.rejoinOffBox() ? QStringLiteral(", controllo Rejoin sospeso") : QString()) +
            (m_state.pcShutdownBox() ? QStringLiteral(", spegnimento del PC") : QString()) +
            QStringLiteral(")"));
    m_switchOffAwaitingLink = QDateTime();
    // The first watch tick after the watch restarts then treats the link as off since its previous
    // tick, so the reactivation-minute skip applies.
    m_offAtLastWatch = true;
    m_state.setActivateEnabled(false);
    // The watch stays stopped for the whole sequence; step 6 or the reactivated signal starts it
    // again.
    TimerOff1.stop();
    m_main.announceSwitchOff();
    // SleepHold keeps TimerOff2_Timer running steps after the sections have been disabled.
    s.SleepHold = 1;
    m_main.panel.setMenuEntryEnabled(0, false);
    for (int entry = 1; entry <= 3; ++entry) {
        m_main.panel.setMenuEntryShown(entry, false);
    }
    if (m_state.rejoinOffBox()) {
        setInfo(0, texts::soonBusy());
    } else {
        setInfo(1, texts::soonDisconnected());
    }
    if (m_state.closeHostBox()) {
        setInfo(0, texts::soonClosing());
    } else {
        setInfo(1, texts::hostStaysOpen());
    }
    if (!m_state.chatText().isEmpty()) {
        s.ChatLine = QStringLiteral(" [ore ") + text::hhmm(now()) + QStringLiteral("] ") + m_state.chatText();
        // A failed notice must not stop the switch-off: the sequence goes on without it.
        if (!attempt([&] { m_main.EchoL->SendChatText(s.ChatLine.toStdString()); })) {
            journal(QStringLiteral("avviso in chat non inviato (errore %1)").arg(m_lastError));
        }
    }
    m_state.setSaveShown(false);
    m_state.SwitchOffStep = 0;
    // Step 1 runs on TimerOff2's first tick.
    TimerOff2.start();
    m_main.panel.setStatus(core::MainState::StatusLine::Reactivation, QString());
    m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, QStringLiteral("-"));
}

void SleepEngine::TimerOff2_Timer()
{
    core::SharedState& s = m_main.state;
    // Once the sections are disabled, ticks run steps only while SleepHold is set.
    if (s.SectionsEnabled == 0 && s.SleepHold == 0) {
        return;
    }
    m_state.CurrentHourMinute = text::hhmm(now());
    m_main.panel.showClockAndDate();
    if (m_state.pcShutdownBox()) {
        m_main.panel.setInputEnabled(false);
    }
    runStep();
}

void SleepEngine::runStep()
{
    core::SharedState& s = m_main.state;
    host::MainObject* echoL = m_main.EchoL.get();
    host::Clock& clock = m_main.services.clock;
    const bool closeHostBox = m_state.closeHostBox();
    // A step that goes straight on runs the step whose number it has set, in the same tick.
    ++m_state.SwitchOffStep;
    bool next = true;
    // Steps 3 and 4 set next when their option is off. With neither voice message nor host close,
    // one tick runs steps 3, 4 and 5.
    while (next) {
        next = false;
        m_failures = 0;
        switch (m_state.SwitchOffStep) {
        case 1:
            // The shorter interval paces the steps that follow.
            core::setTimerInterval(TimerOff2, stepShortMs, clock);
            attempt([&] { echoL->DisconnectAll(); });
            setInfo(0, outcome(texts::disconnected(), texts::notDisconnected()));
            journal(QStringLiteral("passo 1: ") + m_state.infoLine(0));
            // closeHostBox is the box as read at this tick, while steps 3 to 6 read
            // CloseHostOption.
            if (closeHostBox) {
                s.RejoinRunning = 0;
                m_main.requestRejoinTicking(false);
                m_state.setActivateEnabled(false);
            }
            break;
        case 2:
            if (!closeHostBox) {
                attempt([&] { echoL->SetBusy(true); });
                setInfo(0, outcome(texts::busy(), texts::busyNotSet()));
                m_main.setLamp(core::MainState::lampBusy, m_failures == 0);
                m_main.requestRejoinTicking(false);
                m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::rejoinGoesOn());
                // The reactivation clears busy at its time, whether or not the Rejoin control is held.
                s.reactivationAwaitedSince = now();
            }
            // With rejoin-off, busy is set again, Rejoin ticking is requested with its running
            // flag and minute count set to zero, and the status line says Rejoin is held.
            if (m_state.rejoinOffBox() && !closeHostBox) {
                // Reset so that outcome reports only this attempt.
                m_failures = 0;
                setInfo(1, texts::hostStaysOpen());
                attempt([&] { echoL->SetBusy(true); });
                setInfo(0, outcome(texts::busy() + QLatin1Char('.'), texts::busyNotSet()));
                m_main.setLamp(core::MainState::lampBusy, m_failures == 0);
                m_main.requestRejoinTicking(true);
                s.RejoinRunning = 0;
                s.RejoinMinuteCount = 0;
                m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::rejoinHeld());
            }
            if (!closeHostBox) {
                journal(QStringLiteral("passo 2: ") + m_state.infoLine(0));
            }
            break;
        case 3:
            if (m_state.VoiceMessageOption != 1) {
                m_state.SwitchOffStep = 4;
                next = true;
                break;
            }
            playVoiceMessage();
            break;
        case 4:
            if (m_state.CloseHostOption != 1) {
                m_state.SwitchOffStep = 5;
                next = true;
                break;
            }
            // The link checks are stopped before the host is closed at step 5.
            m_main.requestLinkChecksStopped();
            journal(QStringLiteral("passo 4: chiusura di EchoLink a breve"));
            setInfo(1, texts::closingSoon());
            m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::closingAsSet());
            core::setTimerInterval(TimerOff2, stepShortMs, clock);
            break;
        case 5:
            if (m_state.CloseHostOption == 1) {
                m_main.announceHostClosing();
                attempt([&] { core::TerminateHostProcesses(m_main.services.system); });
                setInfo(0, outcome(texts::closingThisProgram(), texts::hostNotClosed()));
                setInfo(1, QString());
                m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::closingThisProgram());
                journal(QStringLiteral("passo 5: ") + m_state.infoLine(0));
            } else {
                m_main.panel.setStatus(core::MainState::StatusLine::Reactivation,
                                       text::displayLineBreaks(texts::leftOpen(s.ReactivationTime)));
                journal(
                    QStringLiteral("passo 5: EchoLink e Ponteguard lasciati aperti, riattivazione alle ") +
                    s.ReactivationTime);
            }
            // Reset so the power-off text does not reflect a failed host close.
            if (m_state.pcShutdownBox()) {
                m_failures = 0;
                attempt([&] { m_main.services.system.powerOff(); });
                setInfo(1, outcome(texts::powerOff(), texts::powerOffFailed()));
                journal(QStringLiteral("passo 5: ") + m_state.infoLine(1));
            }
            // The long interval is the wait before step 6 ends the sequence.
            core::setTimerInterval(TimerOff2, stepLongMs, clock);
            break;
        case 6:
            TimerOff2.stop();
            setInfo(0, QStringLiteral("-"));
            setInfo(1, QStringLiteral("-"));
            if (m_state.CloseHostOption == 1) {
                journal(QStringLiteral("passo 6: fine della procedura, Ponteguard viene chiuso"));
                m_main.closeByProgram(QStringLiteral("procedura Sleep conclusa con la chiusura di EchoLink"));
            } else {
                // The Rejoin minute count starts again at 1 as ticking resumes with the host left
                // open.
                s.RejoinMinuteCount = 1;
                m_main.requestRejoinTicking(true);
                m_main.announceSwitchOffEnded();
                s.SleepHold = 0;
                // Without the Rejoin hold nothing else would restart the daily clock watch.
                if (s.RejoinRunning == 1) {
                    TimerOff1.start();
                }
                journal(QStringLiteral("passo 6: fine della procedura, EchoLink lasciato aperto"));
            }
            break;
        default:
            break;
        }
    }
}

void SleepEngine::playVoiceMessage()
{
    host::MainObject* echoL = m_main.EchoL.get();
    setInfo(0, texts::sendingVoice());
    // Listen Only and transmit frame the playback; a failure is counted, but the files are still
    // tried.
    attempt([&] { echoL->SetListenOnly(true); });
    attempt([&] { echoL->SetTransmit(true); });
    // MSG_OFF.WAV is always first. For a reactivation at "07:45" with rejoin-off, MSGON_07.WAV and
    // MIN45.WAV follow.
    QStringList files{QStringLiteral("MSG_OFF.WAV")};
    const bool pc = m_state.pcShutdownBox();
    if (m_state.CloseHostOption == 1) {
        if (pc) {
            files << QStringLiteral("OFFPC.WAV");
        }
    } else if (m_state.rejoinOffBox()) {
        const QString reactivation = m_state.reactivationInput();
        files << QStringLiteral("MSGON_") + reactivation.left(2) + QStringLiteral(".WAV")
              << QStringLiteral("MIN") + reactivation.right(2) + QStringLiteral(".WAV");
    } else if (pc) {
        files << QStringLiteral("OFFPC.WAV");
    }
    const QString folder = m_main.services.system.programFolder();
    QStringList notPlayed;
    for (const QString& file : files) {
        // Each file has its own try, so one failure does not stop the rest; a rejected wave format
        // also drops transmit and beeps.
        try {
            echoL->PlayWaveFile(core::voiceFilePath(folder, file).toStdString(), true);
        } catch (const host::HostError& e) {
            notPlayed << QStringLiteral("%1 (errore %2)").arg(file).arg(e.number());
            if (e.number() == host::errnum::WaveFormatRejected) {
                attempt([&] { echoL->SetTransmit(false); });
                m_main.services.system.beep();
                setInfo(0, texts::wrongWave());
            }
        }
    }
    attempt([&] { echoL->SetTransmit(false); });
    // Comparing the counts shows whether lifting Listen Only itself failed.
    const int beforeLift = m_failures;
    attempt([&] { echoL->SetListenOnly(false); });
    if (m_failures > beforeLift) {
        journal(QStringLiteral(
                    "passo 3: impossibile togliere il Listen Only dopo il messaggio vocale (errore %1)")
                    .arg(m_lastError));
    }
    if (!notPlayed.isEmpty()) {
        journal(QStringLiteral("passo 3: file vocali non inviati: ") + notPlayed.join(QStringLiteral(", ")));
    }
    // Even when every file played, a failed Listen Only or transmit call turns the text into the
    // failed one.
    setInfo(0, notPlayed.isEmpty() ? outcome(texts::voiceSent(), texts::voiceFailed())
                                   : texts::voiceIncomplete());
    journal(QStringLiteral("passo 3: ") + m_state.infoLine(0));
}

} // namespace pg::sections::sleep
