/*
 * Runs the Kerchunk section with its page on the main window and checks, through the real
 * controls, how it counts short local receives. It also checks how it starts and ends a timed
 * Listen Only procedure, saves its three settings, is switched on and off, and lists and deletes
 * its log. Time is driven by hand: receive advances the clock one second per tick and calls the
 * receive timer, and resetTicks and listenOnlyTicks call the minute timers. Message boxes are
 * recorded, and answered, by messages, and the journal holds logged lines. Each test replaces the
 * view's showViewer hook to inspect and close the log viewer before click(5) returns.
 */
#include "sections/kerchunk/KerchunkPage.h"

#include "KerchunkFixture.h"
#include "MainWindowFixture.h"
#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "sections/kerchunk/KerchunkPageView.h"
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
namespace texts = kerchunk::texts;

namespace {

// The title each section message carries; the reset-now question uses the program's title instead.
const QString sectionTitle = test::kerchunkTitle;

// The section with its page on the main window: what the page shows is read from its controls.
class KerchunkPageTest : public test::KerchunkFixture<test::MainWindowFixture>
{
protected:
    ~KerchunkPageTest() override
    {
        // The window goes first: it must not outlive the section that handles its events.
        linkMonitor.reset();
        frm.reset();
        program.reset();
    }

    // Builds the section as the plain fixture does, then puts its page on frm, so the overrides
    // below have controls to read.
    void installSections() override
    {
        KerchunkFixture::installSections();
        section->showOn(*frm);
    }

    kerchunk::KerchunkPage& page() const { return section->view()->page(); }
    kerchunk::KerchunkPageView& view() const { return *section->view(); }
    // These overrides read the widgets instead of the section state, so the fixture's shared
    // checks test what a person sees.
    QString label(int element) const override { return page().LabelKerchunk[std::size_t(element)]->text(); }
    bool shown(int button) const override
    {
        // isHidden answers from the widget's own flag, so it works even when the window itself is
        // not shown.
        return !page().ImagePulsanteKerchunk[std::size_t(button)]->isHidden();
    }
    bool inputsEnabled() const override
    {
        // All three inputs must agree. inputsDisabled is not the negation of this check, so a page
        // with mixed inputs fails both.
        return page().TextMin[0]->isEnabled() && page().TextMin[1]->isEnabled() &&
               page().TextMin[2]->isEnabled();
    }
    bool inputsDisabled() const override
    {
        return !page().TextMin[0]->isEnabled() && !page().TextMin[1]->isEnabled() &&
               !page().TextMin[2]->isEnabled();
    }
    bool alertShown() const override { return !page().ImageKerchunk->isHidden(); }
    QString input(int element) const override { return page().TextMin[std::size_t(element)]->text(); }
    // Writes the text directly, with no key events.
    void setInput(int element, const QString& text) override
    {
        page().TextMin[std::size_t(element)]->setText(text);
    }
};

} // namespace

// Settings are threshold 15 s, Listen Only 10 min and reset 20 min. Receives of 2, 1 and 0 s are
// each shorter than 15 s, so the third one starts the procedure and writes one four-line record.
TEST_F(KerchunkPageTest, TheWorkedExampleStartsAndEndsAListenOnlyProcedure)
{
    startOn("15\r\n10\r\n20\r\n");
    clock.set(test::at(2025, 3, 24, 21, 14, 0));
    receive(2);
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("2 sec."), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_FALSE(shown(0)) << "Salva is hidden while a series is open";
    EXPECT_TRUE(shown(4));
    EXPECT_TRUE(inputsDisabled());
    EXPECT_TRUE(engine().TimerReset.isActive());
    // Label 18 counts the reset minutes since the series opened; label 17 counts the Listen Only
    // minutes.
    EXPECT_EQ(label(18), QStringLiteral("(sono trascorsi 0 minuti)"));
    EXPECT_FALSE(engine().TimerRXlocale.isActive()) << "the end of a receive stops its timing";

    resetTicks(1);
    EXPECT_EQ(label(18), QStringLiteral("(sono trascorsi 1 minuti)"));
    receive(1);
    // The record takes its time from this moment, not from the first receive at 21:14.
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
    EXPECT_TRUE(alertShown());
    EXPECT_TRUE(engine().TimerLO.isActive());
    EXPECT_TRUE(engine().TimerReset.isActive()) << "the reset time runs out on its own";
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(4));
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(inputsDisabled());
    // Durations are the whole seconds of the one-second tick: 2, 1 and 0.
    EXPECT_TRUE(
        log().startsWith("24/03/2025 ore 21:15:07 - Sono stati rilevati tre RX Locali di durata inferiore a "
                         "15 secondi per come definito.\r\n1\xb0 RX Locale di 2 secondi - 2\xb0 RX Locale di "
                         "1 secondi - 3\xb0 RX Locale di 0 secondi\r\nLa procedura \xe9 stata avviata"))
        << log().constData();
    EXPECT_EQ(logLines(), 4);
    EXPECT_TRUE(messages.shown().isEmpty());

    // After 9 of the 10 minutes the link is still in Listen Only. The tenth tick ends the
    // procedure and clears the series and its labels.
    listenOnlyTicks(9);
    EXPECT_EQ(label(17), QStringLiteral("(sono trascorsi 9 minuti)"));
    EXPECT_TRUE(node.state().listenOnly);
    listenOnlyTicks(1);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(engine().TimerLO.isActive());
    EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(label(11), QString());
    EXPECT_EQ(label(12), QString());
    EXPECT_EQ(label(17), texts::idleProgress());
    expectIdlePage();
    EXPECT_FALSE(shown(4)) << "Resetta adesso waits for the next periodic check";
    EXPECT_EQ(logLines(), 4) << "the end of a procedure is not logged";

    // One periodic link check brings the reset-now command (button 4) back.
    linkMonitor->TimerControllo_Timer();
    EXPECT_TRUE(shown(4));
}

// With threshold 3, three receives of 0 s start the procedure at once. Clicking button 1 after 3
// minutes takes Listen Only off, zeroes the minute count and returns to the idle page. The log
// still holds only the start record.
TEST_F(KerchunkPageTest, AnnullaEndsTheProcedureAtOnce)
{
    startOn("3\r\n10\r\n20\r\n");
    receive(0);
    receive(0);
    receive(0);
    listenOnlyTicks(3);
    EXPECT_EQ(label(17), QStringLiteral("(sono trascorsi 3 minuti)"));
    QTest::mouseClick(page().ImagePulsanteKerchunk[1], Qt::LeftButton);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(engine().TimerLO.isActive());
    EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
    EXPECT_EQ(label(17), texts::idleProgress());
    EXPECT_EQ(engine().series().ListenOnlyMinuteCount, 0);
    expectIdlePage();
    EXPECT_EQ(logLines(), 4);
}

// Default settings 3/5/10. Switching off with button 3 during a procedure drops the series, stops
// both minute timers, takes Listen Only off, shows one notice and writes the journal line. The off
// state is stored as 0 in the first line of opz.dat.
TEST_F(KerchunkPageTest, SwitchingOffDuringAProcedureTakesListenOnlyOffAndSaysSo)
{
    startOn();
    receive(0);
    receive(0);
    receive(0);
    ASSERT_TRUE(engine().TimerLO.isActive());
    click(3);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(engine().TimerLO.isActive());
    EXPECT_FALSE(engine().TimerReset.isActive());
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
    // Labels follow the on/off state as well: label 13 is disabled while off, and label 21 is
    // enabled while on.
    EXPECT_FALSE(page().LabelKerchunk[13]->isEnabled());
    EXPECT_EQ(label(11), QString());
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(logLines(), 4);

    // Off, the receives still light the lamps but are not counted; switching off again says nothing.
    node.setLocalReceive(true);
    EXPECT_TRUE(program->lampShown(3));
    EXPECT_FALSE(engine().TimerRXlocale.isActive());
    node.setLocalReceive(false);
    messages.clear();
    click(3);
    EXPECT_TRUE(messages.shown().isEmpty());

    // Switching back on with button 2 restores the idle page and writes 1 back to opz.dat.
    click(2);
    EXPECT_EQ(state.KerchunkActive, 1);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(4));
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(2));
    EXPECT_TRUE(inputsEnabled());
    EXPECT_TRUE(page().LabelKerchunk[21]->isEnabled());
    EXPECT_FALSE(engine().TimerReset.isActive()) << "switching on starts no timer";
    EXPECT_EQ(dataFile(QStringLiteral("opz.dat")), QByteArray("1\r\n0\r\n0\r\n0\r\n"));
}

TEST_F(KerchunkPageTest, SaveShowsItsMessagesInOrderAndWritesTheFile)
{
    startOn();
    // Ctrl+A then typing replaces the text through key events, which marks the input changed and
    // turns Salva's frame red until a save succeeds.
    QTest::keyClick(page().TextMin[1], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page().TextMin[1], QStringLiteral("40"));
    EXPECT_TRUE(core::isMarkedChanged(page().TextMin[1]));
    EXPECT_FALSE(core::isMarkedChanged(page().TextMin[0]));
    EXPECT_EQ(page().ImagePulsanteKerchunk[0]->frameColor(), QColor(255, 0, 0));
    setInput(0, QStringLiteral("2"));
    setInput(2, QStringLiteral("99"));

    QTest::mouseClick(page().ImagePulsanteKerchunk[0], Qt::LeftButton);
    QStringList bodies;
    for (const core::MessageCall& call : messages.shown()) {
        EXPECT_EQ(call.MsgTitle, sectionTitle);
        EXPECT_EQ(call.MsgButtons, core::MessageCall::buttonsOk);
        bodies << call.MsgBody;
    }
    // One message per rule, in input order. 2 and 40 fall back to 3 and 5, the lowest values
    // allowed. The reset, 99, is also out of range, and with Listen Only at 5 it is saved as 6,
    // one above.
    EXPECT_EQ(bodies,
              (QStringList{QStringLiteral("\r\nRX Locale, valori ammessi: da 3 a 30 secondi "),
                           QStringLiteral("\r\nListen Only, valori ammessi: da 5 a 30 minuti "),
                           QStringLiteral("\r\nReset rilevamento, valori ammessi: da 5 a 31 minuti "),
                           QStringLiteral("\r\nIl valore dei minuti del Reset deve essere superiore a quello "
                                          "dei minuti del Listen Only ")}));
    EXPECT_EQ(input(0), QStringLiteral("3"));
    EXPECT_EQ(input(1), QStringLiteral("5"));
    EXPECT_EQ(input(2), QStringLiteral("6"));
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n5\r\n6\r\n"));
    EXPECT_EQ(section->settings(), (kerchunk::KerchunkSettings{3, 5, 6}));
    EXPECT_FALSE(core::isMarkedChanged(page().TextMin[1]));
    EXPECT_EQ(page().ImagePulsanteKerchunk[0]->frameColor(), QColor(Qt::black));

    // Good values save without a word and take effect at the next decision.
    messages.clear();
    setInput(0, QStringLiteral("15"));
    setInput(1, QStringLiteral("30"));
    setInput(2, QStringLiteral("31"));
    click(0);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("15\r\n30\r\n31\r\n"));
    // With threshold 15 s and Listen Only 30 min, three 14 s receives are each short, so the new
    // values already apply to this series.
    receive(14);
    receive(14);
    receive(14);
    EXPECT_TRUE(engine().TimerLO.isActive());
}

// Switched on while connected, the section waits for the next link check to become operative; a
// command pressed meanwhile still acts, it never does nothing without a word.
TEST_F(KerchunkPageTest, ASaveThatCannotWriteTheFileSaysSoAndKeepsTheMarks)
{
    // A directory named ponte_kc.dat makes the write fail. The message names the file, and the new
    // threshold still takes effect in memory. The input keeps its changed mark and red frame, and
    // the program keeps running.
    startOn();
    QFile::remove(dataDir.filePath(QStringLiteral("ponte_kc.dat")));
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(QStringLiteral("ponte_kc.dat")));
    setInput(0, QStringLiteral("12"));
    click(0);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].MsgBody.startsWith(
        QStringLiteral("\r\nImpossibile salvare il file ponte_kc.dat: ")));
    EXPECT_EQ(section->settings().KerchunkThreshold, 12);
    EXPECT_TRUE(core::isMarkedChanged(page().TextMin[0]));
    EXPECT_EQ(page().ImagePulsanteKerchunk[0]->frameColor(), QColor(255, 0, 0));
    EXPECT_FALSE(program->hasEnded());
}

// Two short receives leave an open series. The reset-now command (button 4) asks its question only
// while the node is in Listen Only. By the end the series is cleared, its timer stopped and labels
// 11 and 12 show "-".
TEST_F(KerchunkPageTest, ResetNowAsksBeforeTakingListenOnlyOff)
{
    startOn();
    receive(1);
    receive(1);
    for (qint16 reply : {core::replyNo, core::replyYes}) {
        messages.clear();
        // Listen Only is set before each click so the question is asked every time.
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
        // Yes takes Listen Only off; No leaves it on.
        EXPECT_EQ(node.state().listenOnly, reply == core::replyNo);
    }
    EXPECT_EQ(engine().series().LocalRxCount, 0);
    EXPECT_FALSE(engine().TimerReset.isActive());
    EXPECT_EQ(durations(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(label(11), QStringLiteral("-"));
    EXPECT_EQ(label(12), QStringLiteral("-"));
    expectIdlePage();

    messages.clear();
    click(4);
    EXPECT_TRUE(messages.shown().isEmpty()) << "no question while the node is not in listen-only";
}

// Out-of-range settings at start-up are replaced and written back, with no message: 99, 2 and 40
// become 3, 5 and 5. Since opz.dat was not written, the section starts off.
TEST_F(KerchunkPageTest, TheStartUpLoadsTheSettingsAndShowsTheIdlePage)
{
    putDataFile(QStringLiteral("ponte_kc.dat"), "99\r\n2\r\n40\r\n");
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(dataFile(QStringLiteral("ponte_kc.dat")), QByteArray("3\r\n5\r\n5\r\n"));
    EXPECT_EQ(input(0), QStringLiteral("3"));
    EXPECT_EQ(input(1), QStringLiteral("5"));
    EXPECT_EQ(input(2), QStringLiteral("5"));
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

// Two series each start a procedure and are ended with button 1, giving two four-line records.
// With the hand-added note, that makes 9 listed rows. Deleting from the viewer removes the whole
// file, so a second click on button 5 only reports an empty or missing log.
TEST_F(KerchunkPageTest, TheViewerListsTheLogAndDeletesIt)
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
    // The hook takes the place of showing the window. It reads the rows from the list's model,
    // then clicks delete (ImageVisualLog[1]), which also closes the viewer.
    view().showViewer = [&](kerchunk::VisualLog& viewer) {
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
    // Rows 3 and 7 are the separators that close the two records.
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

// Close (ImageVisualLog[0]) hides the viewer and leaves the log byte for byte as it was; the
// viewer's size is 740 by 505.
TEST_F(KerchunkPageTest, TheViewerClosesWithoutDeleting)
{
    startOn();
    putDataFile(texts::logFileName(), "riga\r\n");
    view().showViewer = [&](kerchunk::VisualLog& viewer) {
        viewer.show();
        EXPECT_EQ(viewer.size(), QSize(740, 505));
        viewer.ImageVisualLog_Click(0);
        EXPECT_FALSE(viewer.isVisible());
    };
    click(5);
    EXPECT_EQ(dataFile(texts::logFileName()), QByteArray("riga\r\n"));
}

// The log is 20000 records, a 2 MB line and a line of raw bytes. A timer lists it a part at a
// time, so receives are still handled while the viewer is open. A procedure started meanwhile
// writes a record after the listed end. Deleting then removes only the listed part, keeps those 4
// lines and journals logDeletedNewerKept, with no message shown.
TEST_F(KerchunkPageTest, AHugeDamagedLogIsListedWhileTheNodeIsGuardedAndDeletingKeepsTheNewRecord)
{
    startOn();
    const QByteArray record =
        QByteArray("24/03/2025 ore 21:15:07 - Sono stati rilevati tre RX Locali.\r\n"
                   "1\xb0 RX Locale di 2 secondi\r\nLa procedura \xe9 stata avviata.\r\n") +
        QByteArray(110, '-') + "\r\n";
    QByteArray bytes = record.repeated(20000);
    // The length 5 keeps the NUL. The NUL and 0x01 show as replacement characters, and 0xFF as
    // U+00FF.
    bytes += QByteArray(2 * 1024 * 1024, 'z') + "\r\n" + QByteArray("\0\x01\xff\r\n", 5);
    putDataFile(texts::logFileName(), bytes);

    int rows = 0;
    QString longRow;
    QString binaryRow;
    view().showViewer = [&](kerchunk::VisualLog& viewer) {
        kerchunk::LogListModel* model = viewer.model();
        EXPECT_FALSE(model->isListed()) << "the whole log was read before the window opened";
        EXPECT_TRUE(model->listTimer.isActive()) << "the rest is listed from the event loop";
        EXPECT_GT(model->rowCount(), 0) << "the first lines are shown at once";
        // Meanwhile the node is guarded: a series is acted on and recorded.
        receive(0);
        receive(0);
        receive(0);
        EXPECT_TRUE(engine().TimerLO.isActive());
        // listAll finishes the listing at once and stops the timer. The rows end where the file
        // ended before the new record was written.
        model->listAll();
        EXPECT_FALSE(model->listTimer.isActive());
        rows = model->rowCount();
        longRow = model->index(rows - 2, 0).data().toString();
        binaryRow = model->index(rows - 1, 0).data().toString();
        viewer.ImageVisualLog_Click(1);
    };
    click(5);
    // 4 lines per record, plus the long row and the binary row: 80002.
    EXPECT_EQ(rows, 4 * 20000 + 2) << "the record written meanwhile is not listed";
    // The 2 MB line is cut to 1024 characters followed by an ellipsis.
    EXPECT_EQ(longRow, QString(1024, QLatin1Char('z')) + QChar(0x2026));
    EXPECT_EQ(binaryRow, QString(2, QChar::ReplacementCharacter) + QChar(0xFF));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(logLines(), 4) << "only the record written while the list was shown is kept";
    EXPECT_TRUE(log().contains("La procedura \xe9 stata avviata: il tuo Link"));
    EXPECT_TRUE(journal.contains(texts::logDeletedNewerKept()));
}

// Rewriting the log while the viewer is open makes delete leave the file as rewritten. The
// logChangedNotDeleted text appears in a message under the section title and in the journal.
TEST_F(KerchunkPageTest, ALogChangedWhileShownIsNotDeleted)
{
    startOn();
    putDataFile(texts::logFileName(), "riga\r\n");
    view().showViewer = [&](kerchunk::VisualLog& viewer) {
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
