/*
 * Drives the Tagline section's engine without a window. Each test writes ponte_tl.dat and opz.dat
 * into the data folder and starts the program with the link connected. It then compares the file's
 * bytes, the section state, the six line inputs, the journal and the messages shown. The tests
 * cover loading, the default file made from the station's Name, damaged and unreadable files, host
 * failures during loading, the on/off switch and saving. Tests that start more than once call
 * closeProgram at the end of each pass, so the next start runs on the same folders.
 */
#include "TaglineFixture.h"
#include "core/MessageService.h"
#include "host/HostError.h"

#include <QDir>
#include <QFileInfo>

using namespace pg;
using core::ProgramEnd;

namespace {

using TaglineEngineTest = test::TaglineEngineFixture;

// After the refused characters, the message says which ones may be used.
const QString admittedLine = QStringLiteral(
    u"\rSono ammessi: lettere senza accento, cifre, spazio, le vocali accentate \u00E0 \u00E8 \u00EC \u00F2 "
    u"\u00F9 e i segni ' \" [ ] { } ( ) < > : ~ & \u00B0 - _ + # @ / \\ . , ");

} // namespace

TEST_F(TaglineEngineTest, AMissingOrEmptyFileIsMadeFromTheStationsCurrentName)
{
    // Both passes must give the same default. The empty pass first removes the file, then writes
    // zero bytes, so the two passes differ only in whether the file exists.
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        QFile::remove(dataPath("ponte_tl.dat"));
        if (!missing) {
            putData("ponte_tl.dat", QByteArray());
        }
        ASSERT_TRUE(startConnected());
        // The default file is written with period 3 and the station's current Name, each line
        // ending in CR LF.
        EXPECT_EQ(dataBytes("ponte_tl.dat"), QByteArray("3\r\nLink di prova\r\n"));
        EXPECT_EQ(taglineState().periodText(), QStringLiteral("3"));
        EXPECT_EQ(lineTexts(), six({u"Link di prova"}));
        EXPECT_EQ(storedLines(), six({u"Link di prova"}));
        EXPECT_EQ(taglineState().TaglinePeriod, 3);
        // Starting with a default file still starts the Name cycling's timer, with the minute
        // count at zero.
        EXPECT_TRUE(engine().TimerNP.isActive());
        EXPECT_EQ(state.TaglineMinuteCount, 0);
        // A missing or empty file is not an error: no message is shown.
        EXPECT_TRUE(messages.shown().isEmpty());
        closeProgram();
    }
}

TEST_F(TaglineEngineTest, LoadingDropsBlankLinesAndTrailingBlanksAndCutsLongLines)
{
    // The file holds trailing blanks, an empty line, a blanks-only line, a line with the 8-bit
    // bytes for "à" and "°", and a 30-digit line. Blank lines are dropped, trailing blanks are
    // cut, the 8-bit line is read as text, and the 30 digits are cut to 23.
    ASSERT_TRUE(startWith("5\r\nUno   \r\n\r\n   \r\nCitt\xE0 10\xB0\r\n123456789012345678901234567890\r\n"));
    EXPECT_EQ(taglineState().periodText(), QStringLiteral("5"));
    EXPECT_EQ(taglineState().TaglinePeriod, 5);
    EXPECT_EQ(lineTexts(), six({u"Uno", u"Citt\u00E0 10\u00B0", u"12345678901234567890123"}));
    EXPECT_EQ(storedLines(), lineTexts());
    // Loading only changes what the section holds; the bytes on disk stay as they were written.
    EXPECT_EQ(dataBytes("ponte_tl.dat"),
              QByteArray("5\r\nUno   \r\n\r\n   \r\nCitt\xE0 10\xB0\r\n123456789012345678901234567890\r\n"))
        << "loading does not rewrite the file";
}

TEST_F(TaglineEngineTest, APeriodBelowOneMinuteLoadsAsThree)
{
    // Period 0 is below one minute, so the loaded period and its shown text both become 3.
    ASSERT_TRUE(startWith("0\r\nUno\r\n"));
    EXPECT_EQ(taglineState().periodText(), QStringLiteral("3"));
    EXPECT_EQ(taglineState().TaglinePeriod, 3);
}

// Covers each replacement made during the start: a period of 0, a period that is no number, a
// period too big for 16 bits, and a name line cut to 23 characters. A period of 150 is kept and
// adds no journal entry.
TEST_F(TaglineEngineTest, EveryValueReplacedAtTheStartIsJournaled)
{
    struct Case
    {
        QByteArray file;
        qint16 period;
        QStringList journaled;
    };
    const Case cases[] = {
        {"0\r\nUno\r\n",
         3,
         {QStringLiteral("ponte_tl.dat, riga 1: letto \"0\", uso \"3\" (minimo 1 minuto)")}},
        {"ogni tanto\r\nUno\r\n",
         3,
         {QStringLiteral("ponte_tl.dat, riga 1: letto \"ogni tanto\", uso \"3\" (minimo 1 minuto)")}},
        {"99999\r\nUno\r\n",
         3,
         {QStringLiteral(
             "ponte_tl.dat, riga 1: letto \"99999\", uso \"3\" (numero troppo grande, al massimo 32767)")}},
        {"5\r\n\r\n123456789012345678901234567890\r\n",
         5,
         {QStringLiteral("ponte_tl.dat, riga 3: letto \"123456789012345678901234567890\", uso "
                         "\"12345678901234567890123\" (al massimo 23 caratteri)")}},
        {"150\r\nUno\r\n", 150, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.constData());
        // The journal grows across starts, so its size is taken first. Only the entries this start
        // adds are compared.
        const qsizetype seen = journalFrom(QStringLiteral("ponte_tl.dat")).size();
        ASSERT_TRUE(startWith(c.file));
        // The too-long line is reported as "riga 3" because the file's rows are counted from the
        // period line, and the empty row 2 still counts.
        EXPECT_EQ(journalFrom(QStringLiteral("ponte_tl.dat")).mid(seen), c.journaled);
        EXPECT_EQ(taglineState().TaglinePeriod, c.period);
        EXPECT_EQ(taglineState().periodText(), QString::number(c.period));
        closeProgram();
    }
}

// Only a period below one minute is replaced: a longer one than the input's two digits is kept,
// shown whole, and kept by the next save.
TEST_F(TaglineEngineTest, APeriodLongerThanTheInputHoldsIsKept)
{
    // A period of 150 is outside the range being replaced, so it is kept whole, and the shown text
    // is three characters long.
    ASSERT_TRUE(startWith("150\r\nUno\r\nDue\r\n"));
    EXPECT_EQ(taglineState().periodText(), QStringLiteral("150"));
    EXPECT_EQ(taglineState().periodLength(), 3);
    save();
    EXPECT_TRUE(messages.shown().isEmpty());
    // Save writes the period and always six name lines. The two loaded names are followed by four
    // empty lines.
    EXPECT_EQ(dataBytes("ponte_tl.dat"), QByteArray("150\r\nUno\r\nDue\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(taglineState().TaglinePeriod, 150);
}

TEST_F(TaglineEngineTest, ADamagedFileIsKeptAsBakAndReplacedByTheDefaultFile)
{
    // The second file is built with an explicit length of 11 so that the zero byte inside it is
    // kept; the first holds seven names, one more than the six allowed.
    const QByteArray damaged[] = {"1\r\nA\r\nB\r\nC\r\n\r\nD\r\nE\r\nF\r\nG\r\n", // seven names
                                  QByteArray("2\r\nUno\x00\x01\r\n", 11)};
    // Messages are cleared and any old .bak is removed on each pass, so the single message and the
    // backup checked belong to this start alone.
    for (const QByteArray& file : damaged) {
        messages.clear();
        QFile::remove(dataPath("ponte_tl.dat.bak"));
        ASSERT_TRUE(startWith(file));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].MsgBody,
                  QStringLiteral(
                      "\r\nIl file ponte_tl.dat era danneggiato: è stato conservato come ponte_tl.dat.bak "
                      "e sostituito con le impostazioni predefinite. "));
        EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Tag"));
        EXPECT_TRUE(journal.contains(QStringLiteral("ponte_tl.dat.bak")));
        // The backup holds the damaged bytes exactly, and the default file replaces the original.
        EXPECT_EQ(dataBytes("ponte_tl.dat.bak"), file);
        EXPECT_EQ(dataBytes("ponte_tl.dat"), QByteArray("3\r\nLink di prova\r\n"));
        EXPECT_EQ(lineTexts(), six({u"Link di prova"}));
        EXPECT_TRUE(engine().TimerNP.isActive());
        closeProgram();
    }
}

// A fault is injected into a host call made while the default file is being built. Ordinary error
// numbers end the start with the fatal message for Form_Load. Errors that mean the host is gone
// end it silently and mark the host as lost. In every case no default file is written.
TEST_F(TaglineEngineTest, AHostFailingWhileTheDefaultFileIsMadeWritesNothing)
{
    struct Case
    {
        const char* operation;
        std::int32_t number;
        bool hostGone;
        const char* message;
    };
    const Case cases[] = {
        {"GetName", 5, false, " 5"},
        {"GetStationSettings", host::errnum::InvalidArgument, false, "-2147024809"},
        {"GetName", host::errnum::RemoteMachineUnavailable, true, ""},
        {"GetStationSettings", host::errnum::RpcCallFailed, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.number));
        messages.clear();
        node.clearFaults();
        // The hook is stored in the fixture and wrapped around loadTaglineSettings when the
        // sections are installed. The case is captured by value, so each pass injects its own
        // fault.
        beforeTaglineLoading = [this, c] { node.injectFault(c.operation, c.number, 1); };
        // Each of these faults makes the start fail.
        EXPECT_FALSE(startConnected());
        if (c.hostGone) {
            EXPECT_TRUE(program->isHostLost());
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            // The fatal message carries the case's own text for the number: " 5" for 5, and the
            // signed decimal value for the InvalidArgument code.
            EXPECT_EQ(messages.shown()[0].MsgBody, fatal(c.message, "Form_Load"));
        }
        EXPECT_FALSE(QFile::exists(dataPath("ponte_tl.dat")));
        closeProgram();
    }
    // Not logged in to the server is not a gone host: the start goes on without the default file,
    // which the next start makes.
    messages.clear();
    node.clearFaults();
    // Only GetName fails here, with NotLoggedIn, and the start succeeds.
    beforeTaglineLoading = [this] { node.injectFault("GetName", host::errnum::NotLoggedIn, 1); };
    EXPECT_TRUE(startConnected());
    EXPECT_FALSE(program->isHostLost());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(dataPath("ponte_tl.dat")));
}

TEST_F(TaglineEngineTest, AFileThatCannotBeReadIsReportedAndLeftInPlace)
{
    // A directory named ponte_tl.dat cannot be read as a file. This makes the read fail without
    // changing any permissions.
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(QStringLiteral("ponte_tl.dat")));
    putTaglineSwitch(true);
    ASSERT_TRUE(startConnected());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].MsgBody.startsWith(
        QStringLiteral("\r\nIl file ponte_tl.dat non può essere letto (")));
    EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Tag"));
    // The unreadable entry is left where it is. No backup is made and no default file takes its
    // place.
    EXPECT_TRUE(QFileInfo(dataPath("ponte_tl.dat")).isDir());
    // The section still falls back to period 3 and the current Name, and the timer still runs.
    EXPECT_EQ(taglineState().periodText(), QStringLiteral("3"));
    EXPECT_EQ(lineTexts(), six({u"Link di prova"}));
    EXPECT_TRUE(engine().TimerNP.isActive());
}

TEST_F(TaglineEngineTest, TheSwitchIsRestoredFromTheOptionsAndSavesThemWhenClicked)
{
    // The switch is stored as the third line of opz.dat. Each pass starts from one stored value,
    // then clicks the other button.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "stored on" : "stored off");
        ASSERT_TRUE(startWith("2\r\nUno\r\n", on));
        // On or off decides together the stored flag, the switch and Save being shown, and whether
        // the period input, the line inputs and the captions are enabled. It also decides the
        // bytes rewritten to opz.dat.
        const auto check = [this](bool expectOn) {
            EXPECT_EQ(state.TaglineActive, expectOn ? 1 : 0);
            EXPECT_EQ(taglineState().switchOn(), expectOn);
            EXPECT_EQ(taglineState().saveShown(), expectOn);
            EXPECT_EQ(taglineState().periodInputEnabled(), expectOn);
            EXPECT_EQ(taglineState().lineInputsEnabled(), expectOn);
            EXPECT_EQ(taglineState().captionsEnabled(), expectOn);
            EXPECT_EQ(dataBytes("opz.dat"),
                      expectOn ? QByteArray("0\r\n0\r\n1\r\n0\r\n") : QByteArray("0\r\n0\r\n0\r\n0\r\n"));
        };
        check(on);
        // The deactivate button is clicked when the switch is on, the activate button when it is
        // off.
        click(on ? tagline::TaglineEngine::buttonDeactivate : tagline::TaglineEngine::buttonActivate);
        check(!on);
        EXPECT_TRUE(engine().TimerNP.isActive()) << "the switch does not stop the Name cycling's timer";
        EXPECT_EQ(stationName(), QStringLiteral("Link di prova")) << "no Name is put back";
        closeProgram();
    }
}

// Each refused save shows one notice with an OK button and leaves the file, the stored lines and
// the stored period of 2 untouched. All cases run in a single program, so each refusal must also
// leave the section ready for the next case.
TEST_F(TaglineEngineTest, ASaveIsRefusedWithItsMessageAndWritesNothing)
{
    struct Case
    {
        QStringList lines;
        const char* period;
        QString body;
        const char* periodAfter;
    };
    const Case cases[] = {
        {six({u"   ", u" ", u"", u"      ", u"", u" "}), "4",
         QStringLiteral("\r\nIndicare almeno una riga per il cambio ciclico del dato Name "), "4"},
        {six({u"Nuovo"}), "0", QStringLiteral("\r\nL'indicazione dei minuti é errata: minimo 1 minuto. "),
         "1"},
        {six({u"Nuovo"}), "", QStringLiteral("\r\nL'indicazione dei minuti é errata: minimo 1 minuto. "),
         "1"},
        {six({u"Nuovo"}), "ab", QStringLiteral("\r\nL'indicazione dei minuti é errata: minimo 1 minuto. "),
         "1"},
        {six({u"Nuovo", u"", u"Perch\u00E9 no"}), "4",
         QStringLiteral(
             u"\r\nErrore nella riga 3° -> carattere non ammesso. \rCaratteri non ammessi: \"\u00E9\" ") +
             admittedLine,
         "4"},
        {six({u"", u"", u"", u"", u"", u"e\u0301"}), "4",
         QStringLiteral(
             u"\r\nErrore nella riga 6° -> carattere non ammesso. \rCaratteri non ammessi: \"\u00E9\" ") +
             admittedLine,
         "4"},
        {six({u"Nuovo", u"Espa\u00F1a \U0001F600 \u00F1 \u2603"}), "4",
         QStringLiteral(u"\r\nErrore nella riga 2° -> carattere non ammesso. "
                        u"\rCaratteri non ammessi: \"\u00F1\" \"\U0001F600\" \"\u2603\" ") +
             admittedLine,
         "4"},
    };
    const QByteArray file("2\r\nUno\r\nDue\r\n");
    ASSERT_TRUE(startWith(file));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        messages.clear();
        type(c.lines, QString::fromLatin1(c.period));
        save();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].MsgBody, c.body);
        EXPECT_EQ(messages.shown()[0].MsgTitle, QStringLiteral("Sezione Ponte_Tag"));
        EXPECT_EQ(messages.shown()[0].MsgKind, core::MessageCall::kindNotice);
        EXPECT_EQ(messages.shown()[0].MsgButtons, core::MessageCall::buttonsOk);
        // Other refusals keep the typed period text as it was.
        EXPECT_EQ(taglineState().periodText(), QString::fromLatin1(c.periodAfter));
        EXPECT_EQ(dataBytes("ponte_tl.dat"), file);
        EXPECT_EQ(storedLines(), six({u"Uno", u"Due"}));
        EXPECT_EQ(taglineState().TaglinePeriod, 2);
    }
}

// Save writes the lines as typed, keeping trailing blanks and empty lines. The combining accent is
// composed and written as its single 8-bit byte. A restart then reads the file back with blanks
// and empty lines dropped.
TEST_F(TaglineEngineTest, ASaveWritesTheWholeFileAsTypedAndTheNextStartCompactsIt)
{
    ASSERT_TRUE(startWith("2\r\nUno\r\nDue\r\n"));
    // The accent of line 3 is typed as a separate mark; the person sees "à".
    type(six({u"Primo  ", u"", u"Citta\u0300 10\u00B0", u"", u"\"Q\" [x]"}), QStringLiteral("7"));
    save();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(dataBytes("ponte_tl.dat"),
              QByteArray("7\r\nPrimo  \r\n\r\nCitt\xE0 10\xB0\r\n\r\n\"Q\" [x]\r\n\r\n"));
    EXPECT_EQ(storedLines(), six({u"Primo  ", u"", u"Citt\u00E0 10\u00B0", u"", u"\"Q\" [x]"}));
    EXPECT_EQ(taglineState().TaglinePeriod, 7);
    // After saving, the line inputs show the stored, composed text, not the separate accent that
    // was typed.
    EXPECT_EQ(lineTexts(), six({u"Primo  ", u"", u"Citt\u00E0 10\u00B0", u"", u"\"Q\" [x]"}))
        << "the inputs hold the lines as stored";

    closeProgram();
    // The same data folder is reused, so this start reads the file just saved.
    ASSERT_TRUE(startConnected());
    EXPECT_EQ(lineTexts(), six({u"Primo", u"Citt\u00E0 10\u00B0", u"\"Q\" [x]"}));
    EXPECT_EQ(taglineState().periodText(), QStringLiteral("7"));
}

TEST_F(TaglineEngineTest, ASaveThatCannotWriteTheFileSaysSoAndKeepsTheMarks)
{
    // A directory in the file's place makes the write fail.
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(QStringLiteral("ponte_tl.dat")));
    putTaglineSwitch(true);
    ASSERT_TRUE(startConnected());
    messages.clear();
    type(six({u"Nuovo"}), QStringLiteral("4"));
    save();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].MsgBody.startsWith(
        QStringLiteral("\r\nImpossibile salvare il file ponte_tl.dat: ")));
    // The failed save keeps the section's stored lines and period from the defaults it started
    // with.
    EXPECT_EQ(storedLines(), six({u"Link di prova"}));
    EXPECT_EQ(taglineState().TaglinePeriod, 3);
}

TEST_F(TaglineEngineTest, ALongStationNameIsKeptWholeInTheDefaultFileAndCutInTheInput)
{
    // The Name is 30 characters, more than the 23 a line allows.
    node.setName("Ponte radio della collina nord");
    ASSERT_TRUE(startConnected());
    EXPECT_EQ(dataBytes("ponte_tl.dat"), QByteArray("3\r\nPonte radio della collina nord\r\n"));
    // The default file keeps the whole Name, while the input and the stored line hold only its
    // first 23 characters.
    EXPECT_EQ(taglineState().lineText(1), QStringLiteral("Ponte radio della colli"));
    EXPECT_EQ(storedLines(), six({u"Ponte radio della colli"}));
}
