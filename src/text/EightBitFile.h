#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pg::text {

// Files of the program are Windows-1252 with CR LF line ends; they are read leniently (CR LF or LF).
struct ReadResult
{
    bool exists = false;
    qint64 size = 0;
    QStringList lines;
    QString error; // empty when the file was read (or is missing)
};

// Reads at most maxLines lines (0 = all) of at most maxLineLength characters each, so a huge or
// binary file cannot exhaust memory.
ReadResult readLines(const QString& path, int maxLines = 0, int maxLineLength = 4096);

QByteArray encodeLines(const QStringList& lines);
QString decode(const QByteArray& bytes);

// Why the program must not write at path: a symbolic link, folder, device or FIFO stands there.
// Empty when path is missing or a regular file. Writing through a link could replace a file outside
// the data folder, and opening a FIFO would block the program.
QString notARegularFile(const QString& path);

// Replaces the file atomically with the given lines. Returns an error text, empty on success.
QString writeLinesAtomically(const QString& path, const QStringList& lines);

// Appends the lines to the file, creating it when missing. Returns an error text, empty on success.
QString appendLines(const QString& path, const QStringList& lines);

} // namespace pg::text
