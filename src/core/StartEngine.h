#pragma once

#include "core/Services.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

namespace pg::host {
class MainObject;
}

namespace pg::core {

struct SharedState;

// What the start-up window shows, kept without any window.
struct StartScreen
{
    std::array<QString, 4> infoText{}; // LblInfoStart 0..3
    std::array<bool, 4> infoShown{true, true, false, false};
    bool logoShown = true; // the logo and its frame
    bool separatorShown = false;
};

// The start-up's logic: shows the title, makes sure the node program runs and is logged in, and
// loads and saves opz.dat. Once it has decided it emits finished(), and QuitRequested tells
// whether the program goes on (0). Runs with or without its window.
class StartEngine : public QObject
{
    Q_OBJECT
public:
    StartEngine(Services& services, SharedState& state, QObject* parent = nullptr);
    ~StartEngine() override;

    // The window's loading, without placing the window: titles, opz.dat, the first timer.
    void begin();
    // Begins and runs the event loop until the engine has decided, for a start without a window.
    // The timers run on the program's clock, so a virtual clock decides how long this takes.
    void runToEnd();

    void TimerAvvioSoft_Timer();
    void TimerStart_Timer();
    void TimerRit_Timer();
    void ImagePulsanteStart_Click();

    // "Riduci ad icona dopo 60 sec. dall'avvio" as chosen now; saved as MinimiseAfterMinute
    // once the node program is found.
    void setMinimiseChoice(bool minimise);
    bool minimiseChoice() const { return m_minimiseChoice; }

    const StartScreen& screen() const { return m_screen; }
    bool hasProbeHost() const { return m_probeHost != nullptr; }
    bool isFinished() const { return m_closing; }
    // QuitRequested is 0: the program goes on.
    bool goesOn() const;

    QTimer TimerAvvioSoft;
    QTimer TimerStart;
    QTimer TimerRit;

    // Asked when the probe finds no node program: true when it has been started (or is
    // starting) and the probe should wait for it instead of ending the program.
    std::function<bool()> startAbsentHost;

    static constexpr int timerAvvioSoftMs = 3000;
    static constexpr int timerStartMs = 2000;
    static constexpr int timerRitMs = 4000;
    static constexpr int probedEntries = 10;

signals:
    void screenChanged();
    void minimiseChoiceChanged(bool minimise);
    // The start has decided; QuitRequested holds the verdict.
    void finished();

private:
    void showProbePhase();
    void setInfoText(int line, const QString& text);
    void finish();
    void reportFileError(const QString& error);

    Services& m_services;
    SharedState& m_state;
    StartScreen m_screen;
    bool m_minimiseChoice = false;
    std::unique_ptr<host::MainObject> m_probeHost;
    bool m_closing = false;
    bool m_waitingForServer = false;
    bool m_waitingForHost = false;
};

} // namespace pg::core
