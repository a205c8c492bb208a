#pragma once

#include "core/MainState.h"
#include "core/Services.h"
#include "host/HostError.h"
#include "host/HostEvents.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace pg::host {
class MainObject;
class StationSettings;
} // namespace pg::host

namespace pg::core {

struct SharedState;

// How the program ended, as the process's exit code.
enum class ProgramEnd { Normal = 0, QuitAtStart = 1, Refused = 3, Fatal = 4, HostGone = 5 };

// How the node program was lost: it vanished or stopped answering, or it was closed in order
// (its Closing event: closed by its user, or Windows shutting down).
enum class HostLoss { Vanished, Closed };

// The program without its window: the start-up, the host objects and their events, the error
// policy, the supervision of the node program (ControllaQRZ, HostLost, Timer5), the options file
// and the end. The link monitor and the sections act through it; the main window, when there is
// one, shows its MainState and turns the menu into calls on it.
class MainEngine : public QObject, private host::HostEvents
{
    Q_OBJECT
public:
    MainEngine(Services& services, SharedState& state, QObject* parent = nullptr);
    ~MainEngine() override;

    // What the start window, the link monitor, the sections and the window plug into the start-up
    // and the exit. An empty hook is a step left out.
    struct Hooks
    {
        std::function<void()> runStartWindow;     // "Avvio del Software": returns when it has decided
        std::function<void()> loadRejoinSettings; // ends by starting the Rejoin engine
        std::function<void()> loadKerchunkSettings;
        std::function<void()> loadSleepSettings;
        std::function<void()> loadTaglineSettings;
        std::function<void()> linkCheck;       // one periodic link check, at once
        std::function<void()> startLinkChecks; // the periodic link check from now on
        // Switch-on (true) or switch-off (false) action of the Kerchunk, Sleep and Tagline sections,
        // indexed by page (1..3), run with the flags stored in opz.dat.
        std::array<std::function<void(bool on)>, 4> restoreSection;
        std::function<void()> sleepInputsAvailability;
        std::function<void()> disableKerchunkSection; // the exit procedure's first step
        // The window's part of the start-up: shown, its caption typed (the program may end meanwhile).
        std::function<void()> showWindow;
        std::function<void()> minimiseAfterMinute;
        std::function<void()> clearChangeMarks;
        // The link monitor opens and locks the sections (1..3) through these, as the link comes and
        // goes. Opening answers false when a procedure under way keeps the section as it is.
        std::array<std::function<bool()>, 4> enableSection;
        std::array<std::function<void()>, 4> disableSection;
        // Read before the start window, which may need them.
        std::function<void()> loadRecoverySettings;
        // Asked when the node program vanished or stopped answering: true when it will be started
        // again (restoreHost() once it runs), false to end the program as without it.
        std::function<bool()> recoverHost;
        // Asked once the internal-error notice has closed, before the program ends with 4.
        std::function<void(const QString& report)> afterFatalError;
        // Asked by the start window when the node program does not run: true when it has been
        // started (or is starting) and the probe should wait for it.
        std::function<bool()> startAbsentHost;
    } hooks;

    // The caption typed letter by letter once the window shows: the start-up takes that time with
    // or without a window to show it. Each step's text goes to show (when given), then pause waits.
    void typeCaption(const std::function<void(const QString&)>& show,
                     const std::function<void(int designMs)>& pause);

    // Host events reach every registered handler, in order of registration.
    void addEventHandler(host::HostEvents* handler);

    // The start-up: from the start window to the first link check. Notices raised meanwhile are
    // kept until it is over, so that nobody needs to be at the PC.
    void load();
    void SaveOptions();
    void ReportFatalError(const QString& procedure, std::int32_t number);
    bool ControllaQRZ();
    void HostLost(HostLoss loss = HostLoss::Vanished);
    // The node program was started again after it was lost: new host objects, the station
    // panel and lamps read again, and every engine resumes (hostRestored). False when the node
    // does not answer after all or the program has ended meanwhile.
    bool restoreHost();
    // A recovery that cannot succeed: the program ends as it would have without one.
    void giveUpHost(const QString& why);
    // The Sleep sequence is about to close the node program: its loss is no fault.
    void announceHostClosing() { m_hostClosedByProgram = true; }
    void Timer5_Timer();
    void ExitProcedure();
    void OpenGuide();
    // The program closes by itself (the Sleep sequence after closing EchoLink): no question.
    void closeByProgram(const QString& why);
    // The window's close box: leaves as "Esci" does, or at once once the node program is lost.
    void windowClosed();

    // The node program runs but is not logged in to the EchoLink server: a passing state. The
    // link's status line says so and the journal gets one line until the node is back.
    void reportNotLoggedIn(const QString& procedure);
    void loggedInAgain();
    bool isNotLoggedIn() const { return m_notLoggedIn; }
    static QString notLoggedInStatus();

    // Runs a handler's body under the program's error policy: host gone leads to HostLost,
    // anything else to ReportFatalError with the procedure text. False on an error.
    bool guarded(const QString& procedure, const std::function<void()>& body,
                 host::NotLoggedInMeans notLoggedIn = host::NotLoggedInMeans::OtherError);

    // The Sleep sequence puts the link to sleep and the Rejoin section wakes it up again; the
    // sections that pause or resume with it follow these.
    void announceSwitchOff() { emit switchOffStarted(); }
    // The sequence is over and the node program was left open: what it paused goes on.
    void announceSwitchOffEnded() { emit switchOffEnded(); }
    void announceReactivation() { emit reactivated(); }
    // The Sleep sequence and the exit hold the Rejoin checks (false), or the
    // Sleep sequence lets them run on, only watching for the reactivation time (true); the
    // sequence stops the periodic link check before it closes the node program.
    void requestRejoinTicking(bool on) { emit rejoinTickingRequested(on); }
    void requestLinkChecksStopped() { emit linkChecksStopRequested(); }

    // Shows or hides a lamp (0 "RX EchoLink" … 6 "Busy").
    void setLamp(int lamp, bool on) { panel.setLamp(lamp, on); }
    bool lampShown(int lamp) const { return panel.lampShown(lamp); }

    bool hasEnded() const { return m_ended; }
    ProgramEnd endReason() const { return m_endReason; }
    bool isHostLost() const { return m_hostLost; }
    // Whether the program is over or going (ended, or the host lost): handlers stop acting.
    bool isGoing() const { return m_ended || m_hostLost; }

    Services& services;
    SharedState& state;
    MainState panel;
    std::unique_ptr<host::MainObject> EchoL;
    std::unique_ptr<host::StationSettings> SettingsWriter;

    QTimer Timer5;

    static constexpr std::int32_t pathNotFound = 76;
    static constexpr std::int32_t unexpectedError = 51;

signals:
    // The program must end now, with this exit code.
    void programEnded(int exitCode);
    // The node program was lost: the program ends in a few seconds, unless it is started again.
    void hostLost();
    // The node program runs again after it was lost: every engine takes up its work.
    void hostRestored();
    // The start-up is over and the node is guarded.
    void startUpCompleted();
    // The station is no link or repeater: the program ends once the notice has closed, and no
    // periodic check may run meanwhile.
    void stationRefused();
    void switchOffStarted();
    void switchOffEnded();
    void reactivated();
    void rejoinTickingRequested(bool on);
    void linkChecksStopRequested();

private:
    void loadAll();
    bool loadingSteps();
    bool checkVoiceFile();
    void createHostObjects();
    void readStation();
    void releaseHostObjects();
    void endAfterHostLost();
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
    bool m_hostClosedByProgram = false;
    QString m_sectionsJournaled;
    // Host objects released at the end; kept until the engine goes, so a handler still holding
    // one never reaches freed memory, while EchoL and SettingsWriter hold stand-ins that fail.
    std::vector<std::unique_ptr<host::MainObject>> m_releasedMain;
    std::vector<std::unique_ptr<host::StationSettings>> m_releasedSettings;
    ProgramEnd m_endReason = ProgramEnd::Normal;
};

} // namespace pg::core
