#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace pg::kerchunk {

// The log's lines as the viewer lists them, read at one moment: the file's bytes kept as they are,
// with an index of the lines that are not blank once trailing blanks are removed. Lines are decoded
// only when asked for, so a log of hundreds of thousands of lines opens quickly and in little
// more memory than its own size.
class LogSnapshot
{
public:
    // Logs larger than this are listed from their newest lines only, so that a huge or damaged file
    // cannot exhaust memory.
    static constexpr qint64 defaultMaxBytes = qint64(256) * 1024 * 1024;

    static LogSnapshot read(const QString& path, qint64 maxBytes = defaultMaxBytes);
    static LogSnapshot fromBytes(QByteArray bytes);

    // Empty when the file was read.
    QString error() const { return m_error; }
    // Only the newest part of a log larger than the limit was read.
    bool isPartial() const { return m_partial; }

    int size() const { return static_cast<int>(m_lines.size()); }
    // The line's bytes in the file's 8-bit code page, trailing blanks removed.
    QByteArray rawLine(int row) const;
    QString line(int row) const;

private:
    struct Span
    {
        qsizetype start;
        int length;
    };
    void index();

    QByteArray m_bytes;
    std::vector<Span> m_lines;
    QString m_error;
    bool m_partial = false;
};

} // namespace pg::kerchunk
