// The Sleep section without its page: settings, switch-off sequence and countdown, on an
// application object with no platform at all.
#include "ProgramFixture.h"
#include "SleepFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace pg;
using sections::sleep::SleepEngine;

namespace {

// Runs the Sleep section on ProgramFixture, with no window, and records through signal connections
// what the engine asks the page to show: the save button's frame colour, the mark on each input
// and the Rejoin tick requests.
class SleepEngineTest : public test::SleepFixture<test::ProgramFixture>
{
protected:
    // The connections are made after SleepFixture::installSections because engine() goes through
    // the section that call creates; before it, the section pointer is empty.
    void installSections() override
    {
        SleepFixture::installSections();
        // frameRed follows the last saveFrameMarked value, true while the save button's frame is
        // shown red; the tests read it after edits and saves.
        QObject::connect(&engine(), &SleepEngine::saveFrameMarked,
                         [this](bool changed) { frameRed = changed; });
        // marked is indexed by the Input value cast to int, so this relies on every Input the
        // engine emits converting to 0, 1 or 2; the tests use SwitchOff, Chat and Reactivation.
        QObject::connect(&engine(), &SleepEngine::inputMarked,
                         [this](SleepEngine::Input input, bool changed) { marked[int(input)] = changed; });
        // Without the Rejoin section, what the sequence asks of its ticks.
        QObject::connect(program.get(), &core::MainEngine::rejoinTickingRequested,
                         [this](bool on) { rejoinTicking = on; });
    }
    // Stays false until the engine asks MainEngine to start or stop the Rejoin ticks; the tests
    // expect true after a sequence that leaves the host open.
    bool rejoinTicking = false;
    bool frameRed = false;
    // Value-initialised, so every input starts unmarked.
    std::array<bool, 3> marked{};
};

using test::hostOpenVoiceRejoinOff;

} // namespace

// With no ponte_sl.dat in the data folder, the start writes the default settings and shows them;
// the clock watch (TimerOff1) runs at once, while the sequence timer (TimerOff2) waits for the
// switch-off minute.
TEST_F(SleepEngineTest, AMissingFileBecomesTheDefaultFile)
{
    ASSERT_TRUE(startProgram());
    // The seven CRLF lines are, in order: switch-off time, PC shutdown, chat text, voice message,
    // close host, Rejoin off and reactivation time; the defaults check only the Rejoin-off box.
    EXPECT_EQ(settingsFile(), QByteArray("00:01\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n"));
    EXPECT_EQ(sleepState().switchOffInput(), QStringLiteral("00:01"));
    EXPECT_EQ(sleepState().SwitchOffTime, QStringLiteral("00:01"));
    EXPECT_EQ(sleepState().chatText(), QStringLiteral("-"));
    EXPECT_EQ(sleepState().reactivationInput(), QStringLiteral("08:00"));
    // The reactivation time is also placed in the shared state, not only in the section's input.
    EXPECT_EQ(state.ReactivationTime, QStringLiteral("08:00"));
    EXPECT_TRUE(sleepState().rejoinOffBox());
    EXPECT_FALSE(sleepState().voiceMessageBox());
    EXPECT_FALSE(sleepState().closeHostBox());
    EXPECT_FALSE(sleepState().pcShutdownBox());
    EXPECT_TRUE(engine().TimerOff1.isActive());
    EXPECT_FALSE(engine().TimerOff2.isActive());
    EXPECT_TRUE(sleepState().switchedOn());
    EXPECT_TRUE(sleepState().reactivationEnabled());
}

// The chat input holds 50 characters: a longer line of the file is cut to them, as the page
// shows it, saves it and the sequence sends it.
TEST_F(SleepEngineTest, ALongerChatLineIsCutToWhatTheInputHolds)
{
    // "Buonanotte " is 11 characters, so six repeats make 66, and left(50) drops the last 16.
    const QString sixty = QString(QStringLiteral("Buonanotte ")).repeated(6);
    // The file's chat line holds all 66 characters; the switch-off minute is 14:21, one minute
    // after the start time that startConnected sets.
    startConnected("14:21\r\n0\r\n" + sixty.toLatin1() + "\r\n0\r\n0\r\n0\r\n08:00\r\n");
    EXPECT_EQ(sleepState().chatText(), sixty.left(50));
    watchAt(14, 20, 59);
    // Crossing from 14:20:59 into 14:21:00 starts the sequence, which posts the chat text at once,
    // after the prefix " [ore 14:21] " built from the switch-off time.
    watchAt(14, 21, 0);
    EXPECT_EQ(node.state().chat, std::vector<std::string>{" [ore 14:21] " + sixty.left(50).toStdString()});
}

TEST_F(SleepEngineTest, ADamagedFileIsKeptAsBakAndTheStartGoesOn)
{
    // The first file stops after two lines, fewer than the three that SleepSettings::fromLines
    // needs; the second has a NUL byte as its second line, kept by giving the length, since a
    // plain literal would end at the NUL.
    const QByteArray damaged[] = {"22:00\r\n0\r\n", QByteArray("22:00\r\n\x00\r\n-\r\n", 12)};
    for (const QByteArray& content : damaged) {
        // Each case needs a fresh program, because the file is read when the program starts.
        reset();
        messages.clear();
        writeFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), content);
        ASSERT_TRUE(startProgram());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].MsgBody,
                  QStringLiteral(
                      "\r\nIl file ponte_sl.dat era danneggiato: è stato conservato come ponte_sl.dat.bak "
                      "e sostituito con le impostazioni predefinite. "));
        EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Sleep"));
        // Besides the message box, the journal records the backup's name.
        EXPECT_TRUE(journal.contains(QStringLiteral("ponte_sl.dat.bak")));
        EXPECT_EQ(settingsFile(), QByteArray("00:01\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n"));
        // The backup keeps the damaged bytes unchanged, while ponte_sl.dat itself is rewritten
        // with the defaults.
        EXPECT_EQ(test::fileBytes(dataDir.filePath(QStringLiteral("ponte_sl.dat.bak"))), content);
        EXPECT_EQ(sleepState().switchOffInput(), QStringLiteral("00:01"));
        EXPECT_EQ(state.ReactivationTime, QStringLiteral("08:00"));
    }
}

// An out-of-range time is not damage: the lines split on a lone CR as well as on CRLF, 25:00 takes
// the 08:00 fallback, and no message is shown.
TEST_F(SleepEngineTest, LoneCrLinesAreReadAndATimeThatNeverComesTakesItsFallback)
{
    // A file saved by an editor that ends lines with CR alone, with a reactivation at 25:00.
    writeFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), "23:00\r1\rCiao\r1\r0\r1\r25:00\r");
    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(sleepState().switchOffInput(), QStringLiteral("23:00"));
    EXPECT_EQ(sleepState().chatText(), QStringLiteral("Ciao"));
    EXPECT_TRUE(sleepState().voiceMessageBox());
    // The fallback replaces the value both in the shared state and in the reactivation input.
    EXPECT_EQ(state.ReactivationTime, QStringLiteral("08:00"));
    EXPECT_EQ(sleepState().reactivationInput(), QStringLiteral("08:00"));
}

// Each value the start replaces gets one journal line naming the 1-based line number, what was
// read and what is used instead; none of these cases shows a message.
TEST_F(SleepEngineTest, EveryValueReplacedAtTheStartIsJournaled)
{
    struct Case
    {
        QByteArray file;
        QStringList journaled;
    };
    // Cases in order: an out-of-range switch-off time; PC shutdown with close host off, which
    // forces close host to 1, plus a one-digit hour; a three-line file, where each missing line is
    // journaled with its fallback; a trailing space and a letter, because only exactly "0" or "1"
    // is a box value; an empty chat line, which is accepted and journals nothing.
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
        reset();
        // The journal outlives reset(), so its ponte_sl.dat lines are counted before the start,
        // and only the new ones, from index seen onward, are compared.
        const qsizetype seen = journalFrom(QStringLiteral("ponte_sl.dat")).size();
        writeFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), c.file);
        ASSERT_TRUE(startProgram());
        EXPECT_EQ(journalFrom(QStringLiteral("ponte_sl.dat")).mid(seen), c.journaled);
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

// A switch-off time of the wrong shape does not stop the save: it is replaced by 00:05, the user
// is told, and all seven lines are written with the other edits.
TEST_F(SleepEngineTest, SaveChecksBothTimesAndWritesTheSevenLines)
{
    startConnected("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    sleepState().setSwitchOffInput(QStringLiteral("7:30"));
    sleepState().setReactivationInput(QStringLiteral("06:45"));
    // Checking PC shutdown also checks close host and disables the reactivation input.
    engine().CheckPC_Click(true);
    EXPECT_TRUE(sleepState().closeHostBox()) << "shutting the PC down closes EchoLink";
    EXPECT_FALSE(sleepState().reactivationEnabled());
    // ImagePulsanteOff button 2 is the save; the page tests use button 0 to switch the section on
    // and button 1 to switch it off.
    engine().ImagePulsanteOff_Click(2);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody,
              QStringLiteral("\r\nL'indicazione dell'orario di disconnessione é errata. "
                             "Esempio del formato: oo:mm "));
    EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Sleep"));
    // Line by line: 00:05, PC shutdown 1, chat "-", voice 0, close host 1, Rejoin off 1, 06:45;
    // the reactivation time is saved even though its input is disabled.
    EXPECT_EQ(settingsFile(), QByteArray("00:05\r\n1\r\n-\r\n0\r\n1\r\n1\r\n06:45\r\n"));
    EXPECT_EQ(sleepState().switchOffInput(), QStringLiteral("00:05"));
    EXPECT_EQ(sleepState().CloseHostOption, 1);
    // The save took every edit, so the frame ends unmarked.
    EXPECT_FALSE(frameRed);
}

// Each case is refused with a message and leaves the file as startConnected wrote it. Refused are
// a time equal to the current minute (14:20, with the clock at 14:20:30) in either input, and an
// out-of-range switch-off hour, which is refused where a wrongly shaped one is replaced.
TEST_F(SleepEngineTest, SaveRefusesTheCurrentMinuteAndWritesNothing)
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
    // The switch-off time is checked first: in the third case both times are wrong, and the first
    // message is about the switch-off hour.
    for (const Case& c : cases) {
        messages.clear();
        sleepState().setSwitchOffInput(QString::fromLatin1(c.off));
        sleepState().setReactivationInput(QString::fromLatin1(c.on));
        engine().ImagePulsanteOff_Click(2);
        ASSERT_FALSE(messages.shown().isEmpty()) << c.off;
        // Every message body starts with CRLF before its text.
        EXPECT_EQ(messages.shown().first().MsgBody, QStringLiteral("\r\n") + QString::fromUtf8(c.message))
            << c.off;
        EXPECT_EQ(settingsFile(), QByteArray("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n")) << c.off;
    }
}

// An edit takes effect at once and is marked until a save; the marks of the switch-off time and
// the chat text go as soon as the switch-off time passes its checks.
TEST_F(SleepEngineTest, EditsAreMarkedUntilTheSaveThatTakesThem)
{
    startConnected("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    // TxtOra_Change index 0 is the switch-off input and index 1 the reactivation input; each
    // change reaches the running settings at once, before any save.
    engine().TxtOra_Change(0, QStringLiteral("23:15"));
    engine().TextChat_Change(QStringLiteral("Ciao"));
    EXPECT_EQ(sleepState().SwitchOffTime, QStringLiteral("23:15"));
    EXPECT_TRUE(marked[int(SleepEngine::Input::SwitchOff)]);
    EXPECT_TRUE(marked[int(SleepEngine::Input::Chat)]);
    EXPECT_TRUE(frameRed);

    sleepState().setReactivationInput(QStringLiteral("14:20")); // the current minute: refused
    // The refused save still clears the switch-off and chat marks, but the file keeps its old
    // lines, so those edits stay in memory until a later save.
    engine().ImagePulsanteOff_Click(2);
    EXPECT_FALSE(marked[int(SleepEngine::Input::SwitchOff)]);
    EXPECT_FALSE(marked[int(SleepEngine::Input::Chat)]);
    EXPECT_FALSE(frameRed) << "set black before the checks";
    EXPECT_EQ(settingsFile(), QByteArray("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n"));

    engine().TxtOra_Change(1, QStringLiteral("07:00"));
    EXPECT_TRUE(marked[int(SleepEngine::Input::Reactivation)]);
    // Like the switch-off time, the reactivation edit reaches the shared state without a save.
    EXPECT_EQ(state.ReactivationTime, QStringLiteral("07:00"));
    engine().ImagePulsanteOff_Click(2);
    EXPECT_FALSE(marked[int(SleepEngine::Input::Reactivation)]);
    // The save that passes writes the earlier switch-off and chat edits along with the new
    // reactivation time.
    EXPECT_EQ(settingsFile(), QByteArray("23:15\r\n0\r\nCiao\r\n0\r\n0\r\n1\r\n07:00\r\n"));
}

// The settings file is 8-bit: a character it cannot hold would come back as another after a
// restart, so the save refuses it and names it.
TEST_F(SleepEngineTest, AChatTextTheFileCannotHoldIsRefusedByName)
{
    const QByteArray file("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    startConnected(file);
    // The text holds two characters the file cannot store, one of them twice; the message lists
    // each once, in order of first appearance, followed by a CR and the request to correct the
    // text and save again.
    sleepState().setChatText(QStringLiteral(u"Buonanotte \u263A a tutti \U0001F319 \u263A"));
    engine().ImagePulsanteOff_Click(2);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(
        messages.shown()[0].MsgBody,
        QStringLiteral(u"\r\nIl messaggio testo per la ChatBoard contiene caratteri che non possono essere "
                       u"salvati: \"\u263A\" \"\U0001F319\" \rCorreggere il testo e salvare di nuovo. "));
    EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Sleep"));
    // A refused save leaves the file untouched and keeps both the red frame and the chat mark.
    EXPECT_EQ(settingsFile(), file);
    EXPECT_TRUE(frameRed);
    EXPECT_TRUE(marked[int(SleepEngine::Input::Chat)]);

    messages.clear();
    // "è" and "€" fit the 8-bit file: they are written as 0xE8 and 0x80, the bytes Windows-1252
    // gives them.
    sleepState().setChatText(QStringLiteral(u"Buonanotte a tutti, è l'ora \u20AC"));
    engine().ImagePulsanteOff_Click(2);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(settingsFile(),
              QByteArray("22:00\r\n0\r\nBuonanotte a tutti, \xE8 l'ora \x80\r\n0\r\n0\r\n1\r\n08:00\r\n"));
}

// The watch starts the sequence on the first tick inside the switch-off minute, whatever its
// second: 14:20:59.900 is still before it, and 14:21:01.100 is inside it.
TEST_F(SleepEngineTest, TheTriggerFiresOnceEvenWhenSecondZeroIsSkipped)
{
    startConnected(hostOpenVoiceRejoinOff);
    watchAt(14, 20, 59, 900);
    EXPECT_FALSE(engine().TimerOff2.isActive());
    watchAt(14, 21, 1, 100); // second 00 never ticked
    EXPECT_TRUE(engine().TimerOff2.isActive());
    // SleepHold is 1 while the sequence runs; the clock watch stops, the chat text is posted, and
    // the page's activate and save controls are withdrawn.
    EXPECT_EQ(state.SleepHold, 1);
    EXPECT_FALSE(engine().TimerOff1.isActive());
    EXPECT_EQ(node.state().chat, std::vector<std::string>{" [ore 14:21] Buonanotte a tutti"});
    EXPECT_FALSE(sleepState().activateEnabled());
    EXPECT_FALSE(sleepState().saveShown());

    // Even if the watch ticked again within that minute, nothing fires twice.
    engine().TimerOff2.stop();
    // With TimerOff2 stopped by hand, a restart by this second tick in the same minute would show;
    // neither the timer nor a second chat post appears.
    watchAt(14, 21, 2);
    EXPECT_FALSE(engine().TimerOff2.isActive());
    EXPECT_EQ(node.state().chat.size(), 1u);
}

// 14:21 falls wholly between the tick at 14:20:58 and the one at 14:22:03, yet the late tick still
// starts the sequence.
TEST_F(SleepEngineTest, ALateTickThatJumpsTheWholeMinuteStillTriggers)
{
    startConnected(hostOpenVoiceRejoinOff);
    watchAt(14, 20, 58);
    watchAt(14, 22, 3); // a voice message held the thread for over a minute
    EXPECT_TRUE(engine().TimerOff2.isActive());
}

// With the link down, the switch-off minute passes without a sequence, but each tick still updates
// the countdown line.
TEST_F(SleepEngineTest, ADisconnectedSwitchOffMinuteDoesNotStartTheSequenceThen)
{
    startConnected(hostOpenVoiceRejoinOff);
    node.dropLink();
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    EXPECT_FALSE(engine().TimerOff2.isActive());
    // At 14:21 the current and switch-off minutes are equal, so countdownText adds nothing after
    // the colon; at 14:22 the next 14:21 is 23 h 59 min away.
    EXPECT_EQ(sleepState().infoLine(0), QStringLiteral("Sezione attiva, procedura in corso:"))
        << "the countdown is refreshed all the same";
    watchAt(14, 22, 0);
    EXPECT_EQ(sleepState().infoLine(0),
              QStringLiteral("Sezione attiva, procedura in corso: mancano 23 ore e 59 minuti"));
}

// Host left open, voice on, Rejoin off: the node is disconnected and made busy, the voice files
// are played, and the program keeps running with the Rejoin check off and the 14:26 reactivation
// shown.
TEST_F(SleepEngineTest, HostLeftOpenWithRejoinOffWaitsForTheReactivation)
{
    // The reactivation time 14:26 is announced with an hour file and a minute file, played after
    // MSG_OFF.WAV.
    putVoice("MSG_OFF.WAV");
    putVoice("MSGON_14.WAV");
    putVoice("MIN26.WAV");
    startConnected(hostOpenVoiceRejoinOff);
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    ASSERT_TRUE(engine().TimerOff2.isActive());
    // The first step comes 15 s after the trigger; the later intervals are in the step list.
    EXPECT_EQ(designInterval(engine().TimerOff2), 15000);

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
    // The engine asked for the Rejoin ticks even though the Rejoin check is off and RejoinRunning
    // stays 0.
    EXPECT_TRUE(rejoinTicking);
    EXPECT_EQ(switchOffEnds, 1) << "the Name cycling goes on";
    // The clock watch stays stopped after the sequence, so no further switch-off is watched for
    // here.
    EXPECT_FALSE(engine().TimerOff1.isActive());
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::NextCheck),
              QStringLiteral(
                  "Come da te impostato, il controllo Rejoin é stato disattivato dalla sezione Ponte_Sleep"));
    EXPECT_TRUE(program->panel.status(core::MainState::StatusLine::Reactivation)
                    .contains(QStringLiteral("verrà riattivato alle ore 14:26")));
    EXPECT_FALSE(program->hasEnded());
}

// PC shutdown, voice, close host and Rejoin off all set: step 4 appears, two voice files are
// played, the host's process is ended, one power-off is asked for, and the program ends with its
// input disabled.
TEST_F(SleepEngineTest, ClosingTheHostEndsTheProgramAndCanPowerOff)
{
    putVoice("MSG_OFF.WAV");
    putVoice("OFFPC.WAV");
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
    EXPECT_FALSE(program->panel.inputEnabled()) << "the window is disabled while the PC shuts down";
    EXPECT_TRUE(program->hasEnded());
    EXPECT_EQ(state.RejoinRunning, 0);
}

// The program's end and the loss of the node program stop the clock watch and the sequence.
TEST_F(SleepEngineTest, TheTimersStopWithTheProgram)
{
    struct Case
    {
        const char* name;
        void (*end)(core::MainEngine&);
    };
    // Both ways the program can stop must stop TimerOff1 and TimerOff2, even while both run.
    const Case cases[] = {
        {"host lost", [](core::MainEngine& p) { p.HostLost(); }},
        {"program closed", [](core::MainEngine& p) { p.closeByProgram(QStringLiteral("prova")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        startConnected(hostOpenVoiceRejoinOff);
        watchAt(14, 20, 59);
        watchAt(14, 21, 0);
        engine().TimerOff1.start(); // both running at once, which the sequence alone never has
        ASSERT_TRUE(engine().TimerOff2.isActive());
        c.end(*program);
        EXPECT_FALSE(engine().TimerOff1.isActive());
        EXPECT_FALSE(engine().TimerOff2.isActive());
    }
}

// With no voice message and the host open, the tick after step 2 reports step 5 with a 10 s
// interval, and step 6 follows.
TEST_F(SleepEngineTest, HostOpenWithoutVoiceRunsStepsThreeToFiveInOneTick)
{
    startConnected("14:21\r\n0\r\n-\r\n0\r\n0\r\n0\r\n08:00\r\n");
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    const QStringList steps = runSequence();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("1@5000"), QStringLiteral("2@5000"),
                                  QStringLiteral("5@10000"), QStringLiteral("6@10000")}));
    EXPECT_TRUE(node.state().played.empty());
    EXPECT_TRUE(node.state().busy);
    // Rejoin off is 0 here, and the engine still asks for the Rejoin ticks.
    EXPECT_TRUE(rejoinTicking);
    // A chat text of "-" is posted as it is.
    EXPECT_EQ(node.state().chat, std::vector<std::string>{" [ore 14:21] -"});
}

// A voice file at 16 kHz, 16 bits is not played: there is one beep, then the remaining files play
// and transmission ends off.
TEST_F(SleepEngineTest, AWrongFormatVoiceFileBeepsAndTheMessageGoesOn)
{
    putVoice("MSG_OFF.WAV");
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

// With the link down at 14:21, each minute's ticks look for the link again; a connection up to 15
// minutes later, at 14:36, still starts the sequence, and otherwise the switch-off is reported
// once and dropped.
TEST_F(SleepEngineTest, ASwitchOffMinuteWithTheLinkDownWaitsUpToFifteenMinutes)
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
        reset();
        node.clearFaults();
        messages.clear();
        startConnected("14:21\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
        node.dropLink(); // as the 00:05 disconnect does
        watchAt(14, 20, 59);
        watchAt(14, 21, 0);
        EXPECT_FALSE(engine().TimerOff2.isActive());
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
            if (engine().TimerOff2.isActive()) {
                break;
            }
        }
        EXPECT_EQ(engine().TimerOff2.isActive(), c.runs);
        // SleepHold follows the sequence: 1 while it runs, 0 when it never started.
        EXPECT_EQ(state.SleepHold, c.runs ? 1 : 0);
        if (!c.runs) {
            EXPECT_EQ(
                sleepState().infoLine(1),
                QStringLiteral("Spegnimento delle ore 14:21 non eseguito: il tuo Link Radio non é stato "
                               "connesso entro 15 minuti"));
            EXPECT_TRUE(journal.contains(QStringLiteral("Spegnimento delle ore 14:21 non eseguito")));
            // Reconnecting and ticking at 14:40 must not start the switch-off that was already
            // reported.
            node.stationConnects("*TEST*");
            watchAt(14, 40, 0);
            EXPECT_FALSE(engine().TimerOff2.isActive()) << "reported once, not started late";
        }
    }
}

TEST_F(SleepEngineTest, AFailedStepSaysSoOnItsLine)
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
        reset();
        node.clearFaults();
        // The node starts not busy, so a failed SetBusy leaves it that way and the busy lamp off.
        node.setBusyByUser(false);
        startConnected("14:21\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
        // The named node operation fails with error code 5, which the info line shows as "(errore
        // 5)".
        node.injectFault(c.operation, 5, 0);
        watchAt(14, 20, 59);
        watchAt(14, 21, 0);
        // Ticks one by one up to the failing step, each after the timer's own interval.
        for (int step = 0; step < c.step; ++step) {
            clock.advance(std::chrono::milliseconds(designInterval(engine().TimerOff2)));
            engine().TimerOff2_Timer();
        }
        EXPECT_EQ(sleepState().infoLine(0), QString::fromUtf8(c.line) + QStringLiteral(" (errore 5)"));
        EXPECT_TRUE(journal.contains(QString::fromUtf8(c.line)));
        if (c.step == 2) {
            EXPECT_FALSE(program->lampShown(core::MainState::lampBusy)) << "the lamp shows what the node is";
        }
        node.clearFaults();
        // With the failure cleared, the remaining steps run, the program stays up and SleepHold
        // returns to 0.
        runSequence();
        EXPECT_FALSE(program->hasEnded()) << "the sequence goes on to its end";
        EXPECT_EQ(state.SleepHold, 0);
    }
}
