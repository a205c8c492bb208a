#pragma once

#include "core/ReplacedValues.h"
#include "sections/tagline/TaglineRules.h"

#include <QString>
#include <QStringList>

// ponte_tl.dat: the period in minutes on the first line, then the Name lines.
namespace pg::tagline {

inline constexpr char taglineFileName[] = "ponte_tl.dat";
inline constexpr qint16 defaultPeriod = 3;

struct TaglineFileContents
{
    QString periodText; // what goes into the period input
    qint16 period = defaultPeriod;
    QStringList names; // the filled Name lines in order, without trailing blanks, cut to 23
    QList<core::ReplacedValue> replaced; // the lines that could not be used as read
};

struct TaglineFileRead
{
    // Damaged: lines cut or binary bytes in the file.
    enum class Outcome { Read, Empty, TooManyNames, Damaged, Unreadable };
    Outcome outcome = Outcome::Empty;
    TaglineFileContents contents;
    QString error; // why the file could not be read
};

// The lines of a non-empty file as the start-up takes them: a period below one minute (or
// beyond 16 bits) becomes 3; blank Name lines are dropped and the others move up, each cut to
// what a Name holds.
TaglineFileRead parseTaglineFile(const QStringList& lines);

// Reads the file; a missing or empty one is reported as empty.
TaglineFileRead readTaglineFile(const QString& path);

// The file a save writes: the period, then the six lines as typed, empty ones included.
QStringList composeTaglineFile(qint16 period, const NameLines& lines);
// The file made when there is none: period 3 and the station's current Name.
QStringList defaultTaglineFile(const QString& currentName);

} // namespace pg::tagline
