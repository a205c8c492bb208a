#pragma once

#include <QtGlobal>

#include <array>

namespace pg::kerchunk {

// Counting and timing of local receives in series of three, without any display: the engine
// shows what these steps report.
class LocalRxSeries
{
public:
    static constexpr int seriesLength = 3;

    // A counted receive begins. True when it opens a new series (its durations start from 0).
    // A receive beginning after the third one of a series that was never evaluated (its end was
    // lost while the section was locked, or an end never came) opens a new series, so the count
    // never passes 3 and detection cannot stay stuck.
    bool receiveBegins();

    // One second of the receive in progress. Returns its number 1..3, or 0 when none is counted.
    int secondPassed();

    // The counted receive ends. True when it was the third: the series is then closed (the count
    // back to 0) and must be evaluated.
    bool receiveEnds();

    // All three receives lasted less than the threshold.
    bool allShorterThan(qint16 thresholdSeconds) const;

    // A minute of the detection reset. True when the reset time is reached (the minute count is
    // then back to 0).
    bool resetMinutePassed(qint16 resetMinutes);

    // A minute of listen-only. True when the procedure's time is used up (the count back to 0).
    bool listenOnlyMinutePassed(qint16 listenOnlyMinutes);

    // No series open: count and durations back to 0.
    void clear();

    qint16 LocalRxCount = 0;
    // Elements 1..3 hold the durations of receives 1..3; element 0 is not used.
    std::array<qint16, seriesLength + 1> LocalRxSeconds{};
    qint16 ResetMinuteCount = 0;
    qint16 ListenOnlyMinuteCount = 0;
};

} // namespace pg::kerchunk
