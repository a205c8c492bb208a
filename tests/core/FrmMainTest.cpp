#include "MainWindowFixture.h"
#include "controls/ImageButton.h"
#include "core/ClockDisplay.h"
#include "core/Journal.h"
#include "core/MessageService.h"
#include "host/HostError.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace pg;
using core::FrmMain;
using core::ProgramEnd;

namespace {

class FrmMainTest : public test::MainWindowFixture
{
};

const QString notLoggedIn = QStringLiteral(
    "Il tuo Link Radio non é connesso al server EchoLink: nuovo tentativo al prossimo controllo");

const QString fatal(const char* number, const char* procedure)
{
    return QStringLiteral("\r\nERRORE INTERNO CODICE ") + QString::fromLatin1(number) +
           QStringLiteral(" SU ") + QString::fromLatin1(procedure) +
           QStringLiteral(" \rPONTEGUARD VERRA' TERMINATO. ");
}

} // namespace

TEST_F(FrmMainTest, AStartFillsThePanelsAndTypesTheCaption)
{
    putVoiceFile();
    node.setListenOnlyByUser(true);
    node.setBusyByUser(true);
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Ponteguard v1.2.2022 "));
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
    EXPECT_TRUE(program->lampShown(core::MainState::lampDisconnected))
        << "the first link check finds no connection";
    EXPECT_FALSE(program->lampShown(0));
    EXPECT_TRUE(QFile::exists(dataDir.filePath(QStringLiteral("opz.dat"))));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FrmMainTest, TheListenOnlyLampNeedsExactlyOne)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
}

TEST_F(FrmMainTest, OnlyLinksAndRepeatersAreAccepted)
{
    struct Case
    {
        const char* callsign;
        bool accepted;
    };
    const Case cases[] = {{"QX1GG-L", true}, {"QX1GG-R", true}, {"QX1GG-l", false}, {"QX1GG-r", false},
                          {"QX1GG", false},  {"L", false},      {"", false},        {"QX1GG-LX", false}};
    for (const Case& c : cases) {
        messages.clear();
        programEndedSignals = 0;
        putVoiceFile();
        node.setCallsign(c.callsign);
        EXPECT_EQ(startProgram(), c.accepted) << c.callsign;
        if (!c.accepted) {
            ASSERT_EQ(messages.shown().size(), 1) << c.callsign;
            EXPECT_EQ(
                messages.shown()[0].MsgBody,
                QStringLiteral(
                    "\r\nQuesto software é utilizzabile con l'accesso a EchoLink come Link Radio -L o -R"));
            EXPECT_EQ(program->endReason(), ProgramEnd::Refused);
            EXPECT_EQ(programEndedSignals, 1);
            EXPECT_FALSE(linkMonitor->TimerControllo.isActive());
        }
    }
}

TEST_F(FrmMainTest, QuitOnTheStartWindowEndsBeforeAnyHostObject)
{
    program = std::make_unique<core::MainEngine>(services, state);
    frm = std::make_unique<core::FrmMain>(*program);
    program->hooks.runStartWindow = [this] { state.QuitRequested = 1; };
    frm->Form_Load();
    EXPECT_TRUE(program->hasEnded());
    EXPECT_EQ(program->endReason(), ProgramEnd::QuitAtStart);
    EXPECT_EQ(program->EchoL, nullptr);
}

TEST_F(FrmMainTest, AMissingOrEmptyVoiceFileEndsTheStart)
{
    QDir(programDir.path()).mkpath(QStringLiteral("fv"));
    QFile empty(programDir.filePath(QStringLiteral("fv/msg_off.wav")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(startProgram());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, QStringLiteral("\r\nFile MSG_OFF.WAV non trovato in cartella. \r"
                                                          "Questo programma verrà terminato. "));
    EXPECT_FALSE(QFile::exists(empty.fileName())) << "the empty file is removed";
    EXPECT_EQ(program->endReason(), ProgramEnd::Refused);
}

TEST_F(FrmMainTest, AMissingVoiceFolderIsAFatalErrorOfTheLoading)
{
    EXPECT_FALSE(startProgram());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, fatal(" 76", "Form_Load"));
    EXPECT_TRUE(messages.shown()[0].fatal) << "drawn with the error icon";
    EXPECT_EQ(program->endReason(), ProgramEnd::Fatal);
}

TEST_F(FrmMainTest, HostErrorsDuringTheLoading)
{
    struct Case
    {
        const char* name;
        std::int32_t number;
        bool lost;
    };
    const Case cases[] = {{"gone", host::errnum::RemoteMachineUnavailable, true},
                          {"rpc", host::errnum::RpcCallFailed, true},
                          {"other", 5, false}};
    for (const Case& c : cases) {
        messages.clear();
        putVoiceFile();
        node.clearFaults();
        node.injectFault("GetLocation", c.number, 1);
        EXPECT_FALSE(startProgram()) << c.name;
        EXPECT_EQ(program->isHostLost(), c.lost) << c.name;
        if (c.lost) {
            EXPECT_TRUE(messages.shown().isEmpty()) << c.name;
            EXPECT_TRUE(program->Timer5.isActive()) << c.name;
        } else {
            ASSERT_EQ(messages.shown().size(), 1) << c.name;
            EXPECT_EQ(messages.shown()[0].MsgBody, fatal(" 5", "Form_Load")) << c.name;
        }
    }
}

TEST_F(FrmMainTest, HostLostTwiceLeavesTheSameStateAndEndsOnce)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    node.closeProgram(); // raises Closing
    EXPECT_TRUE(program->isHostLost());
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
    EXPECT_EQ(programEndedSignals, 0);

    program->Timer5_Timer();
    program->HostLost();
    program->Timer5_Timer();
    EXPECT_EQ(programEndedSignals, 1);
    EXPECT_EQ(lastExitCode, int(ProgramEnd::HostGone));
    EXPECT_EQ(system.terminated, QStringList{QStringLiteral("echolink.exe")});
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FrmMainTest, ChoosingASectionShowsOnlyThatPage)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    const char* const titles[] = {"Sezione Ponte_Rejoin", "Sezione Ponte_Kerchunk", "Sezione Ponte_Sleep",
                                  "Sezione Ponte_Tagline"};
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
    const Case cases[] = {{false, 0, 0, false}, {true, 1, 1, true}, {true, 0, 1, false}};
    for (const Case& c : cases) {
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
    opz.write("0\r\n0\r\n0\r\n1\r\n");
    opz.close();
    ASSERT_TRUE(startProgram());
    EXPECT_TRUE(control<QTimer>(QStringLiteral("TimerRidIcona"))->isActive());
    frm->TimerRidIcona_Timer();
    EXPECT_FALSE(control<QTimer>(QStringLiteral("TimerRidIcona"))->isActive());
    EXPECT_TRUE(frm->isMinimized());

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

TEST_F(FrmMainTest, ANodeNotYetLoggedInDuringTheLoadingIsNotGone)
{
    putVoiceFile();
    node.injectFault("GetCallsign", host::errnum::NotLoggedIn, 0);
    EXPECT_TRUE(startProgram());
    EXPECT_FALSE(program->isHostLost());
    EXPECT_FALSE(program->Timer5.isActive());
    EXPECT_TRUE(system.terminated.isEmpty()) << "the node program is never ended for this number";
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::Link), notLoggedIn);
    EXPECT_EQ(label(QStringLiteral("LblLink_2"))->text(), QString()) << "the step that failed is left out";
    EXPECT_TRUE(journal.contains(QStringLiteral("non é connesso al server EchoLink")));
}

TEST_F(FrmMainTest, AnAnswerGivenAfterTheProgramEndedTouchesNoHostObject)
{
    // The node program closes while the exit question is open, and the program ends under it.
    putVoiceFile();
    node.setListenOnlyByUser(true);
    ASSERT_TRUE(startProgram());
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
TEST_F(FrmMainTest, TheHostLostUnderAStartNoticeEndsTheProgramOnce)
{
    putVoiceFile();
    QFile opz(dataDir.filePath(QStringLiteral("opz.dat")));
    ASSERT_TRUE(opz.open(QIODevice::WriteOnly));
    opz.write("1\x01\r\n0\r\n0\r\n0\r\n"); // damaged: a notice for the start-up
    opz.close();
    bool loadedFirst = false;
    messages.whileOpen([this, &loadedFirst] {
        loadedFirst =
            journal.contains(QStringLiteral("Avvio completato")) && linkMonitor->TimerControllo.isActive();
        node.closeProgram();
        program->Timer5_Timer();
    });
    EXPECT_FALSE(startProgram());
    EXPECT_TRUE(loadedFirst);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].closesItself);
    EXPECT_EQ(programEndedSignals, 1);
    EXPECT_EQ(lastExitCode, static_cast<int>(ProgramEnd::HostGone));
    EXPECT_FALSE(linkMonitor->TimerControllo.isActive());
}

TEST_F(FrmMainTest, TheCloseBoxLeavesAsExitDoes)
{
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

TEST_F(FrmMainTest, OneFatalNoticeAtATime)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    // A second error while the first notice is open goes to the journal, not into a box on top.
    messages.whileOpen([this] { program->ReportFatalError(QStringLiteral("TimerNP_Timer"), 5); });
    program->ReportFatalError(QStringLiteral("TimerRec_Timer"), 7);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, fatal(" 7", "TimerRec_Timer"));
    EXPECT_TRUE(journal.contains(QStringLiteral("ERRORE INTERNO CODICE  5 SU TimerNP_Timer")));
    EXPECT_EQ(programEndedSignals, 1);
    EXPECT_EQ(lastExitCode, static_cast<int>(ProgramEnd::Fatal));
}

TEST_F(FrmMainTest, EveryEndIsJournaledWithItsExitCode)
{
    struct Case
    {
        const char* name;
        std::function<void(core::MainEngine&)> end;
        ProgramEnd reason;
    };
    const Case cases[] = {
        {"Esci", [](core::MainEngine& f) { f.ExitProcedure(); }, ProgramEnd::Normal},
        {"fatal", [](core::MainEngine& f) { f.ReportFatalError(QStringLiteral("TimerRec_Timer"), 7); },
         ProgramEnd::Fatal},
        {"host gone",
         [this](core::MainEngine& f) {
             node.closeProgram();
             f.Timer5_Timer();
         },
         ProgramEnd::HostGone},
    };
    for (const Case& c : cases) {
        putVoiceFile();
        ASSERT_TRUE(startProgram()) << c.name;
        c.end(*program);
        EXPECT_EQ(lastExitCode, static_cast<int>(c.reason)) << c.name;
        EXPECT_TRUE(journal.lines().last().contains(
            QStringLiteral("Ponteguard terminato (codice di uscita %1)").arg(static_cast<int>(c.reason))))
            << c.name << ": " << journal.lines().last().toStdString();
    }
}

// A guide that cannot be shown is never a silent click: the message tells where the file is.
TEST_F(FrmMainTest, AGuideThatCannotOpenSaysWhereItIs)
{
    struct Case
    {
        bool filePresent;
        bool viewerPresent;
        int opened;
        const char* messageStart; // empty: no message
    };
    const Case cases[] = {
        {true, true, 1, ""},
        {true, false, 1, "\r\nNessun programma per file PDF ha aperto la Guida di Ponteguard. "},
        {false, true, 0, "\r\nLa Guida di Ponteguard non è stata trovata: \r"},
    };
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    const QString path = programDir.filePath(QStringLiteral("Guida_Ponteguard_plx.pdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << c.filePresent << " viewer " << c.viewerPresent);
        QFile::remove(path);
        if (c.filePresent) {
            QFile guide(path);
            ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
        }
        system.viewerPresent = c.viewerPresent;
        system.openedDocuments.clear();
        messages.clear();
        frm->ImagePulsanteMain_Click(4);
        EXPECT_EQ(system.openedDocuments.size(), c.opened);
        if (*c.messageStart == '\0') {
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            const QString body = messages.shown()[0].MsgBody;
            EXPECT_TRUE(body.startsWith(QString::fromUtf8(c.messageStart))) << body.toStdString();
            EXPECT_TRUE(body.contains(QDir::toNativeSeparators(path))) << body.toStdString();
        }
    }
    EXPECT_FALSE(program->hasEnded());
}

TEST(DateTexts, ShortCaptionAndLongToolTip)
{
    struct Case
    {
        const char* longDate;
        const char* caption;
        const char* toolTip;
    };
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
    EXPECT_EQ(core::dateTexts(QDate(2026, 12, 11)).caption, QStringLiteral("11 Dic."));
}
