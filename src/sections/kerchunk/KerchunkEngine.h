#pragma once

#include "core/Timers.h"
#include "host/HostEvents.h"
#include "sections/kerchunk/LocalRxSeries.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace pg::core {
class MainEngine;
}

namespace pg::kerchunk {

struct KerchunkSettings;
class KerchunkState;

// Follows the node's local receives: drives the lamps of the RX, PTT, TX and carrier events, counts
// and times the receives of a series, and puts the node in listen-only for a while after three
// short ones, logging each decision.
class KerchunkEngine : public QObject, public host::HostEvents
{
    Q_OBJECT
public:
    KerchunkEngine(core::MainEngine& mainEngine, KerchunkState& state, QString logPath,
                   QObject* parent = nullptr);

    void EchoL_RX(bool bRX);
    void EchoL_PTT(bool bPTT);
    void EchoL_TX(bool bTX);
    void EchoL_CarrierDetect(bool bCD);

    void TimerRXlocale_Timer();
    void TimerReset_Timer();
    void TimerLO_Timer();
    void ControllaRXlocali();

    // Takes listen-only off at the end of a procedure, or when the section is switched off during
    // one. When that fails (the host gone aside, which is thrown on) the minute timer keeps running
    // and each tick tries again, so the node is never left in listen-only. Returns the error of a
    // failed attempt, 0 once listen-only is off.
    std::int32_t liftListenOnly();

    LocalRxSeries& series();
    const LocalRxSeries& series() const;
    const QString& logPath() const { return m_logPath; }

    QTimer TimerRXlocale; // seconds of the receive in progress
    QTimer TimerReset;    // minutes of an open series
    QTimer TimerLO;       // minutes of a listen-only procedure: running only while one is

    // The host events, as the main engine hands them on.
    void RX(bool bRX) override { EchoL_RX(bRX); }
    void PTT(bool bPTT) override { EchoL_PTT(bPTT); }
    void TX(bool bTX) override { EchoL_TX(bTX); }
    void CarrierDetect(bool bCD) override { EchoL_CarrierDetect(bCD); }

private:
    void appendLogRecord(bool started, const QString& date);
    // The durations of the first `count` receives of the series, as "2, 1, 5".
    QString durationsText(int count) const;
    void lamps(std::initializer_list<int> shown, std::initializer_list<int> hidden);
    void stopTimers();

    core::MainEngine& m_main;
    KerchunkState& m_state;
    const KerchunkSettings& m_settings;
    QString m_logPath;
    LocalRxSeries& m_series;
    QString m_logError;         // a record that could not be written, reported once the evaluation is done
    bool m_liftPending = false; // listen-only could not be lifted at the end: tried each minute
    core::PausedTimers m_paused; // while the node program is started again
};

} // namespace pg::kerchunk
