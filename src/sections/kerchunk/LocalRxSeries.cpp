/*
 * Counts local receives in series of three, times each receive in seconds, and runs two minute
 * counters, one for the detection reset and one for listen-only. receiveBegins moves the count
 * forward and opens a new series at 1. secondPassed adds to the duration of the receive in
 * progress. receiveEnds closes a series after its third receive, and allShorterThan then compares
 * the three durations with a threshold. All counters stop at the 16-bit maximum instead of
 * wrapping.
 */
#include "sections/kerchunk/LocalRxSeries.h"

#include <limits>

namespace pg::kerchunk {

namespace {

// Counters are 16-bit; a duration that would pass the limit stays there, being far beyond any
// threshold already.
qint16 plusOne(qint16 value)
{
    return value == std::numeric_limits<qint16>::max() ? value : static_cast<qint16>(value + 1);
}

} // namespace

bool LocalRxSeries::receiveBegins()
{
    // Example: a count of 3 from a series that was never closed goes to 1, not 4; a count of 0
    // after clear or receiveEnds also goes to 1.
    LocalRxCount = LocalRxCount >= seriesLength ? qint16(1) : static_cast<qint16>(LocalRxCount + 1);
    if (LocalRxCount == 1) {
        LocalRxSeconds.fill(0);
        ResetMinuteCount = 0;
        return true;
    }
    return false;
}

int LocalRxSeries::secondPassed()
{
    const int n = LocalRxCount;
    // Between series the count is 0, so seconds outside a counted receive are dropped and report
    // 0.
    if (n < 1 || n > seriesLength) {
        return 0;
    }
    LocalRxSeconds[std::size_t(n)] = plusOne(LocalRxSeconds[std::size_t(n)]);
    return n;
}

bool LocalRxSeries::receiveEnds()
{
    if (LocalRxCount != seriesLength) {
        return false;
    }
    LocalRxCount = 0;
    return true;
}

bool LocalRxSeries::allShorterThan(qint16 thresholdSeconds) const
{
    for (int n = 1; n <= seriesLength; ++n) {
        if (LocalRxSeconds[std::size_t(n)] >= thresholdSeconds) {
            return false;
        }
    }
    return true;
}

bool LocalRxSeries::resetMinutePassed(qint16 resetMinutes)
{
    ResetMinuteCount = plusOne(ResetMinuteCount);
    // With resetMinutes of 0 or 1 the first minute already returns true, since the count is at
    // least 1 here.
    if (ResetMinuteCount < resetMinutes) {
        return false;
    }
    ResetMinuteCount = 0;
    return true;
}

bool LocalRxSeries::listenOnlyMinutePassed(qint16 listenOnlyMinutes)
{
    ListenOnlyMinuteCount = plusOne(ListenOnlyMinuteCount);
    if (ListenOnlyMinuteCount < listenOnlyMinutes) {
        return false;
    }
    ListenOnlyMinuteCount = 0;
    return true;
}

void LocalRxSeries::clear()
{
    LocalRxCount = 0;
    LocalRxSeconds.fill(0);
}

} // namespace pg::kerchunk
