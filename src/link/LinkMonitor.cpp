#include "link/LinkMonitor.h"

#include "controls/ImageButton.h"
#include "core/FileNotices.h"
#include "core/FrmMain.h"
#include "core/Journal.h"
#include "core/MessageService.h"
#include "core/SharedState.h"
#include "core/pages/KerchunkPage.h"
#include "core/pages/RejoinPage.h"
#include "core/pages/SleepPage.h"
#include "core/pages/TaglinePage.h"
#include "host/Clock.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "link/Greeting.h"
#include "text/TextRules.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

namespace pg::link {

namespace {

const QString warningLine1 = QStringLiteral("Attenzione:\r\nle sezioni Ponte_Kerchunk, Ponte_Sleep\r\ned Ponte_Tagline");
const QString warningLine2 =
    QStringLiteral("sono utilizzabili soltanto con Link Radio connesso sulla Conferenza indicata.");

bool isLinkOrRepeater(const QString& callsign)
{
    return callsign.endsWith(QStringLiteral("-R")) || callsign.endsWith(QStringLiteral("-L"));
}

} // namespace

LinkMonitor::LinkMonitor(core::FrmMain& frm, QObject* parent) : QObject(parent), m_frm(frm)
{
    QString notice;
    m_chatBoard =
        ChatBoardSettings::load(frm.services.dataFile(QString::fromLatin1(ChatBoardSettings::fileName)), &notice);
    if (!notice.isEmpty()) {
        core::fileNotice(frm.services, notice, core::MessageCall::programTitle());
    } else if (m_chatBoard.acceptsNobody()) {
        frm.services.journal.record(QStringLiteral("L'elenco di ponte_cb.dat è vuoto: nessuna stazione può dare "
                                                   "comandi dalla ChatBoard."));
    }
    frm.addEventHandler(this);
    frm.hooks.linkCheck = [this] { TimerControllo_Timer(); };
    frm.hooks.disableKerchunkSection = [this] { DisableKerchunkSection(); };
    connect(&frm.TimerControllo, &QTimer::timeout, this, &LinkMonitor::TimerControllo_Timer);
    connect(&frm.TimerMsgConnesso, &QTimer::timeout, this, &LinkMonitor::TimerMsgConnesso_Timer);
    connect(&frm.TimerTestoChat, &QTimer::timeout, this, &LinkMonitor::TimerTestoChat_Timer);
}

void LinkMonitor::Connected(const std::string& sCall, const std::string&, const std::string&)
{
    EchoL_Connected(QString::fromStdString(sCall));
}

void LinkMonitor::Disconnected(const std::string&)
{
    EchoL_Disconnected();
}

void LinkMonitor::ChatTextReceived(const std::string& sText)
{
    EchoL_ChatTextReceived(QString::fromStdString(sText));
}

void LinkMonitor::showWarning()
{
    m_frm.LabelMain[3]->setText(text::displayLineBreaks(warningLine1));
    m_frm.LabelMain[5]->setText(warningLine2);
    m_frm.LabelMain[3]->show();
    m_frm.LabelMain[5]->show();
}

void LinkMonitor::hideWarning()
{
    m_frm.LabelMain[3]->hide();
    m_frm.LabelMain[5]->hide();
}

void LinkMonitor::setMenuEntry(int entry, bool shown)
{
    m_frm.ImagePulsanteMain[std::size_t(entry)]->setVisible(shown);
    m_frm.LabelPulsMain[std::size_t(entry)]->setEnabled(shown);
}

void LinkMonitor::enableSwitchedOnSections()
{
    const core::SharedState& s = m_frm.state;
    if (s.KerchunkActive == 1) {
        EnableKerchunkSection();
    }
    if (s.SleepActive == 1) {
        EnableSleepSection();
    }
    if (s.TaglineActive == 1) {
        EnableTaglineSection();
    }
}

void LinkMonitor::lockSections()
{
    DisableKerchunkSection();
    DisableSleepSection();
    DisableTaglineSection();
    showWarning();
    m_frm.OpenSection(0);
}

void LinkMonitor::EchoL_Connected(const QString& sCall)
{
    core::SharedState& s = m_frm.state;
    m_frm.services.journal.record(QStringLiteral("Connesso con ") + sCall);
    m_frm.loggedInAgain();
    m_frm.PageRejoin->LabelRec[4]->setText(QStringLiteral("Il tuo Link Radio è connesso con ") + sCall);
    m_frm.setLamp(core::FrmMain::lampDisconnected, false);
    hideWarning();
    enableSwitchedOnSections();
    if (isLinkOrRepeater(s.StationCallsign)) {
        m_frm.TimerMsgConnesso.start(); // a new connection restarts the greeting delay
    }
    for (int entry = 1; entry <= 3; ++entry) {
        setMenuEntry(entry, true);
    }
}

void LinkMonitor::EchoL_Disconnected()
{
    core::SharedState& s = m_frm.state;
    m_frm.services.journal.record(QStringLiteral("Link disconnesso"));
    m_frm.PageRejoin->LabelRec[4]->setText(QStringLiteral("DISCONNESSO"));
    m_frm.setLamp(core::FrmMain::lampDisconnected, true);
    s.RejoinMinuteCount = 0;
    m_frm.PageRejoin->LabelRec[6]->setText(QStringLiteral("Mancano") +
                                           text::numberInMessage(s.RejoinPeriod - s.RejoinMinuteCount) +
                                           QStringLiteral(" minuti al prossimo controllo Rejoin sulla Conferenza indicata"));
    if (s.SleepHold == 0) {
        lockSections();
    }
}

void LinkMonitor::TimerControllo_Timer()
{
    m_frm.guarded(QStringLiteral("TimerControllo_Timer"), [this] {
        core::SharedState& s = m_frm.state;
        host::MainObject& echoL = *m_frm.EchoL;
        std::int32_t connections = echoL.GetConnectionCount();
        if (connections <= 0) {
            lockSections();
        } else {
            enableSwitchedOnSections();
        }
        s.ListenOnlyState = echoL.GetListenOnly();
        m_frm.setLamp(core::FrmMain::lampListenOnly, s.ListenOnlyState == 1);
        connections = echoL.GetConnectionCount();
        m_frm.setLamp(core::FrmMain::lampDisconnected, connections == 0);
        m_frm.setLamp(core::FrmMain::lampBusy, echoL.GetBusy() != 0);
    });
}

void LinkMonitor::TimerMsgConnesso_Timer()
{
    m_frm.TimerMsgConnesso.stop();
    m_frm.guarded(QStringLiteral("TimerMsgConnesso_Timer"), [this] {
        const int hour = text::hhmmss(m_frm.services.now()).left(2).toInt();
        m_frm.state.ChatLine = greetingLine(hour);
        m_frm.EchoL->SendChatText(m_frm.state.ChatLine.toStdString());
    });
}

void LinkMonitor::TimerTestoChat_Timer()
{
    m_frm.TimerTestoChat.stop();
    m_frm.guarded(QStringLiteral("TimerTestoChat_Timer"),
                  [this] { m_frm.EchoL->SendChatText(m_frm.state.ChatReply.toStdString()); });
}

void LinkMonitor::reportChatError(std::int32_t number)
{
    m_frm.services.journal.record(QStringLiteral("ERRORE INTERNO CODICE ") + text::numberInMessage(number) +
                                  QStringLiteral(" nella routine ChatBoard"));
    // One box at a time: every chat line hitting the same failing call would stack them.
    if (m_chatErrorOpen || m_frm.isGoing()) {
        return;
    }
    m_chatErrorOpen = true;
    m_frm.services.messages.ShowMessage(core::MessageCall::programNotice(QStringLiteral("\r\nERRORE INTERNO CODICE ") +
                                                                  text::numberInMessage(number) +
                                                                  QStringLiteral("\rnella routine ChatBoard ")));
    m_chatErrorOpen = false;
}

void LinkMonitor::EchoL_ChatTextReceived(const QString& sText)
{
    core::SharedState& s = m_frm.state;
    // Every step is tried on its own: an error is shown and the routine goes on with the next step.
    auto step = [this](const std::function<void()>& body) {
        if (m_frm.isGoing()) {
            return; // the program is ending: no call on a released host object
        }
        try {
            body();
        } catch (const host::HostError& e) {
            reportChatError(e.number());
        }
    };
    bool ignore = false;
    step([&] { ignore = m_frm.EchoL->GetConnectionCount() == 0; });
    if (ignore || m_frm.isGoing()) {
        return;
    }
    // Only the addressed node itself answers, and only exactly as its callsign reads.
    const ChatCommand command =
        s.StationCallsign == m_chatBoard.addressedNode ? chatCommandOf(sText, m_chatBoard) : ChatCommand::None;

    m_chatCommandFlag = command == ChatCommand::ListenOnlyOn ? 1 : 0;
    if (m_chatCommandFlag == 1) {
        m_frm.services.journal.record(QStringLiteral("ChatBoard: Listen Only attivato su richiesta: ") + sText);
        step([&] { m_frm.EchoL->SetListenOnly(true); });
        s.ChatReply = QStringLiteral("LOA");
        m_frm.TimerTestoChat.start();
    }
    m_chatCommandFlag = command == ChatCommand::ListenOnlyOff ? 1 : 0;
    if (m_chatCommandFlag == 1) {
        m_frm.services.journal.record(QStringLiteral("ChatBoard: Listen Only tolto su richiesta: ") + sText);
        step([&] { m_frm.EchoL->SetListenOnly(false); });
        s.ChatReply = QStringLiteral("LOD");
        m_frm.TimerTestoChat.start();
    }
    m_chatCommandFlag = command == ChatCommand::ListenOnlyQuery ? 1 : 0;
    if (m_chatCommandFlag == 1) {
        bool on = false;
        step([&] { on = m_frm.EchoL->GetListenOnly() != 0; });
        s.ChatReply = on ? QStringLiteral("SILO") : QStringLiteral("NSILO");
        m_frm.TimerTestoChat.start();
    }
}

void LinkMonitor::EnableKerchunkSection()
{
    m_frm.state.SectionsEnabled = 1;
    if (m_frm.TimerLO.isActive()) {
        return; // a listen-only procedure is running: its page stays as it is
    }
    core::KerchunkPage& page = *m_frm.PageKerchunk;
    page.ImagePulsanteKerchunk[0]->show();
    page.ImagePulsanteKerchunk[4]->show();
    page.ImagePulsanteKerchunk[1]->hide();
    for (QLineEdit* input : page.TextMin) {
        input->setEnabled(true);
    }
    page.ImageKerchunk->hide();
    page.LabelKerchunk[11]->clear();
    page.LabelKerchunk[12]->clear();
    setMenuEntry(1, true);
    setMenuEntry(3, true);
    hideWarning();
}

void LinkMonitor::EnableSleepSection()
{
    hideWarning();
    m_frm.state.SectionsEnabled = 1;
    m_frm.PageSleep->CheckPC[1]->setEnabled(true);
    m_frm.PageSleep->TextChat[1]->setEnabled(true);
    setMenuEntry(2, true);
}

void LinkMonitor::EnableTaglineSection()
{
    m_frm.state.SectionsEnabled = 1;
    if (m_frm.TimerNP.isActive()) {
        return; // the Name cycling runs already: its count goes on
    }
    core::TaglinePage& page = *m_frm.PageTagline;
    page.TxtMinName->setEnabled(true);
    for (int i = 1; i <= 6; ++i) {
        page.TxtLabelName[std::size_t(i)]->setEnabled(true);
    }
    page.ImagePulsanteName[0]->show();
    m_frm.state.TaglineMinuteCount = 0;
    m_frm.TimerNP.start();
}

void LinkMonitor::DisableKerchunkSection()
{
    m_frm.TimerReset.stop();
    m_frm.TimerRXlocale.stop();
    // A listen-only procedure already under way runs to its end: stopping its minutes here would
    // leave the node in listen-only for good once the link is back.
    m_frm.state.SectionsEnabled = 0;
    for (int entry = 1; entry <= 3; ++entry) {
        setMenuEntry(entry, false);
    }
    m_frm.OpenSection(0);
}

void LinkMonitor::DisableSleepSection()
{
    hideWarning();
    m_frm.state.SectionsEnabled = 0;
    m_frm.PageSleep->CheckPC[1]->setEnabled(false);
    m_frm.PageSleep->TextChat[1]->setEnabled(false);
    m_frm.OpenSection(0);
}

void LinkMonitor::DisableTaglineSection()
{
    core::TaglinePage& page = *m_frm.PageTagline;
    page.TxtMinName->setEnabled(false);
    for (int i = 1; i <= 6; ++i) {
        page.TxtLabelName[std::size_t(i)]->setEnabled(false);
    }
    page.ImagePulsanteName[0]->hide();
    m_frm.state.TaglineMinuteCount = 0;
    m_frm.TimerNP.stop();
    m_frm.state.SectionsEnabled = 0;
}

} // namespace pg::link
