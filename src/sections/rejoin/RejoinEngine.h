#pragma once

#include "sections/rejoin/MinuteTrigger.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class QColor;

namespace pg::core {
class MainEngine;
class RejoinPage;
} // namespace pg::core

namespace pg::rejoin {

// Keeps the link on the chosen conference: every minute it refreshes the clock, the station and
// the status, completes a reactivation after a Sleep hold, drops the link at 00:05 and 12:05 when
// asked, and every RejoinPeriod minutes checks the link and connects it again.
class RejoinEngine : public QObject
{
    Q_OBJECT
public:
    RejoinEngine(core::MainEngine& mainEngine, core::RejoinPage& page, QObject* parent = nullptr);

    void TimerRec_Timer();

    // The countdown line for the current count.
    void showCountdown();
    // The status line after asking the node whether it is on the conference.
    void showConferenceStatus(bool connected);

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

    core::MainEngine& m_main;
    core::RejoinPage& m_page;
    // The previous tick, and whether the engine was held at its end: a time of day is looked
    // for over the whole span since then, so a late tick cannot skip it.
    std::optional<QDateTime> m_lastTick;
    bool m_lastTickHeld = false;
    MinuteTrigger m_reactivation;
    MinuteTrigger m_midnightDisconnect;
    MinuteTrigger m_noonDisconnect;
    bool m_busyClearPending = false;
    std::int32_t m_lastError = 0; // the host error the last failed step gave
};

} // namespace pg::rejoin
