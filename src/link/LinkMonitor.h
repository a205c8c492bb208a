#pragma once

#include "host/HostEvents.h"
#include "link/ChatBoard.h"

#include <QObject>
#include <QTimer>

namespace pg::core {
class MainEngine;
}

namespace pg::link {

// Follows the link as the node program reports it: the lamps, the locking of the Kerchunk, Sleep
// and Tagline sections while the link is down, the greeting when it comes up, and the listen-only
// commands typed on the conference chat by known stations.
class LinkMonitor : public QObject, public host::HostEvents
{
    Q_OBJECT
public:
    explicit LinkMonitor(core::MainEngine& mainEngine, QObject* parent = nullptr);

    void EchoL_Connected(const QString& sCall);
    void EchoL_Disconnected();
    void EchoL_ChatTextReceived(const QString& sText);
    void TimerControllo_Timer();
    void TimerMsgConnesso_Timer();
    void TimerTestoChat_Timer();

    void EnableKerchunkSection();
    void EnableSleepSection();
    void EnableTaglineSection();
    void DisableKerchunkSection();
    void DisableSleepSection();
    void DisableTaglineSection();

    const ChatBoardSettings& chatBoard() const { return m_chatBoard; }

    QTimer TimerControllo;
    QTimer TimerMsgConnesso;
    QTimer TimerTestoChat;

    // Host events, as the main window hands them on.
    void Connected(const std::string& sCall, const std::string& sName, const std::string& sAddr) override;
    void Disconnected(const std::string& sText) override;
    void ChatTextReceived(const std::string& sText) override;

private:
    // The sections switched on, in the order Kerchunk, Sleep, Tagline.
    void enableSwitchedOnSections();
    // The three sections locked, the warning shown and the Rejoin page in front.
    void lockSections();
    void showWarning();
    void hideWarning();
    void setMenuEntry(int entry, bool shown);
    // A section's own part of opening and locking it; false when it keeps its state.
    bool openSection(int page);
    void lockSection(int page);
    void reportChatError(std::int32_t number);

    core::MainEngine& m_main;
    ChatBoardSettings m_chatBoard;
    qint16 m_chatCommandFlag = 0;
    bool m_chatErrorOpen = false;
};

} // namespace pg::link
