/*
 * Tests the Sleep section with its page on the main window: the settings, save and switch-off
 * behaviour checked through the page's widgets, with timers that are members of the program.
 * SleepSectionTest builds the section on the window's Sleep page and drives the clock watch and
 * the sequence by calling the section's timer slots after moving the virtual clock.
 * SleepWithRejoinTest adds the Rejoin section so that a reactivation completes, and SleepDaysTest
 * runs both sections on a paused virtual clock over four days, letting every timer fire by itself.
 */
#include "sections/sleep/SleepSection.h"

#include "MainWindowFixture.h"
#include "SteppedRealTime.h"
#include "TestFiles.h"
#include "controls/ImageButton.h"
#include "core/pages/RejoinPage.h"
#include "core/pages/SleepPage.h"
#include "sections/rejoin/RejoinSection.h"
#include "sim/VirtualClock.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace pg;
using sections::sleep::SleepSection;
using test::putFile;

namespace {

// Builds a mono PCM file with a 44-byte header and data bytes of 0x80; 80 samples at 8 bits give
// 80 data bytes and a RIFF size of 116.
QByteArray waveBytes(int rate, int bits, int samples)
{
    QByteArray data;
    auto put16 = [&](int v) { data.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    auto put32 = [&](quint32 v) {
        put16(int(v & 0xFFFF));
        put16(int(v >> 16));
    };
    const int bytes = samples * bits / 8;
    data.append("RIFF");
    put32(quint32(36 + bytes));
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(quint32(rate));
    put32(quint32(rate * bits / 8));
    put16(bits / 8);
    put16(bits);
    data.append("data");
    put32(quint32(bytes));
    data.append(QByteArray(bytes, '\x80'));
    return data;
}

// Here TimerOff1, TimerOff2 and TimerRec are read on the program, while the sequence's step is
// read on the section.
class SleepSectionTest : public test::MainWindowFixture
{
protected:
    // SetUp only lays down files; each test starts the program itself through startProgram or
    // startConnected.
    void SetUp() override
    {
        putVoiceFile();
        writeFile(dataDir.filePath(QStringLiteral("opz.dat")), "0\r\n1\r\n0\r\n0\r\n");
    }
    void installSections() override
    {
        // The section takes the program, the link monitor and the window's Sleep page, so it is
        // built once the window exists.
        sleep = std::make_unique<SleepSection>(*program, *linkMonitor, *frm->PageSleep);
    }
    void TearDown() override { sleep.reset(); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // "<missing>" makes a comparison fail with a readable value rather than an empty one.
    QByteArray settingsFile() const
    {
        QFile f(dataDir.filePath(QStringLiteral("ponte_sl.dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void putVoice(const char* name, int rate = 8000, int bits = 8)
    {
        writeFile(programDir.filePath(QStringLiteral("fv/") + QString::fromLatin1(name)),
                  waveBytes(rate, bits, 80));
    }
    // Starts on a connected link with the given settings file, at 14:20:30.
    void startConnected(const QByteArray& settings)
    {
        writeFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), settings);
        // 14:20:30 puts a 14:21 switch-off 30 s ahead and makes 14:20 the current minute that a
        // save refuses.
        setTime(14, 20, 30);
        ASSERT_TRUE(startProgram());
        node.stationConnects("*TEST*");
        ASSERT_EQ(state.SectionsEnabled, 1);
        frm->OpenSection(2); // as a person would, to work on the page
    }
    void watchAt(int h, int m, int s, int ms = 0)
    {
        clock.set(test::at(2026, 12, 11, h, m, s, ms));
        // The clock watch is run directly after the time is set; the day is fixed, so only the
        // time of day moves.
        sleep->TimerOff1_Timer();
    }
    // Reads the timer's designInterval property rather than interval(); an absent property gives
    // 0.
    int designInterval(const QTimer& timer) const { return timer.property("designInterval").toInt(); }
    // Runs the sequence's ticks, each at its own period, until the timer stops.
    QStringList runSequence()
    {
        QStringList steps;
        // At most ten ticks, so a sequence that never stops its timer still ends the loop.
        for (int guard = 0; guard < 10 && program->TimerOff2.isActive(); ++guard) {
            // The clock moves by the interval first, then the tick the timer would have fired is
            // run.
            clock.advance(std::chrono::milliseconds(designInterval(program->TimerOff2)));
            sleep->TimerOff2_Timer();
            steps.append(
                QStringLiteral("%1@%2").arg(sleep->SwitchOffStep).arg(designInterval(program->TimerOff2)));
        }
        return steps;
    }

    std::unique_ptr<SleepSection> sleep;
    core::SleepPage& page() { return *frm->PageSleep; }
};

const QByteArray hostOpenVoiceRejoinOff("14:21\r\n0\r\nBuonanotte a tutti\r\n1\r\n0\r\n1\r\n14:26\r\n");

} // namespace

// TxtOra[0] is the switch-off time, TxtOra[1] the reactivation time, TextChat[1] the chat text and
// CheckRec the Rejoin-off box.
TEST_F(SleepSectionTest, AMissingFileBecomesTheDefaultFile)
{
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(settingsFile(), QByteArray("00:01\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n"));
    EXPECT_EQ(page().TxtOra[0]->text(), QStringLiteral("00:01"));
    EXPECT_EQ(page().TextChat[1]->text(), QStringLiteral("-"));
    EXPECT_EQ(page().TxtOra[1]->text(), QStringLiteral("08:00"));
    EXPECT_TRUE(page().CheckRec->isChecked());
    EXPECT_FALSE(page().CheckMsgVoc->isChecked());
    EXPECT_FALSE(page().CheckClhiudiEcho->isChecked());
    EXPECT_TRUE(program->TimerOff1.isActive());
    EXPECT_FALSE(program->TimerOff2.isActive());
    // The caption offers to switch the section off, because it starts switched on.
    EXPECT_EQ(page().SwitchCaption->text(), QStringLiteral("Disattiva questa sezione"));
    // The reactivation input is enabled, since PC shutdown is off in the default file.
    EXPECT_TRUE(page().TxtOra[1]->isEnabledTo(&page()));
}

TEST_F(SleepSectionTest, ADamagedFileIsKeptAsBakAndTheStartGoesOn)
{
    const QByteArray damaged[] = {"22:00\r\n0\r\n", QByteArray("22:00\r\n\x00\r\n-\r\n", 12)};
    for (const QByteArray& content : damaged) {
        // Torn down in order: section, link monitor, window, program, then a fresh shared state,
        // so each object goes before what it was built on.
        sleep.reset();
        linkMonitor.reset();
        frm.reset();
        program.reset();
        state = core::SharedState();
        messages.clear();
        writeFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), content);
        ASSERT_TRUE(startProgram());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].MsgBody,
                  QStringLiteral(
                      "\r\nIl file ponte_sl.dat era danneggiato: è stato conservato come ponte_sl.dat.bak "
                      "e sostituito con le impostazioni predefinite. "));
        EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Sleep"));
        EXPECT_TRUE(journal.contains(QStringLiteral("ponte_sl.dat.bak")));
        EXPECT_EQ(settingsFile(), QByteArray("00:01\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n"));
        // The backup keeps the damaged bytes unchanged, while ponte_sl.dat is rewritten with the
        // defaults.
        EXPECT_EQ(test::fileBytes(dataDir.filePath(QStringLiteral("ponte_sl.dat.bak"))), content);
        EXPECT_EQ(page().TxtOra[0]->text(), QStringLiteral("00:01"));
        EXPECT_EQ(state.ReactivationTime, QStringLiteral("08:00"));
    }
}

TEST_F(SleepSectionTest, LoneCrLinesAreReadAndATimeThatNeverComesTakesItsFallback)
{
    // A file saved by an editor that ends lines with CR alone, with a reactivation at 25:00.
    writeFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), "23:00\r1\rCiao\r1\r0\r1\r25:00\r");
    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(page().TxtOra[0]->text(), QStringLiteral("23:00"));
    EXPECT_EQ(page().TextChat[1]->text(), QStringLiteral("Ciao"));
    EXPECT_TRUE(page().CheckMsgVoc->isChecked());
    EXPECT_EQ(state.ReactivationTime, QStringLiteral("08:00"));
    // The fallback shows in the page's reactivation input as well as in the shared state.
    EXPECT_EQ(page().TxtOra[1]->text(), QStringLiteral("08:00"));
}

TEST_F(SleepSectionTest, EveryValueReplacedAtTheStartIsJournaled)
{
    struct Case
    {
        QByteArray file;
        QStringList journaled;
    };
    const Case cases[] = {
        {"25:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n",
         {QStringLiteral("ponte_sl.dat, riga 1: letto \"25:00\", uso \"00:01\" (orario non valido)")}},
        {"22:00\r\n1\r\n-\r\n0\r\n0\r\n1\r\n8:00\r\n",
         {QStringLiteral(
              "ponte_sl.dat, riga 5: letto \"0\", uso \"1\" (lo spegnimento del PC chiude anche EchoLink)"),
          QStringLiteral("ponte_sl.dat, riga 7: letto \"8:00\", uso \"08:00\" (orario non valido)")}},
        {"22:00\r\nsi\r\nCiao\r\n",
         {QStringLiteral("ponte_sl.dat, riga 2: letto \"si\", uso \"0\" (valori ammessi: \"0\" o \"1\")"),
          QStringLiteral("ponte_sl.dat, riga 4: mancante, uso \"0\""),
          QStringLiteral("ponte_sl.dat, riga 5: mancante, uso \"0\""),
          QStringLiteral("ponte_sl.dat, riga 6: mancante, uso \"0\""),
          QStringLiteral("ponte_sl.dat, riga 7: mancante, uso \"08:00\"")}},
        {"22:00\r\n0\r\n-\r\n1 \r\nx\r\n1\r\n07:15\r\n",
         {QStringLiteral("ponte_sl.dat, riga 4: letto \"1 \", uso \"0\" (valori ammessi: \"0\" o \"1\")"),
          QStringLiteral("ponte_sl.dat, riga 5: letto \"x\", uso \"0\" (valori ammessi: \"0\" o \"1\")")}},
        {"22:00\r\n0\r\n\r\n0\r\n0\r\n0\r\n07:15\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.constData());
        sleep.reset();
        linkMonitor.reset();
        frm.reset();
        program.reset();
        state = core::SharedState();
        // The journal outlives the teardown, so only lines from index seen onward belong to this
        // start.
        const qsizetype seen = journalFrom(QStringLiteral("ponte_sl.dat")).size();
        writeFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), c.file);
        ASSERT_TRUE(startProgram());
        // Each replaced value has one journal line with its 1-based line number; an empty chat
        // line is accepted and journals nothing.
        EXPECT_EQ(journalFrom(QStringLiteral("ponte_sl.dat")).mid(seen), c.journaled);
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

TEST_F(SleepSectionTest, SaveChecksBothTimesAndWritesTheSevenLines)
{
    startConnected("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    // "7:30" has the wrong shape, so the save replaces it with 00:05 and tells the user instead of
    // refusing.
    page().TxtOra[0]->setText(QStringLiteral("7:30"));
    page().TxtOra[1]->setText(QStringLiteral("06:45"));
    // Clicking CheckPC[1] also checks close host and disables the reactivation input.
    page().CheckPC[1]->click();
    EXPECT_TRUE(page().CheckClhiudiEcho->isChecked()) << "shutting the PC down closes EchoLink";
    EXPECT_FALSE(page().TxtOra[1]->isEnabledTo(&page()));
    page().ImagePulsanteOff[2]->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody,
              QStringLiteral("\r\nL'indicazione dell'orario di disconnessione é errata. "
                             "Esempio del formato: oo:mm "));
    EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Sleep"));
    // Line by line: 00:05, PC shutdown 1, chat "-", voice 0, close host 1, Rejoin off 1, 06:45;
    // the disabled reactivation input is still saved.
    EXPECT_EQ(settingsFile(), QByteArray("00:05\r\n1\r\n-\r\n0\r\n1\r\n1\r\n06:45\r\n"));
    EXPECT_EQ(sleep->CloseHostOption, 1);
    // A save that took every edit leaves the frame black.
    EXPECT_EQ(page().ImagePulsanteOff[2]->frameColor(), QColor(Qt::black));
}

TEST_F(SleepSectionTest, SaveRefusesTheCurrentMinuteAndWritesNothing)
{
    startConnected("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    struct Case
    {
        const char* off;
        const char* on;
        const char* message;
    };
    const Case cases[] = {
        {"14:20", "08:00",
         "L'indicazione dell'orario di disconnessione non può essere uguale all'ora attuale del PC. "},
        {"22:00", "14:20",
         "L'indicazione dell'orario di riattivazione non può essere uguale all'ora attuale del PC. "},
        {"24:00", "14:20", "Nell'orario di disconnessione, l'indicazione delle ore o dei minuti é errata "},
    };
    // Each case is refused with a message and leaves the file as it was: the current minute 14:20
    // in either input, or a switch-off hour out of range; the switch-off time is checked first.
    for (const Case& c : cases) {
        messages.clear();
        page().TxtOra[0]->setText(QString::fromLatin1(c.off));
        page().TxtOra[1]->setText(QString::fromLatin1(c.on));
        page().ImagePulsanteOff[2]->click();
        ASSERT_FALSE(messages.shown().isEmpty()) << c.off;
        EXPECT_EQ(messages.shown().first().MsgBody, QStringLiteral("\r\n") + QString::fromUtf8(c.message))
            << c.off;
        EXPECT_EQ(settingsFile(), QByteArray("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n")) << c.off;
    }
}

// The settings file is 8-bit: a character it cannot hold would come back as another after a
// restart, so the save refuses it and names it.
TEST_F(SleepSectionTest, AChatTextTheFileCannotHoldIsRefusedByName)
{
    const QByteArray file("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    startConnected(file);
    // Two characters the file cannot store, one of them twice; the message names each once, in
    // order of first appearance.
    page().TextChat[1]->setText(QStringLiteral(u"Buonanotte \u263A a tutti \U0001F319 \u263A"));
    page().ImagePulsanteOff[2]->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(
        messages.shown()[0].MsgBody,
        QStringLiteral(u"\r\nIl messaggio testo per la ChatBoard contiene caratteri che non possono essere "
                       u"salvati: \"\u263A\" \"\U0001F319\" \rCorreggere il testo e salvare di nuovo. "));
    EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Sleep"));
    EXPECT_EQ(settingsFile(), file);
    // After the refused save the frame stays red.
    EXPECT_EQ(page().ImagePulsanteOff[2]->frameColor(), QColor(255, 0, 0));

    messages.clear();
    page().TextChat[1]->setText(QStringLiteral(u"Buonanotte a tutti, è l'ora \u20AC"));
    page().ImagePulsanteOff[2]->click();
    EXPECT_TRUE(messages.shown().isEmpty());
    // "è" and "€" are written as 0xE8 and 0x80, the bytes Windows-1252 gives them.
    EXPECT_EQ(settingsFile(),
              QByteArray("22:00\r\n0\r\nBuonanotte a tutti, \xE8 l'ora \x80\r\n0\r\n0\r\n1\r\n08:00\r\n"));
}

TEST_F(SleepSectionTest, SwitchingOffAndOnFollowsTheCaptionAndIsStored)
{
    startConnected("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    // Button 1 switches the section off: SleepActive goes to 0 and the info line names the user as
    // the cause.
    page().ImagePulsanteOff[1]->click();
    EXPECT_EQ(state.SleepActive, 0);
    EXPECT_EQ(
        page().LblInfo[0]->text(),
        QStringLiteral("Nessuna procedura in corso: questa sezione é stata disattivata dall'utilizzatore."));
    // While off, the save button is hidden and the switch-off input disabled.
    EXPECT_TRUE(page().ImagePulsanteOff[2]->isHidden());
    EXPECT_FALSE(page().TxtOra[0]->isEnabledTo(&page()));
    // Button 0 switches it back on; at 14:20 the 22:00 switch-off is 7 h 40 min away.
    page().ImagePulsanteOff[0]->click();
    EXPECT_EQ(state.SleepActive, 1);
    EXPECT_EQ(page().LblInfo[0]->text(),
              QStringLiteral("Sezione attiva, procedura in corso: mancano 7 ore e 40 minuti"));
    QFile opz(dataDir.filePath(QStringLiteral("opz.dat")));
    ASSERT_TRUE(opz.open(QIODevice::ReadOnly));
    // After off and on, opz.dat holds the same four lines SetUp wrote.
    EXPECT_EQ(opz.readAll(), QByteArray("0\r\n1\r\n0\r\n0\r\n"));
}

TEST_F(SleepSectionTest, TheTriggerFiresOnceEvenWhenSecondZeroIsSkipped)
{
    startConnected(hostOpenVoiceRejoinOff);
    // 14:20:59.900 is still before the switch-off minute, while 14:21:01.100 is inside it, so the
    // first tick in the minute starts the sequence whatever its second.
    watchAt(14, 20, 59, 900);
    EXPECT_FALSE(program->TimerOff2.isActive());
    watchAt(14, 21, 1, 100); // second 00 never ticked
    EXPECT_TRUE(program->TimerOff2.isActive());
    EXPECT_EQ(state.SleepHold, 1);
    EXPECT_FALSE(program->TimerOff1.isActive());
    EXPECT_EQ(node.state().chat, std::vector<std::string>{" [ore 14:21] Buonanotte a tutti"});

    // Even if the watch ticked again within that minute, nothing fires twice.
    program->TimerOff2.stop();
    // With TimerOff2 stopped by hand, a restart by this second tick in the same minute would show;
    // neither the timer nor a second chat post appears.
    watchAt(14, 21, 2);
    EXPECT_FALSE(program->TimerOff2.isActive());
    EXPECT_EQ(node.state().chat.size(), 1u);
}

TEST_F(SleepSectionTest, ALateTickThatJumpsTheWholeMinuteStillTriggers)
{
    startConnected(hostOpenVoiceRejoinOff);
    watchAt(14, 20, 58);
    // 14:21 falls wholly between the ticks at 14:20:58 and 14:22:03, and the late tick still
    // starts the sequence.
    watchAt(14, 22, 3); // a voice message held the thread for over a minute
    EXPECT_TRUE(program->TimerOff2.isActive());
}

TEST_F(SleepSectionTest, ADisconnectedSwitchOffMinuteDoesNotStartTheSequenceThen)
{
    startConnected(hostOpenVoiceRejoinOff);
    node.dropLink();
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    EXPECT_FALSE(program->TimerOff2.isActive());
    // At 14:21 the current and switch-off minutes are equal, so nothing follows the colon; at
    // 14:22 the next 14:21 is 23 h 59 min away.
    EXPECT_EQ(page().LblInfo[0]->text(), QStringLiteral("Sezione attiva, procedura in corso:"))
        << "the countdown is refreshed all the same";
    watchAt(14, 22, 0);
    EXPECT_EQ(page().LblInfo[0]->text(),
              QStringLiteral("Sezione attiva, procedura in corso: mancano 23 ore e 59 minuti"));
}

TEST_F(SleepSectionTest, HostLeftOpenWithRejoinOffWaitsForTheReactivation)
{
    putVoice("MSG_OFF.WAV");
    putVoice("MSGON_14.WAV");
    putVoice("MIN26.WAV");
    startConnected(hostOpenVoiceRejoinOff);
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    ASSERT_TRUE(program->TimerOff2.isActive());
    // The first step comes 15 s after the trigger.
    EXPECT_EQ(designInterval(program->TimerOff2), 15000);

    int switchOffEnds = 0;
    // watching is the connection's context object, so the lambda is disconnected when it goes out
    // of scope, together with switchOffEnds.
    QObject watching;
    QObject::connect(program.get(), &core::MainEngine::switchOffEnded, &watching,
                     [&switchOffEnds] { ++switchOffEnds; });
    // Each entry is SwitchOffStep after a tick and the interval the timer then holds; with close
    // host off, no tick reports step 4.
    const QStringList steps = runSequence();
    // Step 1 after 15 s, then 5 s apart, steps 4 and 5 in step 3's tick... here: voice, host open.
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("1@5000"), QStringLiteral("2@5000"), QStringLiteral("3@5000"),
                           QStringLiteral("5@10000"), QStringLiteral("6@10000")}));
    EXPECT_TRUE(node.state().connections.empty());
    EXPECT_TRUE(node.state().busy);
    EXPECT_TRUE(program->lampShown(core::MainState::lampBusy));
    EXPECT_EQ(node.state().played, (std::vector<std::string>{"MSG_OFF.WAV", "MSGON_14.WAV", "MIN26.WAV"}));
    EXPECT_FALSE(node.state().transmit);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_EQ(state.RejoinRunning, 0);
    EXPECT_EQ(state.SleepHold, 0);
    // On the window, the program's Rejoin timer is checked directly: it keeps running although the
    // Rejoin check is off and RejoinRunning is 0.
    EXPECT_TRUE(program->TimerRec.isActive());
    EXPECT_EQ(switchOffEnds, 1) << "the Name cycling goes on";
    // The clock watch stays stopped, so no further switch-off is watched for here.
    EXPECT_FALSE(program->TimerOff1.isActive());
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::NextCheck),
              QStringLiteral(
                  "Come da te impostato, il controllo Rejoin é stato disattivato dalla sezione Ponte_Sleep"));
    EXPECT_TRUE(program->panel.status(core::MainState::StatusLine::Reactivation)
                    .contains(QStringLiteral("verrà riattivato alle ore 14:26")));
    EXPECT_FALSE(program->hasEnded());
}

TEST_F(SleepSectionTest, ClosingTheHostEndsTheProgramAndCanPowerOff)
{
    putVoice("MSG_OFF.WAV");
    putVoice("OFFPC.WAV");
    // PC shutdown, voice, close host and Rejoin off all set, so step 4 appears, the host's process
    // is ended and one power-off is asked for.
    startConnected("14:21\r\n1\r\n-\r\n1\r\n1\r\n1\r\n08:00\r\n");
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    const QStringList steps = runSequence();
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("1@5000"), QStringLiteral("2@5000"), QStringLiteral("3@5000"),
                           QStringLiteral("4@5000"), QStringLiteral("5@10000"), QStringLiteral("6@10000")}));
    EXPECT_EQ(node.state().played, (std::vector<std::string>{"MSG_OFF.WAV", "OFFPC.WAV"}));
    EXPECT_EQ(system.terminated, QStringList{QStringLiteral("echolink.exe")});
    EXPECT_EQ(system.powerOffs, 1);
    // The whole window is disabled, not only the page.
    EXPECT_FALSE(frm->isEnabled()) << "the window is disabled while the PC shuts down";
    EXPECT_TRUE(program->hasEnded());
    EXPECT_EQ(state.RejoinRunning, 0);
}

TEST_F(SleepSectionTest, HostOpenWithoutVoiceRunsStepsThreeToFiveInOneTick)
{
    startConnected("14:21\r\n0\r\n-\r\n0\r\n0\r\n0\r\n08:00\r\n");
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    const QStringList steps = runSequence();
    // The tick after step 2 reports step 5 with a 10 s interval, and step 6 follows; the chat text
    // "-" is still posted.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("1@5000"), QStringLiteral("2@5000"),
                                  QStringLiteral("5@10000"), QStringLiteral("6@10000")}));
    EXPECT_TRUE(node.state().played.empty());
    EXPECT_TRUE(node.state().busy);
    EXPECT_TRUE(program->TimerRec.isActive());
    EXPECT_EQ(node.state().chat, std::vector<std::string>{" [ore 14:21] -"});
}

TEST_F(SleepSectionTest, AWrongFormatVoiceFileBeepsAndTheMessageGoesOn)
{
    putVoice("MSG_OFF.WAV");
    // A voice file at 16 kHz, 16 bits is not played: one beep, then the remaining files play.
    putVoice("MSGON_14.WAV", 16000, 16);
    putVoice("MIN26.WAV");
    startConnected(hostOpenVoiceRejoinOff);
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    runSequence();
    EXPECT_EQ(system.beeps, 1);
    EXPECT_EQ(node.state().played, (std::vector<std::string>{"MSG_OFF.WAV", "MIN26.WAV"}));
    EXPECT_FALSE(node.state().transmit);
}

namespace {

// The Sleep section with the Rejoin engine beside it, which completes a reactivation.
class SleepWithRejoinTest : public SleepSectionTest
{
protected:
    // The Rejoin section is built on the window's Rejoin page before the base builds the Sleep
    // section.
    void installSections() override
    {
        rejoin = std::make_unique<pg::rejoin::RejoinSection>(*program, *frm->PageRejoin);
        SleepSectionTest::installSections();
    }
    // Torn down in reverse: the Sleep section first, then the Rejoin section.
    void TearDown() override
    {
        SleepSectionTest::TearDown();
        rejoin.reset();
    }
    // Sets the clock to the given day and time and runs one Rejoin tick, so that a later day's
    // reactivation can be reached.
    void rejoinTickAt(int day, int h, int m, int s = 0)
    {
        clock.set(test::at(2026, 12, day, h, m, s));
        rejoin->engine().TimerRec_Timer();
    }
    std::unique_ptr<pg::rejoin::RejoinSection> rejoin;
};

} // namespace

TEST_F(SleepWithRejoinTest, HostOpenWithRejoinOnKeepsTheDailyScheduleAndClearsBusyAtTheReactivation)
{
    // Rejoin off is 0 here, so after the sequence the Rejoin engine keeps running, and the busy
    // state it finds is cleared at the next 08:00.
    startConnected("14:21\r\n0\r\n-\r\n0\r\n0\r\n0\r\n08:00\r\n");
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    runSequence();
    EXPECT_TRUE(node.state().busy);
    // The clock watch keeps running, unlike the Rejoin-off case, which stops it.
    EXPECT_TRUE(program->TimerOff1.isActive()) << "the next day's switch-off still comes";
    EXPECT_EQ(state.RejoinRunning, 1);

    // 22:00 on the same day is not the reactivation minute, so busy stays.
    rejoinTickAt(11, 22, 0);
    EXPECT_TRUE(node.state().busy);
    // 08:00 on the next day is the reactivation minute.
    rejoinTickAt(12, 8, 0);
    EXPECT_FALSE(node.state().busy) << "busy set by the sequence is cleared at the reactivation time";
    EXPECT_FALSE(program->lampShown(core::MainState::lampBusy));
    // After the reactivation the page's activate button and the main window's first button are
    // enabled again.
    EXPECT_TRUE(page().ImagePulsanteOff[0]->isEnabledTo(&page()));
    EXPECT_TRUE(control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_0"))->isEnabled());
    EXPECT_TRUE(
        journal.contains(QStringLiteral("Sleep: passo 6: fine della procedura, EchoLink lasciato aperto")));
}

TEST_F(SleepWithRejoinTest, TheReactivationFiresWhenTheFirstHeldTickIsPastItsMinute)
{
    putVoice("MSG_OFF.WAV");
    putVoice("MSGON_14.WAV");
    putVoice("MIN22.WAV");
    // The reactivation time is 14:22, one minute after the switch-off, with voice on and Rejoin
    // off.
    startConnected("14:21\r\n0\r\n-\r\n1\r\n0\r\n1\r\n14:22\r\n");
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    runSequence();
    ASSERT_EQ(state.RejoinRunning, 0);
    ASSERT_TRUE(node.state().busy);
    // A long voice message held the thread: the first held tick comes after 14:22 has gone by.
    rejoinTickAt(11, 14, 23, 5);
    EXPECT_EQ(state.RejoinRunning, 1);
    EXPECT_FALSE(node.state().busy);
    EXPECT_TRUE(program->TimerOff1.isActive());
}

TEST_F(SleepSectionTest, ASwitchOffMinuteWithTheLinkDownWaitsUpToFifteenMinutes)
{
    struct Case
    {
        const char* name;
        int backAfterMinutes; // -1: the link does not come back
        bool runs;
    };
    const Case cases[] = {
        {"back after 3 min", 3, true}, {"back after 15 min", 15, true}, {"not back", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sleep.reset();
        linkMonitor.reset();
        frm.reset();
        program.reset();
        state = core::SharedState();
        node.clearFaults();
        messages.clear();
        startConnected("14:21\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
        node.dropLink(); // as the 00:05 disconnect does
        watchAt(14, 20, 59);
        watchAt(14, 21, 0);
        EXPECT_FALSE(program->TimerOff2.isActive());
        // Ticks at :00 and :01 of each minute up to 14:37, stopping at the first minute in which
        // the sequence has started.
        for (int minute = 1; minute <= 16; ++minute) {
            // The station connects before that minute's ticks, so with 15 the first tick to see
            // the link is at 14:36:00.
            if (minute == c.backAfterMinutes) {
                node.stationConnects("*TEST*");
            }
            watchAt(14, 21 + minute, 0);
            watchAt(14, 21 + minute, 1);
            if (program->TimerOff2.isActive()) {
                break;
            }
        }
        EXPECT_EQ(program->TimerOff2.isActive(), c.runs);
        EXPECT_EQ(state.SleepHold, c.runs ? 1 : 0);
        if (!c.runs) {
            EXPECT_EQ(
                page().LblInfo[1]->text(),
                QStringLiteral("Spegnimento delle ore 14:21 non eseguito: il tuo Link Radio non é stato "
                               "connesso entro 15 minuti"));
            EXPECT_TRUE(journal.contains(QStringLiteral("Spegnimento delle ore 14:21 non eseguito")));
            // Reconnecting and ticking at 14:40 must not start the switch-off already reported.
            node.stationConnects("*TEST*");
            watchAt(14, 40, 0);
            EXPECT_FALSE(program->TimerOff2.isActive()) << "reported once, not started late";
        }
    }
}

TEST_F(SleepSectionTest, AFailedStepSaysSoOnItsLine)
{
    struct Case
    {
        const char* operation;
        int step;
        const char* line;
    };
    const Case cases[] = {
        {"DisconnectAll", 1,
         "ATTENZIONE: non é stato possibile disconnettere il tuo Link Radio dalla Conferenza"},
        {"SetBusy", 2, "ATTENZIONE: non é stato possibile mettere il tuo Link in modalità BUSY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        sleep.reset();
        linkMonitor.reset();
        frm.reset();
        program.reset();
        state = core::SharedState();
        node.clearFaults();
        // The node starts not busy, so a failed SetBusy leaves it that way and the busy lamp off.
        node.setBusyByUser(false);
        startConnected("14:21\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
        // The named node operation fails with error code 5, shown on the info line as "(errore
        // 5)".
        node.injectFault(c.operation, 5, 0);
        watchAt(14, 20, 59);
        watchAt(14, 21, 0);
        // Ticks one by one up to the failing step, each after the timer's own interval.
        for (int step = 0; step < c.step; ++step) {
            clock.advance(std::chrono::milliseconds(designInterval(program->TimerOff2)));
            sleep->TimerOff2_Timer();
        }
        EXPECT_EQ(page().LblInfo[0]->text(), QString::fromUtf8(c.line) + QStringLiteral(" (errore 5)"));
        EXPECT_TRUE(journal.contains(QString::fromUtf8(c.line)));
        if (c.step == 2) {
            EXPECT_FALSE(program->lampShown(core::MainState::lampBusy)) << "the lamp shows what the node is";
        }
        node.clearFaults();
        // With the failure cleared, the remaining steps run; the program stays up and SleepHold
        // returns to 0.
        runSequence();
        EXPECT_FALSE(program->hasEnded()) << "the sequence goes on to its end";
        EXPECT_EQ(state.SleepHold, 0);
    }
}

namespace {

// A simulated node whose only conference is *TEST*, the conference named on the first line of the
// ponte_rj.dat that start() writes.
sim::SimulatedNodeSetup daysNode()
{
    sim::SimulatedNodeSetup setup;
    setup.callsign = "QX1GG-L";
    setup.conferences = {"*TEST*"};
    return setup;
}

struct DaysCase
{
    const char* name;
    QByteArray settings;
    bool linkDownWhileOff; // held, the Rejoin engine does not connect the link while it is busy
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const DaysCase& c, std::ostream* os)
{
    *os << c.name;
}

// The program with its Rejoin and Sleep sections on the simulated world's virtual clock, paused:
// every timer of the program fires at its own moment as the test moves the clock on, day after day.
class SleepDaysTest : public ::testing::TestWithParam<DaysCase>
{
protected:
    // Points the services at the temporary folders and pauses the clock, so time moves only when
    // the test moves it.
    SleepDaysTest()
    {
        services.dataDir = dataDir.path();
        system.folder = programDir.path();
        clock.pause();
    }
    // Destroys the sections, the link monitor and the window before the program they were built
    // on.
    ~SleepDaysTest() override
    {
        sleep.reset();
        rejoin.reset();
        linkMonitor.reset();
        frm.reset();
        program.reset();
    }

    // Starts with these Sleep settings; the Rejoin engine connects the link.
    void start(const QByteArray& sleepSettings)
    {
        putFile(programDir.filePath(QStringLiteral("fv/MSG_OFF.WAV")), QByteArray(64, '\x80'));
        putFile(dataDir.filePath(QStringLiteral("opz.dat")), "0\r\n1\r\n0\r\n0\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_rj.dat")), "*TEST*\r\n3\r\n0\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), sleepSettings);
        // The objects are built in dependency order: program, window, link monitor, then the
        // Rejoin and Sleep sections on their pages.
        program = std::make_unique<core::MainEngine>(services, state);
        frm = std::make_unique<core::FrmMain>(*program);
        linkMonitor = std::make_unique<link::LinkMonitor>(*program);
        rejoin = std::make_unique<pg::rejoin::RejoinSection>(*program, *frm->PageRejoin);
        sleep = std::make_unique<SleepSection>(*program, *linkMonitor, *frm->PageSleep);
        // The start window and pauses become no-ops, so Form_Load runs straight through on the
        // paused clock.
        program->hooks.runStartWindow = [] {};
        frm->hooks.pause = [](int) {};
        state.ProgramTitle = QStringLiteral("Ponteguard");
        frm->Form_Load();
        ASSERT_FALSE(program->hasEnded());
        // Five minutes of virtual time let the Rejoin engine connect the link before the days
        // begin.
        clock.advanceBy(std::chrono::minutes(5));
        ASSERT_EQ(state.SectionsEnabled, 1) << "the Rejoin engine has connected the link";
    }

    // How many journal lines of that day hold the text.
    int linesOn(int day, const QString& text) const
    {
        // Journal lines start with the date in dd/MM/yyyy form, so a line is counted for a day
        // when it starts with that day's date and contains the text.
        const QString date = QDate(2026, 12, day).toString(QStringLiteral("dd/MM/yyyy"));
        int count = 0;
        for (const QString& line : journal.lines()) {
            count += line.startsWith(date) && line.contains(text) ? 1 : 0;
        }
        return count;
    }

    QTemporaryDir dataDir;
    QTemporaryDir programDir;
    test::SteppedRealTime real;
    // The clock starts at 07:40, twenty minutes before the first day's 08:00.
    sim::VirtualClock clock{test::at(2026, 12, 10, 7, 40), &real};
    sim::SimulatedNode node{daysNode(), clock};
    sim::SimulatedHost hostFactory{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    // The journal reads the virtual clock, so its lines carry the simulated date.
    core::Journal journal{clock};
    core::Services services{hostFactory, clock, messages, system, QString(), journal};
    core::SharedState state;
    std::unique_ptr<core::MainEngine> program;
    std::unique_ptr<core::FrmMain> frm;
    std::unique_ptr<link::LinkMonitor> linkMonitor;
    std::unique_ptr<pg::rejoin::RejoinSection> rejoin;
    std::unique_ptr<SleepSection> sleep;
};

} // namespace

// With the switch-off at the reactivation time, the minute of a reactivation is not also a
// switch-off: the node is off one day and back the next, never held off for good.
TEST_P(SleepDaysTest, ASwitchOffAtTheReactivationTimeNeverKeepsTheNodeOff)
{
    // Switch-off and reactivation are both 08:00, so the days alternate: the first and third days
    // of the loop switch the node off, and the second and fourth reactivate it and skip the
    // switch-off, journaling why.
    start(GetParam().settings);
    for (int day = 10; day <= 13; ++day) {
        SCOPED_TRACE(day);
        // Advancing to 08:10 lets every timer due up to then fire in order.
        clock.advanceTo(test::at(2026, 12, day, 8, 10));
        // Days 10 and 12 of the loop are off days, days 11 and 13 reactivation days.
        const bool offDay = (day - 10) % 2 == 0;
        EXPECT_EQ(linesOn(day, QStringLiteral("Sleep: inizio della procedura di spegnimento")),
                  offDay ? 1 : 0);
        EXPECT_EQ(linesOn(day, QStringLiteral("Rejoin: riattivazione del Link")), offDay ? 0 : 1);
        EXPECT_EQ(node.state().busy, offDay);
        // The link is down on an off day only when the Rejoin check is held; left running, it
        // keeps the link connected while the node is busy.
        EXPECT_EQ(node.state().connections.empty(), offDay && GetParam().linkDownWhileOff);
        EXPECT_EQ(program->lampShown(core::MainState::lampBusy), offDay);
        if (!offDay) {
            EXPECT_EQ(
                linesOn(day, QStringLiteral("Sleep: spegnimento delle 08:00 non eseguito: il Link era ancora "
                                            "spento dal giorno prima e a quest'ora viene riattivato")),
                1);
        }
    }
    EXPECT_FALSE(program->hasEnded());
}

// The two cases differ only in the Rejoin-off line, 1 or 0; each is named by its case name.
INSTANTIATE_TEST_SUITE_P(
    RejoinOffOrOn, SleepDaysTest,
    ::testing::Values(DaysCase{"RejoinHeld", "08:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n", true},
                      DaysCase{"RejoinLeftRunning", "08:00\r\n0\r\n-\r\n0\r\n0\r\n0\r\n08:00\r\n", false}),
    [](const ::testing::TestParamInfo<DaysCase>& info) { return std::string(info.param.name); });
