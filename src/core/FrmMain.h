#pragma once

#include "core/Services.h"
#include "host/HostError.h"
#include "host/HostEvents.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QTabWidget;

namespace pg::host {
class MainObject;
class StationSettings;
} // namespace pg::host
namespace pg::controls {
class ImageButton;
}

namespace pg::core {

struct SharedState;
class RejoinPage;
class KerchunkPage;
class SleepPage;
class TaglinePage;

// How the program ended, as the process's exit code.
enum class ProgramEnd { Normal = 0, QuitAtStart = 1, Refused = 3, Fatal = 4, HostGone = 5 };

// The program's working window: lamps, station panel, clock, the four section pages, the menu.
// It owns the program's timers and host objects; the link monitor and the sections act on it
// through the hooks and the event handlers they register.
class FrmMain : public QWidget, private host::HostEvents
{
    Q_OBJECT
public:
    FrmMain(Services& services, SharedState& state, QWidget* parent = nullptr);
    ~FrmMain() override;

    // What the link monitor and the sections plug into the start-up and the menu.
    struct Hooks
    {
        std::function<void()> runStartWindow;        // shows the start-up window modally
        std::function<void()> loadRejoinSettings;    // ends by starting the Rejoin engine
        std::function<void()> loadKerchunkSettings;
        std::function<void()> loadSleepSettings;
        std::function<void()> loadTaglineSettings;
        std::function<void()> linkCheck;             // one periodic link check, at once
        // Switch-on (true) or switch-off (false) action of the Kerchunk, Sleep and Tagline sections,
        // indexed by page (1..3), run with the flags stored in opz.dat.
        std::array<std::function<void(bool on)>, 4> restoreSection;
        std::function<void()> sleepInputsAvailability;
        std::function<void()> disableKerchunkSection; // the exit procedure's first step
        std::function<void(int designMs)> pause;     // waits while the window stays responsive
    } hooks;

    // An entry of the window's right-click menu (the window has no menu bar).
    void addWindowAction(const QString& text, const std::function<void()>& action);

    // Host events reach every registered handler, in order of registration.
    void addEventHandler(host::HostEvents* handler);

    void Form_Load();
    void OpenSection(int page);
    void SaveOptions();
    void ReportFatalError(const QString& procedure, std::int32_t number);
    void TypeInCaption();
    void ShowClockAndDate();
    bool ControllaQRZ();
    void HostLost();
    void Timer5_Timer();
    void TimerRidIcona_Timer();
    void ImagePulsanteMain_Click(int entry);
    void ExitProcedure();
    void OpenGuide();
    // The program closes its own window (the Sleep sequence after closing EchoLink): no question.
    void closeByProgram(const QString& why);

    // The node program runs but is not logged in to the EchoLink server: a passing state. The
    // Rejoin status line says so and the journal gets one line until the node is back.
    void reportNotLoggedIn(const QString& procedure);
    void loggedInAgain();
    bool isNotLoggedIn() const { return m_notLoggedIn; }
    static QString notLoggedInStatus();

    // Runs a handler's body under the error policy of the main window: host gone leads to
    // HostLost, anything else to ReportFatalError with the procedure text. False on an error.
    bool guarded(const QString& procedure, const std::function<void()>& body,
                 host::NotLoggedInMeans notLoggedIn = host::NotLoggedInMeans::OtherError);

    // Shows or hides a lamp (0 "RX EchoLink" … 6 "Busy").
    void setLamp(int lamp, bool on);
    bool lampShown(int lamp) const;

    bool hasEnded() const { return m_ended; }
    ProgramEnd endReason() const { return m_endReason; }
    bool isHostLost() const { return m_hostLost; }
    // Whether the program is over or going (ended, or the host lost): handlers stop acting.
    bool isGoing() const { return m_ended || m_hostLost; }

    Services& services;
    SharedState& state;
    std::unique_ptr<host::MainObject> EchoL;
    std::unique_ptr<host::StationSettings> SettingsWriter;

    QTimer TimerRidIcona, Timer5, TimerControllo, TimerMsgConnesso, TimerTestoChat, TimerRec;
    QTimer TimerRXlocale, TimerReset, TimerLO, TimerOff1, TimerOff2, TimerNP;

    std::array<QLabel*, 9> LabelMain{};
    std::array<QLabel*, 7> LabelInfo{};
    std::array<QLabel*, 3> LblLink{};
    std::array<QLabel*, 4> LblData{};
    QTabWidget* SSTab1 = nullptr;
    QScrollArea* PageArea = nullptr; // holds SSTab1; scrolls when the screen is too small for the page
    RejoinPage* PageRejoin = nullptr;
    KerchunkPage* PageKerchunk = nullptr;
    SleepPage* PageSleep = nullptr;
    TaglinePage* PageTagline = nullptr;
    std::array<controls::ImageButton*, 6> ImagePulsanteMain{};
    std::array<QLabel*, 4> LabelPulsMain{};

    static constexpr int menuButtonWidth = 124;
    static constexpr int lampCount = 7;
    static constexpr int lampListenOnly = 4;
    static constexpr int lampDisconnected = 5;
    static constexpr int lampBusy = 6;
    static constexpr std::int32_t pathNotFound = 76;
    static constexpr std::int32_t unexpectedError = 51;

signals:
    // The program must end now, with this exit code.
    void programEnded(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void centre();
    void buildFocusChain();
    QList<QWidget*> pageFocusOrder(int page) const;
    // Gives the focus to the page's first control that can take it: its first input, or its
    // switch while the section is off.
    void focusFirstControl(int page);
    void loadAll();
    bool loadingSteps();
    bool checkVoiceFile();
    void clearAllChangeMarks();
    void endProgram(ProgramEnd reason, const QString& why, bool messageShown);
    void unload();
    template <typename F> void dispatch(const char* event, F&& deliver);

    // Host events, fanned out to the registered handlers.
    void Closing() override;
    void Disconnected(const std::string& sText) override;
    void Connected(const std::string& sCall, const std::string& sName, const std::string& sAddr) override;
    void RX(bool on) override;
    void PTT(bool on) override;
    void TX(bool on) override;
    void CarrierDetect(bool on) override;
    void ChatTextReceived(const std::string& sText) override;

    std::vector<host::HostEvents*> m_eventHandlers;
    bool m_ended = false;
    bool m_hostLost = false;
    bool m_unloaded = false;
    bool m_fatalNoticeOpen = false;
    bool m_notLoggedIn = false;
    QString m_sectionsJournaled;
    // Host objects released at the end; kept until the window goes, so a handler still holding
    // one never reaches freed memory, while EchoL and SettingsWriter hold stand-ins that fail.
    std::vector<std::unique_ptr<host::MainObject>> m_releasedMain;
    std::vector<std::unique_ptr<host::StationSettings>> m_releasedSettings;
    ProgramEnd m_endReason = ProgramEnd::Normal;
};

} // namespace pg::core
