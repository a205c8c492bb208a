/*
 * Exercises the Kerchunk section's detection engine without a window, reading its page labels,
 * lamps, log, journal and timers as its state. Each test feeds the node stub local receives of
 * given seconds, advances the reset and listen-only minute timers by ticks, then checks what the
 * engine did. A settings file has three lines, which the journaled texts show to be the
 * short-receive threshold in seconds, the listen-only minutes and the reset minutes. For example,
 * "3\r\n5\r\n10\r\n" means receives under 3 seconds count, listen-only lasts 5 minutes and a
 * series is reset after 10. Faults injected into the stub's GetListenOnly and SetListenOnly calls
 * check which host errors end the program, mark the host as lost, or are retried each minute.
 */
#include "KerchunkFixture.h"
#include "host/HostError.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pg;
namespace texts = kerchunk::texts;

namespace {

// Expected title of every message box the section shows, taken from the shared fixture constant.
const QString sectionTitle = test::kerchunkTitle;

// Builds the expected body of a fatal error box for an error number and a procedure name.
QString fatal(int number, const char* procedure)
{
    // A non-negative number gets an extra space after "CODICE", a negative one does not. So
    // fatal(5, "ControllaRXlocali") holds "CODICE  5 SU ControllaRXlocali", with two spaces before
    // the 5.
    return QStringLiteral("\r\nERRORE INTERNO CODICE ") + (number < 0 ? QString() : QStringLiteral(" ")) +
           QString::number(number) + QStringLiteral(" SU ") + QString::fromLatin1(procedure) +
           QStringLiteral(" \rPONTEGUARD VERRA' TERMINATO. ");
}

// The section without a window: what its page would show is its state.
class KerchunkEngineTest : public test::KerchunkFixture<test::ProgramFixture>
{
protected:
    // Releases the link monitor and then the program explicitly, in this order, before any member
    // or base of the fixture is destroyed.
    ~KerchunkEngineTest() override
    {
        linkMonitor.reset();
        program.reset();
    }
};

} // namespace

// With a 15-second threshold, a procedure starts only when all three receives of a series are
// shorter than 15 seconds. A single 15 anywhere in the series is enough to block it.
TEST_F(KerchunkEngineTest, AReceiveAsLongAsTheThresholdIsNotShort)
{
    // Settings: threshold 15 seconds, listen-only 5 minutes, reset 10 minutes.
    startOn("15\r\n5\r\n10\r\n");
    struct Case
    {
        int seconds[3];
        bool started;
    };
    // Each case is one full series of three receives. Cases are run back to back on the same
    // engine, so every evaluated series must leave room for the next one to start from zero.
    const Case cases[] = {
        {{14, 15, 1}, false}, {{15, 0, 0}, false}, {{0, 0, 15}, false},
        {{14, 14, 14}, true}, {{0, 0, 0}, true},
    };
    // Running count of procedures started so far. Each one appends four lines to the log, so after
    // the two started cases the log must hold 8 lines.
    int records = 0;
    for (const Case& c : cases) {
        for (int s : c.seconds) {
            receive(s);
        }
        // The streamed seconds identify which case failed.
        EXPECT_EQ(engine().TimerLO.isActive(), c.started) << c.seconds[0] << c.seconds[1] << c.seconds[2];
        EXPECT_EQ(node.state().listenOnly, c.started);
        records += c.started ? 1 : 0;
        EXPECT_EQ(logLines(), 4 * records);
        if (!c.started) {
            // Label 11 carries the detection notice. It stays empty when the series was evaluated
            // but was not a kerchunk.
            EXPECT_EQ(label(11), QString()) << "a series that is no kerchunk shows nothing";
            // The duration cells keep the last series' values: a receive of 0 seconds shows "-",
            // any other shows "N sec.". For {0, 0, 15}, cell 2 reads "15 sec."; for {15, 0, 0}, it
            // reads "-".
            EXPECT_EQ(durations()[2],
                      c.seconds[2] == 0 ? QStringLiteral("-") : QStringLiteral("%1 sec.").arg(c.seconds[2]))
                << "the durations of the last series stay";
        } else {
            // Cancels the running procedure so the next case starts with listen-only off and
            // TimerLO stopped.
            click(1); // Annulla
        }
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

// With a 7-minute reset time, a series of only two receives survives 6 ticks and is cleared on the
// 7th.
TEST_F(KerchunkEngineTest, AnIncompleteSeriesIsDiscardedAtTheResetTime)
{
    startOn("3\r\n5\r\n7\r\n");
    receive(1);
    receive(2);
    resetTicks(6);
    // Label 18 reports the minutes elapsed since the series' first receive.
    EXPECT_EQ(label(18), QStringLiteral("(sono trascorsi 6 minuti)"));
    EXPECT_EQ(durations()[1], QStringLiteral("2 sec."));
    // Element 0 of the page is not shown while a series is only being counted.
    EXPECT_FALSE(shown(0));
    // The 7th tick reaches the reset time: the reset timer stops and the labels, the duration
    // cells and the count all return to idle.
    resetTicks(1);
    EXPECT_FALSE(engine().TimerReset.isActive());
    EXPECT_EQ(label(18), texts::idleProgress());
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(engine().series().LocalRxCount, 0);
    expectIdlePage();

    // The next receive opens a new series: two more are not enough.
    receive(1);
    // The two receives before the reset are gone, so these two only bring the count to 2. The
    // third receive is what starts the procedure.
    receive(1);
    EXPECT_FALSE(engine().TimerLO.isActive());
    EXPECT_EQ(engine().series().LocalRxCount, 2);
    receive(1);
    EXPECT_TRUE(engine().TimerLO.isActive());
}

// The reset time is counted from a series' first receive. A series that was evaluated without
// action does not stop the reset timer, and a receive after it restarts the count at 0.
TEST_F(KerchunkEngineTest, ANewSeriesRestartsTheResetTime)
{
    startOn("3\r\n5\r\n10\r\n");
    // Receives of 5 seconds against a 3-second threshold are not short. The third one is
    // evaluated, and nothing starts.
    receive(5);
    receive(5);
    receive(5); // evaluated, no action; the reset time goes on
    resetTicks(8);
    // At minute 8 of the old count this receive opens a new series, and label 18 shows 0 minutes
    // again.
    receive(1);
    EXPECT_EQ(label(18), QStringLiteral("(sono trascorsi 0 minuti)"));
    // Nine ticks from the new receive are still inside the 10 minutes, so its count of 1 survives.
    // The tenth tick clears it.
    resetTicks(9);
    EXPECT_EQ(engine().series().LocalRxCount, 1) << "ten minutes from the new series' first receive";
    resetTicks(1);
    EXPECT_EQ(engine().series().LocalRxCount, 0);
}

// Each way a series ends is journaled with its durations. Texts use the singular "RX Locale" for
// one receive and the plural for more. The last case shows the journal line of a series that did
// start listen-only.
TEST_F(KerchunkEngineTest, ASeriesThatBringsNoListenOnlySaysWhyInTheJournal)
{
    struct Case
    {
        QByteArray settings;
        std::vector<int> receives;
        int resetTicks;
        QStringList journaled;
    };
    // In the reset cases the number of ticks equals the reset minutes, 7, so the series is cleared
    // inside the loop.
    const Case cases[] = {
        {"15\r\n5\r\n10\r\n",
         {14, 15, 1},
         10,
         {QStringLiteral(
             "Kerchunk: tre RX Locali (14, 15, 1 sec.), non tutti inferiori a 15 sec.: nessun Listen Only")}},
        {"3\r\n5\r\n7\r\n",
         {1, 2},
         7,
         {QStringLiteral(
             "Kerchunk: rilevamento azzerato dopo 7 min. con 2 RX Locali (1, 2 sec.): nessun Listen Only")}},
        {"3\r\n5\r\n7\r\n",
         {4},
         7,
         {QStringLiteral(
             "Kerchunk: rilevamento azzerato dopo 7 min. con 1 RX Locale (4 sec.): nessun Listen Only")}},
        {"3\r\n5\r\n10\r\n",
         {0, 0, 0},
         0,
         {QStringLiteral("Kerchunk: tre RX Locali brevi (0, 0, 0 sec.): Listen Only per 5 min.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.constData());
        // The journal accumulates across cases, so only lines added after this count are compared.
        const qsizetype seen = journalFrom(QStringLiteral("Kerchunk: ")).size();
        startOn(c.settings);
        for (int seconds : c.receives) {
            receive(seconds);
        }
        resetTicks(c.resetTicks);
        EXPECT_EQ(journalFrom(QStringLiteral("Kerchunk: ")).mid(seen), c.journaled);
        // Only the last case starts a procedure. Stopping TimerLO keeps its minutes from ticking
        // on into whatever uses the engine next.
        engine().TimerLO.stop();
    }
}

// Once a procedure is running, a TX event only switches lamps 2 and 3. It starts no receive
// timing, adds no count and writes nothing to the log.
TEST_F(KerchunkEngineTest, AReceiveDuringAProcedureOnlyDrivesTheLamps)
{
    startOn();
    receive(0);
    receive(0);
    receive(0);
    ASSERT_TRUE(engine().TimerLO.isActive());
    // Snapshot of the log before the TX event, to prove the event adds nothing to it.
    const QByteArray before = log();
    // The node sends local audio on the network again (its user took listen-only off).
    engine().TX(true);
    EXPECT_TRUE(program->lampShown(2));
    EXPECT_TRUE(program->lampShown(3));
    EXPECT_FALSE(engine().TimerRXlocale.isActive());
    EXPECT_EQ(engine().series().LocalRxCount, 0);
    engine().TX(false);
    EXPECT_FALSE(program->lampShown(2));
    EXPECT_FALSE(program->lampShown(3));
    EXPECT_EQ(log(), before);
    // The page keeps showing the procedure (element 1), not the idle element 0.
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(0));
}

// If the node is already in listen-only when the third short receive ends, no procedure is
// started. The notice still appears in labels 11 and 12, and the four-line log record is still
// written.
TEST_F(KerchunkEngineTest, ANodeAlreadyInListenOnlyGetsTheNoticeAndARecord)
{
    startOn("3\r\n5\r\n10\r\n");
    receive(1);
    receive(1);
    // Opens the third receive. The user listen-only is set while it lasts, and only then is the
    // receive closed, so the evaluation sees the node already in listen-only.
    node.setLocalReceive(true);
    node.setListenOnlyByUser(true); // a chat command put it there while the third receive lasted
    node.setLocalReceive(false);
    EXPECT_EQ(label(11), QStringLiteral("Sono stati rilevati tre RX Locali di durata inferiore a 3 sec."));
    EXPECT_EQ(
        label(12),
        QStringLiteral("La procedura non é stata avviata perchè il tuo Link risulta già in Listen Only"));
    EXPECT_FALSE(engine().TimerLO.isActive());
    EXPECT_TRUE(node.state().listenOnly);
    EXPECT_FALSE(alertShown());
    EXPECT_FALSE(shown(1));
    // The log is byte text: the accented letters are written as single Latin-1 bytes.
    EXPECT_TRUE(
        log().contains("\r\nLa procedura non \xe9 stata avviata perch\xe8 il tuo Link risulta gi\xe0 in "
                       "Listen Only\r\n"));
    EXPECT_EQ(logLines(), 4);
    // The series is consumed even though no procedure started.
    EXPECT_EQ(engine().series().LocalRxCount, 0);

    // A call of the link monitor's periodic handler is what clears the two notice labels.
    linkMonitor->TimerControllo_Timer(); // the periodic check clears the notice
    EXPECT_EQ(label(11), QString());
    EXPECT_EQ(label(12), QString());
}

// Switching the section off during a procedure cancels it and tries to lift listen-only. Host
// errors in the remote-unavailable and RPC-failed cases mark the host as lost. The other errors
// leave listen-only on, show one message and retry every minute.
TEST_F(KerchunkEngineTest, SwitchingOffWhileListenOnlyCannotBeLiftedTriesAgainEachMinute)
{
    struct Case
    {
        std::int32_t number;
        bool hostGone;
    };
    // 13 is an error number other than the named host ones.
    const Case cases[] = {{13, false},
                          {host::errnum::NotLoggedIn, false},
                          {host::errnum::RemoteMachineUnavailable, true},
                          {host::errnum::RpcCallFailed, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        messages.clear();
        node.clearFaults();
        node.setListenOnlyByUser(false);
        startOn();
        receive(0);
        receive(0);
        receive(0);
        ASSERT_TRUE(engine().TimerLO.isActive());
        // Two minutes into the 5-minute procedure, so the switch-off happens while the procedure
        // runs.
        listenOnlyTicks(2);
        // The fault is consumed by two calls, so the third SetListenOnly succeeds.
        node.injectFault("SetListenOnly", c.number, 2); // the switch-off's attempt and the first retry
        // Element 3 switches the section off; KerchunkActive drops to 0 whatever the outcome.
        click(3);
        EXPECT_EQ(state.KerchunkActive, 0);
        if (c.hostGone) {
            EXPECT_TRUE(program->isHostLost());
            EXPECT_TRUE(messages.shown().isEmpty());
            // A lost host ends the case: nothing else about the page or timers is checked.
            continue;
        }
        EXPECT_FALSE(program->isHostLost());
        EXPECT_FALSE(program->hasEnded());
        EXPECT_TRUE(node.state().listenOnly);
        EXPECT_TRUE(program->lampShown(core::MainState::lampListenOnly)) << "the lamp shows what the node is";
        // TimerLO keeps running after the switch-off, now only to carry the retries.
        EXPECT_TRUE(engine().TimerLO.isActive());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].MsgTitle, sectionTitle);
        EXPECT_EQ(messages.shown()[0].MsgBody,
                  QStringLiteral(
                      "\r\nC'era una procedura Listen Only in corso per 3 rilevamenti RX locale: \r\r"
                      "disattivando questa sezione sono stati azzerati tutti i rilevamenti RX locale e la "
                      "procedura in corso é stata annullata, \rma non é stato possibile togliere il Listen "
                      "Only sul tuo Link Radio: verrà riprovato ogni minuto "));
        EXPECT_TRUE(journal.contains(
            QStringLiteral("Kerchunk: sezione disattivata durante la procedura, impossibile "
                           "togliere il Listen Only (errore %1): nuovo tentativo tra un minuto")
                .arg(c.number)));

        // The first retry minute fails again, so listen-only stays and the timer keeps running.
        listenOnlyTicks(1);
        EXPECT_TRUE(node.state().listenOnly);
        EXPECT_TRUE(engine().TimerLO.isActive());
        // The second retry minute succeeds. The timer stops and "Listen Only tolto" becomes the
        // last journal line, with no new message box.
        listenOnlyTicks(1);
        EXPECT_FALSE(node.state().listenOnly) << "lifted a minute after the failed retry";
        EXPECT_FALSE(engine().TimerLO.isActive());
        EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
        EXPECT_TRUE(journal.lines().last().endsWith(QStringLiteral("Kerchunk: Listen Only tolto")));
        EXPECT_EQ(messages.shown().size(), 1);
        // The page stays as the switch-off left it.
        EXPECT_FALSE(shown(0));
        EXPECT_FALSE(shown(1));
        EXPECT_FALSE(shown(4));
        EXPECT_TRUE(shown(2));
        EXPECT_TRUE(inputsDisabled());
        // The minute count is cleared once listen-only is lifted.
        EXPECT_EQ(engine().series().ListenOnlyMinuteCount, 0);
    }
}

// With all options zero in opz.dat the sections end up not enabled, yet Save and Reset still work.
TEST_F(KerchunkEngineTest, SaveAndResetActBeforeTheSectionIsOperative)
{
    putDataFile(QStringLiteral("ponte_kc.dat"), "3\r\n5\r\n10\r\n");
    // Four zero lines in opz.dat leave the section switched off at start.
    putDataFile(QStringLiteral("opz.dat"), "0\r\n0\r\n0\r\n0\r\n");
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(node.stationConnects("*TEST*"));
    click(2);
    ASSERT_EQ(state.SectionsEnabled, 0);

    // Threshold 2 is below its allowed range, while 7 listen-only minutes is valid.
    setInput(0, QStringLiteral("2"));
    setInput(1, QStringLiteral("7"));
    // Save rejects the threshold with a range message, but still writes the valid field: the file
    // keeps 3 and takes 7, and input 0 goes back to "3".
    click(0);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, QStringLiteral("\r\n") + texts::thresholdRange());
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n7\r\n10\r\n"));
    EXPECT_EQ(input(0), QStringLiteral("3"));

    messages.clear();
    node.setListenOnlyByUser(true);
    // The next question box is answered yes in advance.
    messages.reply(core::replyYes);
    // Reset asks a question first. With yes it lifts listen-only set by the user, even though the
    // section is not operative.
    click(4);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgKind, core::MessageCall::kindQuestion);
    EXPECT_FALSE(node.state().listenOnly);
}

// Starting without ponte_kc.dat writes it with the defaults 3, 5 and 10, and the inputs show them.
TEST_F(KerchunkEngineTest, NoSettingsFileIsCreatedWithTheDefaults)
{
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n5\r\n10\r\n"));
    EXPECT_EQ(input(2), QStringLiteral("10"));
}

// A file with a missing line, or with 99999 as the reset value, is renamed to ponte_kc.dat.bak and
// replaced with the defaults. One message box tells the user, the journal names the backup, and
// the program still starts.
TEST_F(KerchunkEngineTest, ABrokenSettingsFileNoLongerStopsTheStart)
{
    const QByteArray broken[] = {"3\r\n5\r\n", "3\r\n5\r\n99999\r\n"};
    for (const QByteArray& content : broken) {
        messages.clear();
        putDataFile(QStringLiteral("ponte_kc.dat"), content);
        ASSERT_TRUE(startProgram()) << content.constData();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].MsgBody,
                  QStringLiteral(
                      "\r\nIl file ponte_kc.dat era danneggiato: è stato conservato come ponte_kc.dat.bak "
                      "e sostituito con le impostazioni predefinite. "));
        EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Kerchunk"));
        EXPECT_TRUE(journal.contains(QStringLiteral("ponte_kc.dat.bak")));
        // The backup keeps the broken content byte for byte.
        EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat.bak")), content);
        EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n5\r\n10\r\n"));
        EXPECT_EQ(input(2), QStringLiteral("10"));
    }
}

TEST_F(KerchunkEngineTest, EveryValueReplacedAtTheStartIsJournaled)
{
    struct Case
    {
        QByteArray file;
        QStringList journaled;
        QStringList inputs;
    };
    const Case cases[] = {
        {"99\r\n2\r\n40\r\n",
         {QStringLiteral("ponte_kc.dat, riga 1: letto \"99\", uso \"3\" (valori ammessi: da 3 a 30)"),
          QStringLiteral("ponte_kc.dat, riga 2: letto \"2\", uso \"5\" (valori ammessi: da 5 a 30)"),
          QStringLiteral("ponte_kc.dat, riga 3: letto \"40\", uso \"5\" (valori ammessi: da 5 a 31)")},
         {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("5")}},
        {"abc\r\n31\r\n10\r\n",
         {QStringLiteral("ponte_kc.dat, riga 1: letto \"abc\", uso \"3\" (valori ammessi: da 3 a 30)"),
          QStringLiteral("ponte_kc.dat, riga 2: letto \"31\", uso \"5\" (valori ammessi: da 5 a 30)")},
         {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10")}},
        // Kept: the order of the two minutes is checked only at a save, and 3.6 is 4.
        {"3.6\r\n20\r\n10\r\n", {}, {QStringLiteral("4"), QStringLiteral("20"), QStringLiteral("10")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.constData());
        // Only journal lines added by this start are compared, since earlier starts in the loop
        // added their own.
        const qsizetype seen = journalFrom(QStringLiteral("ponte_kc.dat")).size();
        putDataFile(QStringLiteral("ponte_kc.dat"), c.file);
        ASSERT_TRUE(startProgram());
        EXPECT_EQ(journalFrom(QStringLiteral("ponte_kc.dat")).mid(seen), c.journaled);
        EXPECT_EQ(inputs(), c.inputs);
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

// Lamp table: RX lights lamps 0 and 1, PTT lights lamp 1, carrier detect lights lamp 2, and TX
// lights lamps 2 and 3 while clearing the RX lamps. When SectionsEnabled is 0, TX and carrier
// detect light nothing, but RX and PTT still do.
TEST_F(KerchunkEngineTest, TheLampsFollowTheNodesEvents)
{
    startOn();
    // With KerchunkActive at 0 the events only drive lamps, which the final count of 0 confirms.
    state.KerchunkActive = 0; // lamps only: no receive is counted
    struct Step
    {
        const char* event;
        bool on;
        bool sectionsEnabled;
        // Expected state of lamps 0 to 3 after the event.
        std::array<bool, 4> lampsAfter; // lamps 0..3
    };
    const Step steps[] = {
        {"RX", true, true, {true, true, false, false}},
        {"TX", true, true, {false, false, true, true}},
        {"RX", true, true, {true, true, false, false}},
        {"RX", false, true, {false, false, false, false}},
        {"PTT", true, true, {false, true, false, false}},
        {"CD", true, true, {false, true, true, false}},
        {"TX", true, true, {false, false, true, true}},
        {"PTT", false, true, {false, false, false, false}},
        {"CD", true, true, {false, false, true, false}},
        {"CD", false, true, {false, false, false, false}},
        {"TX", true, false, {false, false, false, false}},
        {"CD", true, false, {false, false, false, false}},
        {"RX", true, false, {true, true, false, false}},
        {"TX", false, false, {true, true, false, false}},
        {"PTT", true, false, {false, true, false, false}},
        {"PTT", false, false, {false, false, false, false}},
        {"TX", true, true, {false, false, true, true}},
        {"TX", false, true, {false, false, false, false}},
    };
    for (const Step& s : steps) {
        // SectionsEnabled is set before each event, since the lamp rule for TX and carrier detect
        // depends on it.
        state.SectionsEnabled = s.sectionsEnabled ? 1 : 0;
        const std::string event = s.event;
        if (event == "RX") {
            engine().RX(s.on);
        } else if (event == "PTT") {
            engine().PTT(s.on);
        } else if (event == "TX") {
            engine().TX(s.on);
        } else {
            engine().CarrierDetect(s.on);
        }
        for (int lamp = 0; lamp < 4; ++lamp) {
            // The streamed event, its on flag, the enabled flag and the lamp number identify the
            // failing step.
            EXPECT_EQ(program->lampShown(lamp), s.lampsAfter[std::size_t(lamp)])
                << s.event << " " << s.on << " enabled " << s.sectionsEnabled << " lamp " << lamp;
        }
    }
    EXPECT_EQ(engine().series().LocalRxCount, 0);
}

// A link loss stops the reset timer but keeps the series and its elapsed minutes. After
// reconnection, the next receive resumes the reset timer from 3 minutes, so 7 more ticks reach the
// 10-minute reset.
TEST_F(KerchunkEngineTest, ASeriesGoesOnAfterALinkLossAndItsResetTimeResumes)
{
    startOn();
    receive(1);
    resetTicks(3);
    // Dropping the link stops the reset timer while the series is kept.
    node.dropLink();
    EXPECT_FALSE(engine().TimerReset.isActive());
    ASSERT_TRUE(node.stationConnects("*TEST*"));
    receive(1);
    EXPECT_EQ(engine().series().LocalRxCount, 2);
    EXPECT_TRUE(engine().TimerReset.isActive());
    EXPECT_EQ(engine().series().ResetMinuteCount, 3);
    resetTicks(7);
    EXPECT_EQ(engine().series().LocalRxCount, 0) << "the interrupted series still runs out";
}

// If the end of the third receive arrives while the link is down, the series stays at 3 with no
// procedure. The next receive must start a new series rather than leave the detection stuck at 3.
TEST_F(KerchunkEngineTest, AThirdReceiveWhoseEndWasLostDoesNotStickTheDetection)
{
    startOn();
    receive(1);
    receive(1);
    node.setLocalReceive(true);
    node.dropLink(); // the end of the third receive arrives while the section is locked
    node.setLocalReceive(false);
    ASSERT_TRUE(node.stationConnects("*TEST*"));
    // The count reached 3 but no evaluation ran, so TimerLO is still off.
    EXPECT_EQ(engine().series().LocalRxCount, 3);
    EXPECT_FALSE(engine().TimerLO.isActive());

    receive(1);
    // The stale 3 is dropped, and this receive counts as 1 with a fresh reset timer.
    EXPECT_EQ(engine().series().LocalRxCount, 1) << "a new series";
    EXPECT_TRUE(engine().TimerReset.isActive());
    receive(1);
    receive(1);
    EXPECT_TRUE(engine().TimerLO.isActive());
    // Only the procedure started after reconnection is logged: four lines.
    EXPECT_EQ(logLines(), 4);
}

// With the section switched off by opz.dat, receives are not counted even if SectionsEnabled is
// forced to 1. No procedure starts and no log file appears.
TEST_F(KerchunkEngineTest, WithTheSectionOffReceivesAreNotCounted)
{
    putDataFile(QStringLiteral("opz.dat"), "0\r\n0\r\n0\r\n0\r\n");
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(node.stationConnects("*TEST*"));
    state.SectionsEnabled = 1; // another section released the link
    for (int i = 0; i < 3; ++i) {
        receive(0);
    }
    EXPECT_FALSE(engine().TimerLO.isActive());
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(dataFileExists(texts::logFileName()));
}

// When TimerLO's last minute fails to lift listen-only, remote-unavailable and RPC-failed errors
// mark the host lost, and error 13 leaves TimerLO running to retry. None of them shows a message
// box.
TEST_F(KerchunkEngineTest, TimerFailuresFollowTheWindowsErrorPolicy)
{
    struct Case
    {
        std::int32_t number;
        bool hostLost;
    };
    const Case cases[] = {
        {host::errnum::RemoteMachineUnavailable, true}, {host::errnum::RpcCallFailed, true}, {13, false}};
    for (const Case& c : cases) {
        messages.clear();
        node.clearFaults();
        node.setListenOnlyByUser(false);
        startOn("3\r\n5\r\n10\r\n");
        receive(0);
        receive(0);
        receive(0);
        ASSERT_TRUE(engine().TimerLO.isActive());
        // A single fault, so only the next SetListenOnly fails.
        node.injectFault("SetListenOnly", c.number);
        // With 5 listen-only minutes, a count of 4 makes this one tick the procedure's last
        // minute, the one that lifts listen-only.
        engine().series().ListenOnlyMinuteCount = 4;
        engine().TimerLO_Timer();
        EXPECT_EQ(program->isHostLost(), c.hostLost) << c.number;
        EXPECT_TRUE(messages.shown().isEmpty()) << c.number;
        if (!c.hostLost) {
            // Lifting listen-only is not given up: the minute timer tries again.
            EXPECT_FALSE(program->hasEnded());
            EXPECT_TRUE(engine().TimerLO.isActive());
        }
    }
}

// At the end of a procedure, a failed lift of listen-only is retried at the next minute. With two
// faults, the 5th tick's attempt and the 6th tick's retry fail, and the 7th tick lifts it and
// returns the page to idle.
TEST_F(KerchunkEngineTest, LiftingListenOnlyAtTheEndIsTriedEachMinuteUntilItWorks)
{
    const std::int32_t failures[] = {13, host::errnum::NotLoggedIn};
    for (std::int32_t number : failures) {
        SCOPED_TRACE(number);
        messages.clear();
        node.clearFaults();
        node.setListenOnlyByUser(false);
        startOn("3\r\n5\r\n10\r\n");
        receive(0);
        receive(0);
        receive(0);
        ASSERT_TRUE(node.state().listenOnly);
        node.injectFault("SetListenOnly", number, 2);
        listenOnlyTicks(5 + 1);
        EXPECT_TRUE(node.state().listenOnly) << "two failed attempts, a minute apart";
        EXPECT_TRUE(program->lampShown(core::MainState::lampListenOnly));
        EXPECT_TRUE(engine().TimerLO.isActive());
        EXPECT_TRUE(messages.shown().isEmpty());
        listenOnlyTicks(1);
        EXPECT_FALSE(node.state().listenOnly) << "lifted at the next minute, not a whole procedure later";
        EXPECT_FALSE(engine().TimerLO.isActive());
        EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
        expectIdlePage();
        EXPECT_TRUE(journal.contains(QStringLiteral("Kerchunk: fine della procedura, Listen Only tolto")));
    }
}

// A not-logged-in error from either listen-only call at the third short receive ends the
// evaluation quietly. No procedure, message, alert or label 12 notice follows, and the program
// keeps running.
TEST_F(KerchunkEngineTest, ANodeNotLoggedInAtTheEvaluationStartsNoProcedureAndIsNotFatal)
{
    for (const char* operation : {"GetListenOnly", "SetListenOnly"}) {
        SCOPED_TRACE(operation);
        messages.clear();
        node.clearFaults();
        startOn();
        receive(0);
        receive(0);
        // The fault is set just before the third receive, so it hits the evaluation and not the
        // counting of the first two.
        node.injectFault(operation, host::errnum::NotLoggedIn);
        receive(0);
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_FALSE(program->hasEnded());
        EXPECT_FALSE(engine().TimerLO.isActive());
        EXPECT_FALSE(node.state().listenOnly);
        EXPECT_FALSE(alertShown());
        EXPECT_EQ(label(12), QString());
    }
}

// Any other error during the evaluation, whether a named host error or a plain number such as 5,
// shows the fatal box for ControllaRXlocali and ends the program before the log is written.
TEST_F(KerchunkEngineTest, EveryErrorOfTheEvaluationIsFatal)
{
    for (std::int32_t number : {host::errnum::RemoteMachineUnavailable, std::int32_t(5)}) {
        messages.clear();
        node.clearFaults();
        startOn();
        receive(0);
        receive(0);
        node.injectFault("GetListenOnly", number);
        receive(0);
        ASSERT_EQ(messages.shown().size(), 1) << number;
        EXPECT_EQ(messages.shown()[0].MsgBody, fatal(number, "ControllaRXlocali"));
        EXPECT_TRUE(program->hasEnded());
        EXPECT_FALSE(dataFileExists(texts::logFileName()));
    }
}

// A directory with the log file's name makes the log unwritable. The section shows one message box
// with that file name, and the procedure still starts.
TEST_F(KerchunkEngineTest, ALogThatCannotBeWrittenIsReportedAndTheProcedureGoesOn)
{
    startOn();
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(texts::logFileName()));
    receive(0);
    receive(0);
    receive(0);
    EXPECT_TRUE(engine().TimerLO.isActive()) << "listen-only will still be taken off in time";
    EXPECT_TRUE(node.state().listenOnly);
    EXPECT_FALSE(program->hasEnded());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgTitle, sectionTitle);
    EXPECT_TRUE(messages.shown()[0].MsgBody.startsWith(
        QStringLiteral("\r\nImpossibile scrivere nel file Log_Ponte_Kerchunk.txt: ")));
}

// Element 5 opens the log. A missing or empty log file gives the same message, no viewer is
// opened, and no file is left: an empty one is removed.
TEST_F(KerchunkEngineTest, VediLogWithoutALogSaysSoAndLeavesNoFile)
{
    startOn();
    int viewers = 0;
    // Counts calls of the log viewer, which must never be reached here.
    section->showLog = [&](kerchunk::LogSnapshot&&) { ++viewers; };
    for (bool emptyFile : {false, true}) {
        messages.clear();
        if (emptyFile) {
            putDataFile(texts::logFileName(), QByteArray());
        }
        click(5);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].MsgBody,
                  QStringLiteral("\r\nFile Log_Ponte_Kerchunk.txt vuoto oppure non trovato. "));
        EXPECT_EQ(messages.shown()[0].MsgTitle, sectionTitle);
        EXPECT_FALSE(dataFileExists(texts::logFileName()));
    }
    EXPECT_EQ(viewers, 0);
}

// A link loss during a procedure disables the sections, hides menu entry 1 and stops the reset
// timer. TimerLO keeps ticking so listen-only is still lifted at the end, and reconnection enables
// the sections again.
TEST_F(KerchunkEngineTest, ALinkLossDoesNotStrandAListenOnlyProcedure)
{
    ASSERT_TRUE(startProgram());
    state.KerchunkActive = 1;
    node.stationConnects("*TEST*");
    // Timers are started directly to stand in for a running procedure and series without feeding
    // any receives.
    engine().TimerLO.start(); // a procedure is under way
    engine().TimerReset.start();
    node.dropLink();
    EXPECT_EQ(state.SectionsEnabled, 0);
    EXPECT_FALSE(program->panel.menuEntryShown(1));
    EXPECT_FALSE(engine().TimerReset.isActive());
    EXPECT_TRUE(engine().TimerLO.isActive()) << "its minutes still lift listen-only at their end";

    node.stationConnects("*TEST*");
    EXPECT_TRUE(engine().TimerLO.isActive());
    EXPECT_EQ(state.SectionsEnabled, 1);
}

// The section's timers are its own: when the node program is lost, the station turns out to be no
// link, or the program ends, none of them may tick on. A refused station stops the receive's
// timing before its notice, which waits for an "OK".
TEST_F(KerchunkEngineTest, TheTimersStopWhenTheProgramGoes)
{
    // The same setup is run for each way the program can go. The callsign is reset on each pass
    // because the refused-station case changes it.
    for (const std::string how : {"host lost", "station refused", "program ended"}) {
        SCOPED_TRACE(how);
        messages.clear();
        // This callsign form is accepted, so startOn can connect.
        node.setCallsign("QX1GG-L");
        node.setLocalReceive(false);
        startOn();
        receive(1);
        // Leaves a receive open so its timer, TimerRXlocale, is running when the program goes.
        node.setLocalReceive(true); // a second receive in progress
        engine().TimerLO.start();   // and a procedure under way
        ASSERT_TRUE(engine().TimerRXlocale.isActive());
        ASSERT_TRUE(engine().TimerReset.isActive());
        if (how == "host lost") {
            program->HostLost();
        } else if (how == "station refused") {
            // ControllaQRZ refuses this callsign form and returns false.
            node.setCallsign("QX1GG");
            bool timingWhileOpen = true;
            // The callback runs while the notice box is open and records whether the receive timer
            // was still running then. It must already be stopped before the box waits for its OK.
            messages.whileOpen([&] { timingWhileOpen = engine().TimerRXlocale.isActive(); });
            EXPECT_FALSE(program->ControllaQRZ());
            EXPECT_FALSE(timingWhileOpen);
        } else {
            program->closeByProgram(QStringLiteral("prova"));
        }
        EXPECT_FALSE(engine().TimerLO.isActive());
        EXPECT_FALSE(engine().TimerReset.isActive());
        EXPECT_FALSE(engine().TimerRXlocale.isActive());
    }
}
