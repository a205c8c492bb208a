#include "sections/rejoin/MinuteTrigger.h"

namespace pg::rejoin {

namespace {
QDateTime startOfMinute(const QDateTime& when)
{
    const QTime time = when.time();
    return QDateTime(when.date(), QTime(time.hour(), time.minute()));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

std::optional<QTime> minuteOfText(const QString& hhmm)
{
    if (hhmm.size() != 5 || hhmm.at(2) != QLatin1Char(':') || !isDigit(hhmm.at(0)) || !isDigit(hhmm.at(1)) ||
        !isDigit(hhmm.at(3)) || !isDigit(hhmm.at(4))) {
        return std::nullopt;
    }
    const int hour = hhmm.left(2).toInt();
    const int minute = hhmm.right(2).toInt();
    if (hour > 23 || minute > 59) {
        return std::nullopt;
    }
    return QTime(hour, minute);
}

QDateTime latestOccurrence(const QTime& minute, const QDateTime& now)
{
    QDateTime occurrence(now.date(), minute);
    if (occurrence > now) {
        occurrence = QDateTime(now.date().addDays(-1), minute);
    }
    return occurrence;
}

std::optional<QDateTime> reachedOccurrence(const QTime& minute, const std::optional<QDateTime>& since,
                                           const QDateTime& now)
{
    const QDateTime occurrence = latestOccurrence(minute, now);
    if (since && *since <= now) {
        // Reached or passed since the minute of the previous tick.
        if (occurrence > startOfMinute(*since)) {
            return occurrence;
        }
        return std::nullopt;
    }
    // No earlier tick to look back to (or the clock was set back): the minute of now only.
    if (occurrence == startOfMinute(now)) {
        return occurrence;
    }
    return std::nullopt;
}

bool MinuteTrigger::fire(const QString& minute, const std::optional<QDateTime>& since, const QDateTime& now)
{
    const std::optional<QTime> time = minuteOfText(minute);
    if (!time) {
        return false;
    }
    const std::optional<QDateTime> occurrence = reachedOccurrence(*time, since, now);
    if (!occurrence || *occurrence == m_lastFired) {
        return false;
    }
    m_lastFired = *occurrence;
    return true;
}

} // namespace pg::rejoin
