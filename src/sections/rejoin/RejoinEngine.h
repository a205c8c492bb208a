#pragma once

#include "core/Timers.h"
#include "sections/rejoin/MinuteTrigger.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class QColor;

namespace pg::core {
class MainEngine;
}

namespace pg::rejoin {

class RejoinState;
struct RejoinSettings;

// Keeps the link on the chosen conference: every minute it refreshes the clock, the station and
// the status, completes a reactivation after a Sleep hold, drops the link at 00:05 and 12:05 when
// asked, and every RejoinPeriod minutes checks the link and connects it again. It also loads
// ponte_rj.dat at the start-up and stores the page's values on "Salva".
class RejoinEngine : public QObject
{
    Q_OBJECT
public:
    RejoinEngine(core::MainEngine& mainEngine, RejoinState& state, QObject* parent = nullptr);

    // The start-up's slice: reads and normalises the settings, shows them, starts the ticks.
    void loadSettings();
    // "Salva": checks the inputs, asks, and stores them.
    void ImagePulsanteRec_Click();
    void TimerRec_Timer();

    // The countdown line for the current count.
    void showCountdown();
    // The status line after asking the node whether it is on the conference.
    void showConferenceStatus(bool connected);

    QTimer TimerRec;

signals:
    // The inputs' values are stored: they are no longer unsaved changes.
    void settingsStored();

private:
    QDateTime now() const;
    // Runs one step of the tick; false when the tick must end (the host is gone, a fatal error).
    bool step(const std::function<void()>& body);
    bool carryOn(std::int32_t number);
    void setStatus(const QString& text, const QColor& colour);
    void setStatus(const QString& text);
    void reactivate();
    // Clears the busy mode the Sleep sequence set; false while it still fails (tried again each tick).
    bool clearBusy();
    void check();
    void journal(const QString& text);

    QString filePath() const;
    // Writes the file; an error text, empty on success.
    QString writeFile(const RejoinSettings& settings) const;
    void restorePeriod(qint16 old);
    void showMessage(const QString& body);
    void store(qint16 period);

    core::MainEngine& m_main;
    RejoinState& m_state;
    // The previous tick, and whether the engine was held at its end: a time of day is looked
    // for over the whole span since then, so a late tick cannot skip it.
    std::optional<QDateTime> m_lastTick;
    bool m_lastTickHeld = false;
    MinuteTrigger m_reactivation;
    MinuteTrigger m_midnightDisconnect;
    MinuteTrigger m_noonDisconnect;
    bool m_busyClearPending = false;
    std::int32_t m_lastError = 0; // the host error the last failed step gave
    core::PausedTimers m_paused;  // while the node program is started again
};

} // namespace pg::rejoin
