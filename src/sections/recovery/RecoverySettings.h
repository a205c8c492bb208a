#pragma once

#include "core/ReplacedValues.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// ponte_rv.dat: whether the node program is started again, from where, how often, and whether
// Ponteguard starts again after an internal error. Riavvii_Ponteguard.txt: the restarts made.
namespace pg::recovery {

inline constexpr char recoveryFileName[] = "ponte_rv.dat";
inline constexpr char restartsFileName[] = "Riavvii_Ponteguard.txt";
inline constexpr qint16 lowestHourlyLimit = 1;
inline constexpr qint16 highestHourlyLimit = 10;
inline constexpr qint16 defaultHourlyLimit = 3;

struct RecoverySettings
{
    qint16 enabled = 0; // line 1: start the node program again when it vanished or hung
    QString hostPath;   // line 2: empty: the program its automation server is registered with
    qint16 hourlyLimit = defaultHourlyLimit; // line 3: the most restarts in any 60 minutes
    qint16 restartAfterError = 1;            // line 4: start Ponteguard again after an internal error

    friend bool operator==(const RecoverySettings&, const RecoverySettings&) = default;
};

// The file's lines as the start-up takes them: a flag that is neither "0" nor "1" and a limit
// out of 1..10 take their defaults; a missing line its default. `replaced` gets each of them.
RecoverySettings parseRecoveryFile(const QStringList& lines, QList<core::ReplacedValue>* replaced = nullptr);
QStringList recoveryFileLines(const RecoverySettings& settings);

// Whether a typed hourly limit is allowed: its number 1..10.
bool hourlyLimitAllowed(const QString& typed);

// One restart of the node program or of Ponteguard, as the list keeps it.
struct RestartRecord
{
    QDateTime when;
    bool counted = true; // an attempt, counted against the hourly limit
    QString cause;
    QString outcome;

    friend bool operator==(const RestartRecord&, const RestartRecord&) = default;
};

// The list is short and kept whole: the newest records at its end.
inline constexpr int keptRestarts = 50;

QList<RestartRecord> parseRestarts(const QStringList& lines);
QStringList restartLines(const QList<RestartRecord>& records);
// The attempts made in the 60 minutes before now.
int attemptsInLastHour(const QList<RestartRecord>& records, const QDateTime& now);

} // namespace pg::recovery
