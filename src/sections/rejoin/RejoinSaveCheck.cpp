#include "sections/rejoin/RejoinSaveCheck.h"

#include "sections/rejoin/RejoinSettings.h"
#include "text/TextRules.h"

namespace pg::rejoin {

namespace {
constexpr qint16 highestPeriod = 60;
}

SaveCheck checkSave(const QString& conferenceInput, const QString& minutesInput,
                    const QString& stationCallsign)
{
    SaveCheck check;
    if (conferenceInput.isEmpty()) {
        check.outcome = SaveCheck::Outcome::MissingConference;
        return check;
    }
    // A number too large for 16 bits is refused like any other period out of range.
    const std::optional<qint16> read = text::numberOfText(minutesInput);
    if (!read) {
        check.outcome = SaveCheck::Outcome::InvalidPeriod;
        return check;
    }
    check.period = *read;
    // Above the hour is not refused but cut to 60, for the long-period station too.
    const bool invalid = check.period < 1 || (stationCallsign != longPeriodStation && check.period > 15);
    if (check.period > highestPeriod) {
        check.period = highestPeriod;
        check.showCapped = true;
    }
    if (invalid) {
        check.outcome = SaveCheck::Outcome::InvalidPeriod;
    } else if (check.period == 1 || check.period == 2) {
        check.outcome = SaveCheck::Outcome::AskShortPeriod;
    } else {
        check.outcome = SaveCheck::Outcome::Store;
    }
    return check;
}

} // namespace pg::rejoin
