/*
 * Checks the six Name lines without a window. Trailing blanks are dropped before a line counts as
 * filled. Text is put in composed form before each character is tested against one fixed set.
 * checkSave runs its three tests in order and stops at the first that fails. nextLinePosition
 * walks round from the line applied last to the next filled one.
 */
#include "sections/tagline/TaglineRules.h"

#include "text/TextRules.h"

namespace pg::tagline {

namespace {

// Written with escapes so that the set does not depend on how the source file is encoded:
// \u00B0 is the degree sign, \u00E0 \u00E8 \u00EC \u00F2 \u00F9 are à è ì ò ù.
const QString admittedCharacters =
    QStringLiteral(u"'[]{}:~&()\u00B0-_+#@\u00E0\u00E8\u00EC\u00F2\u00F9&/\\<>., 0123456789"
                   u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\"");

} // namespace

QString withoutTrailingBlanks(const QString& line)
{
    qsizetype end = line.size();
    // Only U+0020 spaces are dropped, so a line holding only a tab still counts as filled.
    while (end > 0 && line.at(end - 1) == u' ') {
        --end;
    }
    return line.left(end);
}

bool isFilled(const QString& line)
{
    return !withoutTrailingBlanks(line).isEmpty();
}

QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool isAdmitted(QChar c)
{
    return admittedCharacters.contains(c);
}

bool isAdmittedLine(const QString& line)
{
    const QString visible = withoutTrailingBlanks(composed(line));
    // Each UTF-16 unit is tested on its own, and half of a surrogate pair is never in the set, so
    // such a line is refused.
    for (QChar c : visible) {
        if (!isAdmitted(c)) {
            return false;
        }
    }
    return true;
}

QStringList refusedCharacters(const QString& line)
{
    QStringList refused;
    const QString visible = withoutTrailingBlanks(composed(line));
    for (qsizetype i = 0; i < visible.size(); ++i) {
        // A character outside the Basic Multilingual Plane is one character, not two halves.
        const qsizetype length = visible.at(i).isHighSurrogate() && i + 1 < visible.size() ? 2 : 1;
        const QString character = visible.mid(i, length);
        i += length - 1;
        // A two-unit character is refused without a lookup, and refused.contains keeps each
        // character once, so "a%b%" yields the single entry "%".
        if ((length == 2 || !isAdmitted(character.at(0))) && !refused.contains(character)) {
            refused.append(character);
        }
    }
    return refused;
}

SaveVerdict checkSave(const NameLines& lines, const QString& periodText)
{
    SaveVerdict verdict;
    bool anyFilled = false;
    for (const QString& line : lines) {
        anyFilled = anyFilled || isFilled(line);
    }
    if (!anyFilled) {
        verdict.kind = SaveVerdict::Kind::NoLine;
        return verdict;
    }
    // When numberOfText gives no value, the period is 0 and fails as too short, just like "0".
    const qint16 period = text::numberOfText(periodText).value_or(0);
    if (period < 1) {
        verdict.kind = SaveVerdict::Kind::PeriodTooShort;
        return verdict;
    }
    // Lines are tested from 1 upward, so the verdict names the lowest refused line. An empty or
    // all-blank line passes because no character is left to test.
    for (int position = 1; position <= lineCount; ++position) {
        if (!isAdmittedLine(lines[std::size_t(position - 1)])) {
            verdict.kind = SaveVerdict::Kind::RefusedCharacter;
            verdict.line = position;
            verdict.refused = refusedCharacters(lines[std::size_t(position - 1)]);
            return verdict;
        }
    }
    verdict.period = period;
    return verdict;
}

std::optional<int> nextLinePosition(const NameLines& lines, int last)
{
    if (last < 0 || last > lineCount) {
        last = 0;
    }
    for (int step = 1; step <= lineCount; ++step) {
        const int position = (last + step - 1) % lineCount + 1;
        if (isFilled(lines[std::size_t(position - 1)])) {
            return position;
        }
    }
    return std::nullopt;
}

} // namespace pg::tagline
