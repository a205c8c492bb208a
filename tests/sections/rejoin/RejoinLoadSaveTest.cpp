// Loading ponte_rj.dat at the start-up and storing the inputs on "Salva", without a window.
#include "RejoinFixture.h"
#include "TestFiles.h"
#include "host/HostError.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pg;

namespace {

// Fixture over the rejoin engine fixture; restart() lets a single test run several start-ups one
// after another, one per table case.
class RejoinLoadSaveTest : public test::RejoinEngineFixture
{
protected:
    // Resets the section, then the link monitor, then the program, and replaces the shared state
    // with a default-constructed one, so the next startProgram() behaves like a new run. The data
    // file is not touched here, so each case writes its own file before starting.
    void restart()
    {
        section.reset();
        linkMonitor.reset();
        program.reset();
        state = core::SharedState();
    }
};

// Every message box the section shows is expected to carry this title.
const QString title = QStringLiteral("Sezione Ponte_Rejoin");
// The expected bodies start with CR LF and break their second line with a bare CR, so comparisons
// against them must match these characters exactly.
const QString missingConference = QStringLiteral("\r\nIndicare il nome della Conferenza per l'AutoRejoin");
const QString invalidPeriod = QStringLiteral(
    "\r\nIndicare il valore dei minuti di controllo per l'AutoRejoin. \rValori ammessi: da 1 a 15 minuti ");
// This body is the one question among the save messages: the save test expects kind 5 and button
// set 1 for it only, and the reply given to it decides whether a period of 1 or 2 is stored.
const QString shortPeriod =
    QStringLiteral("\r\nPer evitare errori sul software EchoLink, non é consigliabile effettuare "
                   "\ril controllo per l'AutoRejoin ogni minuto oppure ogni 2 minuti. "
                   "\rVuoi salvare le impostazioni dei minuti che hai indicato? ");

} // namespace

// No file is written beforehand, so the start-up writes the defaults as three CR LF lines (name,
// period 3, flag 0), puts them in force and starts the timer.
TEST_F(RejoinLoadSaveTest, AFirstStartWritesTheDefaultsAndStartsTheEngine)
{
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(fileBytes(), QByteArray("*ITALINK*\r\n3\r\n0\r\n"));
    EXPECT_EQ(conference(), QStringLiteral("*ITALINK*"));
    EXPECT_EQ(minutes(), QStringLiteral("3"));
    EXPECT_FALSE(rejoinState().twiceDailyChecked());
    EXPECT_EQ(state.RejoinConference, QStringLiteral("*ITALINK*"));
    EXPECT_EQ(state.RejoinPeriod, 3);
    EXPECT_EQ(state.TwiceDailyDisconnect, 0);
    EXPECT_EQ(state.RejoinRunning, 1);
    EXPECT_TRUE(timerRecActive());
    // The first tick ran at once: count 1, then 2.
    EXPECT_EQ(state.RejoinMinuteCount, 2);
    // With period 3 and the count already at 2, one minute is left: 3 - 2 = 1, hence
    // countdownText(1).
    EXPECT_EQ(countdown(), countdownText(1));
    EXPECT_EQ(status(), QStringLiteral("Il tuo Link Radio non é connesso sulla Conferenza *ITALINK*"));
    EXPECT_EQ(statusColour(), QColor(255, 0, 0));
    EXPECT_EQ(errorLine(), QString());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(RejoinLoadSaveTest, TheStartNormalisesAndRewritesTheFile)
{
    // One start-up: the file's bytes before, the station callsign in use, the bytes the start-up
    // rewrites, and whether the check box ends up ticked.
    struct Case
    {
        const char* what;
        QByteArray before;
        const char* callsign;
        QByteArray after;
        bool checked;
    };
    // Period 20 is forced to 3 on the ordinary station but kept on the long-period one. A single
    // line gets period 3 and flag 0 added. A file with LF-only breaks and six lines is rewritten
    // from its last group, *B*. A blank name becomes the default and the flag "1 " becomes 0. A
    // name longer than the input is written back whole.
    const Case cases[] = {
        {"empty file", "", "QX1GG-L", "*ITALINK*\r\n3\r\n0\r\n", false},
        {"period out of range", "*ORBIQUAD*\r\n20\r\n1\r\n", "QX1GG-L", "*ORBIQUAD*\r\n3\r\n1\r\n", true},
        {"long-period station", "*ORBIQUAD*\r\n20\r\n1\r\n", "QX6EEE-L", "*ORBIQUAD*\r\n20\r\n1\r\n", true},
        {"one line", "*TEST*", "QX1GG-L", "*TEST*\r\n3\r\n0\r\n", false},
        {"line feeds only and extra lines", "*A*\n4\n1\n*B*\n5\n0\n", "QX1GG-L", "*B*\r\n5\r\n0\r\n", false},
        {"blank name", "    \r\n4\r\n1 \r\n", "QX1GG-L", "*ITALINK*\r\n4\r\n0\r\n", false},
        {"a name beyond the input's length is kept", "*UNNOMEMOLTOLUNGO*\r\n7\r\n0\r\n", "QX1GG-L",
         "*UNNOMEMOLTOLUNGO*\r\n7\r\n0\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        messages.clear();
        // The callsign is set before the start-up because the allowed period range depends on the
        // station.
        node.setCallsign(c.callsign);
        writeFile(c.before);
        ASSERT_TRUE(startProgram());
        EXPECT_EQ(fileBytes(), c.after);
        EXPECT_EQ(rejoinState().twiceDailyChecked(), c.checked);
        EXPECT_EQ(state.TwiceDailyDisconnect, c.checked ? 1 : 0);
        // The minutes input shows the period in force after any correction.
        EXPECT_EQ(minutes(), QString::number(state.RejoinPeriod));
        // None of these repairs shows a message box; they go to the journal instead, as the next
        // test checks.
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}

TEST_F(RejoinLoadSaveTest, EveryValueReplacedAtTheStartIsJournaled)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        QStringList journaled;
    };
    const Case cases[] = {
        {"period out of range",
         "*ORBIQUAD*\r\n20\r\n1\r\n",
         {QStringLiteral("ponte_rj.dat, riga 2: letto \"20\", uso \"3\" (valori ammessi: da 1 a 15)")}},
        {"no number",
         "*ORBIQUAD*\r\nquattro\r\n0\r\n",
         {QStringLiteral("ponte_rj.dat, riga 2: letto \"quattro\", uso \"3\" (valori ammessi: da 1 a 15)")}},
        {"flag that is not 0 or 1",
         "*TEST*\r\n4\r\n1 \r\n",
         {QStringLiteral("ponte_rj.dat, riga 3: letto \"1 \", uso \"0\" (valori ammessi: \"0\" o \"1\")")}},
        {"one line",
         "*TEST*\r\n",
         {QStringLiteral("ponte_rj.dat, riga 2: mancante, uso \"3\""),
          QStringLiteral("ponte_rj.dat, riga 3: mancante, uso \"0\"")}},
        {"blank name",
         "    \r\n4\r\n0\r\n",
         {QStringLiteral(
             "ponte_rj.dat, riga 1: letto \"    \", uso \"*ITALINK*\" (nome della Conferenza vuoto)")}},
        {"the last group wins", "*A*\r\n20\r\nx\r\n*TEST*\r\n4\r\n1\r\n", {}},
        {"a short last group keeps the values before it",
         "*A*\r\n20\r\nx\r\n*TEST*\r\n",
         {QStringLiteral("ponte_rj.dat, riga 2: letto \"20\", uso \"3\" (valori ammessi: da 1 a 15)"),
          QStringLiteral("ponte_rj.dat, riga 3: letto \"x\", uso \"0\" (valori ammessi: \"0\" o \"1\")")}},
        {"good file", "*TEST*\r\n4\r\n1\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The journal keeps growing across restarts, so only the entries added after this start-up
        // are compared.
        const qsizetype seen = journalFrom(QStringLiteral("ponte_rj.dat")).size();
        writeFile(c.file);
        ASSERT_TRUE(startProgram());
        EXPECT_EQ(journalFrom(QStringLiteral("ponte_rj.dat")).mid(seen), c.journaled);
    }
}

TEST_F(RejoinLoadSaveTest, ADamagedFileIsKeptAsBakAndTheDefaultsWritten)
{
    // The first content is given the length 10 so that the whole literal is kept, not only the
    // part before its first zero byte. The second is a 300-character name followed by valid period
    // and flag lines.
    const QByteArray damaged[] = {QByteArray("\xff\x00\x81\r\n\x01\x02\r\n\xfe", 10),
                                  QByteArray(300, 'A') + "\r\n5\r\n0\r\n"};
    for (const QByteArray& content : damaged) {
        restart();
        messages.clear();
        // Removes the copy left by the previous iteration, so the check below can only pass if
        // this start-up made a new one.
        QFile::remove(filePath() + QStringLiteral(".bak"));
        writeFile(content);
        ASSERT_TRUE(startProgram());
        EXPECT_EQ(fileBytes(), QByteArray("*ITALINK*\r\n3\r\n0\r\n"));
        // The .bak copy holds the damaged bytes exactly as they were written.
        EXPECT_EQ(pg::test::fileBytes(filePath() + QStringLiteral(".bak")), content);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().at(0).MsgBody,
                  QStringLiteral(
                      "\r\nIl file ponte_rj.dat era danneggiato: è stato conservato come ponte_rj.dat.bak e "
                      "sostituito con le impostazioni predefinite. "));
        EXPECT_EQ(messages.shown().at(0).MsgTitle, title);
        EXPECT_TRUE(journal.contains(QStringLiteral("ponte_rj.dat.bak")));
        EXPECT_EQ(state.RejoinConference, QStringLiteral("*ITALINK*"));
    }
}

TEST_F(RejoinLoadSaveTest, AnUnreadableFileIsLeftAloneAndTheDefaultsRun)
{
    // A directory in place of the file makes the read fail. The start-up then shows one message,
    // leaves the directory where it is, and runs with the defaults.
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(QStringLiteral("ponte_rj.dat")));
    ASSERT_TRUE(startProgram());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().at(0).MsgBody.startsWith(
        QStringLiteral("\r\nIl file ponte_rj.dat non può essere letto (")));
    EXPECT_EQ(messages.shown().at(0).MsgTitle, title);
    EXPECT_TRUE(QFileInfo(filePath()).isDir());
    EXPECT_EQ(state.RejoinConference, QStringLiteral("*ITALINK*"));
    EXPECT_EQ(state.RejoinPeriod, 3);
    EXPECT_TRUE(timerRecActive());
}

TEST_F(RejoinLoadSaveTest, TheSaveValidatesAsksAndStores)
{
    struct Case
    {
        const char* callsign;
        const char* conference;
        const char* minutes;
        int reply;          // to the question, when one is asked
        QStringList bodies; // the messages, in order
        const char* shown;  // the minutes input afterwards
        int period;         // RejoinPeriod afterwards
        bool written;       // ponte_rj.dat rewritten
    };
    // Refused inputs leave period 4 from startWith in force and the file unchanged. A missing
    // conference is reported before the minutes are looked at, so the input keeps "16". The
    // long-period station accepts 16 and 45, and 99 is capped and shown as 60. For periods 1 and
    // 2, reply 1 refuses the save and reply 0 stores it. A blank name is stored as an empty line.
    const Case cases[] = {
        {"QX1GG-L", "", "16", 0, {missingConference}, "16", 4, false},
        {"QX1GG-L", "*TEST*", "0", 0, {invalidPeriod}, "4", 4, false},
        {"QX1GG-L", "*TEST*", "16", 0, {invalidPeriod}, "4", 4, false},
        {"QX1GG-L", "*TEST*", "AB", 0, {invalidPeriod}, "4", 4, false},
        {"QX1GG-L", "*TEST*", "99", 0, {invalidPeriod}, "4", 4, false},
        {"QX1GG-L", "*TEST*", "", 0, {invalidPeriod}, "4", 4, false},
        {"QX6EEE-L", "*TEST*", "16", 0, {}, "16", 16, true},
        {"QX6EEE-L", "*TEST*", "45", 0, {}, "45", 45, true},
        {"QX6EEE-L", "*TEST*", "99", 0, {}, "60", 60, true},
        {"QX6EEE-L", "*TEST*", "0", 0, {invalidPeriod}, "4", 4, false},
        {"QX1GG-L", "*TEST*", "1", 1, {shortPeriod}, "4", 4, false},
        {"QX1GG-L", "*TEST*", "2", 1, {shortPeriod}, "4", 4, false},
        {"QX1GG-L", "*TEST*", "1", 0, {shortPeriod}, "1", 1, true},
        {"QX1GG-L", "*TEST*", "2", 0, {shortPeriod}, "2", 2, true},
        {"QX1GG-L", "*TEST*", "3", 0, {}, "3", 3, true},
        {"QX1GG-L", "*TEST*", "15", 0, {}, "15", 15, true},
        {"QX1GG-L", "   ", "5", 0, {}, "5", 5, true},
        {"QX1GG-L", "*TEST*  ", "5", 0, {}, "5", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.callsign) + " '" + c.conference + "' '" + c.minutes + "'");
        restart();
        messages.clear();
        node.setCallsign(c.callsign);
        // Starting with period 4 makes a refused period visible: the input is reset to "4".
        ASSERT_TRUE(startWith("*ITALINK*", 4));
        const QByteArray before = fileBytes();
        setConference(QString::fromLatin1(c.conference));
        setMinutes(QString::fromLatin1(c.minutes));
        // Clears the messages produced by the start-up and by filling the inputs; the reply set
        // next is the answer the save's question will receive.
        messages.clear();
        messages.reply(qint16(c.reply));

        save();
        EXPECT_EQ(messages.bodies(), c.bodies);
        for (const core::MessageCall& shown : messages.shown()) {
            EXPECT_EQ(shown.MsgTitle, title);
            EXPECT_EQ(shown.MsgKind, shown.MsgBody == shortPeriod ? 5 : 1);
            EXPECT_EQ(shown.MsgButtons, shown.MsgBody == shortPeriod ? 1 : 0);
        }
        EXPECT_EQ(minutes(), QString::fromLatin1(c.shown));
        EXPECT_EQ(state.RejoinPeriod, c.period);
        if (c.written) {
            // The name is kept without its trailing blanks, in the file and in force.
            const QByteArray name = QByteArray(c.conference).replace(' ', "");
            EXPECT_EQ(fileBytes(), name + "\r\n" + QByteArray(c.shown) + "\r\n0\r\n");
            EXPECT_EQ(state.RejoinConference, QString::fromLatin1(name));
            EXPECT_EQ(conference(), QString::fromLatin1(name));
            // A stored save restarts the count at 0, so the countdown shows the full new period.
            EXPECT_EQ(state.RejoinMinuteCount, 0);
            EXPECT_EQ(countdown(), QStringLiteral("Mancano %1 minuti al prossimo controllo Rejoin sulla "
                                                  "Conferenza indicata")
                                       .arg(c.period));
            EXPECT_EQ(storedSignals, 1);
        } else {
            EXPECT_EQ(storedSignals, 0);
            EXPECT_EQ(fileBytes(), before);
            EXPECT_EQ(state.RejoinConference, QStringLiteral("*ITALINK*"));
            // A refused save leaves the count at 2, where the start-up ticks had brought it.
            EXPECT_EQ(state.RejoinMinuteCount, 2) << "the count goes on";
        }
    }
}

// The check box takes effect only through a save. The save also re-reads the link, so the status
// line reports the connection made just before it.
TEST_F(RejoinLoadSaveTest, TheSaveTakesTheCheckBoxAndReportsTheLink)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    rejoinState().setTwiceDailyChecked(true);
    EXPECT_EQ(state.TwiceDailyDisconnect, 0) << "ticking the box alone changes nothing";

    node.stationConnects("*TEST*");
    setConference(QStringLiteral("*TEST*"));
    save();
    EXPECT_EQ(fileBytes(), QByteArray("*TEST*\r\n3\r\n1\r\n"));
    EXPECT_EQ(state.TwiceDailyDisconnect, 1);
    EXPECT_EQ(status(), QStringLiteral("Il tuo Link Radio è connesso sulla Conferenza *TEST*"));
    // A connected link is shown in dark green, an unconnected one in pure red.
    EXPECT_EQ(statusColour(), QColor(0, 64, 0));

    rejoinState().setTwiceDailyChecked(false);
    setConference(QStringLiteral("*ITALINK*"));
    save();
    EXPECT_EQ(fileBytes(), QByteArray("*ITALINK*\r\n3\r\n0\r\n"));
    EXPECT_EQ(status(), QStringLiteral("Il tuo Link Radio non é connesso sulla Conferenza *ITALINK*"));
    EXPECT_EQ(statusColour(), QColor(255, 0, 0));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(RejoinLoadSaveTest, ASaveThatCannotWriteKeepsTheOldFileAndSettings)
{
    ASSERT_TRUE(startWith("*ITALINK*", 4));
    const QByteArray before = fileBytes();
    // The count is set to a known value so the test can show that a failed save leaves it
    // untouched.
    state.RejoinMinuteCount = 2;
    setConference(QStringLiteral("*TEST*"));
    setMinutes(QStringLiteral("6"));
    // The data folder is gone from under the program.
    services.dataDir = dataDir.filePath(QStringLiteral("missing"));

    save();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().at(0).MsgBody.startsWith(
        QStringLiteral("\r\nImpossibile salvare le impostazioni nel file ponte_rj.dat: ")));
    EXPECT_EQ(messages.shown().at(0).MsgTitle, title);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(state.RejoinConference, QStringLiteral("*ITALINK*"));
    EXPECT_EQ(state.RejoinPeriod, 4);
    EXPECT_EQ(state.RejoinMinuteCount, 2);
    EXPECT_EQ(storedSignals, 0) << "the page still holds unsaved values";
}

// The body lists each character the file cannot hold, in quotes and in order. Ó is not listed, so
// the file can hold it while Ł and Ź are refused.
TEST_F(RejoinLoadSaveTest, AConferenceTheFileCannotHoldIsRefusedByName)
{
    ASSERT_TRUE(startWith("*ITALINK*", 4));
    const QByteArray before = fileBytes();
    setConference(QStringLiteral(u"*ŁÓDŹ*"));
    save();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(
        messages.shown().at(0).MsgBody,
        QStringLiteral(u"\r\nIl nome della Conferenza contiene caratteri che non possono essere salvati: "
                       u"\"Ł\" \"Ź\" \rCorreggere il nome e salvare di nuovo. "));
    EXPECT_EQ(messages.shown().at(0).MsgTitle, title);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(state.RejoinConference, QStringLiteral("*ITALINK*"));
}

TEST_F(RejoinLoadSaveTest, AHostErrorDuringTheSave)
{
    ASSERT_TRUE(startWith("*ITALINK*", 4));
    setConference(QStringLiteral("*TEST*"));
    // The cast turns the unsigned constant into a negative 32-bit value, which the message prints
    // in decimal as -2147467259. The settings are still stored and put in force, and the program
    // keeps running.
    node.injectFault("IsConnectedTo", static_cast<std::int32_t>(0x80004005u));
    save();
    ASSERT_EQ(messages.bodies(),
              QStringList{QStringLiteral("\r\nImpostazioni salvate, ma non é stato possibile "
                                         "verificare la connessione: \rerrore codice "
                                         "-2147467259")});
    EXPECT_EQ(fileBytes(), QByteArray("*TEST*\r\n4\r\n0\r\n"));
    EXPECT_EQ(state.RejoinConference, QStringLiteral("*TEST*"));
    EXPECT_EQ(state.RejoinMinuteCount, 0);
    EXPECT_FALSE(program->hasEnded());

    messages.clear();
    // A fault marking the remote machine unavailable shows no message; instead the program records
    // the host as lost and the timer stops.
    node.injectFault("IsConnectedTo", host::errnum::RemoteMachineUnavailable);
    save();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(program->isHostLost());
    EXPECT_FALSE(timerRecActive());
}
