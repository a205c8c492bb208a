#pragma once

#include <QString>

namespace pg::rejoin {

// What the save makes of the page's inputs, before anything is stored.
struct SaveCheck
{
    enum class Outcome {
        MissingConference, // no conference name: say so, change nothing
        InvalidPeriod,     // say so, show the previous period again
        AskShortPeriod,    // 1 or 2 minutes: ask before storing
        Store,
    };
    Outcome outcome = Outcome::Store;
    qint16 period = 0;       // the period to store (Store, AskShortPeriod)
    bool showCapped = false; // the minutes input must show 60 before anything else happens
};

SaveCheck checkSave(const QString& conferenceInput, const QString& minutesInput,
                    const QString& stationCallsign);

} // namespace pg::rejoin
