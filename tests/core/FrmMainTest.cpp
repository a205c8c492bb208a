/*
 * Exercises the main window FrmMain and its engine through MainWindowFixture, which supplies the
 * simulated node, message boxes, system calls, journal and data folders used here. Most tests
 * write the voice file and call startProgram, then drive the window through its named child
 * controls, clicks, closes and direct timer handler calls. They check labels, lamps, timers, files
 * and the recorded messages. The engine owns the program's end, which is observed through
 * hasEnded, endReason, the counted ended signal and the last exit code, and several tests require
 * that end to happen exactly once.
 */
#include "MainWindowFixture.h"
#include "controls/ImageButton.h"
#include "controls/WindowPlacement.h"
#include "core/ClockDisplay.h"
#include "core/Journal.h"
#include "core/MessageService.h"
#include "host/HostError.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace pg;
using core::FrmMain;
using core::ProgramEnd;

namespace {

// Adds nothing to the fixture; it only gives the TEST_F cases their own suite name.
class FrmMainTest : public test::MainWindowFixture
{
};

} // namespace

TEST_F(FrmMainTest, AStartFillsThePanelsAndTypesTheCaption)
{
    putVoiceFile();
    node.setListenOnlyByUser(true);
    node.setBusyByUser(true);
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Ponteguard v1.2.2022 "));
    // The caption is typed one step per character plus one, so the 21-character title takes 22
    // steps.
    EXPECT_EQ(typedCaptionSteps, frm->windowTitle().size() + 1);
    EXPECT_EQ(state.StationCallsign, QStringLiteral("QX1GG-L"));
    EXPECT_EQ(label(QStringLiteral("LblLink_0"))->text(), QStringLiteral("QX1GG-L"));
    EXPECT_EQ(label(QStringLiteral("LblLink_1"))->text(), QStringLiteral("Link di prova"));
    EXPECT_EQ(label(QStringLiteral("LblLink_2"))->text(), QStringLiteral("Collina"));
    EXPECT_EQ(label(QStringLiteral("LblData_0"))->text(), QStringLiteral("14:20"));
    EXPECT_EQ(label(QStringLiteral("LblData_2"))->text(), QStringLiteral("11 Dic."));
    EXPECT_EQ(label(QStringLiteral("LblData_2"))->toolTip(), QStringLiteral(" Venerdì 11 Dicembre 2026 "));
    EXPECT_EQ(label(QStringLiteral("LabelMain_8"))->text(), QStringLiteral("Sezione Ponte_Rejoin"));
    EXPECT_EQ(control<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), 0);
    EXPECT_TRUE(linkMonitor->TimerControllo.isActive());
    EXPECT_TRUE(program->lampShown(core::MainState::lampListenOnly));
    EXPECT_TRUE(program->lampShown(core::MainState::lampBusy));
    // Even with the node set busy and listen only, the first link check marks the station
    // disconnected, while lamp 0 stays hidden.
    EXPECT_TRUE(program->lampShown(core::MainState::lampDisconnected))
        << "the first link check finds no connection";
    EXPECT_FALSE(program->lampShown(0));
    EXPECT_TRUE(QFile::exists(dataDir.filePath(QStringLiteral("opz.dat"))));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FrmMainTest, QuitOnTheStartWindowEndsBeforeAnyHostObject)
{
    // The engine and window are built by hand rather than through startProgram, so the start
    // window hook can be replaced before Form_Load runs.
    program = std::make_unique<core::MainEngine>(services, state);
    frm = std::make_unique<core::FrmMain>(*program);
    program->hooks.runStartWindow = [this] { state.QuitRequested = 1; };
    frm->Form_Load();
    EXPECT_TRUE(program->hasEnded());
    EXPECT_EQ(program->endReason(), ProgramEnd::QuitAtStart);
    // Quitting at the start window ends the program before any host object is made, so EchoL stays
    // null.
    EXPECT_EQ(program->EchoL, nullptr);
}

TEST_F(FrmMainTest, HostLostTwiceLeavesTheSameStateAndEndsOnce)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    node.closeProgram(); // raises Closing
    EXPECT_TRUE(program->isHostLost());
    // HostLost is called again after the Closing event already marked the host lost, and the
    // window must still show the same disabled, dashed state.
    program->HostLost();
    EXPECT_FALSE(frm->isEnabled());
    EXPECT_FALSE(control<QTabWidget>(QStringLiteral("SSTab1"))->isEnabled());
    EXPECT_EQ(state.SectionsEnabled, 0);
    for (int field = 0; field < 3; ++field) {
        EXPECT_EQ(label(QStringLiteral("LblLink_%1").arg(field))->text(), QStringLiteral("-"));
    }
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::NextCheck), QStringLiteral("-"));
    EXPECT_EQ(label(QStringLiteral("LabelMain_3"))->text(),
              QStringLiteral("Il software EchoLink é stato chiuso oppure é rimasto attivo "
                             "in memoria in maniera errata:"));
    EXPECT_EQ(label(QStringLiteral("LabelMain_5"))->text(),
              QStringLiteral("Ponteguard verrà terminato tra qualche secondo..."));
    EXPECT_FALSE(linkMonitor->TimerControllo.isActive());
    EXPECT_TRUE(program->Timer5.isActive());
    // Losing the host stops the link check timer and arms Timer5; the program ends on a later
    // Timer5 tick, not here.
    EXPECT_EQ(programEndedSignals, 0);

    program->Timer5_Timer();
    // A second HostLost between two Timer5 ticks must still yield one end, with HostGone as exit
    // code and the node program terminated once.
    program->HostLost();
    program->Timer5_Timer();
    EXPECT_EQ(programEndedSignals, 1);
    EXPECT_EQ(lastExitCode, int(ProgramEnd::HostGone));
    EXPECT_EQ(system.terminated, QStringList{QStringLiteral("echolink.exe")});
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The window's background colour is its own: a style sheet on the window would style every
// widget of every page through the style sheet engine, each keeping rules of its own in memory.
TEST_F(FrmMainTest, TheBackgroundIsPaintedWithoutStylingThePages)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    // Pixel (1,1) shows the window's own background colour.
    EXPECT_EQ(frm->grab().toImage().pixelColor(1, 1), QColor(236, 240, 246));
    for (const QWidget* widget : frm->findChildren<QWidget*>()) {
        // Any widget touched by the style sheet engine must carry a non-empty sheet of its own, so
        // none is styled by inheriting a sheet from the window.
        if (widget->testAttribute(Qt::WA_StyleSheet)) {
            EXPECT_FALSE(widget->styleSheet().isEmpty()) << widget->objectName().toStdString() << " "
                                                         << widget->metaObject()->className();
        }
    }
}

TEST_F(FrmMainTest, ChoosingASectionShowsOnlyThatPage)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    const char* const titles[] = {"Sezione Ponte_Rejoin", "Sezione Ponte_Kerchunk", "Sezione Ponte_Sleep",
                                  "Sezione Ponte_Tagline"};
    // Page 2 is chosen twice in a row, so reopening the current section is covered too; each time
    // only the chosen tab stays enabled.
    for (int page : {2, 2, 3, 1, 0}) {
        frm->OpenSection(page);
        EXPECT_EQ(control<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), page);
        EXPECT_EQ(label(QStringLiteral("LabelMain_8"))->text(), QString::fromUtf8(titles[page]));
        for (int other = 0; other < 4; ++other) {
            EXPECT_EQ(control<QTabWidget>(QStringLiteral("SSTab1"))->isTabEnabled(other), other == page);
        }
    }
}

TEST_F(FrmMainTest, ExitAsksAboutListenOnlyOnlyWhenItIsOn)
{
    struct Case
    {
        bool listenOnly;
        qint16 reply;
        int questions;
        bool listenOnlyAfter;
    };
    // Without listen only, the exit asks nothing. With it, reply 1 keeps listen only on and reply
    // 0 takes it off, and either way the program ends normally.
    const Case cases[] = {{false, 0, 0, false}, {true, 1, 1, true}, {true, 0, 1, false}};
    for (const Case& c : cases) {
        // The recorded messages live in the fixture across rounds, so they are cleared before each
        // start.
        messages.clear();
        putVoiceFile();
        node.setListenOnlyByUser(c.listenOnly);
        ASSERT_TRUE(startProgram());
        messages.reply(c.reply);
        control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_5"))->click();
        ASSERT_EQ(messages.shown().size(), c.questions);
        if (c.questions == 1) {
            EXPECT_EQ(messages.shown()[0].MsgBody,
                      QStringLiteral("\r\nIl tuo Link Radio risulta in modalità Listen Only: "
                                     "\rripristinare il tuo Link togliendo il Listen Only "));
            EXPECT_EQ(messages.shown()[0].MsgKind, 5);
            EXPECT_EQ(messages.shown()[0].MsgButtons, 1);
        }
        EXPECT_EQ(node.state().listenOnly, c.listenOnlyAfter);
        EXPECT_EQ(program->endReason(), ProgramEnd::Normal);
        EXPECT_TRUE(program->hasEnded());
    }
}

TEST_F(FrmMainTest, GuideAndMinimiseOption)
{
    putVoiceFile();
    QFile opz(dataDir.filePath(QStringLiteral("opz.dat")));
    ASSERT_TRUE(opz.open(QIODevice::WriteOnly));
    // Written before the start, this options file with its fourth line set to 1 arms
    // TimerRidIcona; one tick then stops the timer and minimises the window.
    opz.write("0\r\n0\r\n0\r\n1\r\n");
    opz.close();
    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(control<QTimer>(QStringLiteral("TimerRidIcona"))->isActive());
    frm->TimerRidIcona_Timer();
    EXPECT_FALSE(control<QTimer>(QStringLiteral("TimerRidIcona"))->isActive());
    EXPECT_TRUE(frm->isMinimized());

    // The guide PDF is created only after the start, in the program folder, and clicking the guide
    // button must hand exactly that path to the system's document opener.
    QFile guide(programDir.filePath(QStringLiteral("Guida_Ponteguard_plx.pdf")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_4"))->captionLabel()->setEnabled(true);
    control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_4"))->click();
    EXPECT_EQ(system.openedDocuments,
              QStringList{programDir.filePath(QStringLiteral("Guida_Ponteguard_plx.pdf"))});
    EXPECT_EQ(control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_4"))->toolTip(),
              QStringLiteral(" Guida all'utilizzo (file PDF) "));
}

TEST_F(FrmMainTest, AnAnswerGivenAfterTheProgramEndedTouchesNoHostObject)
{
    // The node program closes while the exit question is open, and the program ends under it.
    putVoiceFile();
    node.setListenOnlyByUser(true);
    ASSERT_TRUE(startProgram());
    // The callback runs as soon as the question box opens, so the close and Timer5_Timer happen
    // before the reply and the click return; the ended signal must still come only once.
    messages.whileOpen([this] {
        node.closeProgram();
        program->Timer5_Timer();
    });
    messages.reply(core::replyYes);
    control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_5"))->click();
    EXPECT_EQ(programEndedSignals, 1);
    EXPECT_EQ(lastExitCode, static_cast<int>(ProgramEnd::HostGone));
    // Whatever still runs finds stand-ins that fail as a gone host does.
    EXPECT_THROW(program->EchoL->GetListenOnly(), host::HostError);
    EXPECT_THROW(program->SettingsWriter->GetName(), host::HostError);
}

// A start-up notice waits for nobody: the loading ends first, then the notice opens; the host
// lost while it is open ends the program once.
TEST_F(FrmMainTest, TheCloseBoxLeavesAsExitDoes)
{
    // Closing through the close box asks the same listen only question as the exit button. A Yes
    // clears listen only, ends normally and writes "Listen Only tolto" to the journal.
    putVoiceFile();
    node.setListenOnlyByUser(true);
    ASSERT_TRUE(startProgram());
    messages.reply(core::replyYes);
    frm->close();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgKind, core::MessageCall::kindQuestion);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_EQ(lastExitCode, static_cast<int>(ProgramEnd::Normal));
    EXPECT_TRUE(journal.contains(QStringLiteral("Listen Only tolto")));
}

TEST(DateTexts, ShortCaptionAndLongToolTip)
{
    struct Case
    {
        const char* longDate;
        const char* caption;
        const char* toolTip;
    };
    // For the caption, the weekday is dropped and the month is capitalised and cut to three
    // letters plus a dot; the tool tip capitalises weekday and month and pads with a space on each
    // side. A text that is not an Italian long date, such as the ISO form, passes through
    // unchanged apart from that padding.
    const Case cases[] = {
        {"sabato 12 dicembre 2026", "12 Dic.", " Sabato 12 Dicembre 2026 "},
        {"lunedì 1 maggio 2023", "1 Mag.", " Lunedì 1 Maggio 2023 "},
        {"2026-12-12", "2026-12-12", " 2026-12-12 "},
    };
    for (const Case& c : cases) {
        const core::DateTexts texts = core::dateTexts(QString::fromUtf8(c.longDate));
        EXPECT_EQ(texts.caption, QString::fromUtf8(c.caption)) << c.longDate;
        EXPECT_EQ(texts.toolTip, QString::fromUtf8(c.toolTip)) << c.longDate;
    }
    // The QDate overload yields the same short caption as the text form.
    EXPECT_EQ(core::dateTexts(QDate(2026, 12, 11)).caption, QStringLiteral("11 Dic."));
}

TEST_F(FrmMainTest, TheWindowComesBackWhereItWasLeftAndIsFittedWhenItsScreenChanged)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Left in the lower right corner, as small as it goes.
    const QSize left = frm->minimumSizeHint();
    const QMargins frame = controls::WindowPlacement::frameMargins(frm.get());
    // QRect::right and bottom are one less than left plus width, hence the +1, so the outer window
    // touches the area's lower right corner exactly.
    const QPoint corner(area.right() + 1 - left.width() - frame.left() - frame.right(),
                        area.bottom() + 1 - left.height() - frame.top() - frame.bottom());
    frm->resize(left);
    frm->move(corner);
    frm->close(); // leaves as "Esci" does
    ASSERT_TRUE(program->hasEnded());
    // Closing wrote position, size and screen name into this INI file in the data folder, under
    // the FrmMain keys rewritten below.
    const QString kept = dataDir.filePath(QStringLiteral("Ponteguard_finestra.ini"));
    ASSERT_TRUE(QFile::exists(kept));
    // The link monitor, window and engine are dropped in this order before a new start, so each
    // restart reads the kept placement afresh.
    const auto restart = [this] {
        linkMonitor.reset();
        frm.reset();
        program.reset();
        return startProgram();
    };
    ASSERT_TRUE(restart());
    // The saved corner and minimum size come back unchanged because the outer window lies whole on
    // the screen.
    EXPECT_EQ(frm->pos(), corner);
    EXPECT_EQ(frm->size(), left);
    frm->hide();

    struct Case
    {
        const char* what;
        const char* screen; // empty: the screen the window is on
        QSize size;
    };
    const Case cases[] = {
        {"its screen is gone: centred on the one there is", "Schermo scollegato", {700, 500}},
        {"its screen is now smaller: fitted to it", "", {1600, 1200}},
    };
    // Each case saves the position 900,700 with a different size and screen name; after the
    // restart the outer window must lie in the available area and be no wider than it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSettings place(kept, QSettings::IniFormat);
        place.setValue(QStringLiteral("FrmMain/posizione"), QPoint(900, 700));
        place.setValue(QStringLiteral("FrmMain/dimensione"), c.size);
        // When the primary screen's own name is kept, only the oversized 1600x1200 can force the
        // fit.
        place.setValue(QStringLiteral("FrmMain/schermo"), *c.screen != '\0'
                                                              ? QString::fromLatin1(c.screen)
                                                              : QGuiApplication::primaryScreen()->name());
        place.sync();
        ASSERT_TRUE(restart());
        const QRect outer = controls::WindowPlacement::outerRect(frm.get());
        EXPECT_TRUE(area.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        EXPECT_LE(frm->width(), area.width());
        frm->hide();
    }
}
