/*
 * Restarts the node program when it vanishes, is missing at start or never logs in, and starts a
 * new copy of Ponteguard after an internal error. Each attempt counts against an hourly limit kept
 * in a restarts file shared by copies. The main engine reaches this code through the hooks set in
 * the constructor. An attempt opens with allowAttempt, which writes an under-way record stamped
 * with the attempt's time, and closes with finishAttempt, which finds that record by its time and
 * writes the outcome. In between, the phase tells which wait is under way: TimerRiavvio polls
 * while Recovering, and the startUpCompleted signal settles StartingAtStartUp.
 */
#include "sections/recovery/RecoveryEngine.h"

#include "core/FileNotices.h"
#include "core/HostProgram.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/Services.h"
#include "core/SystemServices.h"
#include "core/Timers.h"
#include "host/HostError.h"
#include "host/HostFactory.h"
#include "host/MainObject.h"
#include "host/NodeList.h"
#include "sections/recovery/RecoveryState.h"
#include "sections/recovery/RecoveryTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace pg::recovery {

namespace {
// The file has four lines; a damaged one is read only this far.
constexpr int maxFileLines = 100;
constexpr int maxLineLength = 1024;
// At most this many lines of the restarts file are read.
constexpr int maxRestartLines = 1000;
} // namespace

RecoveryEngine::RecoveryEngine(core::MainEngine& mainEngine, RecoveryState& state, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_state(state)
{
    setObjectName(QStringLiteral("RecoveryEngine"));
    // The timer is started only by recoverHost and tryAgain, and it is stopped once the wait ends.
    core::setUpTimer(TimerRiavvio, QStringLiteral("TimerRiavvio"), timerRiavvioMs, false,
                     mainEngine.services.clock);
    connect(&TimerRiavvio, &QTimer::timeout, this, &RecoveryEngine::TimerRiavvio_Timer);
    mainEngine.hooks.loadRecoverySettings = [this] { loadSettings(); };
    mainEngine.hooks.recoverHost = [this] { return recoverHost(); };
    mainEngine.hooks.startAbsentHost = [this] { return startAbsentHost(); };
    mainEngine.hooks.afterFatalError = [this](const QString& report) { afterFatalError(report); };
    // Ends the attempt made by startAbsentHost once start-up has completed. In any other phase the
    // signal is ignored.
    connect(&mainEngine, &core::MainEngine::startUpCompleted, this, [this] {
        if (m_phase == Phase::StartingAtStartUp) {
            m_phase = Phase::Idle;
            finishAttempt(texts::outcomeBack);
            showStatus();
        }
    });
    // An attempt still open when the program ends is closed with this outcome, so its record does
    // not stay marked as under way.
    connect(&mainEngine, &core::MainEngine::programEnded, this, [this] {
        TimerRiavvio.stop();
        if (m_phase != Phase::Idle) {
            m_phase = Phase::Idle;
            finishAttempt(QStringLiteral("Ponteguard terminato prima che EchoLink fosse pronto"));
        }
    });
}

QDateTime RecoveryEngine::now() const
{
    return m_main.services.now();
}

QString RecoveryEngine::filePath() const
{
    return m_main.services.dataFile(QString::fromLatin1(recoveryFileName));
}

QString RecoveryEngine::restartsPath() const
{
    return m_main.services.dataFile(QString::fromLatin1(restartsFileName));
}

void RecoveryEngine::journal(const QString& text)
{
    m_main.services.journal.record(QStringLiteral("Riavvio: ") + text);
}

void RecoveryEngine::loadSettings()
{
    // settings starts as the defaults. It keeps them when the file is unreadable, damaged, missing
    // or empty; only the last branch parses the file.
    const RecoverySettings defaults;
    RecoverySettings settings;
    text::removeInterruptedSaves(filePath());
    const text::ReadResult read = text::readLines(filePath(), maxFileLines, maxLineLength);
    if (!read.error.isEmpty()) {
        core::fileNotice(m_main.services, core::unreadableFileNotice(filePath(), read.error),
                         texts::sectionTitle);
    } else if (read.damaged() || read.moreLines) {
        core::fileNotice(m_main.services, core::replaceDamagedFile(filePath(), recoveryFileLines(defaults)),
                         texts::sectionTitle);
    } else if (!read.exists || read.size == 0) {
        const QString error = text::writeLinesAtomically(filePath(), recoveryFileLines(defaults));
        if (!error.isEmpty()) {
            core::fileNotice(m_main.services, core::unwritableFileNotice(filePath(), error),
                             texts::sectionTitle);
        }
    } else {
        QList<core::ReplacedValue> replaced;
        settings = parseRecoveryFile(read.lines, &replaced);
        core::journalReplacedValues(m_main.services.journal, QString::fromLatin1(recoveryFileName), replaced);
        if (!replaced.isEmpty()) {
            // A value out of range is replaced in the file as well, without a message.
            const QString error = text::writeLinesAtomically(filePath(), recoveryFileLines(settings));
            if (!error.isEmpty()) {
                core::fileNotice(m_main.services, core::unwritableFileNotice(filePath(), error),
                                 texts::sectionTitle);
            }
        }
    }
    // The state is filled from what was loaded and marked saved, so the page starts without change
    // marks. restartsWith with an empty list gives the file's records alone.
    m_state.settings = settings;
    m_state.setEnabledChecked(settings.enabled == 1);
    m_state.setPathText(settings.hostPath);
    m_state.setLimitText(text::numberAsText(settings.hourlyLimit));
    m_state.setErrorRestartChecked(settings.restartAfterError == 1);
    m_state.markSaved();
    checkPath();
    m_state.setRestarts(restartsWith({}));
    showStatus();
    if (settings.enabled == 1) {
        journal(QStringLiteral("attivo, al massimo %1 riavvii in 60 minuti; dopo un errore interno %2")
                    .arg(settings.hourlyLimit)
                    .arg(settings.restartAfterError == 1 ? QStringLiteral("Ponteguard viene avviato di nuovo")
                                                         : QStringLiteral("Ponteguard termina")));
    }
}

// Only an idle engine shows the on/off status. During an attempt, the attempt's own status stays
// on the page.
void RecoveryEngine::showStatus()
{
    if (m_phase == Phase::Idle) {
        m_state.setStatus(m_state.settings.enabled == 1 ? texts::statusOn(m_state.settings.hourlyLimit)
                                                        : texts::statusOff);
    }
}

void RecoveryEngine::checkPath()
{
    // An empty field is accepted. The registered program is named, or its absence, and both cases
    // are shown with the fine flag set.
    const QString path = m_state.pathText().trimmed();
    if (path.isEmpty()) {
        const QString registered = m_main.services.system.registeredHostProgram();
        m_state.setPathCheck(registered.isEmpty()
                                 ? texts::pathNotRegistered
                                 : texts::pathRegistered(QDir::toNativeSeparators(registered)),
                             true);
        return;
    }
    const QString problem = core::hostProgramPathProblem(path);
    m_state.setPathCheck(problem.isEmpty() ? texts::pathFine : texts::pathProblem(problem),
                         problem.isEmpty());
}

void RecoveryEngine::enabledToggled(bool checked)
{
    m_state.setEnabledChecked(checked);
}

void RecoveryEngine::pathEdited(const QString& text)
{
    m_state.setPathText(text);
    checkPath();
}

void RecoveryEngine::limitEdited(const QString& text)
{
    m_state.setLimitText(text);
}

void RecoveryEngine::errorRestartToggled(bool checked)
{
    m_state.setErrorRestartChecked(checked);
}

void RecoveryEngine::save()
{
    const auto notice = [this](const QString& body) {
        m_main.services.messages.ShowMessage(core::MessageCall::notice(body, texts::sectionTitle));
    };
    // The checks run in this order, and the first failure stops the save with a notice. The file
    // and the saved settings stay untouched.
    if (!hourlyLimitAllowed(m_state.limitText())) {
        notice(texts::invalidLimit);
        return;
    }
    const QString path = m_state.pathText().trimmed();
    const QStringList refused = text::charactersNotInWindows1252(path);
    if (!refused.isEmpty()) {
        notice(texts::refusedPathCharacters(text::namedCharacters(refused)));
        return;
    }
    if (!path.isEmpty()) {
        const QString problem = core::hostProgramPathProblem(path);
        if (!problem.isEmpty()) {
            // Refreshes the path label so that it shows the same problem as the notice.
            checkPath();
            notice(texts::invalidPath(problem));
            return;
        }
    }
    RecoverySettings settings;
    settings.enabled = m_state.enabledChecked() ? 1 : 0;
    settings.hostPath = path;
    // The dereference is reached only after hourlyLimitAllowed has accepted the same text above.
    settings.hourlyLimit = *text::numberOfText(m_state.limitText());
    settings.restartAfterError = m_state.errorRestartChecked() ? 1 : 0;
    // The file is written before the state takes the new values. A failed write therefore leaves
    // m_state.settings as it was, while the fields keep what was typed.
    const QString error = text::writeLinesAtomically(filePath(), recoveryFileLines(settings));
    if (!error.isEmpty()) {
        const QString text = core::unwritableFileNotice(filePath(), error);
        m_main.services.journal.record(text);
        notice(QStringLiteral("\r\n") + text);
        return;
    }
    m_state.settings = settings;
    // Puts back the trimmed path and the limit as numberAsText writes it, so the fields match what
    // was stored.
    m_state.setPathText(path);
    m_state.setLimitText(text::numberAsText(settings.hourlyLimit));
    m_state.markSaved();
    checkPath();
    showStatus();
    journal(QStringLiteral("impostazioni salvate: riavvio di EchoLink %1, percorso \"%2\", al massimo %3 "
                           "riavvii in 60 minuti, riavvio di Ponteguard dopo un errore interno %4")
                .arg(settings.enabled == 1 ? QStringLiteral("attivo") : QStringLiteral("disattivato"),
                     QDir::toNativeSeparators(path))
                .arg(settings.hourlyLimit)
                .arg(settings.restartAfterError == 1 ? QStringLiteral("sì") : QStringLiteral("no")));
}

QList<RestartRecord> RecoveryEngine::restartsWith(const QList<RestartRecord>& mine)
{
    // An unreadable restarts file counts as empty, and the merge below then keeps only this copy's
    // own records.
    const text::ReadResult read = text::readLines(restartsPath(), maxRestartLines, maxLineLength);
    QList<RestartRecord> records = read.error.isEmpty() ? parseRestarts(read.lines) : QList<RestartRecord>{};
    // Another copy's records are kept; this copy's own, even those it could not write, win.
    for (const RestartRecord& r : mine) {
        // Records are matched on time, cause and counted flag but not on outcome. A finished
        // attempt's new outcome therefore replaces the under-way record read from the file.
        const auto same = std::find_if(records.begin(), records.end(), [&](const RestartRecord& d) {
            return d.when == r.when && d.cause == r.cause && d.counted == r.counted;
        });
        if (same == records.end()) {
            records.append(r);
        } else {
            *same = r;
        }
    }
    return records;
}

void RecoveryEngine::writeRestarts(const QList<RestartRecord>& records)
{
    const QString error = text::writeLinesAtomically(restartsPath(), restartLines(records));
    if (!error.isEmpty()) {
        // The limit is still kept within this copy; only across copies is it lost.
        journal(core::unwritableFileNotice(restartsPath(), error));
    }
    // The shown list goes through the same text form as the file. The page thus shows what the
    // file would hold, even when the write failed.
    m_state.setRestarts(parseRestarts(restartLines(records)));
}

bool RecoveryEngine::allowAttempt(const QString& cause)
{
    // The list is merged with the file first, so attempts made by another copy within the hour
    // count too.
    QList<RestartRecord> records = restartsWith(m_state.restarts());
    // Whole seconds, as the list keeps them, so that the record is found again by its time.
    const QDateTime exact = now();
    // For example, 10:15:07.842 becomes 10:15:07.000, the time that finishAttempt later looks for.
    const QDateTime time = exact.addMSecs(-exact.time().msec());
    const int limit = m_state.settings.hourlyLimit;
    const int made = attemptsInLastHour(records, time);
    // With a limit of 3 and attemptsInLastHour reporting 3, the new attempt is refused. It is
    // still written, as a record with counted false and the limit as its outcome.
    if (made >= limit) {
        records.append({time, false, cause, texts::outcomeLimit(limit)});
        writeRestarts(records);
        m_main.services.journal.recordAndPrint(QStringLiteral("Riavvio: ") + cause + QStringLiteral(": ") +
                                               texts::outcomeLimit(limit));
        m_state.setStatus(texts::statusGivenUp(texts::outcomeLimit(limit)), true);
        return false;
    }
    records.append({time, true, cause, texts::outcomeUnderWay});
    writeRestarts(records);
    journal(cause + QStringLiteral(": tentativo %1 di %2 in 60 minuti").arg(made + 1).arg(limit));
    // The time is kept so that finishAttempt can find this record. m_runningSeen starts over for
    // each attempt.
    m_attemptStarted = time;
    m_runningSeen = false;
    return true;
}

void RecoveryEngine::finishAttempt(const QString& outcome)
{
    QList<RestartRecord> records = m_state.restarts();
    // The search runs from the newest record and looks only at counted ones, since a refused
    // record may carry the same second.
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        if (records[i].counted && records[i].when == m_attemptStarted) {
            records[i].outcome = outcome;
            break;
        }
    }
    // The list is merged with the file again before writing, so records another copy added
    // meanwhile are not lost.
    writeRestarts(restartsWith(records));
    journal(QStringLiteral("esito: ") + outcome);
}

QString RecoveryEngine::startHost()
{
    core::Services& services = m_main.services;
    // What is left of the process that went (a hung one above all) is ended first, as before.
    core::TerminateHostProcesses(services.system);
    // Remaining processes are ended whatever the path. A path that fails the check returns an
    // error text and nothing is started. An empty path is passed on as it is, and the journal then
    // names the registered program.
    const QString path = m_state.settings.hostPath;
    if (!path.isEmpty()) {
        const QString problem = core::hostProgramPathProblem(path);
        if (!problem.isEmpty()) {
            return QDir::toNativeSeparators(path) + QStringLiteral(": ") + problem;
        }
    }
    const QString error = services.system.startHostProgram(path);
    if (error.isEmpty()) {
        const QString from = path.isEmpty() ? services.system.registeredHostProgram() : path;
        journal(QStringLiteral("software EchoLink avviato") +
                (from.isEmpty() ? QString() : QStringLiteral(" da ") + QDir::toNativeSeparators(from)));
    }
    return error;
}

bool RecoveryEngine::recoverHost()
{
    // Refused while another attempt is under way, so a vanishing noticed during a wait does not
    // open a second attempt.
    if (m_state.settings.enabled != 1 || m_phase != Phase::Idle || m_main.hasEnded()) {
        return false;
    }
    if (!allowAttempt(texts::causeVanished)) {
        return false;
    }
    const QString error = startHost();
    if (!error.isEmpty()) {
        // The attempt is closed with the start failure, and no retry follows from here.
        finishAttempt(texts::outcomeStartFailed(error));
        m_state.setStatus(texts::statusGivenUp(texts::outcomeStartFailed(error)), true);
        m_main.services.journal.recordAndPrint(QStringLiteral("Riavvio interrotto: ") +
                                               texts::outcomeStartFailed(error));
        return false;
    }
    m_phase = Phase::Recovering;
    m_state.setStatus(texts::statusRestarting, true);
    TimerRiavvio.start();
    return true;
}

bool RecoveryEngine::readyTimeOver() const
{
    // True once readyWithinMinutes (180 seconds) have passed since the attempt's time, which is
    // kept in whole seconds.
    return m_attemptStarted.secsTo(now()) >= readyWithinMinutes * 60;
}

bool RecoveryEngine::startAbsentHost()
{
    if (m_state.settings.enabled != 1 || m_main.hasEnded()) {
        return false;
    }
    // A node program already started at start-up gets its full wait. Past that wait, the attempt
    // is closed as not ready and a new one is counted.
    if (m_phase == Phase::StartingAtStartUp) {
        if (!readyTimeOver()) {
            return true; // started: the start window's probe waits for it
        }
        m_phase = Phase::Idle;
        finishAttempt(texts::outcomeNotReady(readyWithinMinutes));
    }
    if (!allowAttempt(texts::causeAbsentAtStart)) {
        return false;
    }
    const QString error = startHost();
    if (!error.isEmpty()) {
        finishAttempt(texts::outcomeStartFailed(error));
        m_main.services.journal.recordAndPrint(QStringLiteral("Riavvio interrotto: ") +
                                               texts::outcomeStartFailed(error));
        return false;
    }
    m_phase = Phase::StartingAtStartUp;
    m_state.setStatus(texts::statusWaiting, true);
    return true;
}

RecoveryEngine::Probe RecoveryEngine::probe()
{
    // The result is Ready whenever the host answers, including errors other than not-logged-in and
    // the gone numbers. Absent and NotLoggedIn keep the timer waiting.
    try {
        const std::unique_ptr<host::MainObject> object = m_main.services.host.createMainObject();
        const std::unique_ptr<host::NodeList> list = object->GetNodeList();
        if (list != nullptr) {
            // Any HostError from creating the object, getting the list or reading the item is
            // classed in the catch below.
            list->Item(1);
        }
        return Probe::Ready;
    } catch (const host::HostError& e) {
        if (e.number() == host::errnum::NotLoggedIn) {
            return Probe::NotLoggedIn;
        }
        if (host::isHostGone(e.number())) {
            return Probe::Absent;
        }
        // It answers: a list it cannot give is no reason to keep waiting.
        return Probe::Ready;
    }
}

void RecoveryEngine::TimerRiavvio_Timer()
{
    // A tick left over after the wait has ended only stops the timer.
    if (m_phase != Phase::Recovering || m_main.hasEnded()) {
        TimerRiavvio.stop();
        return;
    }
    const Probe found = probe();
    if (found == Probe::Ready) {
        TimerRiavvio.stop();
        // restoreHost may end the program, and then nothing more is done. Otherwise a failed
        // restore counts as a failed attempt.
        if (m_main.restoreHost()) {
            m_phase = Phase::Idle;
            finishAttempt(texts::outcomeBack);
            showStatus();
            return;
        }
        if (m_main.hasEnded()) {
            return;
        }
        tryAgain(texts::outcomeNotRestored);
        return;
    }
    // The first not-logged-in answer of an attempt is journalled once and turns the status to
    // waiting.
    if (found == Probe::NotLoggedIn && !m_runningSeen) {
        m_runningSeen = true;
        journal(QStringLiteral(
            "software EchoLink in esecuzione, in attesa della connessione al server EchoLink"));
        m_state.setStatus(texts::statusWaiting, true);
    }
    // Absent and NotLoggedIn both keep waiting until the time is over; then a new attempt starts.
    if (readyTimeOver()) {
        tryAgain(texts::outcomeNotReady(readyWithinMinutes));
    }
}

void RecoveryEngine::tryAgain(const QString& outcome)
{
    finishAttempt(outcome);
    // The cause is picked before allowAttempt resets m_runningSeen. A program seen running but
    // never logged in is recorded with that cause.
    if (!allowAttempt(m_runningSeen ? texts::causeNeverLoggedIn : texts::causeVanished)) {
        giveUp(texts::outcomeLimit(m_state.settings.hourlyLimit));
        return;
    }
    const QString error = startHost();
    if (!error.isEmpty()) {
        // Closes the attempt that allowAttempt has just opened before giving up.
        finishAttempt(texts::outcomeStartFailed(error));
        giveUp(texts::outcomeStartFailed(error));
        return;
    }
    m_state.setStatus(texts::statusRestarting, true);
    TimerRiavvio.start();
}

void RecoveryEngine::giveUp(const QString& why)
{
    // The timer stops and the phase returns to Idle before the main engine is told, so a later
    // recoverHost call can open a new attempt.
    TimerRiavvio.stop();
    m_phase = Phase::Idle;
    m_state.setStatus(texts::statusGivenUp(why), true);
    m_main.services.journal.recordAndPrint(QStringLiteral("Riavvio interrotto: ") + why);
    m_main.giveUpHost(QStringLiteral("Riavvio del software EchoLink non riuscito"));
}

void RecoveryEngine::afterFatalError(const QString& report)
{
    const RecoverySettings& settings = m_state.settings;
    // Both the restart switch and the after-error switch must be set; otherwise nothing is
    // recorded.
    if (settings.enabled != 1 || settings.restartAfterError != 1) {
        return;
    }
    if (!allowAttempt(texts::causeInternalError(report))) {
        return;
    }
    // The program name is dropped, and restartedArgument is removed and appended so it occurs
    // exactly once: ["--restarted", "-x"] becomes ["-x", "--restarted"].
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments.removeAll(QString::fromLatin1(restartedArgument));
    arguments.append(QString::fromLatin1(restartedArgument));
    const QString error = m_main.services.system.startNewCopy(arguments);
    // The attempt ends at once; this copy does not wait to see the new one run.
    finishAttempt(error.isEmpty() ? texts::outcomeNewCopy : texts::outcomeNewCopyFailed(error));
}

} // namespace pg::recovery
