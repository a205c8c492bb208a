/*
 * Runs a scenario on the simulated node without windows. prepare does the checks in order: the
 * scenario file is read and parsed, its steps are timed from a start instant, and the settings are
 * copied into a temporary folder; any failure returns null with error set. watch feeds journal
 * lines to the summary, begin runs the timed steps through the driver, recording refused commands,
 * present answers every message call, and finish prints the summary with wall and CPU times. begin
 * needs the steps that prepare scheduled.
 */
#include "app/Rehearse.h"

#include "app/CommandLine.h"
#include "core/Journal.h"
#include "sim/SimulatedNodeDriver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace pg::app {

namespace {

constexpr qint64 maxScenarioBytes = 4 * 1024 * 1024;

double cpuSeconds()
{
#ifdef Q_OS_WIN
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return 0;
    }
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<quint64>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // FILETIME counts 100 ns units, hence the division by 1e7; kernel and user time are summed, as
    // on the other systems.
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
#else
    rusage usage{};
    // User and system time of this process, seconds and microseconds added separately.
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

QString shown(host::Clock::TimePoint when)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // Local time, in the day-first form the summary shows.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The settings, the node's own settings file and the Kerchunk log: what the program reads.
bool copySettings(const QString& from, const QString& to, QString& error)
{
    const QDir source(from);
    if (!source.exists()) {
        return true; // a rehearsal of the defaults
    }
    // FIFOs and devices, or links to them, are listed too, so that they are refused, never opened.
    const QStringList names = source.entryList(
        {QStringLiteral("*.dat"), QStringLiteral("*.ini"), QStringLiteral("Log_Ponte_Kerchunk.txt")},
        QDir::Files | QDir::System | QDir::Readable);
    for (const QString& name : names) {
        if (!QFileInfo(source.filePath(name)).isFile()) {
            error = QStringLiteral("%1 non è un file ordinario (FIFO o dispositivo): la prova non parte")
                        .arg(source.filePath(name));
            return false;
        }
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name))) {
            error = QStringLiteral("Impossibile copiare %1 per la prova").arg(source.filePath(name));
            return false;
        }
        // Owner read and write, so the copy can be written even when the source file was
        // read-only.
        QFile(QDir(to).filePath(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says on every window that it cannot size it: nothing the operator can act on.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Every message containing this word is dropped; all others go to the handler that was
    // installed before.
    if (message.contains(QStringLiteral("propagateSizeHints"))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}

} // namespace

std::unique_ptr<RehearsalRun> RehearsalRun::prepare(const CommandLine& options, const QString& dataDir,
                                                    QString& error)
{
    std::unique_ptr<RehearsalRun> run(new RehearsalRun);
    previousHandler = qInstallMessageHandler(quietOffscreenNotes);
    run->m_real.start();
    QFile file(options.rehearse);
    const QFileInfo info(options.rehearse);
    // A missing file passes here and is reported by the open below.
    if (info.exists() && !info.isFile()) {
        // Opening a FIFO would wait for a writer for ever; a folder or a device holds no scenario.
        error = QStringLiteral(
                    "Lo scenario %1 non è un file ordinario (cartella, FIFO o dispositivo): nulla è stato "
                    "eseguito")
                    .arg(options.rehearse);
        return nullptr;
    }
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (info.size() > maxScenarioBytes) {
        error = QStringLiteral("Lo scenario %1 è troppo grande (oltre 4 MB)").arg(options.rehearse);
        return nullptr;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Impossibile leggere lo scenario %1: %2").arg(options.rehearse, file.errorString());
        return nullptr;
    }
    run->m_name = QDir::toNativeSeparators(options.rehearse);
    run->m_scenario = sim::Scenario::parse(QString::fromUtf8(file.readAll()));
    // The start is taken from the scenario's own line first, then from --sim-start, then from the
    // present time; giving both is refused right after.
    const QDateTime now = options.simStart.value_or(QDateTime::currentDateTime());
    run->m_start = run->m_scenario.start().value_or(
        host::Clock::TimePoint(std::chrono::milliseconds(now.toMSecsSinceEpoch())));
    if (options.simStart && run->m_scenario.start()) {
        error = QStringLiteral("Lo scenario ha già la sua riga \"start\": --sim-start non serve");
        return nullptr;
    }
    // schedule is called only for a scenario that parsed without errors; either failure lists the
    // scenario's errors.
    auto steps = run->m_scenario.ok() ? run->m_scenario.schedule(run->m_start) : std::nullopt;
    if (!steps) {
        error = QStringLiteral("Scenario %1 non valido, nulla è stato eseguito:\n  ").arg(options.rehearse) +
                run->m_scenario.errors().join(QStringLiteral("\n  "));
        return nullptr;
    }
    run->m_steps = std::move(*steps);
    // Checked after the scenario, so a bad scenario is reported even when no temporary folder can
    // be made.
    if (!run->m_copy.isValid()) {
        error = QStringLiteral("Impossibile creare una cartella temporanea per la prova: ") + run->m_copy.errorString();
        return nullptr;
    }
    if (!copySettings(dataDir, run->m_copy.path(), error)) {
        return nullptr;
    }
    return run;
}

void RehearsalRun::watch(core::Journal& journal)
{
    journal.setObserver([this](const QString& line) { m_summary.addJournalLine(line); });
}

void RehearsalRun::begin(sim::SimulatedNodeDriver& driver, host::Clock& clock, std::function<void()> done)
{
    m_rehearsal = std::make_unique<sim::Rehearsal>(
        m_steps, clock, [&driver](const QString& command) { return driver.execute(command); },
        [this](int line, const QString& command, const QString& answer) {
            m_summary.addRefusal(line, command, answer);
        });
    // done is connected with the rehearsal as context, so it cannot run once that object is
    // destroyed.
    QObject::connect(m_rehearsal.get(), &sim::Rehearsal::finished, m_rehearsal.get(), std::move(done));
    m_rehearsal->start();
}

int RehearsalRun::finish(int exitCode, const host::Clock& clock)
{
    // Real time is counted from the start of prepare; CPU time is the whole process's.
    const QString report = m_summary.text(m_name, shown(m_start), shown(clock.now()), exitCode,
                                          static_cast<double>(m_real.elapsed()) / 1000.0, cpuSeconds());
    std::fputs(report.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return exitCode;
}

core::MessageService::Outcome RehearsalRun::present(const core::MessageCall& call)
{
    m_summary.addMessage(call.MsgTitle, call.MsgBody);
    // Every message is recorded and answered at once with no reply, so no step waits for an
    // operator.
    return {core::replyNone, ClosedBy::Nobody};
}

} // namespace pg::app
