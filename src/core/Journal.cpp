#include "core/Journal.h"

#include "host/Clock.h"
#include "text/EightBitFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace pg::core {

Journal::Journal(const host::Clock& clock, const QString& folder, qint64 rotateAt, int keep)
    : m_clock(clock),
      m_folder(folder),
      m_path(folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(fileName))),
      m_rotateAt(rotateAt),
      m_keep(keep)
{
}

QString Journal::rotatedName(int index)
{
    return QStringLiteral("Diario_Ponteguard.%1.txt").arg(index);
}

void Journal::record(const QString& text)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.now().time_since_epoch());
    const QString stamp = QDateTime::fromMSecsSinceEpoch(ms.count()).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // One record a line, whatever the text held.
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    append(stamp + QStringLiteral("  ") + flat);
}

void Journal::recordAndPrint(const QString& text)
{
    record(text);
    std::fprintf(stderr, "Ponteguard: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QStringList Journal::lines() const
{
    return QStringList(m_lines.begin(), m_lines.end());
}

bool Journal::contains(const QString& text) const
{
    for (const QString& line : m_lines) {
        if (line.contains(text)) {
            return true;
        }
    }
    return false;
}

void Journal::append(const QString& line)
{
    m_lines.push_back(line);
    if (m_observer) {
        m_observer(line);
    }
    if (m_lines.size() > static_cast<std::size_t>(memoryLines)) {
        m_lines.pop_front();
    }
    if (m_path.isEmpty()) {
        return;
    }
    const QByteArray bytes = line.toUtf8() + "\r\n";
    QString error = text::notARegularFile(m_path);
    if (error.isEmpty()) {
        rotateIfNeeded(bytes.size());
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            error = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        } else if (file.write(bytes) != bytes.size() || !file.flush()) {
            error = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        }
    }
    // Say it once, not on every line, and again once it has been mended and broken anew.
    if (!error.isEmpty() && m_lastError.isEmpty()) {
        std::fprintf(stderr, "Ponteguard: il diario non può essere scritto (%s)\n", error.toLocal8Bit().constData());
    }
    m_lastError = error;
}

void Journal::rotateIfNeeded(qint64 adding)
{
    const QFileInfo current(m_path);
    if (!current.exists() || current.size() + adding <= m_rotateAt) {
        return;
    }
    const QDir folder(m_folder);
    // Only regular files are moved: a link or folder with an older journal's name stays put.
    const auto movable = [&](const QString& name) {
        const QString path = folder.filePath(name);
        return QFileInfo::exists(path) && text::notARegularFile(path).isEmpty();
    };
    if (movable(rotatedName(m_keep))) {
        QFile::remove(folder.filePath(rotatedName(m_keep)));
    }
    for (int index = m_keep - 1; index >= 1; --index) {
        if (movable(rotatedName(index)) && !QFileInfo::exists(folder.filePath(rotatedName(index + 1)))) {
            QFile::rename(folder.filePath(rotatedName(index)), folder.filePath(rotatedName(index + 1)));
        }
    }
    if (m_keep >= 1 && !QFileInfo::exists(folder.filePath(rotatedName(1)))) {
        QFile::rename(m_path, folder.filePath(rotatedName(1)));
    }
}

} // namespace pg::core
