#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace pg::text {

// The number at the start of a text, as settings files and inputs are read: blanks are ignored,
// no digits give 0, a fraction is rounded half to even. nullopt when it does not fit in 16 bits.
std::optional<qint16> numberOfText(QStringView text);

// The same reading without the 16-bit limit, for values checked against a wider range.
double leadingNumber(QStringView text);

// A number as stored in settings files and inputs: digits only, no leading blank.
QString numberAsText(qint64 value);

// A number inside a composed message or status line: one leading blank, or the minus sign in its place.
QString numberInMessage(qint64 value);

QString hhmm(const QDateTime& when);
QString hhmmss(const QDateTime& when);

// Message bodies use CR LF and bare CR as line breaks; a dialog label wants '\n'.
QString displayLineBreaks(const QString& body);

// The characters of a text that the Windows-1252 code page of the settings files cannot hold,
// each once, in the order they first appear (a character outside the Basic Multilingual Plane
// is one entry).
QStringList charactersNotInWindows1252(QStringView text);

// Characters named for a message: each between quotes, or as U+XXXX when it would not show.
QString namedCharacters(const QStringList& characters);

} // namespace pg::text
