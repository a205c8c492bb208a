/*
 * Turns the four-line settings file and the tab-separated restart list into values and back, and
 * counts recent restart attempts. Reading the settings always yields a full set: each bad or
 * missing line takes its default and is noted in a list of replaced values. Bad restart lines are
 * simply dropped. Writing produces lines in exactly the shape the two readers accept.
 */
#include "sections/recovery/RecoverySettings.h"

#include "text/TextRules.h"

namespace pg::recovery {

namespace {

// The reason attached to a replaced flag line; a missing line gets an empty reason instead.
const QString flagValues = QStringLiteral("valori ammessi: \"0\" o \"1\"");
const QString recordTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Splits the four fields of a restart line; restartLines turns tabs inside cause and outcome into
// spaces, so each written line splits back into exactly four fields.
constexpr QChar separator = QLatin1Char('\t');
constexpr qint64 hourSeconds = 60 * 60;

// Reads line `index` as a flag, taking only an exact "0" or "1" with no trimming, so " 1" takes
// the fallback. A replacement records the one-based line number, the old text (none when the line
// is missing) and the fallback as text.
qint16 flagOf(const QStringList& lines, int index, qint16 fallback, QList<core::ReplacedValue>& replaced)
{
    if (index >= lines.size()) {
        replaced.append({index + 1, std::nullopt, text::numberAsText(fallback), QString()});
        return fallback;
    }
    const QString& line = lines.at(index);
    if (line == QStringLiteral("0") || line == QStringLiteral("1")) {
        return line == QStringLiteral("1") ? 1 : 0;
    }
    replaced.append({index + 1, line, text::numberAsText(fallback), flagValues});
    return fallback;
}

} // namespace

// Text that numberOfText gives no value for is refused; the bounds are inclusive, so "1" and "10"
// pass while "0" and "11" do not.
bool hourlyLimitAllowed(const QString& typed)
{
    const std::optional<qint16> limit = text::numberOfText(typed);
    return limit.has_value() && *limit >= lowestHourlyLimit && *limit <= highestHourlyLimit;
}

RecoverySettings parseRecoveryFile(const QStringList& lines, QList<core::ReplacedValue>* replaced)
{
    RecoverySettings settings;
    QList<core::ReplacedValue> found;
    settings.enabled = flagOf(lines, 0, 0, found);
    if (lines.size() > 1) {
        // The path is trimmed on reading; a missing line leaves it empty and records a replacement
        // with no old value and an empty new one.
        settings.hostPath = lines.at(1).trimmed();
    } else {
        found.append({2, std::nullopt, QString(), QString()});
    }
    if (lines.size() > 2) {
        // Parsed again only after the check has shown it gives a value in range, so the
        // dereference has a value.
        if (hourlyLimitAllowed(lines.at(2))) {
            settings.hourlyLimit = *text::numberOfText(lines.at(2));
        } else {
            found.append({3, lines.at(2), text::numberAsText(defaultHourlyLimit),
                          QStringLiteral("valori ammessi: da %1 a %2")
                              .arg(lowestHourlyLimit)
                              .arg(highestHourlyLimit)});
        }
    } else {
        found.append({3, std::nullopt, text::numberAsText(defaultHourlyLimit), QString()});
    }
    settings.restartAfterError = flagOf(lines, 3, 1, found);
    // A null pointer means the caller wants only the settings.
    if (replaced != nullptr) {
        *replaced = found;
    }
    return settings;
}

QStringList recoveryFileLines(const RecoverySettings& settings)
{
    // Any flag value other than 1 is written as "0", so the file always carries one of the two
    // texts flagOf accepts.
    return {text::numberAsText(settings.enabled == 1 ? 1 : 0), settings.hostPath,
            text::numberAsText(settings.hourlyLimit),
            text::numberAsText(settings.restartAfterError == 1 ? 1 : 0)};
}

QList<RestartRecord> parseRestarts(const QStringList& lines)
{
    QList<RestartRecord> records;
    for (const QString& line : lines) {
        const QStringList fields = line.split(separator);
        if (fields.size() != 4) {
            continue; // a line cut short or written by hand tells nothing sure
        }
        RestartRecord record;
        // A first field that does not match the time format exactly makes the whole line skipped.
        record.when = QDateTime::fromString(fields.at(0), recordTimeFormat);
        if (!record.when.isValid()) {
            continue;
        }
        // Any text but "1" reads as not counted.
        record.counted = fields.at(1) == QStringLiteral("1");
        record.cause = fields.at(2);
        record.outcome = fields.at(3);
        records.append(record);
    }
    // Trimming after filtering keeps the newest 50 valid records: 60 good lines leave the last 50.
    while (records.size() > keptRestarts) {
        records.removeFirst();
    }
    return records;
}

QStringList restartLines(const QList<RestartRecord>& records)
{
    QStringList lines;
    // With 60 records, first is 10 and indices 10 to 59 are written; with fewer than 50, writing
    // starts at 0.
    const qsizetype first = std::max<qsizetype>(0, records.size() - keptRestarts);
    for (qsizetype i = first; i < records.size(); ++i) {
        const RestartRecord& r = records.at(i);
        // Copies, so replacing tabs leaves the records themselves untouched.
        QString cause = r.cause;
        QString outcome = r.outcome;
        lines.append(r.when.toString(recordTimeFormat) + separator +
                     (r.counted ? QStringLiteral("1") : QStringLiteral("0")) + separator +
                     cause.replace(separator, QLatin1Char(' ')) + separator +
                     outcome.replace(separator, QLatin1Char(' ')));
    }
    return lines;
}

int attemptsInLastHour(const QList<RestartRecord>& records, const QDateTime& now)
{
    int count = 0;
    for (const RestartRecord& r : records) {
        // A record from the future (the clock was set back) counts: it cannot be placed safely.
        if (r.counted && r.when.secsTo(now) < hourSeconds) {
            // Strictly under an hour: a record 3599 seconds before now counts, one 3600 seconds
            // before does not.
            ++count;
        }
    }
    return count;
}

} // namespace pg::recovery
