/*
 * Keeps the journal: record stamps a line with the injected clock's time and hands it to append.
 * append keeps the latest lines in memory, tells the observer, and, when a folder was given, adds
 * the line in UTF-8 with CR LF to the file. Before each write the file may be rotated into
 * numbered older files. A write failure is printed on standard error once each time writing goes
 * from working to failing, and the lines in memory go on regardless.
 */
#include "core/Journal.h"

#include "host/Clock.h"
#include "text/EightBitFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <vector>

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
    // The stamp comes from m_clock, so a clock that returns a fixed time gives fixed stamps.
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
    // The observer sees every line, including those about to be dropped from memory.
    if (m_observer) {
        m_observer(line);
    }
    // At most memoryLines are kept: the 501st line pushes out the oldest.
    if (m_lines.size() > static_cast<std::size_t>(memoryLines)) {
        m_lines.pop_front();
    }
    if (m_path.isEmpty()) {
        return;
    }
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // Non-empty text here is taken as the reason: nothing is rotated or written, and it becomes
    // the error.
    QString error = text::notARegularFile(m_path);
    QString rotationNote;
    if (error.isEmpty()) {
        // Rotation is judged with the new line's size before opening, so a line that would
        // overflow the file starts the fresh one.
        rotationNote = rotateIfNeeded(bytes.size());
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
    // A successful write clears the error, so the next failure is printed again.
    m_lastError = error;
    if (!rotationNote.isEmpty()) {
        // The note goes through record, a nested append; it cannot repeat, because m_skipped now
        // matches what was found.
        record(rotationNote);
    }
}

QString Journal::rotateIfNeeded(qint64 adding)
{
    const QFileInfo current(m_path);
    // A missing file never rotates. With rotateAt 1048576, a 1048570-byte file and a 10-byte line
    // give 1048580, which rotates.
    if (!current.exists() || current.size() + adding <= m_rotateAt) {
        return {};
    }
    const QDir folder(m_folder);
    // A folder, link or device with an older journal's name is never moved, removed or written
    // through: the older journals go on in the names left free.
    std::vector<QString> freeNames;
    QStringList skipped;
    for (int index = 1; index <= m_keep; ++index) {
        const QString path = folder.filePath(rotatedName(index));
        if (text::notARegularFile(path).isEmpty()) {
            freeNames.push_back(path);
        } else {
            skipped.append(rotatedName(index));
        }
    }
    if (!freeNames.empty()) {
        // With keep 3 and all names free: .3 is removed, .2 becomes .3, .1 becomes .2, then the
        // current file becomes .1. If .2 is a folder, the list is [.1, .3] and .1 moves straight
        // to .3.
        if (QFileInfo::exists(freeNames.back())) {
            QFile::remove(freeNames.back());
        }
        for (std::size_t i = freeNames.size() - 1; i >= 1; --i) {
            // A rename happens only onto a free name, so a failed remove or rename leaves files
            // where they are rather than overwriting one.
            if (QFileInfo::exists(freeNames[i - 1]) && !QFileInfo::exists(freeNames[i])) {
                QFile::rename(freeNames[i - 1], freeNames[i]);
            }
        }
        // If .1 is still taken, the current file is not moved and goes on growing.
        if (!QFileInfo::exists(freeNames.front())) {
            QFile::rename(m_path, freeNames.front());
        }
    }
    // Said once, and again only when what stands in the way changes.
    if (skipped == m_skipped) {
        return {};
    }
    m_skipped = skipped;
    if (skipped.isEmpty()) {
        return {};
    }
    QString note =
        QStringLiteral("Rotazione del diario: lasciato com'è e saltato quel che non è un file ordinario "
                       "(cartella, collegamento o altro): ") +
        skipped.join(QStringLiteral(", "));
    if (freeNames.empty()) {
        note += QStringLiteral("; nessun nome libero per i diari precedenti, il diario non viene ruotato");
    }
    return note;
}

} // namespace pg::core
