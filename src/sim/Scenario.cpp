/*
 * Reads a rehearsal scenario text into timed command lines and turns them into a schedule of
 * steps. parse goes row by row and skips blanks and # comments. It accepts an optional start
 * moment before any timed row. Every other row needs a time, either absolute or relative to the
 * row before, and a command whose verb is known. Faults are collected per row instead of stopping
 * the read. schedule then fixes each line's moment from a given start, refusing time that goes
 * back or a line past the maximum span.
 */
#include "sim/Scenario.h"

#include "sim/SimulatedNodeDriver.h"
#include "sim/TimeSyntax.h"

#include <QDateTime>
#include <QRegularExpression>

namespace pg::sim {

namespace {

using host::Clock;

// Turns "yyyy-MM-ddT" plus a time of day into a point on the program's clock, read as local time.
// It gives nothing for a wrong shape, an impossible date or a refused time of day.
std::optional<Clock::TimePoint> parseMoment(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(.*)$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // QDate refuses 30 February instead of rolling it over; the time of day is checked as the
    // control socket checks it.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const auto time = parseTimeOfDay(m.captured(4));
    if (!date.isValid() || !time) {
        return std::nullopt;
    }
    const QDateTime when(date, *time);
    if (!when.isValid()) {
        return std::nullopt; // a local time skipped by a daylight-saving change
    }
    // A year the clock cannot hold (after 2262) is its furthest moment, far past any scenario's end.
    const qint64 ms = when.toMSecsSinceEpoch();
    constexpr qint64 furthest =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::TimePoint::max().time_since_epoch())
            .count();
    // A millisecond count beyond the clock's range in either direction becomes its maximum or
    // minimum, so the conversion below cannot overflow.
    if (ms >= furthest || ms <= -furthest) {
        return ms > 0 ? Clock::TimePoint::max() : Clock::TimePoint::min();
    }
    return Clock::TimePoint(std::chrono::milliseconds(ms));
}

std::optional<Clock::Duration> parseAfter(const QString& text)
{
    // The time takes 1 to 3 hour digits, two minute digits and optional seconds: "+1:30" is 1 h 30
    // min, and "+00:10:00" is ten minutes.
    static const QRegularExpression shape(QStringLiteral("^\\+(\\d{1,3}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // Three digits would admit up to 999 hours; maxRelativeHours is the real bound.
    if (hours > Scenario::maxRelativeHours || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    return std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
}

QString shownMoment(Clock::TimePoint when)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // The moment is shown in local time, the same way parseMoment reads it, so messages name
    // moments as a scenario writes them.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

bool isBurst(const QString& verb)
{
    return verb == QStringLiteral("local-rx") || verb == QStringLiteral("net-rx") || verb == QStringLiteral("ptt") ||
           verb == QStringLiteral("carrier");
}

} // namespace

const QStringList& Scenario::commands()
{
    // These are the verbs a row may carry, and this order is also the one listed in the
    // unknown-command message.
    static const QStringList names{
        QStringLiteral("until"),    QStringLiteral("connect"), QStringLiteral("drop"),   QStringLiteral("local-rx"),
        QStringLiteral("net-rx"),   QStringLiteral("ptt"),     QStringLiteral("carrier"), QStringLiteral("chat"),
        QStringLiteral("logout"),   QStringLiteral("login"),   QStringLiteral("close"),  QStringLiteral("fail"),
        QStringLiteral("clear-faults"), QStringLiteral("set")};
    return names;
}

void Scenario::addError(int line, const QString& why)
{
    m_errors.append(QStringLiteral("riga %1: %2").arg(line).arg(why));
}

Scenario Scenario::parse(const QString& text)
{
    Scenario scenario;
    // Rows end at LF, and a CR left before it is chopped below, so CRLF files read the same.
    const QStringList rows = text.split(QLatin1Char('\n'));
    bool timedLineSeen = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        QString row = rows[i];
        if (row.endsWith(QLatin1Char('\r'))) {
            row.chop(1);
        }
        const QString trimmed = row.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
        const QString first = space < 0 ? trimmed : trimmed.left(space);
        const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();

        if (first == QStringLiteral("start")) {
            // A second start, or one after a timed row, is an error. A timed row counts as seen
            // even when its own time then fails.
            if (timedLineSeen || scenario.m_start) {
                scenario.addError(number, QStringLiteral("\"start\" va sulla prima riga, prima di ogni riga con un orario"));
                continue;
            }
            const auto when = parseMoment(rest);
            // The bound also refuses a year that parseMoment clamped to the clock's ends, since
            // such a value equals the minimum or maximum.
            if (!when || *when <= Clock::TimePoint::min() + 2 * maxSpan ||
                *when >= Clock::TimePoint::max() - 2 * maxSpan) {
                scenario.addError(number, QStringLiteral("dopo \"start\" ci vuole una data e ora valida come "
                                                         "2026-12-14T08:00, non \"%1\"").arg(rest));
                continue;
            }
            scenario.m_start = when;
            continue;
        }
        timedLineSeen = true;

        ScenarioLine line;
        line.number = number;
        if (first.startsWith(QLatin1Char('+'))) {
            line.after = parseAfter(first);
            if (!line.after) {
                scenario.addError(number, QStringLiteral("tempo \"%1\" non valido: ci vuole +HH:MM o +HH:MM:SS, con "
                                                         "ore fino a %2 e minuti e secondi fino a 59")
                                              .arg(first)
                                              .arg(maxRelativeHours));
                continue;
            }
        } else {
            line.at = parseMoment(first);
            if (!line.at) {
                scenario.addError(number, QStringLiteral("all'inizio della riga ci vuole un tempo come +00:10:00 "
                                                         "o una data e ora valida come 2026-12-14T00:05, non \"%1\"")
                                              .arg(first));
                continue;
            }
        }

        // The command is kept as written after the time, trailing blanks included: a chat line may
        // hold any text.
        QString command = row.mid(row.indexOf(first) + first.size());
        // The time token holds no spaces and only blanks come before it in the row, so the first
        // match is the token itself. From "+00:05 chat  ciao  " this leaves "chat  ciao  ".
        while (!command.isEmpty() && command.front().isSpace()) {
            command.remove(0, 1);
        }
        // The verb is taken from the trimmed rest up to its first space. A row with a time alone
        // has an empty verb, passes every check below and keeps an empty command.
        const qsizetype verbEnd = rest.indexOf(QLatin1Char(' '));
        const QString verb = verbEnd < 0 ? rest : rest.left(verbEnd);
        if (!verb.isEmpty() && !commands().contains(verb)) {
            scenario.addError(number, QStringLiteral("comando \"%1\" sconosciuto: previsti %2")
                                          .arg(verb, commands().join(QStringLiteral(", "))));
            continue;
        }
        if (verb == QStringLiteral("until") && verbEnd >= 0) {
            scenario.addError(number, QStringLiteral("\"until\" non vuole altro dopo di sé"));
            continue;
        }
        if (isBurst(verb)) {
            // Burst verbs need a length after them that burstSeconds accepts, so "ptt" alone is
            // refused.
            if (verbEnd < 0 || !SimulatedNodeDriver::burstSeconds(rest.mid(verbEnd + 1).trimmed())) {
                scenario.addError(number, QStringLiteral("%1 vuole un numero di secondi oltre 0 e fino a 3600").arg(verb));
                continue;
            }
        }
        // An until row keeps an empty command, so it only marks a moment, and Rehearsal skips it.
        line.command = verb == QStringLiteral("until") ? QString() : command;
        scenario.m_lines.push_back(line);
    }
    return scenario;
}

// Errors go into m_errors, which is why this is not const. It gives nothing if any line failed.
std::optional<std::vector<ScenarioStep>> Scenario::schedule(Clock::TimePoint start)
{
    std::vector<ScenarioStep> steps;
    Clock::TimePoint previous = start;
    bool fine = true;
    // The end of the allowed span is held at the clock's maximum when start plus maxSpan would
    // overflow.
    const Clock::TimePoint last =
        start < Clock::TimePoint::max() - maxSpan ? start + maxSpan : Clock::TimePoint::max();
    for (const ScenarioLine& line : m_lines) {
        // A relative time counts from the previous accepted line, or from start. With start 08:00,
        // "+00:10" gives 08:10, and a following "+00:05" gives 08:15.
        const Clock::TimePoint when = line.at ? *line.at : previous + *line.after;
        if (when < previous) {
            addError(line.number,
                     QStringLiteral("l'orario viene prima di quello della riga precedente o dell'inizio "
                                    "(%1): il tempo non torna indietro")
                         .arg(shownMoment(previous)));
            fine = false;
            // previous stays at the last good moment, so checking goes on and every later backward
            // line is also reported.
            continue;
        }
        if (when > last) {
            // Only the first line past the end is named: every later one is past it too.
            addError(line.number,
                     QStringLiteral("l'orario è oltre %1 giorni dopo l'inizio (%2): una prova copre al "
                                    "massimo %1 giorni")
                         .arg(maxSpanDays)
                         .arg(shownMoment(start)));
            return std::nullopt;
        }
        steps.push_back({line.number, when, line.command});
        previous = when;
    }
    if (!fine) {
        return std::nullopt;
    }
    return steps;
}

} // namespace pg::sim
