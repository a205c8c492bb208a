#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The rules of the Name lines that need no window: what counts as a filled line, which
// characters a line may hold, whether a save may go ahead, which line comes next.
namespace pg::tagline {

inline constexpr int lineCount = 6;
inline constexpr int maxNameLength = 23;

// The six Name lines; position p (1..6) is element p - 1.
using NameLines = std::array<QString, lineCount>;

// The line without the blanks at its end (other white space stays).
QString withoutTrailingBlanks(const QString& line);
bool isFilled(const QString& line);

// The text as a person sees it: a letter followed by a combining accent becomes the one
// accented letter, so "a" + grave accent is checked, stored and sent as "à".
QString composed(const QString& text);

bool isAdmitted(QChar c);
// Every character of the line (taken composed and without trailing blanks) is admitted.
bool isAdmittedLine(const QString& line);
// The characters of the line that are not admitted, each once, in the order they appear.
QStringList refusedCharacters(const QString& line);

struct SaveVerdict
{
    enum class Kind { Accepted, NoLine, PeriodTooShort, RefusedCharacter };
    Kind kind = Kind::Accepted;
    int line = 0;      // the refused line, 1..6
    QStringList refused; // its characters that are not admitted
    qint16 period = 0; // the period to store, when accepted
};

// The checks of a save, in their order: at least one filled line, a period of at least one
// minute, only admitted characters in the filled lines.
SaveVerdict checkSave(const NameLines& lines, const QString& periodText);

// The position after `last` (1..6, wrapping round to 1 and on up to `last` itself) of the first
// filled line; none when no line is filled. `last` 0 means no line was applied yet.
std::optional<int> nextLinePosition(const NameLines& lines, int last);

} // namespace pg::tagline
