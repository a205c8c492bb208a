/*
 * Exercises the listen-only section against a fake node, clock and message box supplied by the
 * main-window fixture. Each test writes `ponte_kc.dat` (threshold seconds, listen-only minutes,
 * reset minutes) and `opz.dat` (first line turns the section on), starts the program, connects the
 * link, then drives local receives and one-minute ticks by hand. A series of three receives, each
 * shorter than the threshold, puts the node in listen-only for the set minutes, writes a four-line
 * record to the log and shows the procedure on the page. The tests then check the labels, buttons,
 * timers, lamps, log file, journal and messages that the section leaves behind.
 */
#include "sections/kerchunk/KerchunkSection.h"

#include "MainWindowFixture.h"
#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/pages/KerchunkPage.h"
#include "host/HostError.h"
#include "sections/kerchunk/KerchunkTexts.h"
#include "sections/kerchunk/LogListModel.h"
#include "sections/kerchunk/VisualLog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

using namespace pg;
using core::FrmMain;
namespace texts = kerchunk::texts;

namespace {

// Title that every message from this section is expected to carry; the reset-now question is the
// one exception and uses the program's own title.
const QString sectionTitle = QStringLiteral("Sezione Ponte_Kerchunk");

// Builds the body of the fatal error message for an error number and the procedure that met it. A
// non-negative number gets one extra space before its digits; a negative one does not.
QString fatal(int number, const char* procedure)
{
    return QStringLiteral("\r\nERRORE INTERNO CODICE ") + (number < 0 ? QString() : QStringLiteral(" ")) +
           QString::number(number) + QStringLiteral(" SU ") + QString::fromLatin1(procedure) +
           QStringLiteral(" \rPONTEGUARD VERRA' TERMINATO. ");
}

// Fixture for every test below. It owns the section under test and adds helpers that read the page
// by the indices the section uses: labels 8 to 10 hold the three receive durations, 11 and 12 the
// notice, 17 the listen-only progress and 18 the reset progress. Buttons 0 to 5 are save, cancel,
// switch on, switch off, reset now and show log.
class KerchunkTest : public test::MainWindowFixture
{
protected:
    // The voice file is put in place before anything else runs, ahead of any data file that a test
    // writes.
    void SetUp() override { putVoiceFile(); }
    // `section`, as a member, is destroyed only after this body has run, so the monitor, the
    // window and the program are released while the section still exists.
    ~KerchunkTest() override
    {
        // The window goes first: it must not outlive the section that handles its events.
        linkMonitor.reset();
        frm.reset();
        program.reset();
    }

    // Builds a fresh section bound to the program and to its window's listen-only page. Assigning
    // to the unique pointer destroys any section left from an earlier start, so a test that
    // restarts the program in a loop always drives the newest one.
    void installSections() override
    {
        section = std::make_unique<kerchunk::KerchunkSection>(*program, *frm->PageKerchunk);
    }

    // Writing truncates any file already there. The ASSERT only returns from this helper, so the
    // calling test goes on after a failed open.
    void putDataFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dataDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one both read as an empty array; `dataFileExists` tells them
    // apart.
    QByteArray dataFile(const QString& name) const
    {
        QFile file(dataDir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool dataFileExists(const QString& name) const { return QFile::exists(dataDir.filePath(name)); }
    QByteArray log() const { return dataFile(texts::logFileName()); }
    // Counts CRLF pairs in the log. The tests rely on each started or refused procedure adding
    // exactly four lines, so `4 * records` is the expected total.
    int logLines() const { return int(log().count("\r\n")); }

    // Starts the program with the section on and these settings, then connects the link.
    void startOn(const QByteArray& settings = "3\r\n5\r\n10\r\n")
    {
        putDataFile(QStringLiteral("ponte_kc.dat"), settings);
        // A first line of 1 starts the section on; the other three lines are left at 0.
        putDataFile(QStringLiteral("opz.dat"), "1\r\n0\r\n0\r\n0\r\n");
        ASSERT_TRUE(startProgram());
        ASSERT_TRUE(node.stationConnects("*TEST*"));
        // With the section on, connecting the link must release it to the sections at once;
        // `SaveAndResetActBeforeTheSectionIsOperative` shows that switching on while already
        // connected does not.
        ASSERT_EQ(state.SectionsEnabled, 1);
        frm->OpenSection(1);
    }

    core::KerchunkPage& page() const { return *frm->PageKerchunk; }
    kerchunk::KerchunkEngine& engine() const { return section->engine(); }
    QString label(int element) const { return page().LabelKerchunk[std::size_t(element)]->text(); }
    bool shown(int button) const { return !page().ImagePulsanteKerchunk[std::size_t(button)]->isHidden(); }
    // `inputsEnabled` and `inputsDisabled` are not each other's negation: each needs all three
    // minute inputs in the same state, so a mixed page fails both.
    bool inputsEnabled() const
    {
        return page().TextMin[0]->isEnabled() && page().TextMin[1]->isEnabled() &&
               page().TextMin[2]->isEnabled();
    }
    bool inputsDisabled() const
    {
        return !page().TextMin[0]->isEnabled() && !page().TextMin[1]->isEnabled() &&
               !page().TextMin[2]->isEnabled();
    }
    QStringList durations() const { return {label(8), label(9), label(10)}; }
    // Calls the click handler directly, bypassing the mouse; some tests use `QTest::mouseClick`
    // instead to prove that the widget is wired to the same handler.
    void click(int element) { section->ImagePulsanteKerchunk_Click(element); }

    // A local receive on the link's radio lasting `seconds` whole seconds of the one-second tick.
    void receive(int seconds)
    {
        // Raising the node's local-receive flag is what starts the receive timing. The loop then
        // checks that the one-second timer is running before each tick, so a receive that was
        // never counted fails here.
        node.setLocalReceive(true);
        for (int i = 0; i < seconds; ++i) {
            ASSERT_TRUE(program->TimerRXlocale.isActive());
            // The clock moves before the tick, so the handler sees one more whole second each
            // time. With `seconds` set to 2 the section shows "2 sec.", and with 0 it shows 0
            // seconds.
            clock.advance(std::chrono::seconds(1));
            engine().TimerRXlocale_Timer();
        }
        // The extra 400 ms before the end does not round the duration up: the worked example still
        // shows "2 sec." after 2.4 seconds.
        clock.advance(std::chrono::milliseconds(400));
        node.setLocalReceive(false);
    }
    // Fires `count` ticks of a one-minute timer through a pointer to an engine handler. The timer
    // must still be active before each tick, so a procedure or reset that ends too early fails
    // with the index of the tick.
    void minuteTicks(QTimer& timer, void (kerchunk::KerchunkEngine::*tick)(), int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(timer.isActive()) << "tick " << i;
            clock.advance(std::chrono::minutes(1));
            (engine().*tick)();
        }
    }
    // Idle page: save shown, cancel hidden, inputs editable and the procedure image hidden.
    void expectIdlePage()
    {
        EXPECT_TRUE(shown(0));
        EXPECT_FALSE(shown(1));
        EXPECT_TRUE(inputsEnabled());
        EXPECT_TRUE(page().ImageKerchunk->isHidden());
    }

    std::unique_ptr<kerchunk::KerchunkSection> section;
};

} // namespace

// Settings 15/10/20. Receives of 2, 1 and 0 seconds are all below 15 seconds, so the third one
// starts a 10-minute listen-only procedure. Nine minute ticks leave the node in listen-only; the
// tenth lifts it and returns the page to idle.
TEST_F(KerchunkTest, TheWorkedExampleStartsAndEndsAListenOnlyProcedure)
{
    startOn("15\r\n10\r\n20\r\n");
    clock.set(test::at(2025, 3, 24, 21, 14, 0));
    // One receive opens a series: its duration shows, save hides, reset now shows, the inputs
    // lock, and the 20-minute reset count starts at 0.
    receive(2);
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("2 sec."), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_FALSE(shown(0)) << "Salva is hidden while a series is open";
    EXPECT_TRUE(shown(4));
    EXPECT_TRUE(inputsDisabled());
    EXPECT_TRUE(program->TimerReset.isActive());
    EXPECT_EQ(label(18), QStringLiteral("(sono trascorsi 0 minuti)"));
    EXPECT_FALSE(program->TimerRXlocale.isActive()) << "the end of a receive stops its timing";

    minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, 1);
    EXPECT_EQ(label(18), QStringLiteral("(sono trascorsi 1 minuti)"));
    receive(1);
    // The clock is set just before the third receive because that receive's end is when the log
    // record is dated, "24/03/2025 ore 21:15:07".
    clock.set(test::at(2025, 3, 24, 21, 15, 7));
    receive(0);

    EXPECT_TRUE(node.state().listenOnly);
    EXPECT_TRUE(program->lampShown(core::MainState::lampListenOnly));
    EXPECT_EQ(durations(),
              (QStringList{QStringLiteral("2 sec."), QStringLiteral("1 sec."), QStringLiteral("-")}));
    EXPECT_EQ(label(11), QStringLiteral("Sono stati rilevati tre RX Locali di durata inferiore a 15 sec."));
    EXPECT_EQ(label(12),
              QStringLiteral("La procedura é stata avviata: il tuo Link rimarrà in Listen Only per 10 min."));
    EXPECT_EQ(label(17), QStringLiteral("(sono trascorsi 0 minuti)"));
    EXPECT_FALSE(page().ImageKerchunk->isHidden());
    EXPECT_TRUE(program->TimerLO.isActive());
    // The procedure does not stop the reset count; the reset runs out by its own minutes.
    EXPECT_TRUE(program->TimerReset.isActive()) << "the reset time runs out on its own";
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(4));
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(inputsDisabled());
    // The log is stored in single-byte text, so the degree sign and the accented letters are
    // compared as the bytes 0xB0 and 0xE9.
    EXPECT_TRUE(
        log().startsWith("24/03/2025 ore 21:15:07 - Sono stati rilevati tre RX Locali di durata inferiore a "
                         "15 secondi per come definito.\r\n1\xb0 RX Locale di 2 secondi - 2\xb0 RX Locale di "
                         "1 secondi - 3\xb0 RX Locale di 0 secondi\r\nLa procedura \xe9 stata avviata"))
        << log().constData();
    // One started procedure writes four log lines: the heading, the three durations, the outcome
    // and one more line.
    EXPECT_EQ(logLines(), 4);
    EXPECT_TRUE(messages.shown().isEmpty());

    minuteTicks(program->TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, 9);
    EXPECT_EQ(label(17), QStringLiteral("(sono trascorsi 9 minuti)"));
    EXPECT_TRUE(node.state().listenOnly);
    minuteTicks(program->TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, 1);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(program->TimerLO.isActive());
    EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(label(11), QString());
    EXPECT_EQ(label(12), QString());
    EXPECT_EQ(label(17), texts::idleProgress());
    expectIdlePage();
    // Reset now stays hidden after the procedure ends and shows again only at the next periodic
    // link check, triggered below by hand.
    EXPECT_FALSE(shown(4)) << "Resetta adesso waits for the next periodic check";
    EXPECT_EQ(logLines(), 4) << "the end of a procedure is not logged";

    linkMonitor->TimerControllo_Timer();
    EXPECT_TRUE(shown(4));
}

// Threshold 15 s. A receive lasting exactly 15 s is not short, so any series that contains one
// starts nothing. The cases run one after another on the same link: each triple forms its own
// series, and a series that started a procedure is cancelled before the next case.
TEST_F(KerchunkTest, AReceiveAsLongAsTheThresholdIsNotShort)
{
    startOn("15\r\n5\r\n10\r\n");
    struct Case
    {
        int seconds[3];
        bool started;
    };
    // {14, 15, 1} and {0, 0, 15} fail on the 15; {15, 0, 0} fails on the first receive. Only the
    // all-short triples start a procedure.
    const Case cases[] = {
        {{14, 15, 1}, false}, {{15, 0, 0}, false}, {{0, 0, 15}, false},
        {{14, 14, 14}, true}, {{0, 0, 0}, true},
    };
    int records = 0;
    for (const Case& c : cases) {
        for (int s : c.seconds) {
            receive(s);
        }
        EXPECT_EQ(program->TimerLO.isActive(), c.started) << c.seconds[0] << c.seconds[1] << c.seconds[2];
        EXPECT_EQ(node.state().listenOnly, c.started);
        records += c.started ? 1 : 0;
        // Only started series write to the log, so after the two started cases the log holds eight
        // lines.
        EXPECT_EQ(logLines(), 4 * records);
        if (!c.started) {
            EXPECT_EQ(label(11), QString()) << "a series that is no kerchunk shows nothing";
            // An evaluated series that started nothing keeps its durations on the page; for {14,
            // 15, 1} the third label reads "1 sec.".
            EXPECT_EQ(durations()[2],
                      c.seconds[2] == 0 ? QStringLiteral("-") : QStringLiteral("%1 sec.").arg(c.seconds[2]))
                << "the durations of the last series stay";
        } else {
            click(1); // Annulla
        }
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Settings 3/5/7. A series of two receives survives six reset minutes and is cleared at the
// seventh: durations return to "-", the count returns to 0 and the page goes back to idle.
TEST_F(KerchunkTest, AnIncompleteSeriesIsDiscardedAtTheResetTime)
{
    startOn("3\r\n5\r\n7\r\n");
    receive(1);
    receive(2);
    minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, 6);
    EXPECT_EQ(label(18), QStringLiteral("(sono trascorsi 6 minuti)"));
    EXPECT_EQ(durations()[1], QStringLiteral("2 sec."));
    EXPECT_FALSE(shown(0));
    minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, 1);
    EXPECT_FALSE(program->TimerReset.isActive());
    EXPECT_EQ(label(18), texts::idleProgress());
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(engine().series().LocalRxCount, 0);
    expectIdlePage();

    // The next receive opens a new series: two more are not enough.
    receive(1);
    receive(1);
    EXPECT_FALSE(program->TimerLO.isActive());
    EXPECT_EQ(engine().series().LocalRxCount, 2);
    receive(1);
    EXPECT_TRUE(program->TimerLO.isActive());
}

// Settings 3/5/10. Three 5-second receives are not short, so the series is evaluated with no
// action while its reset count keeps running. After eight minutes, a new receive opens a new
// series and restarts the count at 0. From then on it takes ten minute ticks to clear the new
// series, not the two that the old count had left.
TEST_F(KerchunkTest, ANewSeriesRestartsTheResetTime)
{
    startOn("3\r\n5\r\n10\r\n");
    receive(5);
    receive(5);
    receive(5); // evaluated, no action; the reset time goes on
    minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, 8);
    receive(1);
    EXPECT_EQ(label(18), QStringLiteral("(sono trascorsi 0 minuti)"));
    minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, 9);
    EXPECT_EQ(engine().series().LocalRxCount, 1) << "ten minutes from the new series' first receive";
    minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, 1);
    EXPECT_EQ(engine().series().LocalRxCount, 0);
}

// Each case restarts the program with its own settings, plays its receives, then fires its reset
// ticks, and compares only the journal lines added since the case began. Cases cover a series that
// is not all short, series cleared at the reset time with two receives and with one receive
// (singular wording), and a started procedure.
TEST_F(KerchunkTest, ASeriesThatBringsNoListenOnlySaysWhyInTheJournal)
{
    struct Case
    {
        QByteArray settings;
        std::vector<int> receives;
        int resetTicks;
        QStringList journaled;
    };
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
        // Lines journaled by earlier cases are counted here and skipped below, so each case sees
        // only its own entries.
        const qsizetype seen = journalFrom(QStringLiteral("Kerchunk: ")).size();
        startOn(c.settings);
        for (int seconds : c.receives) {
            receive(seconds);
        }
        minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, c.resetTicks);
        EXPECT_EQ(journalFrom(QStringLiteral("Kerchunk: ")).mid(seen), c.journaled);
        // The started case leaves a procedure running; its timer is stopped so that the next case
        // starts from a quiet state.
        program->TimerLO.stop();
    }
}

// While a procedure runs, a transmit from the node lights lamps 2 and 3 and clears them again. No
// receive timing starts, the series count stays 0 and the log is unchanged, and the page keeps
// cancel shown and save hidden.
TEST_F(KerchunkTest, AReceiveDuringAProcedureOnlyDrivesTheLamps)
{
    startOn();
    receive(0);
    receive(0);
    receive(0);
    ASSERT_TRUE(program->TimerLO.isActive());
    const QByteArray before = log();
    // The node sends local audio on the network again (its user took listen-only off).
    engine().TX(true);
    EXPECT_TRUE(program->lampShown(2));
    EXPECT_TRUE(program->lampShown(3));
    EXPECT_FALSE(program->TimerRXlocale.isActive());
    EXPECT_EQ(engine().series().LocalRxCount, 0);
    engine().TX(false);
    EXPECT_FALSE(program->lampShown(2));
    EXPECT_FALSE(program->lampShown(3));
    EXPECT_EQ(log(), before);
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(0));
}

// The user puts the node in listen-only while the third short receive is still in progress. The
// section then shows that it did not start the procedure, writes a four-line record with that
// outcome, starts no timer and clears the series.
TEST_F(KerchunkTest, ANodeAlreadyInListenOnlyGetsTheNoticeAndARecord)
{
    startOn("3\r\n5\r\n10\r\n");
    receive(1);
    receive(1);
    node.setLocalReceive(true);
    node.setListenOnlyByUser(true); // a chat command put it there while the third receive lasted
    node.setLocalReceive(false);
    EXPECT_EQ(label(11), QStringLiteral("Sono stati rilevati tre RX Locali di durata inferiore a 3 sec."));
    EXPECT_EQ(
        label(12),
        QStringLiteral("La procedura non é stata avviata perchè il tuo Link risulta già in Listen Only"));
    EXPECT_FALSE(program->TimerLO.isActive());
    EXPECT_TRUE(node.state().listenOnly);
    EXPECT_TRUE(page().ImageKerchunk->isHidden());
    EXPECT_FALSE(shown(1));
    // The refusal line is stored with single-byte accented letters, as in the worked example.
    EXPECT_TRUE(
        log().contains("\r\nLa procedura non \xe9 stata avviata perch\xe8 il tuo Link risulta gi\xe0 in "
                       "Listen Only\r\n"));
    EXPECT_EQ(logLines(), 4);
    EXPECT_EQ(engine().series().LocalRxCount, 0);

    linkMonitor->TimerControllo_Timer(); // the periodic check clears the notice
    EXPECT_EQ(label(11), QString());
    EXPECT_EQ(label(12), QString());
}

// Settings 3/10/20. After three listen-only minutes, a real mouse click on cancel lifts
// listen-only at once. The timer stops, the minute count and progress reset and the page returns
// to idle, while the log keeps its single four-line record.
TEST_F(KerchunkTest, AnnullaEndsTheProcedureAtOnce)
{
    startOn("3\r\n10\r\n20\r\n");
    receive(0);
    receive(0);
    receive(0);
    minuteTicks(program->TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, 3);
    EXPECT_EQ(label(17), QStringLiteral("(sono trascorsi 3 minuti)"));
    QTest::mouseClick(page().ImagePulsanteKerchunk[1], Qt::LeftButton);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(program->TimerLO.isActive());
    EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
    EXPECT_EQ(label(17), texts::idleProgress());
    EXPECT_EQ(engine().series().ListenOnlyMinuteCount, 0);
    expectIdlePage();
    EXPECT_EQ(logLines(), 4);
}

// Switching the section off during a procedure lifts listen-only, stops both minute timers and
// clears the series. It shows one notice and journals the event. It writes 0 as the first line of
// `opz.dat`, and leaves only the switch-on button of the four command buttons checked here, with
// the inputs locked.
TEST_F(KerchunkTest, SwitchingOffDuringAProcedureTakesListenOnlyOffAndSaysSo)
{
    startOn();
    receive(0);
    receive(0);
    receive(0);
    ASSERT_TRUE(program->TimerLO.isActive());
    click(3);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(program->TimerLO.isActive());
    EXPECT_FALSE(program->TimerReset.isActive());
    EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgTitle, sectionTitle);
    EXPECT_EQ(messages.shown()[0].MsgKind, core::MessageCall::kindNotice);
    EXPECT_EQ(
        messages.shown()[0].MsgBody,
        QStringLiteral(
            "\r\nC'era una procedura Listen Only in corso per 3 rilevamenti RX locale: \r\rdisattivando "
            "questa sezione sono stati azzerati tutti i rilevamenti RX locale, \rla procedura in "
            "corso é stata annullata ed é stato tolto il Listen Only sul tuo Link Radio "));
    EXPECT_TRUE(journal.contains(
        QStringLiteral("Kerchunk: sezione disattivata durante la procedura, Listen Only tolto")));
    EXPECT_EQ(state.KerchunkActive, 0);
    EXPECT_EQ(dataFile(QStringLiteral("opz.dat")), QByteArray("0\r\n0\r\n0\r\n0\r\n"));
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(4));
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(3));
    EXPECT_TRUE(inputsDisabled());
    EXPECT_FALSE(page().LabelKerchunk[13]->isEnabled());
    EXPECT_EQ(label(11), QString());
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(logLines(), 4);

    // Off, the receives still light the lamps but are not counted; switching off again says nothing.
    node.setLocalReceive(true);
    EXPECT_TRUE(program->lampShown(3));
    EXPECT_FALSE(program->TimerRXlocale.isActive());
    node.setLocalReceive(false);
    messages.clear();
    click(3);
    EXPECT_TRUE(messages.shown().isEmpty());

    // Switching back on writes 1 to `opz.dat` again and brings back save, reset now and editable
    // inputs. No timer starts until a receive arrives.
    click(2);
    EXPECT_EQ(state.KerchunkActive, 1);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(4));
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(2));
    EXPECT_TRUE(inputsEnabled());
    EXPECT_TRUE(page().LabelKerchunk[21]->isEnabled());
    EXPECT_FALSE(program->TimerReset.isActive()) << "switching on starts no timer";
    EXPECT_EQ(dataFile(QStringLiteral("opz.dat")), QByteArray("1\r\n0\r\n0\r\n0\r\n"));
}

// Lifting listen-only at switch-off is made to fail twice. Error 13 and not-logged-in are kept as
// plain failures: listen-only stays, the lamp stays on, the timer keeps running and one notice
// says a retry comes each minute. The first minute's retry fails, and the second minute's
// succeeds. Remote-machine-unavailable and RPC failure instead mark the host as lost and show no
// message.
TEST_F(KerchunkTest, SwitchingOffWhileListenOnlyCannotBeLiftedTriesAgainEachMinute)
{
    struct Case
    {
        std::int32_t number;
        bool hostGone;
    };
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
        ASSERT_TRUE(program->TimerLO.isActive());
        minuteTicks(program->TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, 2);
        // The count of 2 covers the attempt made by the switch-off and the first retry; the third
        // attempt succeeds.
        node.injectFault("SetListenOnly", c.number, 2); // the switch-off's attempt and the first retry
        click(3);
        EXPECT_EQ(state.KerchunkActive, 0);
        if (c.hostGone) {
            EXPECT_TRUE(program->isHostLost());
            EXPECT_TRUE(messages.shown().isEmpty());
            // With the host lost, the rest of this case would not apply; the next case restarts
            // the program.
            continue;
        }
        EXPECT_FALSE(program->isHostLost());
        EXPECT_FALSE(program->hasEnded());
        EXPECT_TRUE(node.state().listenOnly);
        EXPECT_TRUE(program->lampShown(core::MainState::lampListenOnly)) << "the lamp shows what the node is";
        EXPECT_TRUE(program->TimerLO.isActive());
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

        minuteTicks(program->TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, 1);
        EXPECT_TRUE(node.state().listenOnly);
        EXPECT_TRUE(program->TimerLO.isActive());
        minuteTicks(program->TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, 1);
        EXPECT_FALSE(node.state().listenOnly) << "lifted a minute after the failed retry";
        EXPECT_FALSE(program->TimerLO.isActive());
        EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
        // The successful retry journals its own line, and no second message is shown.
        EXPECT_TRUE(journal.lines().last().endsWith(QStringLiteral("Kerchunk: Listen Only tolto")));
        EXPECT_EQ(messages.shown().size(), 1);
        // The page stays as the switch-off left it.
        EXPECT_FALSE(shown(0));
        EXPECT_FALSE(shown(1));
        EXPECT_FALSE(shown(4));
        EXPECT_TRUE(shown(2));
        EXPECT_TRUE(inputsDisabled());
        // The retry does not bring back the procedure's page: it stays as the switch-off left it,
        // and the minute count is 0.
        EXPECT_EQ(engine().series().ListenOnlyMinuteCount, 0);
    }
}

// Typing into a minute input marks it changed and turns the save frame red. A save with 2, 40 and
// 99 shows one message per fault, in input order, and then the message about the reset needing to
// exceed listen-only. It writes the corrected 3/5/6, clears the marks and turns the frame black.
// Valid values save without a message.
TEST_F(KerchunkTest, SaveShowsItsMessagesInOrderAndWritesTheFile)
{
    startOn();
    // Ctrl+A selects the existing text so that the typed "40" replaces it and the edit goes
    // through the same key path a user would use.
    QTest::keyClick(page().TextMin[1], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page().TextMin[1], QStringLiteral("40"));
    EXPECT_TRUE(core::isMarkedChanged(page().TextMin[1]));
    EXPECT_FALSE(core::isMarkedChanged(page().TextMin[0]));
    EXPECT_EQ(page().ImagePulsanteKerchunk[0]->frameColor(), QColor(255, 0, 0));
    page().TextMin[0]->setText(QStringLiteral("2"));
    page().TextMin[2]->setText(QStringLiteral("99"));

    QTest::mouseClick(page().ImagePulsanteKerchunk[0], Qt::LeftButton);
    QStringList bodies;
    for (const core::MessageCall& call : messages.shown()) {
        EXPECT_EQ(call.MsgTitle, sectionTitle);
        EXPECT_EQ(call.MsgButtons, core::MessageCall::buttonsOk);
        bodies << call.MsgBody;
    }
    EXPECT_EQ(bodies,
              (QStringList{QStringLiteral("\r\nRX Locale, valori ammessi: da 3 a 30 secondi "),
                           QStringLiteral("\r\nListen Only, valori ammessi: da 5 a 30 minuti "),
                           QStringLiteral("\r\nReset rilevamento, valori ammessi: da 5 a 31 minuti "),
                           QStringLiteral("\r\nIl valore dei minuti del Reset deve essere superiore a quello "
                                          "dei minuti del Listen Only ")}));
    EXPECT_EQ(page().TextMin[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(page().TextMin[1]->text(), QStringLiteral("5"));
    // The reset ends at 6, one above the corrected listen-only value of 5, as the last message
    // requires.
    EXPECT_EQ(page().TextMin[2]->text(), QStringLiteral("6"));
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n5\r\n6\r\n"));
    EXPECT_EQ(section->settings(), (kerchunk::KerchunkSettings{3, 5, 6}));
    EXPECT_FALSE(core::isMarkedChanged(page().TextMin[1]));
    EXPECT_EQ(page().ImagePulsanteKerchunk[0]->frameColor(), QColor(Qt::black));

    // Good values save without a word and take effect at the next decision.
    messages.clear();
    page().TextMin[0]->setText(QStringLiteral("15"));
    page().TextMin[1]->setText(QStringLiteral("30"));
    page().TextMin[2]->setText(QStringLiteral("31"));
    click(0);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("15\r\n30\r\n31\r\n"));
    // The saved threshold of 15 applies at the next evaluation: three 14-second receives now start
    // a procedure, which they would not do under the old 3-second threshold.
    receive(14);
    receive(14);
    receive(14);
    EXPECT_TRUE(program->TimerLO.isActive());
}

// Switched on while connected, the section waits for the next link check to become operative; a
// command pressed meanwhile still acts, it never does nothing without a word.
TEST_F(KerchunkTest, SaveAndResetActBeforeTheSectionIsOperative)
{
    putDataFile(QStringLiteral("ponte_kc.dat"), "3\r\n5\r\n10\r\n");
    putDataFile(QStringLiteral("opz.dat"), "0\r\n0\r\n0\r\n0\r\n");
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(node.stationConnects("*TEST*"));
    click(2);
    ASSERT_EQ(state.SectionsEnabled, 0);

    page().TextMin[0]->setText(QStringLiteral("2"));
    page().TextMin[1]->setText(QStringLiteral("7"));
    click(0);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, QStringLiteral("\r\n") + texts::thresholdRange());
    // Only the faulty threshold is replaced; the valid 7 is written as typed.
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n7\r\n10\r\n"));
    EXPECT_EQ(page().TextMin[0]->text(), QStringLiteral("3"));

    messages.clear();
    node.setListenOnlyByUser(true);
    messages.reply(core::replyYes);
    click(4);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgKind, core::MessageCall::kindQuestion);
    EXPECT_FALSE(node.state().listenOnly);
}

// Putting a directory where the settings file was makes the save's write fail. The section reports
// it in one message and keeps the new threshold of 12 in memory, and the input stays marked with a
// red frame so that the save can be tried again. The program keeps running.
TEST_F(KerchunkTest, ASaveThatCannotWriteTheFileSaysSoAndKeepsTheMarks)
{
    startOn();
    QFile::remove(dataDir.filePath(QStringLiteral("ponte_kc.dat")));
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(QStringLiteral("ponte_kc.dat")));
    page().TextMin[0]->setText(QStringLiteral("12"));
    click(0);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].MsgBody.startsWith(
        QStringLiteral("\r\nImpossibile salvare il file ponte_kc.dat: ")));
    EXPECT_EQ(section->settings().KerchunkThreshold, 12);
    EXPECT_TRUE(core::isMarkedChanged(page().TextMin[0]));
    EXPECT_EQ(page().ImagePulsanteKerchunk[0]->frameColor(), QColor(255, 0, 0));
    EXPECT_FALSE(program->hasEnded());
}

// Reset now on a node in listen-only asks a yes/no question under the program's title. "No" keeps
// listen-only and "Yes" lifts it, but both replies clear the series: count 0, reset timer stopped,
// durations back to "-" and the notice labels set to "-".
TEST_F(KerchunkTest, ResetNowAsksBeforeTakingListenOnlyOff)
{
    startOn();
    receive(1);
    receive(1);
    for (qint16 reply : {core::replyNo, core::replyYes}) {
        messages.clear();
        node.setListenOnlyByUser(true);
        messages.reply(reply);
        QTest::mouseClick(page().ImagePulsanteKerchunk[4], Qt::LeftButton);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Ponteguard"));
        EXPECT_EQ(messages.shown()[0].MsgKind, core::MessageCall::kindQuestion);
        EXPECT_EQ(messages.shown()[0].MsgButtons, core::MessageCall::buttonsYesNo);
        EXPECT_EQ(messages.shown()[0].MsgBody,
                  QStringLiteral(
                      "\r\nIl tuo Link Radio risulta in modalità Listen Only: \rripristinare il tuo Link "
                      "togliendo il Listen Only "));
        EXPECT_EQ(node.state().listenOnly, reply == core::replyNo);
    }
    EXPECT_EQ(engine().series().LocalRxCount, 0);
    EXPECT_FALSE(program->TimerReset.isActive());
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(label(11), QStringLiteral("-"));
    EXPECT_EQ(label(12), QStringLiteral("-"));
    expectIdlePage();

    messages.clear();
    click(4);
    // With the node out of listen-only, reset now asks nothing.
    EXPECT_TRUE(messages.shown().isEmpty()) << "no question while the node is not in listen-only";
}

// At start, 99/2/40 are out of range and become 3/5/5, and the corrected values are written back
// without a message. The reset of 5 equals listen-only because the order of the two is checked
// only at a save. With `opz.dat` absent the section starts off, so only switch-on and show-log are
// shown among the command buttons.
TEST_F(KerchunkTest, TheStartUpLoadsTheSettingsAndShowsTheIdlePage)
{
    putDataFile(QStringLiteral("ponte_kc.dat"), "99\r\n2\r\n40\r\n");
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n5\r\n5\r\n"));
    EXPECT_EQ(page().TextMin[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(page().TextMin[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(page().TextMin[2]->text(), QStringLiteral("5"));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(core::isMarkedChanged(page().TextMin[0]));
    EXPECT_EQ(label(17), texts::idleProgress());
    EXPECT_EQ(label(18), QStringLiteral("(-------------------------------------)"));
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    // opz.dat was missing: the section starts off.
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(3));
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(4));
    EXPECT_TRUE(shown(5));
    EXPECT_TRUE(inputsDisabled());
}

// With no settings file at all, the defaults 3/5/10 are written.
TEST_F(KerchunkTest, NoSettingsFileIsCreatedWithTheDefaults)
{
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n5\r\n10\r\n"));
    EXPECT_EQ(page().TextMin[2]->text(), QStringLiteral("10"));
}

// A file with only two lines, or with 99999 in the reset line, is treated as damaged rather than
// merely out of range, as 99 was above. The file is kept as `ponte_kc.dat.bak` with its exact
// bytes, replaced by the 3/5/10 defaults, reported in one message and journaled.
TEST_F(KerchunkTest, ABrokenSettingsFileNoLongerStopsTheStart)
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
        EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat.bak")), content);
        EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n5\r\n10\r\n"));
        EXPECT_EQ(page().TextMin[2]->text(), QStringLiteral("10"));
    }
}

// Each out-of-range or unreadable value read at start journals its line number, the text read, the
// value used and the allowed range, without a message. A valid line journals nothing, as the third
// line of the second case shows.
TEST_F(KerchunkTest, EveryValueReplacedAtTheStartIsJournaled)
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
        const qsizetype seen = journalFrom(QStringLiteral("ponte_kc.dat")).size();
        putDataFile(QStringLiteral("ponte_kc.dat"), c.file);
        ASSERT_TRUE(startProgram());
        EXPECT_EQ(journalFrom(QStringLiteral("ponte_kc.dat")).mid(seen), c.journaled);
        EXPECT_EQ(
            (QStringList{page().TextMin[0]->text(), page().TextMin[1]->text(), page().TextMin[2]->text()}),
            c.inputs);
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

// `KerchunkActive` is 0, so the events only drive lamps 0 to 3 and no receive is counted. Each
// step sets the sections flag, sends one event and checks all four lamps. In the rows with the
// sections off, transmit and carrier detect leave lamps 2 and 3 dark, while receive and PTT still
// light theirs.
TEST_F(KerchunkTest, TheLampsFollowTheNodesEvents)
{
    startOn();
    state.KerchunkActive = 0; // lamps only: no receive is counted
    struct Step
    {
        const char* event;
        bool on;
        bool sectionsEnabled;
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
            EXPECT_EQ(program->lampShown(lamp), s.lampsAfter[std::size_t(lamp)])
                << s.event << " " << s.on << " enabled " << s.sectionsEnabled << " lamp " << lamp;
        }
    }
    EXPECT_EQ(engine().series().LocalRxCount, 0);
}

// A series with one receive and three reset minutes survives a link drop. The drop stops the reset
// timer, and the count is held at 3 while the link is down. After reconnecting, the next receive
// makes the count 2 and restarts the timer at minute 3, so seven more ticks reach the 10-minute
// reset.
TEST_F(KerchunkTest, ASeriesGoesOnAfterALinkLossAndItsResetTimeResumes)
{
    startOn();
    receive(1);
    minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, 3);
    node.dropLink();
    EXPECT_FALSE(program->TimerReset.isActive());
    ASSERT_TRUE(node.stationConnects("*TEST*"));
    receive(1);
    EXPECT_EQ(engine().series().LocalRxCount, 2);
    EXPECT_TRUE(program->TimerReset.isActive());
    EXPECT_EQ(engine().series().ResetMinuteCount, 3);
    minuteTicks(program->TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, 7);
    EXPECT_EQ(engine().series().LocalRxCount, 0) << "the interrupted series still runs out";
}

// The third receive ends while the link is down, so the series holds three receives but is never
// evaluated. The next receive does not leave the detection stuck: it opens a new series at count
// 1, and two more short receives start a procedure and write the only record.
TEST_F(KerchunkTest, AThirdReceiveWhoseEndWasLostDoesNotStickTheDetection)
{
    startOn();
    receive(1);
    receive(1);
    node.setLocalReceive(true);
    node.dropLink(); // the end of the third receive arrives while the section is locked
    node.setLocalReceive(false);
    ASSERT_TRUE(node.stationConnects("*TEST*"));
    EXPECT_EQ(engine().series().LocalRxCount, 3);
    EXPECT_FALSE(program->TimerLO.isActive());

    receive(1);
    EXPECT_EQ(engine().series().LocalRxCount, 1) << "a new series";
    EXPECT_TRUE(program->TimerReset.isActive());
    receive(1);
    receive(1);
    EXPECT_TRUE(program->TimerLO.isActive());
    EXPECT_EQ(logLines(), 4);
}

// The section is off from `opz.dat`, but the sections flag is forced on. Three short receives
// still start nothing and create no log file, so counting depends on the section's own switch.
TEST_F(KerchunkTest, WithTheSectionOffReceivesAreNotCounted)
{
    putDataFile(QStringLiteral("opz.dat"), "0\r\n0\r\n0\r\n0\r\n");
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(node.stationConnects("*TEST*"));
    state.SectionsEnabled = 1; // another section released the link
    for (int i = 0; i < 3; ++i) {
        receive(0);
    }
    EXPECT_FALSE(program->TimerLO.isActive());
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(dataFileExists(texts::logFileName()));
}

// Setting the minute count to 4 makes this tick the fifth and last of a 5-minute procedure, so it
// tries to lift listen-only and meets the injected fault. Remote-machine-unavailable and RPC
// failure mark the host as lost. Error 13 keeps the program running and the timer active for
// another try. No case shows a message.
TEST_F(KerchunkTest, TimerFailuresFollowTheWindowsErrorPolicy)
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
        ASSERT_TRUE(program->TimerLO.isActive());
        node.injectFault("SetListenOnly", c.number);
        section->engine().series().ListenOnlyMinuteCount = 4;
        engine().TimerLO_Timer();
        EXPECT_EQ(program->isHostLost(), c.hostLost) << c.number;
        EXPECT_TRUE(messages.shown().isEmpty()) << c.number;
        if (!c.hostLost) {
            // Lifting listen-only is not given up: the minute timer tries again.
            EXPECT_FALSE(program->hasEnded());
            EXPECT_TRUE(program->TimerLO.isActive());
        }
    }
}

// Two injected failures: the fifth minute's attempt and the retry at the sixth both fail, so after
// 5 + 1 ticks the node is still in listen-only with the lamp on and no message shown. The seventh
// tick succeeds, returns the page to idle and journals the end of the procedure.
TEST_F(KerchunkTest, LiftingListenOnlyAtTheEndIsTriedEachMinuteUntilItWorks)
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
        minuteTicks(program->TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, 5 + 1);
        EXPECT_TRUE(node.state().listenOnly) << "two failed attempts, a minute apart";
        EXPECT_TRUE(program->lampShown(core::MainState::lampListenOnly));
        EXPECT_TRUE(program->TimerLO.isActive());
        EXPECT_TRUE(messages.shown().isEmpty());
        minuteTicks(program->TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, 1);
        EXPECT_FALSE(node.state().listenOnly) << "lifted at the next minute, not a whole procedure later";
        EXPECT_FALSE(program->TimerLO.isActive());
        EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
        expectIdlePage();
        EXPECT_TRUE(journal.contains(QStringLiteral("Kerchunk: fine della procedura, Listen Only tolto")));
    }
}

// A not-logged-in fault on either reading or setting listen-only during the third receive's
// evaluation starts no procedure, shows nothing, leaves the notice empty and keeps the program
// running.
TEST_F(KerchunkTest, ANodeNotLoggedInAtTheEvaluationStartsNoProcedureAndIsNotFatal)
{
    for (const char* operation : {"GetListenOnly", "SetListenOnly"}) {
        SCOPED_TRACE(operation);
        messages.clear();
        node.clearFaults();
        startOn();
        receive(0);
        receive(0);
        node.injectFault(operation, host::errnum::NotLoggedIn);
        receive(0);
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_FALSE(program->hasEnded());
        EXPECT_FALSE(program->TimerLO.isActive());
        EXPECT_FALSE(node.state().listenOnly);
        EXPECT_TRUE(page().ImageKerchunk->isHidden());
        EXPECT_EQ(label(12), QString());
    }
}

// Any other error while reading listen-only at the evaluation ends the program with one fatal
// message naming `ControllaRXlocali`. No log record is written.
TEST_F(KerchunkTest, EveryErrorOfTheEvaluationIsFatal)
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

// A directory named like the log makes its write fail. The procedure still starts, and its timer
// runs so that listen-only is lifted on time. One message reports the failed write.
TEST_F(KerchunkTest, ALogThatCannotBeWrittenIsReportedAndTheProcedureGoesOn)
{
    startOn();
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(texts::logFileName()));
    receive(0);
    receive(0);
    receive(0);
    EXPECT_TRUE(program->TimerLO.isActive()) << "listen-only will still be taken off in time";
    EXPECT_TRUE(node.state().listenOnly);
    EXPECT_FALSE(program->hasEnded());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgTitle, sectionTitle);
    EXPECT_TRUE(messages.shown()[0].MsgBody.startsWith(
        QStringLiteral("\r\nImpossibile scrivere nel file Log_Ponte_Kerchunk.txt: ")));
}

// Show log with no file, and again with an empty file, gives the same message and leaves no file
// behind. The empty file is therefore removed. The viewer hook counts calls to prove that no
// window was opened.
TEST_F(KerchunkTest, VediLogWithoutALogSaysSoAndLeavesNoFile)
{
    startOn();
    int viewers = 0;
    section->showViewer = [&](kerchunk::VisualLog&) { ++viewers; };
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

// Two cancelled procedures write eight log lines, and three hand-written lines are appended. The
// two blank lines are not listed, and trailing spaces are trimmed, giving nine rows in all. Each
// record's fourth row is a line of 110 dashes. Pressing delete in the viewer hides it and removes
// the file, so a second show-log finds nothing.
TEST_F(KerchunkTest, TheViewerListsTheLogAndDeletesIt)
{
    startOn();
    for (int series = 0; series < 2; ++series) {
        receive(0);
        receive(0);
        receive(0);
        click(1);
    }
    // Lines added by hand: blank ones are not listed.
    QFile file(dataDir.filePath(texts::logFileName()));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\r\n     \r\nnota a mano   \r\n");
    file.close();

    QStringList listed;
    QString caption;
    section->showViewer = [&](kerchunk::VisualLog& viewer) {
        caption = viewer.windowTitle();
        EXPECT_EQ(viewer.ListBoxRX->objectName(), QStringLiteral("ListBoxRX_2"));
        EXPECT_EQ(viewer.ImageVisualLog[0]->toolTip(), QStringLiteral(" Chiudi finestra "));
        EXPECT_EQ(viewer.ImageVisualLog[1]->toolTip(),
                  QStringLiteral(" Cancella il file Log_Ponte_Kerchunk.txt "));
        const QAbstractItemModel* model = viewer.ListBoxRX->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            listed << model->index(row, 0).data().toString();
        }
        viewer.show();
        QTest::mouseClick(viewer.ImageVisualLog[1], Qt::LeftButton);
        EXPECT_FALSE(viewer.isVisible());
    };
    click(5);
    EXPECT_EQ(caption, QStringLiteral("Visualizzazione file Log_Ponte_Kerchunk.txt"));
    ASSERT_EQ(listed.size(), 9);
    EXPECT_TRUE(
        listed[0].endsWith(QStringLiteral(" - Sono stati rilevati tre RX Locali di durata inferiore a 3 "
                                          "secondi per come definito.")));
    EXPECT_EQ(
        listed[1],
        QStringLiteral("1° RX Locale di 0 secondi - 2° RX Locale di 0 secondi - 3° RX Locale di 0 secondi"));
    EXPECT_EQ(listed[3], QString(110, QLatin1Char('-')));
    EXPECT_EQ(listed[7], QString(110, QLatin1Char('-')));
    EXPECT_EQ(listed[8], QStringLiteral("nota a mano"));
    EXPECT_FALSE(dataFileExists(texts::logFileName()));

    messages.clear();
    click(5);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody,
              QStringLiteral("\r\nFile Log_Ponte_Kerchunk.txt vuoto oppure non trovato. "));
}

// The close button hides the 740x505 viewer and leaves the log file byte for byte as it was.
TEST_F(KerchunkTest, TheViewerClosesWithoutDeleting)
{
    startOn();
    putDataFile(texts::logFileName(), "riga\r\n");
    section->showViewer = [&](kerchunk::VisualLog& viewer) {
        viewer.show();
        EXPECT_EQ(viewer.size(), QSize(740, 505));
        viewer.ImageVisualLog_Click(0);
        EXPECT_FALSE(viewer.isVisible());
    };
    click(5);
    EXPECT_EQ(dataFile(texts::logFileName()), QByteArray("riga\r\n"));
}

// The log holds 20000 four-line records, then one 2 MiB line and a line with the bytes 0, 1 and
// 0xFF. It is read whole before the window opens, but rows are added from the event loop, so some
// rows show at once and a timer lists the rest. Receives played while the viewer is open still
// start a procedure and write a record. Deleting afterwards keeps that newer record, which was
// never listed, and journals that it was kept.
TEST_F(KerchunkTest, AHugeDamagedLogIsListedWhileTheNodeIsGuardedAndDeletingKeepsTheNewRecord)
{
    startOn();
    const QByteArray record =
        QByteArray("24/03/2025 ore 21:15:07 - Sono stati rilevati tre RX Locali.\r\n"
                   "1\xb0 RX Locale di 2 secondi\r\nLa procedura \xe9 stata avviata.\r\n") +
        QByteArray(110, '-') + "\r\n";
    QByteArray bytes = record.repeated(20000);
    // The 0xFF byte is shown as the character with that code and the two control bytes as
    // replacement characters. The long line is cut to 1024 characters plus an ellipsis.
    bytes += QByteArray(2 * 1024 * 1024, 'z') + "\r\n" + QByteArray("\0\x01\xff\r\n", 5);
    putDataFile(texts::logFileName(), bytes);

    int rows = 0;
    QString longRow;
    QString binaryRow;
    section->showViewer = [&](kerchunk::VisualLog& viewer) {
        kerchunk::LogListModel* model = viewer.model();
        EXPECT_FALSE(model->isListed()) << "the whole log was read before the window opened";
        EXPECT_TRUE(model->listTimer.isActive()) << "the rest is listed from the event loop";
        EXPECT_GT(model->rowCount(), 0) << "the first lines are shown at once";
        // Meanwhile the node is guarded: a series is acted on and recorded.
        receive(0);
        receive(0);
        receive(0);
        EXPECT_TRUE(program->TimerLO.isActive());
        model->listAll();
        EXPECT_FALSE(model->listTimer.isActive());
        rows = model->rowCount();
        longRow = model->index(rows - 2, 0).data().toString();
        binaryRow = model->index(rows - 1, 0).data().toString();
        viewer.ImageVisualLog_Click(1);
    };
    click(5);
    // 4 × 20000 record rows plus the long row and the binary row gives 80002.
    EXPECT_EQ(rows, 4 * 20000 + 2) << "the record written meanwhile is not listed";
    EXPECT_EQ(longRow, QString(1024, QLatin1Char('z')) + QChar(0x2026));
    EXPECT_EQ(binaryRow, QString(2, QChar::ReplacementCharacter) + QChar(0xFF));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(logLines(), 4) << "only the record written while the list was shown is kept";
    EXPECT_TRUE(log().contains("La procedura \xe9 stata avviata: il tuo Link"));
    EXPECT_TRUE(journal.contains(texts::logDeletedNewerKept()));
}

// The file is rewritten while the viewer is open, so delete does not remove it. The new content
// stays, and the refusal is shown in one message and journaled.
TEST_F(KerchunkTest, ALogChangedWhileShownIsNotDeleted)
{
    startOn();
    putDataFile(texts::logFileName(), "riga\r\n");
    section->showViewer = [&](kerchunk::VisualLog& viewer) {
        putDataFile(texts::logFileName(), "x\r\n");
        viewer.ImageVisualLog_Click(1);
        EXPECT_FALSE(viewer.isVisible());
    };
    click(5);
    EXPECT_EQ(log(), QByteArray("x\r\n"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, QStringLiteral("\r\n") + texts::logChangedNotDeleted());
    EXPECT_EQ(messages.shown()[0].MsgTitle, sectionTitle);
    EXPECT_TRUE(journal.contains(texts::logChangedNotDeleted()));
}

// A procedure is simulated by starting both timers after the connection. Dropping the link takes
// the sections away, hides the section's menu entry and stops the reset timer. The listen-only
// timer keeps running so that its minutes can still lift listen-only, and it is still running
// after the link comes back.
TEST_F(KerchunkTest, ALinkLossDoesNotStrandAListenOnlyProcedure)
{
    ASSERT_TRUE(startProgram());
    state.KerchunkActive = 1;
    node.stationConnects("*TEST*");
    program->TimerLO.start(); // a procedure is under way
    program->TimerReset.start();
    node.dropLink();
    EXPECT_EQ(state.SectionsEnabled, 0);
    EXPECT_FALSE(program->panel.menuEntryShown(1));
    EXPECT_FALSE(program->TimerReset.isActive());
    EXPECT_TRUE(program->TimerLO.isActive()) << "its minutes still lift listen-only at their end";

    node.stationConnects("*TEST*");
    EXPECT_TRUE(program->TimerLO.isActive());
    EXPECT_EQ(state.SectionsEnabled, 1);
}
