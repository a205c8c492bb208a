/*
 * Drives the recovery section inside the whole program against a simulated node. The cases are a
 * node program that crashes or hangs, closes in order, is closed by the sleep sequence, cannot be
 * started, never logs in or is absent at start-up, plus internal errors, a damaged settings file
 * and saving. Each test writes ponte_rv.dat, whose four CRLF lines are the on/off flag, the
 * program path, the hourly restart limit and whether an internal error starts a new copy. It then
 * moves the fake clock and calls the timer handlers by hand instead of running the event loop.
 * Loops over cases clear installed, then linkMonitor, then program and state, so the sections go
 * before the monitor and program they were installed on and each case starts a fresh program.
 */
#include "RecoveryFixture.h"
#include "core/MessageService.h"
#include "core/StartEngine.h"
#include "host/HostError.h"
#include "sections/recovery/RecoveryTexts.h"
#include "sections/sleep/SleepEngine.h"
#include "sim/SimulatedHost.h"
#include "text/TextRules.h"

#include <QDir>
#include <QFileInfo>

using namespace pg;
using core::ProgramEnd;
using test::recoveryOn;

namespace {

// A short WAV file in the node's format.
QByteArray voiceBytes()
{
    // Builds a RIFF/WAVE file: a PCM format chunk, then 80 sample bytes.
    QByteArray data("RIFF");
    // Writes value little-endian in the given number of bytes: put(16, 4) appends 10 00 00 00.
    const auto put = [&data](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            data.append(char(value >> (8 * i) & 0xFF));
        }
    };
    // The RIFF size counts everything after its first eight bytes: 36 header bytes plus 80 data
    // bytes, 116 in all.
    put(36 + 80, 4);
    data.append("WAVEfmt ");
    put(16, 4);
    // PCM format, one channel, 8000 samples a second, byte rate 8000 (8000 × 1 × 1), block align
    // 1, 8 bits a sample.
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(8000, 4);
    put(1, 2);
    put(8, 2);
    data.append("data");
    put(80, 4);
    // 0x80 is the midpoint of unsigned 8-bit samples, so this is 80 samples of silence, 10 ms at
    // 8000 Hz.
    data.append(QByteArray(80, '\x80'));
    return data;
}

using RecoveryEngineTest = test::RecoveryFixture;

// A node program that vanishes, and one that stops answering for longer than a call waits.
struct Loss
{
    // Shown by SCOPED_TRACE so a failure names the loss.
    const char* name;
    void (*cause)(sim::SimulatedNode&);
};
const Loss losses[] = {
    {"crash", [](sim::SimulatedNode& n) { n.crash(); }},
    {"hang", [](sim::SimulatedNode& n) { n.hang(std::chrono::minutes(10)); }},
};

} // namespace

TEST_F(RecoveryEngineTest, WithRecoveryOffALostNodeEndsTheProgramAsBefore)
{
    // An empty file and an explicit "off" file must both leave a lost node ending the program.
    for (const QByteArray& file : {QByteArray(), QByteArray("0\r\n\r\n3\r\n1\r\n")}) {
        SCOPED_TRACE(file.isEmpty() ? "no file: the defaults" : "switched off");
        ASSERT_TRUE(startWith(file));
        node.crash();
        // With recovery off, the check starts Timer5 and never the restart probe.
        linkCheck();
        EXPECT_TRUE(program->Timer5.isActive());
        EXPECT_FALSE(engine().TimerRiavvio.isActive());
        timer5();
        EXPECT_EQ(lastExitCode, int(ProgramEnd::HostGone));
        EXPECT_TRUE(system.hostStarts.isEmpty());
        EXPECT_TRUE(journalFrom(QStringLiteral("Riavvio:")).isEmpty());
        installed.clear();
        linkMonitor.reset();
        program.reset();
        state = core::SharedState();
        // The node program is started again and logs in over loginTime, so the next case finds the
        // node as the first did.
        node.startProgram("");
        clock.advance(sim::SimulatedNode::loginTime);
        system.hostStarts.clear();
    }
    // The defaults are recovery off, an empty path, a limit of 3 and new copies on.
    EXPECT_EQ(dataBytes("ponte_rv.dat"), QByteArray("0\r\n\r\n3\r\n1\r\n")) << "the defaults are written";
}

TEST_F(RecoveryEngineTest, AVanishedOrHungNodeIsStartedAgainAndTheLinkResumes)
{
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        // Removing the restart list starts each loss with no earlier restarts, which the
        // single-entry checks below rely on.
        QFile::remove(dataPath("Riavvii_Ponteguard.txt"));
        ASSERT_TRUE(startWith(recoveryOn));
        ASSERT_TRUE(onConference());
        // Saved so that after recovery the enabled sections can be compared, and only journal
        // lines written after the loss are read.
        const qint16 sectionsEnabled = state.SectionsEnabled;
        const qsizetype journalBefore = journal.lines().size();
        loss.cause(node);
        linkCheck();
        EXPECT_TRUE(program->isHostLost());
        EXPECT_FALSE(program->Timer5.isActive()) << "no end while the node program starts again";
        // The leftover process is ended before the new start; the start gets an empty path because
        // recoveryOn has an empty path line.
        EXPECT_EQ(system.terminated, QStringList{QStringLiteral("echolink.exe")}) << "what was left is ended";
        EXPECT_EQ(system.hostStarts, QStringList{QString()});
        EXPECT_TRUE(node.state().running);
        // The panel takes no input while the node program is being started again.
        EXPECT_FALSE(program->panel.inputEnabled());

        waitForNode();
        EXPECT_FALSE(program->isHostLost());
        EXPECT_FALSE(program->hasEnded());
        EXPECT_TRUE(program->panel.inputEnabled());
        // The conference is joined as soon as the probe ends, not after TimerRec runs.
        EXPECT_TRUE(onConference()) << "the Rejoin check comes at once";
        EXPECT_TRUE(linkMonitor->TimerControllo.isActive());
        EXPECT_TRUE(rejoinSection->engine().TimerRec.isActive());
        EXPECT_EQ(state.SectionsEnabled, sectionsEnabled);
        EXPECT_EQ(program->panel.station(0), QStringLiteral("QX1GG-L"));

        QStringList steps;
        // Keeps each line from "Riavvio: " on, dropping whatever the journal puts before it.
        for (const QString& line : journal.lines().mid(journalBefore)) {
            if (line.contains(QStringLiteral("Riavvio: "))) {
                steps.append(line.mid(line.indexOf(QStringLiteral("Riavvio: "))));
            }
        }
        // The four steps are the cause with attempt 1 of 3, the start, the wait for the server,
        // and the outcome.
        ASSERT_EQ(steps.size(), 4) << steps.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(steps[0],
                  QStringLiteral("Riavvio: EchoLink si é chiuso da solo oppure non risponde: tentativo 1 "
                                 "di 3 in 60 minuti"));
        EXPECT_EQ(steps[1], QStringLiteral("Riavvio: software EchoLink avviato"));
        EXPECT_EQ(steps[2],
                  QStringLiteral("Riavvio: software EchoLink in esecuzione, in attesa della connessione "
                                 "al server EchoLink"));
        EXPECT_EQ(steps[3], QStringLiteral("Riavvio: esito: EchoLink di nuovo attivo e connesso al server"));
        ASSERT_EQ(recoveryState().restarts().size(), 1);
        EXPECT_EQ(recoveryState().restarts().first().outcome, recovery::texts::outcomeBack);
        // The list held in memory must equal the one parsed back from the file, split on CRLF, so
        // the file keeps in step.
        EXPECT_EQ(recoveryState().restarts(),
                  recovery::parseRestarts(QString::fromLatin1(dataBytes("Riavvii_Ponteguard.txt"))
                                              .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)));

        // A later loss is noticed as the first one was.
        node.crash();
        linkCheck();
        // A second loss starts the probe again, so the first restart left recovery ready.
        EXPECT_TRUE(engine().TimerRiavvio.isActive());
        waitForNode();
        EXPECT_TRUE(onConference());
        installed.clear();
        linkMonitor.reset();
        program.reset();
        state = core::SharedState();
        // Cleared so the next loss's single-entry expectations on ended and started processes
        // hold.
        system.terminated.clear();
        system.hostStarts.clear();
    }
}

TEST_F(RecoveryEngineTest, AnOrderlyCloseIsNeverUndone)
{
    ASSERT_TRUE(startWith(recoveryOn));
    // An orderly close starts Timer5 at once and never the probe.
    node.closeProgram();
    EXPECT_TRUE(program->Timer5.isActive());
    EXPECT_FALSE(engine().TimerRiavvio.isActive());
    linkCheck(); // and a handler failing on it afterwards changes nothing
    timer5();
    EXPECT_EQ(lastExitCode, int(ProgramEnd::HostGone));
    EXPECT_TRUE(system.hostStarts.isEmpty());
    // No restart is logged for an orderly close.
    EXPECT_TRUE(recoveryState().restarts().isEmpty());
}

TEST_F(RecoveryEngineTest, TheSleepSequenceClosingEchoLinkIsNeverUndone)
{
    // Writes the two voice files under fv in the program folder for the sleep sequence.
    QDir(programDir.path()).mkpath(QStringLiteral("fv"));
    for (const char* name : {"MSG_OFF.WAV", "OFFPC.WAV"}) {
        QFile wave(programDir.filePath(QStringLiteral("fv/") + QString::fromLatin1(name)));
        ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
        wave.write(voiceBytes());
    }
    // The first line, 14:21, matches the time the clock is set to below, when TimerOff1 begins the
    // sequence.
    putData("ponte_sl.dat", "14:21\r\n1\r\n-\r\n1\r\n1\r\n1\r\n08:00\r\n");
    putData("opz.dat", "0\r\n1\r\n0\r\n0\r\n");
    // The program starts half a minute before that time.
    setTime(14, 20, 30);
    ASSERT_TRUE(startWith(recoveryOn));
    auto& sleep = sleepSection->engine();
    clock.set(test::at(2026, 12, 11, 14, 21, 0));
    sleep.TimerOff1_Timer();
    ASSERT_TRUE(sleep.TimerOff2.isActive());
    bool checkedAfterClose = false;
    // Each tick moves the clock by TimerOff2's designInterval property; the guard stops after 10
    // ticks.
    for (int guard = 0; guard < 10 && sleep.TimerOff2.isActive(); ++guard) {
        clock.advance(std::chrono::milliseconds(sleep.TimerOff2.property("designInterval").toInt()));
        sleep.TimerOff2_Timer();
        // On the first tick where the node no longer runs but the program has not ended, one link
        // check runs.
        if (!node.state().running && !checkedAfterClose && !program->hasEnded()) {
            // A handler meeting the closed node before the sequence ends the program.
            checkedAfterClose = true;
            linkCheck();
        }
    }
    // Proves the closed node was met while the sequence was still going.
    EXPECT_TRUE(checkedAfterClose);
    EXPECT_FALSE(engine().TimerRiavvio.isActive());
    if (!program->hasEnded()) {
        timer5(); // the loss stopped the sequence, as it always did: the program ends 5 s later
    }
    EXPECT_TRUE(program->hasEnded());
    EXPECT_TRUE(system.hostStarts.isEmpty());
    EXPECT_FALSE(engine().TimerRiavvio.isActive());
}

TEST_F(RecoveryEngineTest, PastTheHourlyLimitItStopsTryingAndEndsWithFive)
{
    ASSERT_TRUE(startWith(recoveryOn));
    // Three losses ten minutes apart, all within one hour, use up the limit of 3.
    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE(restart);
        clock.advance(std::chrono::minutes(10));
        node.crash();
        linkCheck();
        ASSERT_TRUE(engine().TimerRiavvio.isActive());
        waitForNode();
        ASSERT_TRUE(onConference());
    }
    // The fourth loss is refused: no probe, Timer5 runs, and there are still only three starts.
    clock.advance(std::chrono::minutes(10));
    node.crash();
    linkCheck();
    EXPECT_FALSE(engine().TimerRiavvio.isActive());
    EXPECT_TRUE(program->Timer5.isActive());
    EXPECT_EQ(system.hostStarts.size(), 3);
    EXPECT_TRUE(recoveryState().statusAlarm());
    EXPECT_EQ(recoveryState().status(),
              QStringLiteral("Riavvio interrotto: limite di 3 riavvii in 60 minuti raggiunto: nessun nuovo "
                             "tentativo. Ponteguard viene terminato."));
    EXPECT_EQ(journalFrom(QStringLiteral("Riavvio: EchoLink si é chiuso da solo oppure non risponde: limite"))
                  .size(),
              1);
    timer5();
    EXPECT_EQ(lastExitCode, int(ProgramEnd::HostGone));
    const auto& restarts = recoveryState().restarts();
    // Three restarts plus the refusal, which is logged but not counted against the limit.
    ASSERT_EQ(restarts.size(), 4);
    EXPECT_FALSE(restarts.last().counted);

    // An hour after the first, one more is allowed again, counted from the list another copy left.
    // The first was at 14:30, the refusal at 15:00: at 15:31 two of the three are within the hour.
    installed.clear();
    linkMonitor.reset();
    program.reset();
    state = core::SharedState();
    node.startProgram("");
    node.stationConnects("*ITALINK*");
    // 31 minutes later it is 15:31, so the hour reaches back to 14:31: the 14:30 restart falls out
    // and two remain, below 3.
    clock.advance(std::chrono::minutes(31));
    system.hostStarts.clear();
    // The new program reads the restart list written by the one before.
    ASSERT_TRUE(startProgram());
    node.crash();
    linkCheck();
    EXPECT_EQ(system.hostStarts.size(), 1);
    EXPECT_TRUE(engine().TimerRiavvio.isActive());
}

TEST_F(RecoveryEngineTest, APathOrStartThatCannotWorkEndsAsBeforeAndSaysWhy)
{
    // A file that exists but is not a program, for the "not a program" case.
    QFile text(dataPath("note.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("x");
    text.close();
    struct Case
    {
        const char* name;
        QByteArray file;
        QString startError;
        QString outcome;
    };
    // A missing path, an existing path that is not a program, and a start call that returns an
    // error text.
    const Case cases[] = {
        {"missing", "1\r\n/nessuna/cartella/EchoLink.exe\r\n3\r\n1\r\n", QString(),
         QStringLiteral(
             "avvio di EchoLink non riuscito: /nessuna/cartella/EchoLink.exe: il file non esiste")},
        {"not a program", "1\r\n" + text.fileName().toUtf8() + "\r\n3\r\n1\r\n", QString(),
         QStringLiteral("avvio di EchoLink non riuscito: ") + QDir::toNativeSeparators(text.fileName()) +
             QStringLiteral(": non è un programma")},
        {"fails to start", recoveryOn, QStringLiteral("accesso negato"),
         QStringLiteral("avvio di EchoLink non riuscito: accesso negato")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-empty startError makes onStartHost return it without starting the node.
        startError = c.startError;
        QFile::remove(dataPath("Riavvii_Ponteguard.txt"));
        ASSERT_TRUE(startWith(c.file));
        node.crash();
        linkCheck();
        EXPECT_FALSE(engine().TimerRiavvio.isActive());
        EXPECT_TRUE(program->Timer5.isActive());
        // The failed attempt is one entry, whose outcome holds the reason.
        ASSERT_EQ(recoveryState().restarts().size(), 1);
        EXPECT_EQ(recoveryState().restarts().first().outcome, c.outcome);
        // The last "Riavvio interrotto: " line in the journal carries the same reason.
        EXPECT_EQ(journalFrom(QStringLiteral("Riavvio interrotto: ")).last(),
                  QStringLiteral("Riavvio interrotto: ") + c.outcome);
        EXPECT_TRUE(recoveryState().statusAlarm());
        timer5();
        EXPECT_EQ(lastExitCode, int(ProgramEnd::HostGone));
        installed.clear();
        linkMonitor.reset();
        program.reset();
        state = core::SharedState();
        // Cleared before the next case so its start is not failed too.
        startError.clear();
        node.startProgram("");
        clock.advance(sim::SimulatedNode::loginTime);
    }
}

TEST_F(RecoveryEngineTest, ANodeThatNeverLogsInIsTriedUpToTheLimitThenGivenUp)
{
    // The limit here is 2.
    ASSERT_TRUE(startWith("1\r\n\r\n2\r\n1\r\n"));
    // With this set, every start leaves the node logged out.
    neverLogsIn = true;
    node.crash();
    linkCheck();
    // Caps the probe at 1000 ticks; waitForNode returns earlier once the probe stops.
    const int ticks = waitForNode(1000);
    EXPECT_LT(ticks, 1000) << "never an endless wait";
    EXPECT_EQ(system.hostStarts.size(), 2);
    EXPECT_TRUE(program->Timer5.isActive());
    const auto& restarts = recoveryState().restarts();
    // Two counted attempts, each timing out after 3 minutes, then the refusal that is not counted;
    // the second attempt's cause is that the node never logged in.
    ASSERT_EQ(restarts.size(), 3);
    EXPECT_EQ(restarts[0].outcome, QStringLiteral("EchoLink non pronto entro 3 minuti"));
    EXPECT_EQ(restarts[1].cause, recovery::texts::causeNeverLoggedIn);
    EXPECT_EQ(restarts[1].outcome, QStringLiteral("EchoLink non pronto entro 3 minuti"));
    EXPECT_FALSE(restarts[2].counted);
    timer5();
    EXPECT_EQ(lastExitCode, int(ProgramEnd::HostGone));
}

TEST_F(RecoveryEngineTest, AtStartUpAnAbsentNodeIsStartedAndWaitedFor)
{
    // A second node with ten stations and its own host and services, so the program built on them
    // sees that node.
    sim::SimulatedNode fullNode{fullListSetup(), clock};
    sim::SimulatedHost fullHost{fullNode};
    core::Services fullServices{fullHost, clock, messages, system, dataDir.path(), journal};
    // Starting the host starts this node instead of the fixture's node.
    system.onStartHost = [&](const QString& path) {
        fullNode.startProgram(path.toStdString());
        return QString();
    };
    system.onTerminate = [&](const QString&) { fullNode.terminateProgram(); };
    struct Case
    {
        const char* name;
        QByteArray file;
        bool goesOn;
    };
    const Case cases[] = {{"recovery on", recoveryOn, true}, {"recovery off", "0\r\n\r\n3\r\n1\r\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putData("ponte_rv.dat", c.file);
        // The node program is absent when the program loads.
        fullNode.terminateProgram();
        system.hostStarts.clear();
        program = std::make_unique<core::MainEngine>(fullServices, state);
        linkMonitor = std::make_unique<link::LinkMonitor>(*program);
        installSections();
        int probes = 0;
        // Drives the start window by hand: begin, TimerAvvioSoft, then TimerStart ticks every
        // timerStartMs until it stops or 500 probes pass, then TimerRit if it is pending.
        program->hooks.runStartWindow = [&] {
            core::StartEngine start(fullServices, state);
            // Hands the program's startAbsentHost to the start window, so an absent node goes
            // through recovery.
            start.startAbsentHost = program->hooks.startAbsentHost;
            start.begin();
            start.TimerAvvioSoft_Timer();
            while (start.TimerStart.isActive() && probes < 500) {
                clock.advance(std::chrono::milliseconds(core::StartEngine::timerStartMs));
                start.TimerStart_Timer();
                ++probes;
            }
            if (start.TimerRit.isActive()) {
                start.TimerRit_Timer();
            }
        };
        QObject::connect(program.get(), &core::MainEngine::programEnded,
                         [this](int code) { lastExitCode = code; });
        state.ProgramTitle = QStringLiteral("Ponteguard v1.2.2022");
        program->load();
        // With recovery on the program goes on running; with it off it ends with QuitAtStart.
        EXPECT_EQ(!program->hasEnded(), c.goesOn);
        EXPECT_EQ(system.hostStarts.size(), c.goesOn ? 1 : 0);
        if (c.goesOn) {
            EXPECT_EQ(probes, 5) << "the first finds none; eight seconds later the fifth finds it logged in";
            ASSERT_EQ(recoveryState().restarts().size(), 1);
            EXPECT_EQ(recoveryState().restarts().first().cause, recovery::texts::causeAbsentAtStart);
            EXPECT_EQ(recoveryState().restarts().first().outcome, recovery::texts::outcomeBack);
        } else {
            EXPECT_EQ(lastExitCode, int(ProgramEnd::QuitAtStart));
        }
        installed.clear();
        linkMonitor.reset();
        program.reset();
        state = core::SharedState();
    }
}

TEST_F(RecoveryEngineTest, AtStartUpANodeThatNeverComesIsGivenUpWithinTheLimit)
{
    // Limit 2, so at most two starts.
    putData("ponte_rv.dat", "1\r\n\r\n2\r\n1\r\n");
    node.terminateProgram();
    program = std::make_unique<core::MainEngine>(services, state);
    linkMonitor = std::make_unique<link::LinkMonitor>(*program);
    installSections();
    int probes = 0;
    program->hooks.runStartWindow = [&] {
        core::StartEngine start(services, state);
        start.startAbsentHost = program->hooks.startAbsentHost;
        start.begin();
        start.TimerAvvioSoft_Timer();
        while (start.TimerStart.isActive() && probes < 1000) {
            clock.advance(std::chrono::milliseconds(core::StartEngine::timerStartMs));
            start.TimerStart_Timer();
            ++probes;
        }
    };
    // Logged out, a node answers NotLoggedIn: the start window waits for it as for any node
    // not yet logged in; a person can still leave with "Esci". Here the node never even runs.
    system.onStartHost = [this](const QString&) { return QString(); };
    program->load();
    // The probe loop ended on its own, before the cap.
    EXPECT_LT(probes, 1000);
    EXPECT_TRUE(program->hasEnded());
    EXPECT_EQ(program->endReason(), ProgramEnd::QuitAtStart);
    // Exactly the limit of two starts before giving up.
    EXPECT_EQ(system.hostStarts.size(), 2);
}

TEST_F(RecoveryEngineTest, AfterAnInternalErrorANewCopyStartsOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        bool newCopy;
    };
    const Case cases[] = {
        {"recovery and line 4 on", recoveryOn, true},
        {"line 4 off", "1\r\n\r\n3\r\n0\r\n", false},
        {"recovery off, line 4 on", "0\r\n\r\n3\r\n1\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dataPath("Riavvii_Ponteguard.txt"));
        system.newCopies.clear();
        ASSERT_TRUE(startWith(c.file));
        // Makes GetConnectionCount fail with code 5 during the next link check, which ends the
        // program as Fatal.
        node.injectFault("GetConnectionCount", 5);
        linkCheck();
        ASSERT_TRUE(program->hasEnded());
        EXPECT_EQ(lastExitCode, int(ProgramEnd::Fatal));
        ASSERT_EQ(system.newCopies.size(), c.newCopy ? 1 : 0);
        if (c.newCopy) {
            // The new copy's arguments end with --restarted.
            EXPECT_EQ(system.newCopies.first().last(), QStringLiteral("--restarted"));
            ASSERT_EQ(recoveryState().restarts().size(), 1);
            EXPECT_EQ(recoveryState().restarts().first().cause,
                      QStringLiteral("errore interno di Ponteguard (ERRORE INTERNO CODICE  5 SU "
                                     "TimerControllo_Timer)"));
            EXPECT_EQ(recoveryState().restarts().first().outcome, recovery::texts::outcomeNewCopy);
        }
        installed.clear();
        linkMonitor.reset();
        program.reset();
        state = core::SharedState();
    }
}

TEST_F(RecoveryEngineTest, NewCopiesAfterInternalErrorsShareTheHourlyLimit)
{
    // newCopies is never cleared here, so it grows 1, 2, 3, 3: four errors five minutes apart are
    // all within the hour, and the fourth goes past the limit of 3.
    for (int copy = 1; copy <= 4; ++copy) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(startWith("1\r\n\r\n3\r\n1\r\n"));
        node.injectFault("GetConnectionCount", 5);
        linkCheck();
        ASSERT_TRUE(program->hasEnded());
        EXPECT_EQ(system.newCopies.size(), std::min(copy, 3));
        installed.clear();
        linkMonitor.reset();
        program.reset();
        state = core::SharedState();
        clock.advance(std::chrono::minutes(5));
    }
}

TEST_F(RecoveryEngineTest, ADamagedFileIsKeptAsBakAndTheDefaultsHoldWithOneNotice)
{
    // A path line holding control characters makes the file damaged.
    ASSERT_TRUE(startWith(QByteArray("1\r\n\x01\x02\x03\r\n3\r\n1\r\n")));
    EXPECT_EQ(dataBytes("ponte_rv.dat"), QByteArray("0\r\n\r\n3\r\n1\r\n"));
    EXPECT_EQ(dataBytes("ponte_rv.dat.bak"), QByteArray("1\r\n\x01\x02\x03\r\n3\r\n1\r\n"));
    // The settings equal a default-constructed RecoverySettings, matching the defaults written to
    // the file.
    EXPECT_EQ(recoveryState().settings, recovery::RecoverySettings{});
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().MsgTitle, QStringLiteral("Sezione Ponte_Riavvio"));
    EXPECT_TRUE(messages.shown().first().MsgBody.contains(QStringLiteral("ponte_rv.dat.bak")));
}

TEST_F(RecoveryEngineTest, SaveChecksTheLimitAndThePathAndWritesTheFileWhole)
{
    ASSERT_TRUE(startWith(QByteArray()));
    struct Case
    {
        QString limit;
        QString path;
        QString message; // empty: saved
    };
    // Limits 0, 11 and empty are refused, as are a missing path and a path with a refused
    // character; the last case is the only one saved.
    const Case cases[] = {
        {QStringLiteral("0"), QString(), recovery::texts::invalidLimit},
        {QStringLiteral("11"), QString(), recovery::texts::invalidLimit},
        {QStringLiteral(""), QString(), recovery::texts::invalidLimit},
        {QStringLiteral("4"), QStringLiteral("/nessuna/EchoLink.exe"),
         QStringLiteral("\r\nIl percorso del software EchoLink non è valido: il file non esiste. ")},
        {QStringLiteral("4"), QStringLiteral("C:/Programmi/\u4E2D.exe"),
         recovery::texts::refusedPathCharacters(text::namedCharacters({QStringLiteral("\u4E2D")}))},
        {QStringLiteral("4"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit.toStdString() + " " + c.path.toStdString());
        messages.clear();
        // Each case sets all four fields as the page would: recovery on, new copies off, then the
        // limit and path.
        engine().enabledToggled(true);
        engine().errorRestartToggled(false);
        engine().limitEdited(c.limit);
        engine().pathEdited(c.path);
        engine().save();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty());
            // Written as four lines: on, empty path, 4, off.
            EXPECT_EQ(dataBytes("ponte_rv.dat"), QByteArray("1\r\n\r\n4\r\n0\r\n"));
            EXPECT_EQ(recoveryState().settings, (recovery::RecoverySettings{1, QString(), 4, 0}));
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown().first().MsgBody, c.message);
            // A refused save leaves the defaults written by startWith in both the file and the
            // settings.
            EXPECT_EQ(dataBytes("ponte_rv.dat"), QByteArray("0\r\n\r\n3\r\n1\r\n")) << "nothing written";
            EXPECT_EQ(recoveryState().settings, recovery::RecoverySettings{});
        }
    }
}
