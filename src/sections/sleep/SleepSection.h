#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace pg::core {
class MainEngine;
class SleepPage;
} // namespace pg::core
namespace pg::link {
class LinkMonitor;
}

namespace pg::sections::sleep {

// The daily switch-off: the Sleep page's settings, the clock watch that starts the sequence at the
// switch-off minute, the sequence itself, and the countdown to it.
class SleepSection : public QObject
{
    Q_OBJECT
public:
    SleepSection(core::MainEngine& mainEngine, link::LinkMonitor& linkMonitor, core::SleepPage& page,
                 QObject* parent = nullptr);

    void LoadSleepSettings();
    void ImagePulsanteOff_Click(int index);
    void TimerOff1_Timer();
    void TimerOff2_Timer();
    void ShowSleepCountdown();
    void setReactivationInputsAvailability();

    // Change notifications of the page.
    void TxtOra_Change(int index);
    void TextChat_Change();
    void CheckPC_Click();
    void CheckClhiudiEcho_Click();
    void markSaveFrame();

    QString SwitchOffTime;
    QString CurrentHourMinute;
    qint16 VoiceMessageOption = 0;
    qint16 CloseHostOption = 0;
    qint16 SwitchOffStep = 0;

    static constexpr int stepShortMs = 5000;
    static constexpr int stepLongMs = 10000;
    static constexpr int firstStepMs = 15000;
    // How long a switch-off whose minute found the link down waits for the link to come back.
    static constexpr qint64 linkWaitMs = 15 * 60 * 1000;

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
    // The reactivation time and its captions, which apply only while EchoLink stays open.
    void enableReactivationInputs(bool enabled);
    void notice(const QString& text);
    // Runs one host operation of the sequence; a failure skips it and the step goes on.
    template <typename F> bool attempt(F&& operation);
    void journal(const QString& text);
    // The step's line: its own text when every operation went, else what failed.
    QString outcome(const QString& done, const QString& failed) const;

    core::MainEngine& m_main;
    link::LinkMonitor& m_link;
    core::SleepPage& m_page;
    QDateTime m_lastWatch; // the previous clock-watch tick, to find each minute's start
    bool m_loading = false;
    QDateTime m_switchOffAwaitingLink; // the switch-off minute that found the link down
    // At the last tick of the clock watch (or since the switch-off stopped it) the node was still
    // off from that switch-off, waiting for its reactivation.
    bool m_offAtLastWatch = false;
    std::int32_t m_lastError = 0; // the error of the last failed operation
    int m_failures = 0;           // operations of the current step that failed
};

} // namespace pg::sections::sleep
