/*
 * Runs the built program as a child process in rehearsal mode, reads its report from standard
 * output and its refusals from standard error. runProgram wraps QProcess with a time limit, and
 * rehearse adds the rehearsal arguments. makeFifo creates named pipes, which show that a scenario
 * or settings file that is not a regular file is refused within refusalWaitMs instead of making
 * the program wait on it. The tests check exit code 0 or 2, particular report lines, and which
 * files the data folder holds afterwards.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using pg::test::fileBytes;
using pg::test::putFile;

namespace {

struct RunResult
{
    // -1 means the child was killed after the wait or did not end normally; out and err then stay
    // empty.
    int exitCode = -1;
    QString out;
    QString err;
};

// The whole program with its arguments; one still running after waitMs is stopped and gives -1.
RunResult runProgram(const QStringList& arguments, int waitMs,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PONTEGUARD_EXE), arguments);
    RunResult run;
    if (!program.waitForFinished(waitMs)) {
        // Killing, then waiting, makes sure the child has ended before the QProcess object is
        // destroyed.
        program.kill();
        program.waitForFinished();
        return run;
    }
    // A crash gives -1, so it cannot pass for one of the exit codes a test expects.
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

// The whole program, as an operator starts a rehearsal; it runs as fast as the machine allows.
RunResult rehearse(const QString& dataDir, const QString& scenario, int waitMs = 120000)
{
    return runProgram({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--rehearse"), scenario},
                      waitMs);
}

// Refusals come at once: a run still going after this long waits for ever.
constexpr int refusalWaitMs = 30000;

void makeFifo(const QString& path)
{
    // In gtest, an ASSERT inside a void helper returns only from the helper, so the calling test
    // goes on after a failed mkfifo.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

} // namespace

TEST(Rehearsal, PlaysTheScenarioOnACopyAndTellsWhatHappened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString data = folder.filePath(QStringLiteral("dati"));
    QDir().mkpath(data);
    // Kerchunk on, a three-second threshold; Rejoin back on *ITALINK* every minute.
    const QByteArray options("1\r\n0\r\n0\r\n0\r\n");
    putFile(data + QStringLiteral("/opz.dat"), options);
    putFile(data + QStringLiteral("/ponte_rj.dat"), "*ITALINK*\r\n1\r\n0\r\n");
    putFile(data + QStringLiteral("/ponte_kc.dat"), "3\r\n5\r\n10\r\n");
    const QString scenario = folder.filePath(QStringLiteral("prova.txt"));
    // The times add up from the start: 10:02 drop, 10:05 first receive, five steps of 20 s to
    // 10:06:40, then 10:16:40 connect and 10:17:40 until, which is the end the report must show.
    putFile(scenario, "start 2026-12-14T10:00\n"
                      "+00:02 drop\n"
                      "+00:03 local-rx 1.5\n"
                      "+00:00:20 local-rx 1.5\n"
                      "+00:00:20 local-rx 5\n"
                      "+00:00:20 local-rx 1.5\n"
                      "+00:00:20 local-rx 1.5\n"
                      "+00:00:20 local-rx 1.5\n"
                      "+00:10 connect QX9AAA-L\n"
                      "+00:01 until\n");

    const RunResult run = rehearse(data, scenario);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("Tempo simulato: dal 14/12/2026 10:00:00 al 14/12/2026 10:17:40")))
        << run.out.toStdString();
    // The start-up's own connection, then the drop rejoined at the next one-minute check.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Rejoin: 2 tentativi (2 riusciti, 0 non riusciti)")))
        << run.out.toStdString();
    // A series of three with the 5 s receive in it is not a kerchunk; the three short ones after it are.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Kerchunk: 1 procedure di Listen Only")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Esito: Ponteguard ancora attivo alla fine dello scenario")));

    // The operator's folder is read, never written.
    EXPECT_EQ(fileBytes(data + QStringLiteral("/opz.dat")), options);
    // Exactly the three files put there before the run; the rehearsal added none.
    EXPECT_EQ(QDir(data).entryList(QDir::Files).size(), 3)
        << QDir(data).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
}

TEST(Rehearsal, AStormyWeekRunsWithoutAnyWindowOrScreen)
{
    // A platform that does not exist: a window, or the application object one needs, would stop the
    // program at once.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    environment.remove(QStringLiteral("DISPLAY"));
    // The example folder shipped with the program serves as the data folder and also holds the
    // scenario.
    const QString example = QStringLiteral(PONTEGUARD_EXAMPLES "/notte-tempestosa");
    const RunResult run = runProgram({QStringLiteral("--data-dir"), example, QStringLiteral("--rehearse"),
                                      example + QStringLiteral("/scenario.txt")},
                                     120000, environment);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The week as the program with its window lived it, to the second.
    for (const char* line :
         {"Tempo simulato: dal 14/12/2026 21:00:00 al 21/12/2026 21:00:00",
          "Connessioni: 28, disconnessioni: 27",
          "Rejoin: 39 tentativi (27 riusciti, 12 non riusciti), 14 disconnessioni programmate",
          "Kerchunk: 4 procedure di Listen Only, 0 non avviate",
          "Sleep: 7 procedure di spegnimento, 0 non eseguite", "Tagline: 379 cambi del Name",
          "14/12/2026 22:42:09  Rejoin: tentativo non riuscito (errore -2147217648)",
          "18/12/2026 00:42:30  Il software EchoLink non é connesso al server EchoLink (su "
          "TimerRec_Timer)"}) {
        // The expected lines hold accented characters, so they are read as UTF-8 before being
        // compared.
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << "\n" << run.out.toStdString();
    }
}

TEST(Rehearsal, AMalformedScenarioRunsNothingAndEndsWithTwo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString scenario = folder.filePath(QStringLiteral("prova.txt"));
    putFile(scenario, "+00:10 drop\n+00:61 login\n+00:01 dance\n");
    const RunResult run = rehearse(folder.path(), scenario);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("riga 2: tempo \"+00:61\" non valido")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("riga 3: comando \"dance\" sconosciuto")))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // Nothing ran: no report was printed and no file was created beside the scenario.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("prova.txt")});
}

TEST(Rehearsal, AScenarioThatIsNoRegularFileIsRefusedWithTwo)
{
    // A FIFO with no writer would block a reader; refusalWaitMs bounds that, and a killed run
    // gives -1 instead of 2.
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString scenario = folder.filePath(QStringLiteral("prova.txt"));
        if (fifo) {
            makeFifo(scenario);
        } else {
            ASSERT_TRUE(QDir().mkpath(scenario));
        }
        const RunResult run = rehearse(folder.path(), scenario, refusalWaitMs);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("Lo scenario %1 non è un file ordinario (cartella, FIFO o "
                                            "dispositivo): nulla è stato eseguito")
                                 .arg(scenario)))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // The refused scenario is left as it was: still a folder, or still not one.
        EXPECT_EQ(QFileInfo(scenario).isDir(), !fifo);
    }
}

TEST(Rehearsal, AScenarioReachingPastAYearIsRefusedNamingItsLine)
{
    for (const char* line : {"2100-01-01T00:00 until", "9999-12-31T23:59 until"}) {
        SCOPED_TRACE(line);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString scenario = folder.filePath(QStringLiteral("prova.txt"));
        putFile(scenario, QByteArray("start 2026-12-14T10:00\n") + line + "\n");
        const RunResult run = rehearse(folder.path(), scenario, refusalWaitMs);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("riga 2: l'orario ")) &&
            run.err.contains(QStringLiteral("è oltre 366 giorni dopo l'inizio (2026-12-14T10:00:00)")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(Rehearsal, ASettingsFileThatIsAFifoOrALinkToOneIsRefusedWithTwo)
{
    // A link to a FIFO is refused like the FIFO itself, so the check looks at the file the link
    // reaches and not only at the link.
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a FIFO" : "a FIFO");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString data = folder.filePath(QStringLiteral("dati"));
        QDir().mkpath(data);
        const QString name =
            data + (link ? QStringLiteral("/ponte_kc.dat") : QStringLiteral("/simulated-node.ini"));
        if (link) {
            makeFifo(folder.filePath(QStringLiteral("tubo")));
            ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("tubo")), name));
        } else {
            makeFifo(name);
        }
        const QString scenario = folder.filePath(QStringLiteral("prova.txt"));
        putFile(scenario, "+00:01 until\n");
        const RunResult run = rehearse(data, scenario, refusalWaitMs);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(
            run.err.contains(name + QStringLiteral(" non è un file ordinario (FIFO o dispositivo): la "
                                                   "prova non parte")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(SimulatedNodeSettings, AFifoForTheNodesSettingsFileEndsTheProgramWithTwo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ini = folder.filePath(QStringLiteral("simulated-node.ini"));
    makeFifo(ini);
    // No rehearsal here: a normal start with the clock paused, which reads the node's settings
    // file.
    const RunResult run = runProgram(
        {QStringLiteral("--data-dir"), folder.path(), QStringLiteral("--sim-speed"), QStringLiteral("0")},
        refusalWaitMs);
    EXPECT_EQ(run.exitCode, 2);
    const QString why =
        ini + QStringLiteral(" non è un file ordinario (cartella, FIFO, dispositivo o collegamento a "
                             "nessun file): il nodo simulato non parte");
    // The reason comes on standard error after the exit-code prefix, and it is also written to the
    // journal.
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("Ponteguard: Ponteguard terminato (codice di uscita 2): ") + why))
        << run.err.toStdString();
    EXPECT_TRUE(fileBytes(folder.filePath(QStringLiteral("Diario_Ponteguard.txt"))).contains(why.toUtf8()));
    struct stat info = {};
    // lstat looks at the name itself, so this shows that the FIFO is still there and was not
    // replaced by a regular file.
    ASSERT_EQ(::lstat(QFile::encodeName(ini).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}
