#include "app/OneGuard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using pg::app::OneGuard;

namespace {

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QStringList paused(const QString& dataDir)
{
    return {QStringLiteral("--data-dir"), dataDir, QStringLiteral("--sim-speed"), QStringLiteral("0")};
}

// Until the condition holds or the child has had long enough to start (a slow machine, not a
// time the program must keep).
bool eventually(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

QString journalOf(const QString& dataDir)
{
    QFile file(QDir(dataDir).filePath(QStringLiteral("Diario_Ponteguard.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// One folder, one guard: the second asks the first to show itself; another folder has its own.
TEST(OneGuard, TheSecondCopyOnAFolderDoesNotGuardAndCallsTheFirstToTheFront)
{
    QTemporaryDir folder;
    QTemporaryDir other;
    auto first = std::make_unique<OneGuard>(folder.path());
    int shown = 0;
    first->onShowRequest([&shown] { ++shown; });
    ASSERT_EQ(first->take(), OneGuard::Verdict::Guard);

    OneGuard second(folder.path());
    EXPECT_EQ(second.take(), OneGuard::Verdict::AnotherGuards);
    EXPECT_TRUE(second.why().contains(QStringLiteral("(processo %1)").arg(QCoreApplication::applicationPid())))
        << qPrintable(second.why());
    EXPECT_TRUE(eventually([&] {
        QCoreApplication::processEvents();
        return shown == 1;
    }));

    OneGuard elsewhere(other.path());
    EXPECT_EQ(elsewhere.take(), OneGuard::Verdict::Guard);

    first.reset(); // the guard ends: the folder is free again
    OneGuard next(folder.path());
    EXPECT_EQ(next.take(), OneGuard::Verdict::Guard);
}

// The program itself: a second start on the same folder ends with 6, saying why on standard error
// and in the journal, and the first goes on; a copy that was killed never blocks the next start.
TEST(OneGuard, ASecondProgramEndsWithSixAndAKilledOneLeavesNoLock)
{
    QTemporaryDir folder;
    const QString lock = QDir(folder.path()).filePath(QString::fromLatin1(OneGuard::lockName));
    QProcess first;
    first.setProcessEnvironment(offscreen());
    first.start(QStringLiteral(PONTEGUARD_EXE), paused(folder.path()));
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(eventually([&] { return QFile::exists(lock); })) << "the first copy takes the folder";

    QProcess second;
    second.setProcessEnvironment(offscreen());
    second.start(QStringLiteral(PONTEGUARD_EXE), paused(folder.path()));
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), OneGuard::exitCode);
    const QString why = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(why.contains(QStringLiteral("Ponteguard è già in funzione sulla cartella dei dati"))) << qPrintable(why);
    EXPECT_TRUE(journalOf(folder.path()).contains(QStringLiteral("Ponteguard terminato (codice di uscita 6): Ponteguard è già in funzione")));
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy goes on guarding";

    first.kill(); // a power cut, or the task manager: the lock file stays behind
    ASSERT_TRUE(first.waitForFinished(20000));
    ASSERT_TRUE(QFile::exists(lock));
    OneGuard next(folder.path());
    EXPECT_EQ(next.take(), OneGuard::Verdict::Guard);
}
