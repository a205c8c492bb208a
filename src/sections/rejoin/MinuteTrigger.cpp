#include "sections/rejoin/MinuteTrigger.h"

namespace pg::rejoin {

namespace {
// The start of the minute of a moment, in milliseconds since the epoch.
qint64 startOfMinuteMs(const QDateTime& when, qint64 whenMs)
{
    const QTime time = when.time();
    return whenMs - (time.second() * 1000 + time.msec());
}

// Whether an occurrence (in milliseconds since the epoch) was reached or passed since the minute of
// the previous tick; with no earlier tick to look back to (or the clock set back), only in the
// minute of now. In milliseconds, so that a tick converts no local time.
bool reached(qint64 occurrenceMs, const std::optional<QDateTime>& since, const QDateTime& now, qint64 nowMs)
{
    if (since) {
        const qint64 sinceMs = since->toMSecsSinceEpoch();
        if (sinceMs <= nowMs) {
            return occurrenceMs > startOfMinuteMs(*since, sinceMs);
        }
    }
    return occurrenceMs == startOfMinuteMs(now, nowMs);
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
    if (reached(occurrence.toMSecsSinceEpoch(), since, now, now.toMSecsSinceEpoch())) {
        return occurrence;
    }
    return std::nullopt;
}

bool MinuteTrigger::fire(const QString& minute, const std::optional<QDateTime>& since, const QDateTime& now)
{
    if (minute != m_minuteText || !m_span) {
        m_minuteText = minute;
        m_minute = minuteOfText(minute);
        m_span.reset();
    }
    if (!m_minute) {
        return false;
    }
    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (!m_span || nowMs < m_span->fromMs || nowMs >= m_span->untilMs) {
        // The same occurrence is the latest one until the next day's.
        const QDateTime occurrence = latestOccurrence(*m_minute, now);
        const QDateTime next(occurrence.date().addDays(1), *m_minute);
        m_span = Span{occurrence, occurrence.toMSecsSinceEpoch(), next.toMSecsSinceEpoch()};
    }
    if (!reached(m_span->fromMs, since, now, nowMs) || m_span->occurrence == m_lastFired) {
        return false;
    }
    m_lastFired = m_span->occurrence;
    return true;
}

} // namespace pg::rejoin
