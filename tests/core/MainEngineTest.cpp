/*
 * Checks core::MainEngine without its window, through a fixture that starts it and fakes the node
 * program, the message boxes, the journal and the system. Each test prepares files or injects host
 * faults, calls startProgram(), then checks the messages shown, the panel, the timers, the journal
 * and how the program ended. The endings are read through endReason(), the count of ended signals
 * and the last exit code, which is the integer value of ProgramEnd. The cases cover the callsign
 * check, a missing voice file or folder, host errors during loading, fatal errors, lost hosts and
 * the opening of the guide.
 */
#include "ProgramFixture.h"
#include "core/Journal.h"
#include "core/MessageService.h"
#include "host/HostError.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace pg;
using core::ProgramEnd;

namespace {

// The program without its window: its start-up, its supervision of the node program and its end.
class MainEngineTest : public test::ProgramFixture
{
};

// The status line that the Link line must show while the node is not logged in to its server.
const QString notLoggedIn = QStringLiteral(
    "Il tuo Link Radio non é connesso al server EchoLink: nuovo tentativo al prossimo controllo");

// The body of a fatal notice. The number is passed with its own leading space, so " 76" becomes
// "CODICE  76" with two spaces, as the journal check further down expects.
const QString fatal(const char* number, const char* procedure)
{
    return QStringLiteral("\r\nERRORE INTERNO CODICE ") + QString::fromLatin1(number) +
           QStringLiteral(" SU ") + QString::fromLatin1(procedure) +
           QStringLiteral(" \rPONTEGUARD VERRA' TERMINATO. ");
}

} // namespace

// After a plain start with the voice file in place, the listen-only lamp stays off.
TEST_F(MainEngineTest, TheListenOnlyLampNeedsExactlyOne)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    EXPECT_FALSE(program->lampShown(core::MainState::lampListenOnly));
}

TEST_F(MainEngineTest, OnlyLinksAndRepeatersAreAccepted)
{
    struct Case
    {
        const char* callsign;
        bool accepted;
    };
    // Only an exact upper-case -L or -R suffix is accepted; lower case, no suffix, a bare letter,
    // empty and an extra letter after the suffix are all refused.
    const Case cases[] = {{"QX1GG-L", true}, {"QX1GG-R", true}, {"QX1GG-l", false}, {"QX1GG-r", false},
                          {"QX1GG", false},  {"L", false},      {"", false},        {"QX1GG-LX", false}};
    for (const Case& c : cases) {
        // The fixture is shared by all the cases of the loop, so the messages and the end count
        // are reset before each start.
        messages.clear();
        programEndedSignals = 0;
        putVoiceFile();
        node.setCallsign(c.callsign);
        EXPECT_EQ(startProgram(), c.accepted) << c.callsign;
        if (!c.accepted) {
            ASSERT_EQ(messages.shown().size(), 1) << c.callsign;
            // The fixed text, then what to change and where.
            EXPECT_EQ(
                messages.shown()[0].MsgBody,
                QStringLiteral(
                    "\r\nQuesto software é utilizzabile con l'accesso a EchoLink come Link Radio -L o -R") +
                    QStringLiteral("\rIl nominativo \"") + QString::fromLatin1(c.callsign) +
                    QStringLiteral("\" non termina con -L o -R: in EchoLink apri Tools > Setup, scheda My "
                                   "Station, indica il nominativo del Link (-L) o del ripetitore (-R), poi "
                                   "riavvia Ponteguard. "));
            // A refused start ends the program exactly once and never starts the link monitor's
            // check timer.
            EXPECT_EQ(program->endReason(), ProgramEnd::Refused);
            EXPECT_EQ(programEndedSignals, 1);
            EXPECT_FALSE(linkMonitor->TimerControllo.isActive());
        }
    }
}

TEST_F(MainEngineTest, AMissingOrEmptyVoiceFileEndsTheStart)
{
    // Creates the voice folder with a zero-length MSG_OFF.WAV, which must count as missing.
    QDir(programDir.path()).mkpath(QStringLiteral("fv"));
    QFile empty(programDir.filePath(QStringLiteral("fv/msg_off.wav")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(startProgram());
    ASSERT_EQ(messages.shown().size(), 1);
    // The fixed text, then the folder in full and what to put there.
    EXPECT_EQ(messages.shown()[0].MsgBody,
              QStringLiteral("\r\nFile MSG_OFF.WAV non trovato in cartella. \r"
                             "Questo programma verrà terminato. \rCartella: ") +
                  QDir::toNativeSeparators(QDir(programDir.path()).absoluteFilePath(QStringLiteral("fv"))) +
                  QStringLiteral("\rCopia in questa cartella il file MSG_OFF.WAV (WAV 8 kHz, 8 bit, mono) e "
                                 "riavvia Ponteguard. "));
    // The empty file is deleted, so the next start does not find it again.
    EXPECT_FALSE(QFile::exists(empty.fileName())) << "the empty file is removed";
    EXPECT_EQ(program->endReason(), ProgramEnd::Refused);
}

// With no voice folder at all the loading fails with internal code 76 and a Fatal end, unlike a
// present folder that lacks the file, which ends as Refused.
TEST_F(MainEngineTest, AMissingVoiceFolderIsAFatalErrorOfTheLoading)
{
    EXPECT_FALSE(startProgram());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, fatal(" 76", "Form_Load"));
    EXPECT_TRUE(messages.shown()[0].fatal) << "drawn with the error icon";
    EXPECT_EQ(program->endReason(), ProgramEnd::Fatal);
}

TEST_F(MainEngineTest, HostErrorsDuringTheLoading)
{
    struct Case
    {
        const char* name;
        std::int32_t number;
        bool lost;
    };
    // Only the two host numbers for a host that cannot be reached count as losing the node; any
    // other number, here 5, is a fatal error of the loading.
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
            // A lost host shows no message; Timer5 is left running instead.
            EXPECT_TRUE(program->Timer5.isActive()) << c.name;
        } else {
            ASSERT_EQ(messages.shown().size(), 1) << c.name;
            EXPECT_EQ(messages.shown()[0].MsgBody, fatal(" 5", "Form_Load")) << c.name;
        }
    }
}

TEST_F(MainEngineTest, ANodeNotYetLoggedInDuringTheLoadingIsNotGone)
{
    putVoiceFile();
    // A node not logged in to its server is not a lost host: the start succeeds and only the
    // status line and the journal say so.
    node.injectFault("GetCallsign", host::errnum::NotLoggedIn, 0);
    EXPECT_TRUE(startProgram());
    EXPECT_FALSE(program->isHostLost());
    EXPECT_FALSE(program->Timer5.isActive());
    EXPECT_TRUE(system.terminated.isEmpty()) << "the node program is never ended for this number";
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(program->panel.status(core::MainState::StatusLine::Link), notLoggedIn);
    // The station field that GetCallsign would have filled stays empty.
    EXPECT_EQ(program->panel.station(2), QString()) << "the step that failed is left out";
    EXPECT_TRUE(journal.contains(QStringLiteral("non é connesso al server EchoLink")));
}

TEST_F(MainEngineTest, TheHostLostUnderAStartNoticeEndsTheProgramOnce)
{
    putVoiceFile();
    QFile opz(dataDir.filePath(QStringLiteral("opz.dat")));
    ASSERT_TRUE(opz.open(QIODevice::WriteOnly));
    // The options file is written damaged, so the start-up shows a notice and waits on it.
    opz.write("1\x01\r\n0\r\n0\r\n0\r\n"); // damaged: a notice for the start-up
    opz.close();
    bool loadedFirst = false;
    // While that notice is open, the callback records whether the loading had already finished,
    // then closes the node program and runs one Timer5 tick so the host is found lost.
    messages.whileOpen([this, &loadedFirst] {
        loadedFirst =
            journal.contains(QStringLiteral("Avvio completato")) && linkMonitor->TimerControllo.isActive();
        node.closeProgram();
        program->Timer5_Timer();
    });
    EXPECT_FALSE(startProgram());
    EXPECT_TRUE(loadedFirst);
    EXPECT_EQ(messages.shown().size(), 1);
    // The notice closes itself, the program ends once with the HostGone code, and the check timer
    // is stopped.
    EXPECT_TRUE(messages.shown()[0].closesItself);
    EXPECT_EQ(programEndedSignals, 1);
    EXPECT_EQ(lastExitCode, static_cast<int>(ProgramEnd::HostGone));
    EXPECT_FALSE(linkMonitor->TimerControllo.isActive());
}

TEST_F(MainEngineTest, OneFatalNoticeAtATime)
{
    putVoiceFile();
    ASSERT_TRUE(startProgram());
    // A second error while the first notice is open goes to the journal, not into a box on top.
    messages.whileOpen([this] { program->ReportFatalError(QStringLiteral("TimerNP_Timer"), 5); });
    program->ReportFatalError(QStringLiteral("TimerRec_Timer"), 7);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].MsgBody, fatal(" 7", "TimerRec_Timer"));
    EXPECT_TRUE(journal.contains(QStringLiteral("ERRORE INTERNO CODICE  5 SU TimerNP_Timer")));
    // Two fatal errors still end the program once, with the Fatal code.
    EXPECT_EQ(programEndedSignals, 1);
    EXPECT_EQ(lastExitCode, static_cast<int>(ProgramEnd::Fatal));
}

TEST_F(MainEngineTest, EveryEndIsJournaledWithItsExitCode)
{
    struct Case
    {
        const char* name;
        std::function<void(core::MainEngine&)> end;
        ProgramEnd reason;
    };
    // Three ways to end: the exit procedure, a fatal error and a lost host. Each must write its
    // exit code in the last journal line.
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
        // Each case starts the program afresh before ending it in its own way.
        ASSERT_TRUE(startProgram()) << c.name;
        c.end(*program);
        EXPECT_EQ(lastExitCode, static_cast<int>(c.reason)) << c.name;
        EXPECT_TRUE(journal.lines().last().contains(
            QStringLiteral("Ponteguard terminato (codice di uscita %1)").arg(static_cast<int>(c.reason))))
            << c.name << ": " << journal.lines().last().toStdString();
    }
}

// A guide that cannot be shown is never a silent click: the message tells where the file is.
TEST_F(MainEngineTest, AGuideThatCannotOpenSaysWhereItIs)
{
    struct Case
    {
        bool filePresent;
        bool viewerPresent;
        int opened;
        const char* messageStart; // empty: no message
    };
    // A file with a viewer opens silently; a file without a viewer is still sent to the system but
    // adds a message; a missing file is never sent and gets a message that it was not found.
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
        // Removes the guide left by the previous case, so the file is present only when the case
        // asks for it.
        QFile::remove(path);
        if (c.filePresent) {
            QFile guide(path);
            // Opening for writing creates an empty guide; the file closes when the block ends.
            ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
        }
        system.viewerPresent = c.viewerPresent;
        system.openedDocuments.clear();
        messages.clear();
        program->OpenGuide();
        EXPECT_EQ(system.openedDocuments.size(), c.opened);
        // An empty messageStart means no message may be shown.
        if (*c.messageStart == '\0') {
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            const QString body = messages.shown()[0].MsgBody;
            EXPECT_TRUE(body.startsWith(QString::fromUtf8(c.messageStart))) << body.toStdString();
            // Every message names the guide's path with native separators.
            EXPECT_TRUE(body.contains(QDir::toNativeSeparators(path))) << body.toStdString();
        }
    }
    // However the guide fails, the program goes on running.
    EXPECT_FALSE(program->hasEnded());
}
