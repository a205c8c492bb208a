#pragma once

#include "core/ReplacedValues.h"

#include <QString>
#include <QStringList>

namespace pg::rejoin {

// The settings of the Rejoin section, as ponte_rj.dat holds them: conference, period, flag.
struct RejoinSettings
{
    QString conference;
    qint16 period = 0;
    qint16 twiceDailyDisconnect = 0;

    friend bool operator==(const RejoinSettings&, const RejoinSettings&) = default;
};

inline constexpr const char* rejoinFileName = "ponte_rj.dat";
inline constexpr qint16 defaultPeriod = 3;
// The one station allowed check periods up to an hour.
inline const QString longPeriodStation = QStringLiteral("QX6EEE-L");

// The built-in conference, kept enciphered in the program.
QString DefaultConference();

// Whether a check period is allowed for this station: 1..15, or 1..60 for the long-period station.
bool periodAllowed(double period, const QString& stationCallsign);

// Reads the file's lines at start-up: groups of three lines (conference, period, flag), the last
// group read wins, a period out of range becomes 3, an empty name the default conference. The
// result is what the file must hold from now on. `initial` holds the values before reading
// (a short file leaves them); an empty file gives the defaults. `replaced`, when given, receives
// each value of the file (of the group that wins) that could not be used as read.
RejoinSettings normaliseRejoinFile(const QStringList& lines, const RejoinSettings& initial,
                                   const QString& stationCallsign,
                                   QList<core::ReplacedValue>* replaced = nullptr);

// A conference name as it is kept: without trailing blanks, which the host's names never end in.
QString conferenceName(const QString& typed);

// The file's lines for these settings.
QStringList rejoinFileLines(const RejoinSettings& settings);

} // namespace pg::rejoin
