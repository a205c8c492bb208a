#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pg::core {

class Journal;

// A value of a settings file that its loading could not use as it was read, and what it uses
// instead. Nobody may be at the PC when the file is read: the journal keeps one line for each, so
// the operator can see why a setting is not what the file says.
struct ReplacedValue
{
    int line = 0;                // 1 for the file's first line
    std::optional<QString> read; // none when the file ends before this line
    QString used;
    QString why; // short, may be empty

    bool operator==(const ReplacedValue&) const = default;
};

// One line for every settings file, e.g.
//   ponte_sl.dat, riga 1: letto "25:00", uso "00:01" (orario non valido)
//   ponte_rj.dat, riga 3: mancante, uso "0"
QString replacedValueLine(const QString& fileName, const ReplacedValue& value);

// Journals each value, in the order of the file's lines.
void journalReplacedValues(Journal& journal, const QString& fileName, const QList<ReplacedValue>& values);

} // namespace pg::core
