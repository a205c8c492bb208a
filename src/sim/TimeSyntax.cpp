/*
 * Parses the text forms of a clock speed, a span of time and a time of day. Each returns nullopt
 * for anything malformed or out of range, never a clamped value. Digits are matched against a
 * whole-string regular expression before conversion, so Qt's number parsing never sees signs,
 * blanks or exponents.
 */
#include "sim/TimeSyntax.h"

#include <QRegularExpression>

namespace pg::sim {

namespace {

// Highest paced speed accepted.
constexpr double maxSpeed = 3600.0;

// Digits only: no sign, exponent, blanks or "inf" that a general number parser would take.
std::optional<double> plainNumber(const QString& text)
{
    // At most nine digits on each side of the point, so the whole part always fits a double
    // exactly.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})?$"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    return text.toDouble();
}

} // namespace

std::optional<ClockSpeed> parseClockSpeed(const QString& text, bool allowPaused)
{
    if (text == QStringLiteral("max")) {
        return ClockSpeed{ClockSpeed::Kind::Max, 1.0};
    }
    const auto number = plainNumber(text);
    if (!number) {
        return std::nullopt;
    }
    // Zero, written as 0 or 0.0, means paused only where allowed. Values between 0 and 1, such as
    // 0.5, fall to the next check and are rejected.
    if (*number == 0) {
        return allowPaused ? std::optional<ClockSpeed>(ClockSpeed{ClockSpeed::Kind::Paused, 1.0}) : std::nullopt;
    }
    // Example: 60 gives a pace of 60, while 3600.5 is rejected.
    if (*number < 1 || *number > maxSpeed) {
        return std::nullopt;
    }
    return ClockSpeed{ClockSpeed::Kind::Paced, *number};
}

std::optional<std::chrono::milliseconds> parseDuration(const QString& text)
{
    using namespace std::chrono;
    static const QRegularExpression secondsPattern(QStringLiteral("^([0-9]{1,9})(?:\\.([0-9]{1,3}))?$"));
    // Optional days before a dot, then hours, two-digit minutes and two-digit seconds. For
    // example, 1.02:30:00 is 26 h 30 min.
    static const QRegularExpression clockPattern(QStringLiteral("^(?:([0-9]{1,3})\\.)?([0-9]{1,5}):([0-9][0-9]):([0-9][0-9])$"));
    milliseconds span{};
    if (const auto m = secondsPattern.match(text); m.hasMatch()) {
        // The decimals are read as written: "2.5" is 2500 ms, "2.05" 2050 ms.
        const QString decimals = m.captured(2).leftJustified(3, QLatin1Char('0'));
        span = std::chrono::seconds(m.captured(1).toLongLong()) + milliseconds(decimals.toInt());
    } else if (const auto c = clockPattern.match(text); c.hasMatch()) {
        const bool withDays = !c.captured(1).isEmpty();
        const long long days = c.captured(1).toLongLong();
        const long long hours = c.captured(2).toLongLong();
        const int minutes = c.captured(3).toInt();
        const int secs = c.captured(4).toInt();
        // Hours may pass 23 only without days, as in 30:00:00.
        if (minutes > 59 || secs > 59 || (withDays && hours > 23)) {
            return std::nullopt;
        }
        span = duration_cast<milliseconds>(std::chrono::hours(days * 24 + hours) + std::chrono::minutes(minutes) +
                                           std::chrono::seconds(secs));
    } else {
        return std::nullopt;
    }
    // Both forms are held to the same maxAdvance limit.
    if (span > maxAdvance) {
        return std::nullopt;
    }
    return span;
}

std::optional<QTime> parseTimeOfDay(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9][0-9]):([0-9][0-9])(?::([0-9][0-9]))?$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    // Seconds default to 0, so 07:30 is 07:30:00. Each part needs two digits, so 7:30 fails.
    const int secs = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (hours > 23 || minutes > 59 || secs > 59) {
        return std::nullopt;
    }
    return QTime(hours, minutes, secs);
}

} // namespace pg::sim
