#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pg::text {

// Files of the program are Windows-1252 with CR LF line ends; they are read leniently: CR LF, LF
// or a lone CR ends a line, and a UTF-8 byte-order mark is skipped (the rest is then read as UTF-8).
struct ReadResult
{
    bool exists = false;
    qint64 size = 0;
    QStringList lines;
    QString error; // empty when the file was read (or is missing)
    bool longLine = false;          // some line was longer than asked for and was cut
    bool moreLines = false;         // the file goes on after the last line read
    bool controlCharacters = false; // a line held a control character (binary bytes)

    // Lines were cut or held bytes no settings file has: the file is damaged.
    bool damaged() const { return longLine || controlCharacters; }
};

// Reads at most maxLines lines (0 = all) of at most maxLineLength characters each, so a huge or
// binary file cannot exhaust memory. Anything but a regular file (a link, folder, device or FIFO)
// is not opened: error then says why, and a FIFO never blocks the program.
ReadResult readLines(const QString& path, int maxLines = 0, int maxLineLength = 4096);

QByteArray encodeLines(const QStringList& lines);
QString decode(const QByteArray& bytes);

// Why the program must not write at path: a symbolic link, folder, device or FIFO stands there.
// Empty when path is missing or a regular file. Writing through a link could replace a file outside
// the data folder, and opening a FIFO would block the program.
QString notARegularFile(const QString& path);

// Replaces the file atomically with the given lines: every write, the flush and the sync are
// checked before the new file takes the old one's place, so a full disk leaves the old file whole.
// Returns an error text, empty on success.
QString writeLinesAtomically(const QString& path, const QStringList& lines);

// Replaces the file atomically with its own bytes from offset to its end, so that what was appended
// after offset is all it keeps. Checked as writeLinesAtomically is. Returns an error text, empty on success.
QString keepFrom(const QString& path, qint64 offset);

// Appends the lines to the file, creating it when missing. A write that fails half-way is taken
// back, so the file never ends in half a record. Returns an error text, empty on success.
QString appendLines(const QString& path, const QStringList& lines);

// Moves the file to aside (replacing an older file there), so that what it held is kept before a
// new file takes its place. Returns an error text, empty on success; on error the file is untouched.
QString moveAside(const QString& path, const QString& aside);

// Removes the temporary files a replacement of path left when it was cut short (path + ".XXXXXX").
void removeInterruptedSaves(const QString& path);

} // namespace pg::text
