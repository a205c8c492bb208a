#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace pg::rejoin {

// A time of day "hh:mm" (two digits each, 24-hour clock); nullopt for any other text.
std::optional<QTime> minuteOfText(const QString& hhmm);

// The start of the latest occurrence of that minute of the day at or before `now`.
QDateTime latestOccurrence(const QTime& minute, const QDateTime& now);

// Fires once for each occurrence of a time of day. Ticks a minute apart may be late or early
// enough to skip a minute; a minute is therefore due when it was reached since the previous tick
// (`since`, when the caller watched the whole span) or is the minute of `now` (no `since`).
class MinuteTrigger
{
public:
    // Whether `minute` (an "hh:mm" text) is due now; the caller acts on it, and it is not due
    // again for the same occurrence.
    bool fire(const QString& minute, const std::optional<QDateTime>& since, const QDateTime& now);

private:
    // The occurrence now falls after, and the day's span until the next one, kept from call to call:
    // a tick every minute then works out no local time, which reads the time zone's rules.
    struct Span
    {
        QDateTime occurrence;
        qint64 fromMs = 0;
        qint64 untilMs = 0;
    };

    QDateTime m_lastFired;
    QString m_minuteText;
    std::optional<QTime> m_minute;
    std::optional<Span> m_span;
};

// Whether the minute was reached in the span, without the memory of MinuteTrigger.
std::optional<QDateTime> reachedOccurrence(const QTime& minute, const std::optional<QDateTime>& since,
                                           const QDateTime& now);

} // namespace pg::rejoin
