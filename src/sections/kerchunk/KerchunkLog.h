#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace pg::kerchunk {

// What a log record tells: a series found while the node was free (the procedure started) or
// while it was already in listen-only (not started).
enum class RecordKind { Started, NotStarted };

struct RecordValues
{
    QString date; // taken when the evaluation began
    QString time; // taken when the record is written
    qint16 thresholdSeconds = 0;
    std::array<qint16, 3> durations{};
    qint16 listenOnlyMinutes = 0;
};

// The four lines of a record, the last one its separator of hyphens.
QStringList logRecord(RecordKind kind, const RecordValues& values);

// Dates in the log read day/month/year with four digits, as the Italian short date.
QString logDate(const QDate& date);

// Appends a record to the log, creating it when missing. Returns an error text, empty on success.
QString appendRecord(const QString& path, const QStringList& record);

} // namespace pg::kerchunk
