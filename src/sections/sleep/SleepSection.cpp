/*
 * Runs the daily switch-off on the Sleep page's widgets and on two timers owned by the main
 * engine. The constructor registers the engine's hooks for opening, locking, restoring and loading
 * the section and wires the page, whose edits mark unsaved changes until save checks the times and
 * writes the settings file. TimerOff1 ticks every second, acts at the first tick of each minute
 * and calls trigger at the switch-off minute, also after a late tick or once a down link returns
 * within fifteen minutes. trigger prepares the panel, stops the watch and starts TimerOff2, whose
 * ticks walk runStep through steps 1 to 6: disconnect, busy and Rejoin, voice message, closing
 * notice, closing the host or leaving it open with an optional power-off, and the end. Host calls
 * go through attempt, which counts failures so that a step reports them while the sequence goes
 * on.
 */
#include "sections/sleep/SleepSection.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/ReplacedValues.h"
#include "core/SharedState.h"
#include "core/SystemServices.h"
#include "core/Timers.h"
#include "core/VoiceFiles.h"
#include "core/pages/RejoinPage.h"
#include "core/pages/SleepPage.h"
#include "host/Clock.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "link/LinkMonitor.h"
#include "sections/sleep/SleepRules.h"
#include "sections/sleep/SleepTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace pg::sections::sleep {

namespace {

constexpr std::int32_t skippableWatchError = 432;
// A tick that comes at most two minutes after the previous one is still searched for a switch-off
// minute it jumped over; after a longer gap that minute is not made up.
constexpr qint64 longestDelayedTickMs = 2 * 60 * 1000;

} // namespace

SleepSection::SleepSection(core::MainEngine& mainEngine, link::LinkMonitor& linkMonitor,
                           core::SleepPage& page, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_link(linkMonitor), m_page(page)
{
    // The link monitor's gate for section 2: open always reports success and re-enables the inputs
    // that need the link, lock disables them.
    mainEngine.hooks.enableSection[2] = [this] { return open(); };
    mainEngine.hooks.disableSection[2] = [this] { lock(); };
    // The reactivation brings back the switch-off controls and the daily schedule.
    connect(&mainEngine, &core::MainEngine::reactivated, this, [this] {
        m_page.ImagePulsanteOff[2]->show();
        m_page.ImagePulsanteOff[0]->setEnabled(true);
        m_main.TimerOff1.start();
    });
    mainEngine.hooks.loadSleepSettings = [this] { LoadSleepSettings(); };
    // Restoring maps on to index 0 (activate) and off to index 1 (deactivate).
    mainEngine.hooks.restoreSection[2] = [this](bool on) { ImagePulsanteOff_Click(on ? 0 : 1); };
    mainEngine.hooks.sleepInputsAvailability = [this] { setReactivationInputsAvailability(); };
    connect(&mainEngine.TimerOff1, &QTimer::timeout, this, &SleepSection::TimerOff1_Timer);
    connect(&mainEngine.TimerOff2, &QTimer::timeout, this, &SleepSection::TimerOff2_Timer);

    for (int index : {0, 1}) {
        // The switch's caption decides what a click does, as it reads at the moment of the click.
        connect(m_page.ImagePulsanteOff[std::size_t(index)], &QAbstractButton::clicked, this, [this, index] {
            const QString caption = m_page.ImagePulsanteOff[std::size_t(index)]->caption().left(6);
            if (caption == QStringLiteral("Disatt")) {
                ImagePulsanteOff_Click(1);
            } else if (caption == QStringLiteral("Attiva")) {
                ImagePulsanteOff_Click(0);
            }
        });
    }
    connect(m_page.ImagePulsanteOff[2], &QAbstractButton::clicked, this,
            [this] { ImagePulsanteOff_Click(2); });
    // TxtOra_Change reads the input's text itself, so only the index is bound.
    connect(m_page.TxtOra[0], &QLineEdit::textEdited, this, [this] { TxtOra_Change(0); });
    connect(m_page.TxtOra[1], &QLineEdit::textEdited, this, [this] { TxtOra_Change(1); });
    connect(m_page.TextChat[1], &QLineEdit::textEdited, this, &SleepSection::TextChat_Change);
    // These boxes only mark the frame: VoiceMessageOption and CloseHostOption copy the boxes only
    // at load and save, and the Rejoin box is read while the sequence runs.
    connect(m_page.CheckMsgVoc, &QCheckBox::clicked, this, &SleepSection::markSaveFrame);
    connect(m_page.CheckRec, &QCheckBox::clicked, this, &SleepSection::markSaveFrame);
    connect(m_page.CheckPC[1], &QCheckBox::clicked, this, &SleepSection::CheckPC_Click);
    // Also when the PC-shutdown rule checks it: the reactivation time then no longer applies.
    connect(m_page.CheckClhiudiEcho, &QCheckBox::toggled, this, &SleepSection::CheckClhiudiEcho_Click);
}

bool SleepSection::open()
{
    m_page.CheckPC[1]->setEnabled(true);
    m_page.TextChat[1]->setEnabled(true);
    return true;
}

void SleepSection::lock()
{
    m_page.CheckPC[1]->setEnabled(false);
    m_page.TextChat[1]->setEnabled(false);
}

QDateTime SleepSection::now() const
{
    return m_main.services.now();
}

void SleepSection::notice(const QString& text)
{
    m_main.services.messages.ShowMessage(
        core::MessageCall::notice(QStringLiteral("\r\n") + text, texts::title()));
}

void SleepSection::LoadSleepSettings()
{
    // Set while loading, so that setChecked on the close-host box, which fires toggled and so
    // CheckClhiudiEcho_Click, does not paint the save frame red.
    m_loading = true;
    const QString path = m_main.services.dataFile(QString::fromLatin1(SleepSettings::fileName));
    text::removeInterruptedSaves(path);
    const text::ReadResult file = text::readLines(path, 16, 256);
    SleepSettings settings;
    QList<core::ReplacedValue> replaced;
    const auto read = SleepSettings::fromLines(file.lines, &replaced);
    bool fileRead = false;
    // Four outcomes: an unreadable file is reported and the defaults are used; a missing or empty
    // one is rewritten with the defaults; one of fewer than three lines or marked damaged is
    // replaced by the defaults; only otherwise are the read values used and journaled.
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
    SwitchOffTime = settings.switchOffTime;
    m_page.TxtOra[0]->setText(settings.switchOffTime);
    m_page.CheckPC[1]->setChecked(settings.pcShutdown);
    m_page.TextChat[1]->setText(settings.chatText);
    if (settings.voiceMessage) {
        m_page.CheckMsgVoc->setChecked(*settings.voiceMessage);
    }
    if (settings.closeHost) {
        m_page.CheckClhiudiEcho->setChecked(*settings.closeHost);
    }
    if (settings.rejoinOff) {
        m_page.CheckRec->setChecked(*settings.rejoinOff);
    }
    m_main.state.ReactivationTime = settings.reactivationTime;
    // Read before the PC rule below, to tell whether that rule changed the close-host box.
    const bool closeHostAsRead = m_page.CheckClhiudiEcho->isChecked();
    if (m_page.CheckPC[1]->isChecked()) {
        m_page.CheckClhiudiEcho->setChecked(true);
    }
    if (fileRead) {
        // A line that is missing leaves its box as it was.
        const QCheckBox* boxes[] = {m_page.CheckMsgVoc, m_page.CheckClhiudiEcho, m_page.CheckRec};
        for (int line = 4; line <= 6; ++line) {
            if (file.lines.size() < line) {
                replaced.append({line, std::nullopt,
                                 boxes[line - 4]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                                 QString()});
            }
        }
        if (!closeHostAsRead && m_page.CheckClhiudiEcho->isChecked() && file.lines.size() >= 5) {
            replaced.removeIf([](const core::ReplacedValue& v) { return v.line == 5; });
            replaced.append({5, file.lines[4], QStringLiteral("1"),
                             QStringLiteral("lo spegnimento del PC chiude anche EchoLink")});
        }
        core::journalReplacedValues(m_main.services.journal, QString::fromLatin1(SleepSettings::fileName),
                                    replaced);
    }
    // Snapshots of the boxes that the sequence uses, taken only here and at save.
    VoiceMessageOption = m_page.CheckMsgVoc->isChecked() ? 1 : 0;
    CloseHostOption = m_page.CheckClhiudiEcho->isChecked() ? 1 : 0;
    m_page.TxtOra[1]->setText(m_main.state.ReactivationTime);
    m_page.LblInfo[0]->clear();
    m_page.LblInfo[1]->clear();
    // The watch ticks every second; TimerOff2 waits firstStepMs before step 1 and stays stopped
    // until trigger starts it.
    core::setTimerInterval(m_main.TimerOff1, 1000, m_main.services.clock);
    core::setTimerInterval(m_main.TimerOff2, firstStepMs, m_main.services.clock);
    // The first tick then compares with the load time instead of an invalid time, so it counts as
    // a minute start only if the minute has changed.
    m_lastWatch = now();
    m_main.TimerOff1.start();
    m_main.TimerOff2.stop();
    m_loading = false;
}

void SleepSection::setReactivationInputsAvailability()
{
    // The reactivation inputs are usable only while the section is on and the host stays open.
    enableReactivationInputs(m_main.state.SleepActive == 1 && CloseHostOption == 0);
}

void SleepSection::enableReactivationInputs(bool enabled)
{
    m_page.LblTipo[3]->setEnabled(enabled);
    m_page.LblTipo[4]->setEnabled(enabled);
    m_page.TxtOra[1]->setEnabled(enabled);
}

void SleepSection::ImagePulsanteOff_Click(int index)
{
    if (index == 0) {
        activate();
    } else if (index == 1) {
        deactivate();
    } else if (index == 2) {
        save();
    }
}

void SleepSection::activate()
{
    m_page.ImagePulsanteOff[1]->show();
    m_page.ImagePulsanteOff[0]->hide();
    // Only labels 0 to 2 here; labels 3 and 4 follow the reactivation rule through
    // enableReactivationInputs.
    for (int i : {0, 2, 1}) {
        m_page.LblTipo[std::size_t(i)]->setEnabled(true);
    }
    enableReactivationInputs(CloseHostOption == 0);
    m_page.CheckMsgVoc->setEnabled(true);
    m_page.CheckClhiudiEcho->setEnabled(true);
    m_page.CheckRec->setEnabled(true);
    m_page.TxtOra[0]->setEnabled(true);
    m_page.ImagePulsanteOff[2]->show();
    m_page.CheckPC[1]->setEnabled(true);
    m_page.TextChat[1]->setEnabled(true);
    m_main.state.SleepActive = 1;
    // The countdown below reads CurrentHourMinute, so it is refreshed first.
    CurrentHourMinute = text::hhmm(now());
    m_page.LblInfo[0]->clear();
    m_page.LblInfo[1]->clear();
    ShowSleepCountdown();
    m_main.SaveOptions();
    m_page.ImagePulsanteOff[1]->setCaption(texts::switchOff());
}

void SleepSection::deactivate()
{
    // The picture that stays shows first, so that the keyboard focus can pass to it.
    m_page.ImagePulsanteOff[0]->show();
    m_page.ImagePulsanteOff[1]->hide();
    for (QLabel* label : m_page.LblTipo) {
        label->setEnabled(false);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_page.CheckMsgVoc, m_page.CheckClhiudiEcho, m_page.CheckRec, m_page.TxtOra[0], m_page.TxtOra[1],
             m_page.CheckPC[1], m_page.TextChat[1]}) {
        control->setEnabled(false);
    }
    m_page.ImagePulsanteOff[2]->hide();
    m_page.LblInfo[0]->setText(texts::deactivated());
    m_page.LblInfo[1]->clear();
    // With SleepActive 0 the watch keeps ticking but returns at once, dropping any switch-off that
    // waits for the link.
    m_main.state.SleepActive = 0;
    m_main.SaveOptions();
    m_page.ImagePulsanteOff[0]->setCaption(texts::switchOn());
}

void SleepSection::save()
{
    // Written in the 8-bit code page, such a character would come back as another after a restart.
    const QStringList refused = text::charactersNotInWindows1252(m_page.TextChat[1]->text());
    if (!refused.isEmpty()) {
        notice(texts::refusedChatCharacters(text::namedCharacters(refused)));
        core::markChanged(m_page.TextChat[1], m_page.ImagePulsanteOff[2]);
        return;
    }
    m_page.ImagePulsanteOff[2]->setFrameColor(Qt::black);

    // An invalid switch-off time is noticed and replaced by 00:05, and the save goes on with that
    // value.
    const int offStatus = timeCheckStatus(m_page.TxtOra[0]->text());
    if (offStatus != 0) {
        notice(offStatus == 1 ? texts::offFormat() : texts::offRange());
        m_page.TxtOra[0]->setText(QStringLiteral("00:05"));
    }
    CurrentHourMinute = text::hhmm(now());
    // A switch-off time equal to the current minute stops the save with nothing written.
    if (CurrentHourMinute == m_page.TxtOra[0]->text()) {
        notice(texts::offIsNow());
        return;
    }
    core::clearChangeMark(m_page.TxtOra[0]);
    core::clearChangeMark(m_page.TextChat[1]);

    // The reactivation time follows the same rules, with 08:00 as its fallback.
    const int onStatus = timeCheckStatus(m_page.TxtOra[1]->text());
    if (onStatus != 0) {
        notice(onStatus == 1 ? texts::onFormat() : texts::onRange());
        m_page.TxtOra[1]->setText(QStringLiteral("08:00"));
    }
    CurrentHourMinute = text::hhmm(now());
    if (CurrentHourMinute == m_page.TxtOra[1]->text()) {
        notice(texts::onIsNowAtSave());
        return;
    }
    core::clearChangeMark(m_page.TxtOra[1]);

    // The fallbacks above take effect at once, as an edit of the input would.
    SwitchOffTime = m_page.TxtOra[0]->text();
    m_main.state.ReactivationTime = m_page.TxtOra[1]->text();

    SleepSettings settings;
    settings.switchOffTime = m_page.TxtOra[0]->text();
    settings.pcShutdown = m_page.CheckPC[1]->isChecked();
    settings.chatText = m_page.TextChat[1]->text();
    settings.voiceMessage = m_page.CheckMsgVoc->isChecked();
    settings.closeHost = m_page.CheckClhiudiEcho->isChecked();
    settings.rejoinOff = m_page.CheckRec->isChecked();
    settings.reactivationTime = m_page.TxtOra[1]->text();
    const QString path = m_main.services.dataFile(QString::fromLatin1(SleepSettings::fileName));
    // On a write failure VoiceMessageOption and CloseHostOption keep their old values and the
    // frame turns red.
    const QString error = text::writeLinesAtomically(path, settings.lines());
    if (!error.isEmpty()) {
        const QString text = QStringLiteral("Impossibile salvare le impostazioni nel file ") + path +
                             QStringLiteral(": ") + error;
        m_main.services.journal.record(text);
        notice(text + QStringLiteral(" "));
        m_page.ImagePulsanteOff[2]->setFrameColor(QColor(255, 0, 0));
        return;
    }
    // The PC rule runs after the write, so the file keeps the box as the user left it and load
    // applies the same rule. Checking the box fires toggled, which turns the frame red and
    // disables the reactivation inputs; the frame is set black again below for that reason.
    if (m_page.CheckPC[1]->isChecked()) {
        m_page.CheckClhiudiEcho->setChecked(true);
    }
    VoiceMessageOption = m_page.CheckMsgVoc->isChecked() ? 1 : 0;
    CloseHostOption = m_page.CheckClhiudiEcho->isChecked() ? 1 : 0;
    m_page.ImagePulsanteOff[2]->setFrameColor(Qt::black);
    // Uses CurrentHourMinute as taken just above for the reactivation check.
    ShowSleepCountdown();
}

void SleepSection::markSaveFrame()
{
    // Box changes replayed by LoadSleepSettings do not count as unsaved.
    if (!m_loading) {
        m_page.ImagePulsanteOff[2]->setFrameColor(QColor(255, 0, 0));
    }
}

// The typed text takes effect at once, even when it is not a valid time; only save checks the
// format. A clash with the current minute or with the other time gives a notice instead of the red
// frame: with a reactivation of 08:00, typing 08:00 as the switch-off gives offIsReactivation.
void SleepSection::TxtOra_Change(int index)
{
    CurrentHourMinute = text::hhmm(now());
    QLineEdit* input = m_page.TxtOra[std::size_t(index)];
    // Marks only the input; the frame follows through markSaveFrame below.
    core::markChanged(input, nullptr);
    if (index == 0) {
        SwitchOffTime = input->text();
        if (SwitchOffTime == CurrentHourMinute) {
            notice(texts::offIsNow());
        } else if (m_main.state.ReactivationTime == SwitchOffTime) {
            notice(texts::offIsReactivation());
        } else {
            markSaveFrame();
        }
    } else {
        m_main.state.ReactivationTime = input->text();
        if (m_main.state.ReactivationTime == CurrentHourMinute) {
            notice(texts::onIsNow());
        } else if (m_main.state.ReactivationTime == SwitchOffTime) {
            notice(texts::onIsSwitchOff());
        } else {
            markSaveFrame();
        }
    }
}

void SleepSection::TextChat_Change()
{
    core::markChanged(m_page.TextChat[1], m_page.ImagePulsanteOff[2]);
}

void SleepSection::CheckPC_Click()
{
    // Checking the close-host box fires toggled, so its handler also disables the reactivation
    // inputs.
    if (m_page.CheckPC[1]->isChecked()) {
        m_page.CheckClhiudiEcho->setChecked(true);
    }
    markSaveFrame();
}

void SleepSection::CheckClhiudiEcho_Click()
{
    markSaveFrame();
    // Unlike setReactivationInputsAvailability, this does not look at SleepActive.
    enableReactivationInputs(!m_page.CheckClhiudiEcho->isChecked());
}

void SleepSection::ShowSleepCountdown()
{
    m_page.LblInfo[0]->setText(countdownText(CurrentHourMinute, SwitchOffTime));
}

void SleepSection::TimerOff1_Timer()
{
    const QDateTime current = now();
    CurrentHourMinute = text::hhmm(current);
    const QDateTime previous = m_lastWatch;
    m_lastWatch = current;
    const bool offBefore = m_offAtLastWatch;
    // offBefore keeps the previous tick's value; the new one records whether a reactivation is
    // awaited now.
    m_offAtLastWatch = m_main.state.reactivationAwaitedSince.isValid();

    // The first tick of each minute stands for its second 00: a tick held up by a blocking host
    // call may skip that second, and the day's switch-off must not be lost with it.
    const auto minuteOf = [](const QDateTime& t) { return t.toMSecsSinceEpoch() / 60000; };
    // Minutes since the epoch: a previous tick at 08:59:59.8 and a current one at 09:00:00.8 fall
    // in different minutes, so the current tick is the minute start.
    const bool minuteStart = !previous.isValid() || minuteOf(previous) != minuteOf(current);
    if (m_main.state.SleepActive != 1) {
        m_switchOffAwaitingLink = QDateTime();
        return;
    }
    // A switch-off minute that found the link down (right after the 00:05 disconnect, say) is
    // not lost: it starts as soon as the link is back, or is reported once the wait is over.
    if (m_switchOffAwaitingLink.isValid()) {
        const QString missed = text::hhmm(m_switchOffAwaitingLink);
        // A nonzero SectionsEnabled counts as the link being up again; the missed switch-off then
        // starts at once, whatever minute this is.
        if (m_main.state.SectionsEnabled != 0) {
            m_switchOffAwaitingLink = QDateTime();
            journal(QStringLiteral("il Link é di nuovo connesso: spegnimento delle ") + missed +
                    QStringLiteral(" avviato"));
            trigger();
            return;
        }
        // After fifteen minutes without the link the wait ends, and the missed time is shown and
        // journaled once.
        if (m_switchOffAwaitingLink.msecsTo(current) > linkWaitMs) {
            m_switchOffAwaitingLink = QDateTime();
            m_page.LblInfo[1]->setText(texts::switchOffMissed(missed));
            journal(texts::switchOffMissed(missed));
        }
    }
    // Everything below runs once per minute.
    if (!minuteStart) {
        return;
    }
    ShowSleepCountdown();
    bool due = SwitchOffTime == CurrentHourMinute;
    // A tick late by more than a minute may jump over the switch-off minute altogether.
    const auto minute = minuteOfDay(SwitchOffTime);
    // Example: switch-off 23:59, previous tick 23:58:50, current 00:00:40, a 110 s gap. at is
    // today's 23:59, later than now, so it moves to yesterday; previous < at <= current then makes
    // the minute due.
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
    if (offBefore && SwitchOffTime == m_main.state.ReactivationTime) {
        // The minute that brings the node back from the previous switch-off: switching it off
        // again now would undo the reactivation, and so every day after.
        journal(
            QStringLiteral("spegnimento delle ") + SwitchOffTime +
            QStringLiteral(
                " non eseguito: il Link era ancora spento dal giorno prima e a quest'ora viene riattivato"));
        return;
    }
    if (m_main.state.SectionsEnabled == 0) {
        // Seconds are dropped, so the wait counts from the start of the switch-off minute.
        m_switchOffAwaitingLink =
            QDateTime(current.date(), QTime(current.time().hour(), current.time().minute()));
        journal(QStringLiteral("alle ") + CurrentHourMinute +
                QStringLiteral(
                    " il Link non é connesso: lo spegnimento attende il Link per 15 minuti al massimo"));
        return;
    }
    trigger();
}

template <typename F> bool SleepSection::attempt(F&& operation)
{
    // A HostError keeps its number and any other std::exception gets unexpectedError; either way
    // the failure is counted and false returned.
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

void SleepSection::journal(const QString& text)
{
    m_main.services.journal.record(QStringLiteral("Sleep: ") + text);
}

QString SleepSection::outcome(const QString& done, const QString& failed) const
{
    // With several failures in a step, only the last error number is shown.
    return m_failures == 0 ? done : failed + QStringLiteral(" (errore %1)").arg(m_lastError);
}

void SleepSection::trigger()
{
    core::SharedState& s = m_main.state;
    journal(QStringLiteral("inizio della procedura di spegnimento (") +
            (m_page.CheckClhiudiEcho->isChecked() ? QStringLiteral("chiusura di EchoLink")
                                                  : QStringLiteral("EchoLink lasciato aperto")) +
            (m_page.CheckRec->isChecked() ? QStringLiteral(", controllo Rejoin sospeso") : QString()) +
            (m_page.CheckPC[1]->isChecked() ? QStringLiteral(", spegnimento del PC") : QString()) +
            QStringLiteral(")"));
    // Clears any pending wait, and records the node as off so that the first watch tick after a
    // restart sees offBefore.
    m_switchOffAwaitingLink = QDateTime();
    m_offAtLastWatch = true;
    m_page.ImagePulsanteOff[0]->setEnabled(false);
    // Stopped so the same minute cannot trigger again; the reactivation or step 6 starts it again.
    m_main.TimerOff1.stop();
    m_main.announceSwitchOff();
    // SleepHold 1 keeps TimerOff2_Timer running the steps even while SectionsEnabled is 0.
    s.SleepHold = 1;
    m_main.panel.setMenuEntryEnabled(0, false);
    for (int entry = 1; entry <= 3; ++entry) {
        m_main.panel.setMenuEntryShown(entry, false);
    }
    if (m_page.CheckRec->isChecked()) {
        m_page.LblInfo[0]->setText(texts::soonBusy());
    } else {
        m_page.LblInfo[1]->setText(texts::soonDisconnected());
    }
    // This choice writes one of the same two lines again, so both boxes decide the result: Rejoin
    // box on and close-host box off leaves soonBusy above hostStaysOpen.
    if (m_page.CheckClhiudiEcho->isChecked()) {
        m_page.LblInfo[0]->setText(texts::soonClosing());
    } else {
        m_page.LblInfo[1]->setText(texts::hostStaysOpen());
    }
    if (!m_page.TextChat[1]->text().isEmpty()) {
        // The line sent is " [ore hh:mm] " followed by the chat text.
        s.ChatLine =
            QStringLiteral(" [ore ") + text::hhmm(now()) + QStringLiteral("] ") + m_page.TextChat[1]->text();
        // A failed notice must not stop the switch-off: the sequence goes on without it.
        if (!attempt([&] { m_main.EchoL->SendChatText(s.ChatLine.toStdString()); })) {
            journal(QStringLiteral("avviso in chat non inviato (errore %1)").arg(m_lastError));
        }
    }
    m_page.ImagePulsanteOff[2]->hide();
    // runStep adds one before it chooses, so the first tick of TimerOff2 runs step 1.
    SwitchOffStep = 0;
    m_main.TimerOff2.start();
    m_main.panel.setStatus(core::MainState::StatusLine::Reactivation, QString());
    m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, QStringLiteral("-"));
}

void SleepSection::TimerOff2_Timer()
{
    core::SharedState& s = m_main.state;
    // A tick with the link down and no hold does nothing and leaves the step number as it is.
    if (s.SectionsEnabled == 0 && s.SleepHold == 0) {
        return;
    }
    CurrentHourMinute = text::hhmm(now());
    m_main.panel.showClockAndDate();
    if (m_page.CheckPC[1]->isChecked()) {
        m_main.panel.setInputEnabled(false);
    }
    runStep();
}

void SleepSection::runStep()
{
    core::SharedState& s = m_main.state;
    host::MainObject* echoL = m_main.EchoL.get();
    host::Clock& clock = m_main.services.clock;
    const bool closeHostBox = m_page.CheckClhiudiEcho->isChecked();
    // A step that goes straight on runs the step whose number it has set, in the same tick.
    ++SwitchOffStep;
    bool next = true;
    // Steps 3 and 4 may move on with next set, so with neither the voice message nor the closing
    // set, the tick after step 2 runs step 5.
    while (next) {
        next = false;
        // Reset for each step, so outcome reports only this step's failures.
        m_failures = 0;
        switch (SwitchOffStep) {
        case 1:
            // The following steps come every 5 s from here.
            core::setTimerInterval(m_main.TimerOff2, stepShortMs, clock);
            attempt([&] { echoL->DisconnectAll(); });
            m_page.LblInfo[0]->setText(outcome(texts::disconnected(), texts::notDisconnected()));
            journal(QStringLiteral("passo 1: ") + m_page.LblInfo[0]->text());
            // When the host will be closed, Rejoin running is cleared, its ticking stopped and the
            // switch-on button disabled.
            if (closeHostBox) {
                s.RejoinRunning = 0;
                m_main.requestRejoinTicking(false);
                m_page.ImagePulsanteOff[0]->setEnabled(false);
            }
            break;
        case 2:
            if (!closeHostBox) {
                attempt([&] { echoL->SetBusy(true); });
                m_page.LblInfo[0]->setText(outcome(texts::busy(), texts::busyNotSet()));
                m_main.setLamp(core::MainState::lampBusy, m_failures == 0);
                m_main.requestRejoinTicking(false);
                m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::rejoinGoesOn());
                // The reactivation clears busy at its time, whether or not the Rejoin control is held.
                s.reactivationAwaitedSince = now();
            }
            // With the Rejoin box on this block runs after the one above, and its text, lamp and
            // Rejoin request are the ones that stay; the failure count starts again so the text
            // reflects only this attempt.
            if (m_page.CheckRec->isChecked() && !closeHostBox) {
                m_failures = 0;
                m_page.LblInfo[1]->setText(texts::hostStaysOpen());
                attempt([&] { echoL->SetBusy(true); });
                m_page.LblInfo[0]->setText(outcome(texts::busy() + QLatin1Char('.'), texts::busyNotSet()));
                m_main.setLamp(core::MainState::lampBusy, m_failures == 0);
                m_main.requestRejoinTicking(true);
                s.RejoinRunning = 0;
                s.RejoinMinuteCount = 0;
                m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::rejoinHeld());
            }
            // With a closing host, step 2 does nothing at all.
            if (!closeHostBox) {
                journal(QStringLiteral("passo 2: ") + m_page.LblInfo[0]->text());
            }
            break;
        case 3:
            if (VoiceMessageOption != 1) {
                SwitchOffStep = 4;
                next = true;
                break;
            }
            // Step 3 keeps the 5 s interval set at step 1.
            playVoiceMessage();
            break;
        case 4:
            if (CloseHostOption != 1) {
                SwitchOffStep = 5;
                next = true;
                break;
            }
            // Step 4 only announces the closing; step 5, 5 s later, closes the host.
            m_main.requestLinkChecksStopped();
            journal(QStringLiteral("passo 4: chiusura di EchoLink a breve"));
            m_page.LblInfo[1]->setText(texts::closingSoon());
            m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::closingAsSet());
            core::setTimerInterval(m_main.TimerOff2, stepShortMs, clock);
            break;
        case 5:
            if (CloseHostOption == 1) {
                attempt([&] { core::TerminateHostProcesses(m_main.services.system); });
                m_page.LblInfo[0]->setText(outcome(texts::closingThisProgram(), texts::hostNotClosed()));
                m_page.LblInfo[1]->clear();
                m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::closingThisProgram());
                journal(QStringLiteral("passo 5: ") + m_page.LblInfo[0]->text());
            } else {
                m_main.panel.setStatus(core::MainState::StatusLine::Reactivation,
                                       text::displayLineBreaks(texts::leftOpen(s.ReactivationTime)));
                journal(
                    QStringLiteral("passo 5: EchoLink e Ponteguard lasciati aperti, riattivazione alle ") +
                    s.ReactivationTime);
            }
            if (m_page.CheckPC[1]->isChecked()) {
                // Reset again so the power-off line reports only its own outcome.
                m_failures = 0;
                attempt([&] { m_main.services.system.powerOff(); });
                m_page.LblInfo[1]->setText(outcome(texts::powerOff(), texts::powerOffFailed()));
                journal(QStringLiteral("passo 5: ") + m_page.LblInfo[1]->text());
            }
            // Step 6 comes 10 s later.
            core::setTimerInterval(m_main.TimerOff2, stepLongMs, clock);
            break;
        case 6:
            // Stopped first, so no further tick advances the step past 6.
            m_main.TimerOff2.stop();
            m_page.LblInfo[0]->setText(QStringLiteral("-"));
            m_page.LblInfo[1]->setText(QStringLiteral("-"));
            if (CloseHostOption == 1) {
                journal(QStringLiteral("passo 6: fine della procedura, Ponteguard viene chiuso"));
                m_main.closeByProgram(QStringLiteral("procedura Sleep conclusa con la chiusura di EchoLink"));
            } else {
                // Leaving the host open hands the node back to the Rejoin control and releases the
                // hold that kept TimerOff2 running.
                s.RejoinMinuteCount = 1;
                m_main.requestRejoinTicking(true);
                m_main.announceSwitchOffEnded();
                s.SleepHold = 0;
                // Without the Rejoin hold nothing else would restart the daily clock watch.
                if (s.RejoinRunning == 1) {
                    m_main.TimerOff1.start();
                }
                journal(QStringLiteral("passo 6: fine della procedura, EchoLink lasciato aperto"));
            }
            break;
        default:
            break;
        }
    }
}

void SleepSection::playVoiceMessage()
{
    host::MainObject* echoL = m_main.EchoL.get();
    m_page.LblInfo[0]->setText(texts::sendingVoice());
    // Listen-only and transmit are set before the files and lifted after them, whatever the files
    // did.
    attempt([&] { echoL->SetListenOnly(true); });
    attempt([&] { echoL->SetTransmit(true); });
    QStringList files{QStringLiteral("MSG_OFF.WAV")};
    const bool pc = m_page.CheckPC[1]->isChecked();
    // The files after MSG_OFF.WAV: closing with PC shutdown adds OFFPC.WAV; leaving the host open
    // with the Rejoin box on adds the reactivation hour and minute, "08:30" giving MSGON_08.WAV
    // and MIN30.WAV; otherwise PC shutdown adds OFFPC.WAV.
    if (CloseHostOption == 1) {
        if (pc) {
            files << QStringLiteral("OFFPC.WAV");
        }
    } else if (m_page.CheckRec->isChecked()) {
        const QString reactivation = m_page.TxtOra[1]->text();
        files << QStringLiteral("MSGON_") + reactivation.left(2) + QStringLiteral(".WAV")
              << QStringLiteral("MIN") + reactivation.right(2) + QStringLiteral(".WAV");
    } else if (pc) {
        files << QStringLiteral("OFFPC.WAV");
    }
    const QString folder = m_main.services.system.programFolder();
    QStringList notPlayed;
    for (const QString& file : files) {
        // Each file is tried even after one fails; a failed play is listed by name and number and
        // is not counted by attempt.
        try {
            echoL->PlayWaveFile(core::voiceFilePath(folder, file).toStdString(), true);
        } catch (const host::HostError& e) {
            notPlayed << QStringLiteral("%1 (errore %2)").arg(file).arg(e.number());
            // A rejected wave format also drops transmit at once and beeps.
            if (e.number() == host::errnum::WaveFormatRejected) {
                attempt([&] { echoL->SetTransmit(false); });
                m_main.services.system.beep();
                m_page.LblInfo[0]->setText(texts::wrongWave());
            }
        }
    }
    attempt([&] { echoL->SetTransmit(false); });
    // The count before lifting Listen Only isolates that one failure, which is journaled on its
    // own.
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
    // Any unplayed file gives voiceIncomplete; otherwise outcome judges the listen-only and
    // transmit calls.
    m_page.LblInfo[0]->setText(notPlayed.isEmpty() ? outcome(texts::voiceSent(), texts::voiceFailed())
                                                   : texts::voiceIncomplete());
    journal(QStringLiteral("passo 3: ") + m_page.LblInfo[0]->text());
}

} // namespace pg::sections::sleep
