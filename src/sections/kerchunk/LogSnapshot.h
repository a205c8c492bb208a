#pragma once

#include <QByteArray>
#include <QString>

#include <deque>

namespace pg::kerchunk {

struct LogLimits
{
    // A larger log is listed from its newest lines only.
    qint64 maxBytes = qint64(2) * 1024 * 1024 * 1024;
    // Past this many lines the oldest are left out, so the list stays within memory.
    int maxLines = 1 << 25;
};

// The log's lines as the viewer lists them, as the file stood at one moment: the lines that are
// not blank once trailing blanks are removed, found by reading the file a part at a time, so that
// a huge or damaged log neither holds up the program nor fills its memory. Only the start of each
// line is kept; a line is read again from the file and decoded when it is shown.
class LogSnapshot
{
public:
    using Limits = LogLimits;
    // A line longer than this is shown cut, ending in "…".
    static constexpr int maxLineBytes = 1024;
    // How much of the file one step of indexing reads.
    static constexpr qint64 sliceBytes = 256 * 1024;

    // Takes the file's size and its first and last bytes now; no line is indexed yet.
    static LogSnapshot open(const QString& path, Limits limits = {});
    // The bytes in place of a file (tests).
    static LogSnapshot fromBytes(QByteArray bytes, Limits limits = {});

    // Indexes the lines of the next part of the file, at most maxBytes of it. True when the whole
    // snapshot is indexed.
    bool indexSome(qint64 maxBytes = sliceBytes);
    void indexAll();
    bool isIndexed() const { return m_indexed >= m_end; }

    // Empty while the file could be read.
    QString error() const { return m_error; }
    // Only the newest part of a log larger than the byte limit is listed.
    bool startsLate() const { return m_base > 0; }
    // Oldest lines were left out to stay within the line limit.
    bool linesLeftOut() const { return m_leftOut > 0; }
    // How many times oldest lines were left out: rows then no longer follow the earlier numbering.
    int renumberings() const { return m_renumberings; }
    // The size of the file when it was read: what the list shows, and all that a deletion may remove.
    qint64 listedSize() const { return m_end; }

    int size() const { return static_cast<int>(m_lines.size()); }
    // The line's bytes in the file's 8-bit code page, trailing blanks removed, at most maxLineBytes.
    QByteArray rawLine(int row) const;
    // The line as shown: decoded, control characters as U+FFFD, a long line cut with "…".
    QString line(int row) const;

    enum class Removal {
        Removed,   // the file is gone
        NewerKept, // what was appended after the snapshot is all the file holds now
        Changed,   // the file was replaced or rewritten since: left as it is
        Failed,    // the file could not be removed or rewritten: error says why
    };
    struct RemovalResult
    {
        Removal removal;
        QString error;
    };
    // Deletes the listed lines from the file: the whole file, unless records were appended after
    // the snapshot was taken; those stay. A file that changed otherwise is not touched.
    RemovalResult removeListed() const;

private:
    // The top bit of a line's start tells that the line is cut when shown.
    static constexpr quint32 cutBit = 0x80000000u;

    void startAt();
    bool finish();
    void scan(const char* data, qint64 size, qint64 at);
    void endLine();
    QByteArray bytesAt(qint64 offset, qint64 length) const;
    QByteArray readFile(qint64 offset, qint64 length) const;

    QString m_path;
    QByteArray m_bytes; // the content itself, when made from bytes
    Limits m_limits;
    qint64 m_base = 0;    // where listing starts in the file
    qint64 m_end = 0;     // the file's size when the snapshot was taken
    qint64 m_indexed = 0; // indexing has read the file up to here
    qint64 m_lineStart = 0;
    qint64 m_textEnd = -1; // after the current line's last byte that is not blank
    bool m_skipping = false; // within the line cut by the byte limit
    QByteArray m_buffer;
    // Starts relative to m_base, with cutBit; grown a block at a time, never copied whole.
    std::deque<quint32> m_lines;
    qint64 m_leftOut = 0;
    int m_renumberings = 0;
    QByteArray m_head; // the first and last bytes of the snapshot, to know the file again
    QByteArray m_tail;
    QString m_error;
    mutable QByteArray m_cache;
    mutable qint64 m_cacheAt = -1;
};

} // namespace pg::kerchunk
