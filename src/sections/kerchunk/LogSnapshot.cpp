/*
 * Indexes the non-blank lines of a log file, or of bytes in memory, as it stood at its size when
 * opened, then serves lines on demand. open records the size and samples of the first and last
 * bytes. startAt chooses where listing begins under the byte limit. indexSome reads slices, and
 * scan with endLine appends line starts, dropping the oldest quarter when the line limit is
 * reached; finish ends the last line. rawLine and line read bytes again through a cache, and
 * removeListed uses the samples to confirm that the file is unchanged before deleting or trimming
 * it.
 */
#include "sections/kerchunk/LogSnapshot.h"

#include "text/EightBitFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace pg::kerchunk {

namespace {
// Enough for a screenful of lines and some scrolling either way.
constexpr qint64 cacheBytes = 64 * 1024;
// The bytes kept from each end of the snapshot to know the file again before deleting it.
constexpr qint64 sampleBytes = 4096;

bool isBlank(char c)
{
    return c == ' ' || c == '\r';
}

bool isControl(QChar c)
{
    // Tab stays; every other C0 control character and DEL are shown as U+FFFD by line.
    return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F;
}
} // namespace

LogSnapshot LogSnapshot::open(const QString& path, Limits limits)
{
    LogSnapshot snapshot;
    snapshot.m_path = path;
    snapshot.m_limits = limits;
    // Only a regular file is opened: a FIFO in the log's place would block the program.
    snapshot.m_error = text::notARegularFile(path);
    if (!snapshot.m_error.isEmpty()) {
        return snapshot;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        snapshot.m_error = file.errorString();
        return snapshot;
    }
    snapshot.m_end = file.size();
    // For files under 4096 bytes, the head and tail samples cover the same bytes; an empty file
    // gives two empty samples.
    const qint64 sample = std::min(sampleBytes, snapshot.m_end);
    snapshot.m_head = file.read(sample);
    if (file.seek(snapshot.m_end - sample)) {
        snapshot.m_tail = file.read(sample);
    }
    // After a short read, m_end is 0, so isIndexed is true at once and nothing is listed.
    if (snapshot.m_head.size() < sample || snapshot.m_tail.size() < sample) {
        snapshot.m_error = file.errorString();
        snapshot.m_end = 0;
        return snapshot;
    }
    snapshot.startAt();
    return snapshot;
}

LogSnapshot LogSnapshot::fromBytes(QByteArray bytes, Limits limits)
{
    LogSnapshot snapshot;
    snapshot.m_limits = limits;
    snapshot.m_end = bytes.size();
    snapshot.m_bytes = std::move(bytes);
    snapshot.startAt();
    return snapshot;
}

void LogSnapshot::startAt()
{
    // Line starts are kept in 31 bits.
    const qint64 maxBytes = std::clamp<qint64>(m_limits.maxBytes, 1, qint64(cutBit));
    // Example: with the default 2 GiB limit, a 5 GiB file is listed from 3 GiB onwards; offsets
    // from m_base are then below 2^31 and fit beside cutBit.
    m_base = std::max<qint64>(0, m_end - maxBytes);
    m_indexed = m_base;
    m_lineStart = m_base;
    // Listing starts at a whole line: the one cut by the limit is left out.
    m_skipping = m_base > 0 && bytesAt(m_base - 1, 1) != "\n";
}

bool LogSnapshot::indexSome(qint64 maxBytes)
{
    if (isIndexed()) {
        return true;
    }
    // At least one byte per call, so indexing always moves forward.
    const qint64 length = std::min(std::max<qint64>(maxBytes, 1), m_end - m_indexed);
    if (m_path.isEmpty()) {
        scan(m_bytes.constData() + m_indexed, length, m_indexed);
    } else {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(m_indexed)) {
            m_error = file.errorString();
            m_end = m_indexed;
            return finish();
        }
        m_buffer.resize(length);
        const qint64 got = file.read(m_buffer.data(), length);
        // A read of 0 means the file ended before m_end: no error text, and the lines already
        // found stay listed.
        if (got <= 0) {
            // The file was cut short or vanished meanwhile: what was read is listed.
            m_error = got < 0 ? file.errorString() : QString();
            m_end = m_indexed;
            return finish();
        }
        scan(m_buffer.constData(), got, m_indexed);
        m_indexed += got;
        // A file-backed snapshot returns here; bytes in memory advance below.
        return m_indexed >= m_end ? finish() : false;
    }
    m_indexed += length;
    return m_indexed >= m_end ? finish() : false;
}

void LogSnapshot::indexAll()
{
    while (!indexSome(sliceBytes)) {
    }
}

bool LogSnapshot::finish()
{
    // A final line with no newline is still listed, unless the cut line at m_base never ended.
    if (!m_skipping) {
        endLine();
    }
    m_textEnd = -1;
    m_indexed = m_end;
    m_buffer = QByteArray();
    return true;
}

void LogSnapshot::scan(const char* data, qint64 size, qint64 at)
{
    const char* p = data;
    const char* const end = data + size;
    if (m_skipping) {
        // While skipping, a whole slice may belong to the cut line; the first newline ends it.
        const auto* found = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (found == nullptr) {
            return;
        }
        m_skipping = false;
        p = found + 1;
        m_lineStart = at + (p - data);
    }
    while (p < end) {
        const auto* found = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* stop = found != nullptr ? found : end;
        const char* text = stop;
        // Trailing spaces and CRs do not count. m_textEnd is set only when text remains, so for a
        // line spanning slices the earlier end holds when the later part is blank.
        while (text > p && isBlank(text[-1])) {
            --text;
        }
        if (text > p) {
            m_textEnd = at + (text - data);
        }
        if (found == nullptr) {
            break;
        }
        endLine();
        p = found + 1;
        m_lineStart = at + (p - data);
        m_textEnd = -1;
    }
}

void LogSnapshot::endLine()
{
    // Blank lines are not listed: m_textEnd is -1 or not past the line's start.
    if (m_textEnd <= m_lineStart) {
        return;
    }
    if (m_lines.size() >= std::size_t(std::max(m_limits.maxLines, 1))) {
        // A quarter at a time, so that the list is not renumbered at every line.
        const std::size_t drop = std::max<std::size_t>(m_lines.size() / 4, 1);
        m_lines.erase(m_lines.begin(), m_lines.begin() + std::ptrdiff_t(drop));
        m_leftOut += qint64(drop);
        ++m_renumberings;
    }
    quint32 start = quint32(m_lineStart - m_base);
    // Only the flag is stored here; rawLine reads at most maxLineBytes, and line adds the
    // ellipsis.
    if (m_textEnd - m_lineStart > maxLineBytes) {
        start |= cutBit;
    }
    m_lines.push_back(start);
}

QByteArray LogSnapshot::rawLine(int row) const
{
    if (row < 0 || row >= size()) {
        return {};
    }
    const quint32 entry = m_lines[std::size_t(row)];
    // At most maxLineBytes are read from the line's start, then cut at its newline.
    QByteArray bytes = bytesAt(m_base + (entry & ~cutBit), maxLineBytes);
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (lineEnd >= 0) {
        bytes.truncate(lineEnd);
    }
    qsizetype last = bytes.size();
    while (last > 0 && isBlank(bytes[last - 1])) {
        --last;
    }
    bytes.truncate(last);
    return bytes;
}

QString LogSnapshot::line(int row) const
{
    QString shown = text::decode(rawLine(row));
    for (QChar& c : shown) {
        if (isControl(c)) {
            c = QChar::ReplacementCharacter;
        }
    }
    if (row >= 0 && row < size() && (m_lines[std::size_t(row)] & cutBit) != 0) {
        shown += QChar(0x2026);
    }
    return shown;
}

QByteArray LogSnapshot::bytesAt(qint64 offset, qint64 length) const
{
    // Never past the snapshot: what was appended later is not listed.
    length = std::min(length, m_end - offset);
    if (offset < 0 || length <= 0) {
        return {};
    }
    if (m_path.isEmpty()) {
        return m_bytes.mid(offset, length);
    }
    if (m_cacheAt < 0 || offset < m_cacheAt || offset + length > m_cacheAt + m_cache.size()) {
        // A little before the line too, for a list scrolled upwards.
        m_cacheAt = std::max<qint64>(0, std::min(offset - cacheBytes / 4, m_end - cacheBytes));
        m_cache = readFile(m_cacheAt, std::min(cacheBytes, m_end - m_cacheAt));
    }
    return m_cache.mid(offset - m_cacheAt, length);
}

QByteArray LogSnapshot::readFile(qint64 offset, qint64 length) const
{
    // Opened and closed each time: the log stays free to be appended to or deleted meanwhile.
    QFile file(m_path);
    if (length <= 0 || !file.open(QIODevice::ReadOnly) || !file.seek(offset)) {
        return {};
    }
    return file.read(length);
}

LogSnapshot::RemovalResult LogSnapshot::removeListed() const
{
    if (m_path.isEmpty()) {
        return {Removal::Failed, QStringLiteral("nessun file")};
    }
    const QString refusal = text::notARegularFile(m_path);
    if (!refusal.isEmpty()) {
        // A path that is no longer a regular file is left alone and reported as changed.
        return {Removal::Changed, refusal};
    }
    QFile file(m_path);
    // A file that is already gone counts as removed.
    if (!file.exists()) {
        return {Removal::Removed, {}};
    }
    const qint64 size = file.size();
    // A file smaller than the snapshot, or whose sampled first or last bytes differ, was rewritten
    // or replaced, so it is not touched.
    if (size < m_end || readFile(0, m_head.size()) != m_head ||
        readFile(m_end - m_tail.size(), m_tail.size()) != m_tail) {
        return {Removal::Changed, {}};
    }
    if (size == m_end) {
        if (!file.remove()) {
            return {Removal::Failed, file.errorString()};
        }
        return {Removal::Removed, {}};
    }
    // The file grew after the snapshot: text::keepFrom is asked to keep only what lies beyond
    // m_end, and its error text, if any, is reported.
    const QString error = text::keepFrom(m_path, m_end);
    if (!error.isEmpty()) {
        return {Removal::Failed, error};
    }
    return {Removal::NewerKept, {}};
}

} // namespace pg::kerchunk
