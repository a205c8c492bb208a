/*
 * Keeps the page and lamps in step with the node program's link, and answers listen-only commands
 * typed on the chat. The constructor loads the chat board list, registers for host events and
 * MainEngine hooks, and wires three timers. TimerControllo (30 s) checks the host,
 * TimerMsgConnesso sends the greeting 15 s after a connection, and TimerTestoChat sends a chat
 * reply 1 s after a command. Connections, disconnections and checks open or lock the Kerchunk,
 * Sleep and Tagline sections through the section hooks in MainEngine. Every such change writes
 * SectionsEnabled in the shared state, which KerchunkEngine reads.
 */
#include "link/LinkMonitor.h"

#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/SharedState.h"
#include "core/Timers.h"
#include "host/Clock.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "link/Greeting.h"
#include "text/TextRules.h"

#include <QDateTime>

namespace pg::link {

namespace {

constexpr int timerControlloMs = 30000;
constexpr int timerMsgConnessoMs = 15000;
constexpr int timerTestoChatMs = 1000;

const QString warningLine1 =
    QStringLiteral("Attenzione:\r\nle sezioni Ponte_Kerchunk, Ponte_Sleep\r\ned Ponte_Tagline");
const QString warningLine2 =
    QStringLiteral("sono utilizzabili soltanto con Link Radio connesso sulla Conferenza indicata.");

// Suffix test only: the greeting goes out just for a station callsign ending in -R or -L, such as
// AB1CD-L.
bool isLinkOrRepeater(const QString& callsign)
{
    return callsign.endsWith(QStringLiteral("-R")) || callsign.endsWith(QStringLiteral("-L"));
}

} // namespace

LinkMonitor::LinkMonitor(core::MainEngine& mainEngine, QObject* parent) : QObject(parent), m_main(mainEngine)
{
    QString notice;
    m_chatBoard = ChatBoardSettings::load(
        mainEngine.services.dataFile(QString::fromLatin1(ChatBoardSettings::fileName)), &notice);
    // A notice about the file takes precedence; a list that was read cleanly but names nobody is
    // only recorded in the journal.
    if (!notice.isEmpty()) {
        core::fileNotice(mainEngine.services, notice, core::MessageCall::programTitle());
    } else if (m_chatBoard.acceptsNobody()) {
        mainEngine.services.journal.record(
            QStringLiteral("L'elenco di ponte_cb.dat è vuoto: nessuna stazione può dare "
                           "comandi dalla ChatBoard."));
    }
    mainEngine.addEventHandler(this);
    // These hooks let MainEngine run a link check, lock the Kerchunk section and start the checks
    // without knowing this class.
    mainEngine.hooks.linkCheck = [this] { TimerControllo_Timer(); };
    mainEngine.hooks.disableKerchunkSection = [this] { DisableKerchunkSection(); };
    mainEngine.hooks.startLinkChecks = [this] { TimerControllo.start(); };
    host::Clock& clock = mainEngine.services.clock;
    // TimerControllo is only set up here; it starts through the startLinkChecks hook or when the
    // host is restored.
    core::setUpTimer(TimerControllo, QStringLiteral("TimerControllo"), timerControlloMs, false, clock);
    core::setUpTimer(TimerMsgConnesso, QStringLiteral("TimerMsgConnesso"), timerMsgConnessoMs, true, clock);
    core::setUpTimer(TimerTestoChat, QStringLiteral("TimerTestoChat"), timerTestoChatMs, true, clock);
    connect(&TimerControllo, &QTimer::timeout, this, &LinkMonitor::TimerControllo_Timer);
    connect(&TimerMsgConnesso, &QTimer::timeout, this, &LinkMonitor::TimerMsgConnesso_Timer);
    connect(&TimerTestoChat, &QTimer::timeout, this, &LinkMonitor::TimerTestoChat_Timer);
    // Once the node program is lost or the station refused, nothing is checked any more.
    connect(&mainEngine, &core::MainEngine::hostLost, this, [this] { TimerControllo.stop(); });
    connect(&mainEngine, &core::MainEngine::stationRefused, this, [this] { TimerControllo.stop(); });
    connect(&mainEngine, &core::MainEngine::linkChecksStopRequested, this, [this] { TimerControllo.stop(); });
    // The node program started again: the lamps and the sections follow it from its first check.
    connect(&mainEngine, &core::MainEngine::hostRestored, this, [this] {
        // Started and also run at once, so the lamps and sections do not wait 30 s for the first
        // check.
        TimerControllo.start();
        TimerControllo_Timer();
    });
    connect(&mainEngine, &core::MainEngine::programEnded, this, [this] {
        TimerControllo.stop();
        TimerMsgConnesso.stop();
        TimerTestoChat.stop();
    });
}

// Only the callsign is used; the name and address are ignored.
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
    m_main.panel.showNotice(text::displayLineBreaks(warningLine1), warningLine2);
}

void LinkMonitor::hideWarning()
{
    m_main.panel.hideNotice();
}

void LinkMonitor::setMenuEntry(int entry, bool shown)
{
    m_main.panel.setMenuEntryShown(entry, shown);
}

void LinkMonitor::enableSwitchedOnSections()
{
    const core::SharedState& s = m_main.state;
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
    // The warning comes after the three disables because DisableSleepSection hides it.
    showWarning();
    m_main.panel.openPage(0);
}

void LinkMonitor::EchoL_Connected(const QString& sCall)
{
    core::SharedState& s = m_main.state;
    m_main.services.journal.record(QStringLiteral("Connesso con ") + sCall);
    m_main.loggedInAgain();
    m_main.panel.setStatus(core::MainState::StatusLine::Link,
                           QStringLiteral("Il tuo Link Radio è connesso con ") + sCall);
    m_main.setLamp(core::MainState::lampDisconnected, false);
    hideWarning();
    enableSwitchedOnSections();
    if (isLinkOrRepeater(s.StationCallsign)) {
        TimerMsgConnesso.start(); // a new connection restarts the greeting delay
    }
    // These are the same three entries that DisableKerchunkSection hides.
    for (int entry = 1; entry <= 3; ++entry) {
        setMenuEntry(entry, true);
    }
}

void LinkMonitor::EchoL_Disconnected()
{
    core::SharedState& s = m_main.state;
    m_main.services.journal.record(QStringLiteral("Link disconnesso"));
    m_main.panel.setStatus(core::MainState::StatusLine::Link, QStringLiteral("DISCONNESSO"));
    m_main.setLamp(core::MainState::lampDisconnected, true);
    // The Rejoin count restarts, so the status shows the whole RejoinPeriod: with a period of 10,
    // it says 10 minutes are left.
    s.RejoinMinuteCount = 0;
    m_main.panel.setStatus(
        core::MainState::StatusLine::NextCheck,
        QStringLiteral("Mancano") + text::numberInMessage(s.RejoinPeriod - s.RejoinMinuteCount) +
            QStringLiteral(" minuti al prossimo controllo Rejoin sulla Conferenza indicata"));
    // While SleepHold is nonzero, the sections stay open through a disconnection.
    if (s.SleepHold == 0) {
        lockSections();
    }
}

void LinkMonitor::TimerControllo_Timer()
{
    m_main.guarded(QStringLiteral("TimerControllo_Timer"), [this] {
        core::SharedState& s = m_main.state;
        host::MainObject& echoL = *m_main.EchoL;
        std::int32_t connections = echoL.GetConnectionCount();
        // A negative count is treated like none, and the sections are locked.
        if (connections <= 0) {
            lockSections();
        } else {
            enableSwitchedOnSections();
        }
        // The listen-only lamp is lit only for a value of exactly 1.
        s.ListenOnlyState = echoL.GetListenOnly();
        m_main.setLamp(core::MainState::lampListenOnly, s.ListenOnlyState == 1);
        // Read again for the disconnected lamp, which is lit only when the count is exactly 0.
        connections = echoL.GetConnectionCount();
        m_main.setLamp(core::MainState::lampDisconnected, connections == 0);
        m_main.setLamp(core::MainState::lampBusy, echoL.GetBusy() != 0);
    });
}

void LinkMonitor::TimerMsgConnesso_Timer()
{
    // Stopped first, so each start gives one greeting.
    TimerMsgConnesso.stop();
    m_main.guarded(QStringLiteral("TimerMsgConnesso_Timer"), [this] {
        // For a time at 7:15 the text begins "07", which toInt reads as 7, giving the morning
        // salutation.
        const int hour = text::hhmmss(m_main.services.now()).left(2).toInt();
        m_main.state.ChatLine = greetingLine(hour);
        m_main.EchoL->SendChatText(m_main.state.ChatLine.toStdString());
    });
}

void LinkMonitor::TimerTestoChat_Timer()
{
    // Sends whatever ChatReply holds when the timer fires. A second command within the same second
    // restarts the timer, and only the later reply goes out.
    TimerTestoChat.stop();
    m_main.guarded(QStringLiteral("TimerTestoChat_Timer"),
                   [this] { m_main.EchoL->SendChatText(m_main.state.ChatReply.toStdString()); });
}

void LinkMonitor::reportChatError(std::int32_t number)
{
    m_main.services.journal.record(QStringLiteral("ERRORE INTERNO CODICE ") + text::numberInMessage(number) +
                                   QStringLiteral(" nella routine ChatBoard"));
    // One box at a time: every chat line hitting the same failing call would stack them.
    if (m_chatErrorOpen || m_main.isGoing()) {
        return;
    }
    // The flag is true only until ShowMessage returns; a call arriving meanwhile is recorded in
    // the journal but shows no box.
    m_chatErrorOpen = true;
    m_main.services.messages.ShowMessage(core::MessageCall::programNotice(
        QStringLiteral("\r\nERRORE INTERNO CODICE ") + text::numberInMessage(number) +
        QStringLiteral("\rnella routine ChatBoard ")));
    m_chatErrorOpen = false;
}

void LinkMonitor::EchoL_ChatTextReceived(const QString& sText)
{
    core::SharedState& s = m_main.state;
    // Every step is tried on its own: an error is shown and the routine goes on with the next step.
    auto step = [this](const std::function<void()>& body) {
        if (m_main.isGoing()) {
            return; // the program is ending: no call on a released host object
        }
        try {
            body();
        } catch (const host::HostError& e) {
            reportChatError(e.number());
        }
    };
    bool ignore = false;
    // A failing count leaves ignore false, so the line is still examined.
    step([&] { ignore = m_main.EchoL->GetConnectionCount() == 0; });
    if (ignore || m_main.isGoing()) {
        return;
    }
    // Only the addressed node itself answers, and only exactly as its callsign reads.
    const ChatCommand command = s.StationCallsign == m_chatBoard.addressedNode
                                    ? chatCommandOf(sText, m_chatBoard)
                                    : ChatCommand::None;

    // command holds a single value, so at most one of the three blocks below runs;
    // m_chatCommandFlag is rewritten before each one.
    m_chatCommandFlag = command == ChatCommand::ListenOnlyOn ? 1 : 0;
    if (m_chatCommandFlag == 1) {
        m_main.services.journal.record(QStringLiteral("ChatBoard: Listen Only attivato su richiesta: ") +
                                       sText);
        // The reply and its timer follow even when SetListenOnly failed, since step has already
        // shown the error.
        step([&] { m_main.EchoL->SetListenOnly(true); });
        s.ChatReply = QStringLiteral("LOA");
        TimerTestoChat.start();
    }
    m_chatCommandFlag = command == ChatCommand::ListenOnlyOff ? 1 : 0;
    if (m_chatCommandFlag == 1) {
        m_main.services.journal.record(QStringLiteral("ChatBoard: Listen Only tolto su richiesta: ") + sText);
        step([&] { m_main.EchoL->SetListenOnly(false); });
        s.ChatReply = QStringLiteral("LOD");
        TimerTestoChat.start();
    }
    m_chatCommandFlag = command == ChatCommand::ListenOnlyQuery ? 1 : 0;
    if (m_chatCommandFlag == 1) {
        bool on = false;
        // If the query fails, on stays false and the reply is NSILO.
        step([&] { on = m_main.EchoL->GetListenOnly() != 0; });
        s.ChatReply = on ? QStringLiteral("SILO") : QStringLiteral("NSILO");
        TimerTestoChat.start();
    }
}

void LinkMonitor::EnableKerchunkSection()
{
    m_main.state.SectionsEnabled = 1;
    // SectionsEnabled is set before the check, so it reads 1 even when the hook keeps the page as
    // it is.
    if (!openSection(1)) {
        return; // a listen-only procedure is running: its page stays as it is
    }
    setMenuEntry(1, true);
    // Entries 1 and 3 come back with Kerchunk; entry 2 comes back with Sleep.
    setMenuEntry(3, true);
    hideWarning();
}

void LinkMonitor::EnableSleepSection()
{
    hideWarning();
    m_main.state.SectionsEnabled = 1;
    // The hook's answer is ignored here, and entry 2 is shown whatever the section does.
    openSection(2);
    setMenuEntry(2, true);
}

void LinkMonitor::EnableTaglineSection()
{
    m_main.state.SectionsEnabled = 1;
    openSection(3);
}

void LinkMonitor::DisableKerchunkSection()
{
    lockSection(1);
    m_main.state.SectionsEnabled = 0;
    // Locking Kerchunk hides entries 1 to 3, not only its own.
    for (int entry = 1; entry <= 3; ++entry) {
        setMenuEntry(entry, false);
    }
    m_main.panel.openPage(0);
}

void LinkMonitor::DisableSleepSection()
{
    hideWarning();
    m_main.state.SectionsEnabled = 0;
    lockSection(2);
    m_main.panel.openPage(0);
}

void LinkMonitor::DisableTaglineSection()
{
    lockSection(3);
    m_main.state.SectionsEnabled = 0;
}

bool LinkMonitor::openSection(int page)
{
    const auto& open = m_main.hooks.enableSection[std::size_t(page)];
    // A page without a hook counts as opened.
    return !open || open();
}

void LinkMonitor::lockSection(int page)
{
    const auto& lock = m_main.hooks.disableSection[std::size_t(page)];
    // A page without a lock hook is passed over.
    if (lock) {
        lock();
    }
}

} // namespace pg::link
