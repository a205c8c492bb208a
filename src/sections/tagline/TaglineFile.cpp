/*
 * Converts ponte_tl.dat to a period and Name lines, and back. readTaglineFile removes interrupted
 * saves and reads the file within limits. It reports unreadable, empty and damaged files
 * separately, then hands the lines to parseTaglineFile. parseTaglineFile takes the period from the
 * first line and the non-blank Names from the rest, and records every value it had to replace.
 * composeTaglineFile and defaultTaglineFile build the lines that a save or a fresh file writes.
 */
#include "sections/tagline/TaglineFile.h"

#include "text/EightBitFile.h"
#include "text/TextRules.h"

namespace pg::tagline {

namespace {
// A real file has seven lines; reading stops here, so a huge or binary file cannot fill memory.
constexpr int maxLinesRead = 1000;
constexpr int maxLineLength = 4096;
} // namespace

TaglineFileRead parseTaglineFile(const QStringList& lines)
{
    TaglineFileRead result;
    if (lines.isEmpty()) {
        return result;
    }
    result.outcome = TaglineFileRead::Outcome::Read;
    TaglineFileContents& contents = result.contents;
    const std::optional<qint16> period = text::numberOfText(lines.first());
    if (period.has_value() && *period >= 1) {
        contents.periodText = lines.first();
        contents.period = *period;
    } else {
        contents.periodText = text::numberAsText(defaultPeriod);
        contents.period = defaultPeriod;
        // Example: a first line "0" has a leading number below 1 and gets the one-minute reason.
        // "40000" does not fit a qint16 and gets the too-large reason. In both cases the period
        // becomes 3.
        contents.replaced.append({1, lines.first(), contents.periodText,
                                  text::leadingNumber(lines.first()) < 1
                                      ? QStringLiteral("minimo 1 minuto")
                                      : QStringLiteral("numero troppo grande, al massimo 32767")});
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString name = withoutTrailingBlanks(lines.at(i));
        if (name.isEmpty()) {
            continue;
        }
        // One Name beyond lineCount rejects the whole file, not only the extra line. Blank lines
        // between Names do not count.
        if (contents.names.size() == lineCount) {
            result.outcome = TaglineFileRead::Outcome::TooManyNames;
            return result;
        }
        contents.names.append(name.left(maxNameLength));
        if (name.size() > maxNameLength) {
            contents.replaced.append({int(i + 1), lines.at(i), contents.names.last(),
                                      QStringLiteral("al massimo %1 caratteri").arg(maxNameLength)});
        }
    }
    return result;
}

TaglineFileRead readTaglineFile(const QString& path)
{
    text::removeInterruptedSaves(path);
    const text::ReadResult read = text::readLines(path, maxLinesRead, maxLineLength);
    if (!read.error.isEmpty()) {
        TaglineFileRead result;
        result.outcome = TaglineFileRead::Outcome::Unreadable;
        result.error = read.error;
        return result;
    }
    if (!read.exists || read.size == 0) {
        return {};
    }
    if (read.damaged() || read.moreLines) {
        TaglineFileRead result;
        result.outcome = TaglineFileRead::Outcome::Damaged;
        return result;
    }
    return parseTaglineFile(read.lines);
}

QStringList composeTaglineFile(qint16 period, const NameLines& lines)
{
    QStringList out{text::numberAsText(period)};
    for (const QString& line : lines) {
        out.append(line);
    }
    return out;
}

QStringList defaultTaglineFile(const QString& currentName)
{
    return {text::numberAsText(defaultPeriod), currentName};
}

} // namespace pg::tagline
