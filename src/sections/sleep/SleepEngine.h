#pragma once

#include "core/Timers.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

namespace pg::core {
class MainEngine;
}

namespace pg::sections::sleep {

class SleepState;

// The daily switch-off without its page: the settings of ponte_sl.dat, the section switch, the
// clock watch that starts the sequence at the switch-off minute, the sequence itself and the
// countdown to it. It decides from its state, which the page mirrors and feeds.
class SleepEngine : public QObject
{
    Q_OBJECT
public:
    SleepEngine(core::MainEngine& mainEngine, SleepState& state, QObject* parent = nullptr);

    // The inputs whose edits are marked until a save.
    enum class Input { SwitchOff, Reactivation, Chat };
    Q_ENUM(Input)

    void LoadSleepSettings();
    void ImagePulsanteOff_Click(int index);
    void TimerOff1_Timer();
    void TimerOff2_Timer();
    void ShowSleepCountdown();
    void setReactivationInputsAvailability();

    // What the user changes on the page.
    void TxtOra_Change(int index, const QString& text);
    void TextChat_Change(const QString& text);
    void CheckMsgVoc_Click(bool checked);
    void CheckRec_Click(bool checked);
    void CheckPC_Click(bool checked);
    void CheckClhiudiEcho_Click(bool checked);

    QTimer TimerOff1;
    QTimer TimerOff2;

    static constexpr int watchMs = 1000;
    static constexpr int stepShortMs = 5000;
    static constexpr int stepLongMs = 10000;
    static constexpr int firstStepMs = 15000;
    // How long a switch-off whose minute found the link down waits for the link to come back.
    static constexpr qint64 linkWaitMs = 15 * 60 * 1000;

signals:
    // An input edited (true) or saved (false); the page marks it.
    void inputMarked(pg::sections::sleep::SleepEngine::Input input, bool changed);
    // The save button's frame: red while something is not saved, black after a save.
    void saveFrameMarked(bool changed);

private:
    // The link monitor's gate: the section opens once the link is up, and is locked while it is down.
    bool open();
    void lock();
    QDateTime now() const;
    void save();
    void activate();
    void deactivate();
    void trigger();
    void runStep();
    void playVoiceMessage();
    // The close-host box; its change brings the reactivation time in or out of use.
    void setCloseHostBox(bool on);
    // The reactivation time and its captions, which apply only while EchoLink stays open.
    void enableReactivationInputs(bool enabled);
    void markSaveFrame();
    void notice(const QString& text);
    // Runs one host operation of the sequence; a failure skips it and the step goes on.
    template <typename F> bool attempt(F&& operation);
    void journal(const QString& text);
    // The step's line: its own text when every operation went, else what failed.
    QString outcome(const QString& done, const QString& failed) const;
    void setInfo(int line, const QString& text);

    core::MainEngine& m_main;
    SleepState& m_state;
    QDateTime m_lastWatch; // the previous clock-watch tick, to find each minute's start
    qint64 m_watchTextMinute = -1; // the minute the watch last wrote CurrentHourMinute for
    bool m_loading = false;
    QDateTime m_switchOffAwaitingLink; // the switch-off minute that found the link down
    // At the last tick of the clock watch (or since the switch-off stopped it) the node was still
    // off from that switch-off, waiting for its reactivation.
    bool m_offAtLastWatch = false;
    std::int32_t m_lastError = 0; // the error of the last failed operation
    int m_failures = 0;           // operations of the current step that failed
    core::PausedTimers m_paused;  // while the node program is started again
};

} // namespace pg::sections::sleep
