#include "sections/kerchunk/LogSnapshot.h"

#include "text/EightBitFile.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>

namespace pg::kerchunk {

LogSnapshot LogSnapshot::read(const QString& path, qint64 maxBytes)
{
    LogSnapshot snapshot;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        snapshot.m_error = file.errorString();
        return snapshot;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        snapshot.m_partial = true;
        if (!file.seek(size - maxBytes)) {
            snapshot.m_error = file.errorString();
            return snapshot;
        }
    }
    snapshot.m_bytes = file.read(std::min(size, maxBytes));
    if (file.error() != QFileDevice::NoError) {
        snapshot.m_error = file.errorString();
        snapshot.m_bytes.clear();
        return snapshot;
    }
    if (snapshot.m_partial) {
        // The first line read is most likely the tail of a longer one: start at the next line.
        const qsizetype firstBreak = snapshot.m_bytes.indexOf('\n');
        snapshot.m_bytes.remove(0, firstBreak < 0 ? snapshot.m_bytes.size() : firstBreak + 1);
    }
    snapshot.index();
    return snapshot;
}

LogSnapshot LogSnapshot::fromBytes(QByteArray bytes)
{
    LogSnapshot snapshot;
    snapshot.m_bytes = std::move(bytes);
    snapshot.index();
    return snapshot;
}

void LogSnapshot::index()
{
    const char* const data = m_bytes.constData();
    const qsizetype total = m_bytes.size();
    // Four lines a record of some hundred bytes: reserve close to the need in one step.
    m_lines.reserve(std::size_t(total / 80 + 1));
    qsizetype start = 0;
    while (start < total) {
        const void* found = std::memchr(data + start, '\n', std::size_t(total - start));
        const qsizetype end = found != nullptr ? static_cast<const char*>(found) - data : total;
        qsizetype last = end;
        while (last > start && (data[last - 1] == ' ' || data[last - 1] == '\r')) {
            --last;
        }
        if (last > start) {
            m_lines.push_back({start, static_cast<int>(std::min<qsizetype>(last - start, INT_MAX))});
        }
        start = end + 1;
    }
}

QByteArray LogSnapshot::rawLine(int row) const
{
    if (row < 0 || row >= size()) {
        return {};
    }
    const Span& span = m_lines[std::size_t(row)];
    return QByteArray::fromRawData(m_bytes.constData() + span.start, span.length);
}

QString LogSnapshot::line(int row) const
{
    return text::decode(rawLine(row));
}

} // namespace pg::kerchunk
