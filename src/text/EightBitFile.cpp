#include "text/EightBitFile.h"

#include "text/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace pg::text {

namespace {
constexpr qint64 readChunk = 64 * 1024;
// A settings file is a few hundred bytes: reading stops here, so a huge file cannot hold up the start.
// What lies beyond counts as lines left out.
constexpr qint64 scanLimit = 64 * 1024 * 1024;
const QByteArray utf8Mark("\xEF\xBB\xBF");

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

QString describe(const QString& path, const QString& error)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error);
}

// Writes all of bytes, going on after a short write, so that a disk that fills up half-way is
// reported instead of leaving a file cut short.
bool writeAll(QFileDevice& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            return false;
        }
        done += written;
    }
    return file.flush();
}

// Syncs and commits a replacement whose writes all succeeded; a failure leaves the old file whole.
QString commitChecked(QSaveFile& file, const QString& path)
{
#ifdef Q_OS_UNIX
    // A file system that allocates late can still refuse the data here.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        const QString error = describe(path, QString::fromLocal8Bit(std::strerror(errno)));
        file.cancelWriting();
        return error;
    }
#endif
    if (!file.commit()) {
        return describe(path, file.errorString());
    }
    return {};
}

// On Windows a narrow path goes through the ANSI code page, which cannot hold every user's name.
std::filesystem::path fileSystemPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}
} // namespace

QString decode(const QByteArray& bytes)
{
    return fromWindows1252(bytes);
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += toWindows1252(line);
        out += "\r\n";
    }
    return out;
}

ReadResult readLines(const QString& path, int maxLines, int maxLineLength)
{
    ReadResult result;
    const QString refusal = notARegularFile(path);
    if (!refusal.isEmpty()) {
        result.exists = true;
        result.error = refusal;
        return result;
    }
    QFile file(path);
    if (!file.exists()) {
        return result;
    }
    result.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = describe(path, file.errorString());
        return result;
    }
    result.size = file.size();
    bool utf8 = false;
    bool firstChunk = true;
    bool afterCr = false;
    bool full = false; // maxLines lines are taken
    QByteArray line;
    qint64 consumed = 0;
    const auto takeLine = [&] {
        result.lines.append(utf8 ? QString::fromUtf8(line) : decode(line));
        line.clear();
        full = maxLines > 0 && result.lines.size() >= maxLines;
    };
    while (!result.moreLines) {
        QByteArray chunk = file.read(readChunk);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                result.error = describe(path, file.errorString());
            }
            break;
        }
        if (firstChunk) {
            firstChunk = false;
            if (chunk.startsWith(utf8Mark)) {
                utf8 = true;
                chunk.remove(0, utf8Mark.size());
            }
        }
        for (const char c : std::as_const(chunk)) {
            if (afterCr) {
                afterCr = false;
                if (c == '\n') {
                    continue;
                }
            }
            if (full) {
                result.moreLines = true;
                break;
            }
            if (c == '\r' || c == '\n') {
                afterCr = c == '\r';
                takeLine();
                continue;
            }
            if (isControl(c)) {
                result.controlCharacters = true;
            }
            if (line.size() < maxLineLength) {
                line.append(c);
            } else {
                result.longLine = true;
            }
        }
        consumed += chunk.size();
        if (consumed >= scanLimit && !file.atEnd()) {
            result.moreLines = true;
        }
    }
    if (!line.isEmpty() && !full) {
        takeLine();
    }
    return result;
}

QString notARegularFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymbolicLink() || info.isJunction()) {
        return QStringLiteral("%1 è un collegamento, non un file: non viene scritto").arg(path);
    }
    if (!info.exists()) {
        return {};
    }
    if (info.isDir()) {
        return QStringLiteral("%1 è una cartella, non un file").arg(path);
    }
    if (!info.isFile()) {
        return QStringLiteral("%1 non è un file ordinario (dispositivo o FIFO): non viene scritto").arg(path);
    }
    return {};
}

QString writeLinesAtomically(const QString& path, const QStringList& lines)
{
    const QString refusal = notARegularFile(path);
    if (!refusal.isEmpty()) {
        return refusal;
    }
    // Unbuffered, so that each write reports its own failure; QSaveFile would otherwise commit
    // a file whose buffered tail could not be written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return describe(path, file.errorString());
    }
    if (!writeAll(file, encodeLines(lines))) {
        const QString error = describe(path, file.errorString());
        file.cancelWriting();
        return error;
    }
    return commitChecked(file, path);
}

QString keepFrom(const QString& path, qint64 offset)
{
    const QString refusal = notARegularFile(path);
    if (!refusal.isEmpty()) {
        return refusal;
    }
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly) || !source.seek(offset)) {
        return describe(path, source.errorString());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return describe(path, file.errorString());
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(readChunk);
        if (chunk.isEmpty() || !writeAll(file, chunk)) {
            const QString error =
                describe(path, chunk.isEmpty() ? source.errorString() : file.errorString());
            file.cancelWriting();
            return error;
        }
    }
    // Windows does not replace a file that is still open.
    source.close();
    return commitChecked(file, path);
}

QString appendLines(const QString& path, const QStringList& lines)
{
    const QString refusal = notARegularFile(path);
    if (!refusal.isEmpty()) {
        return refusal;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return describe(path, file.errorString());
    }
    const qint64 before = file.size();
    if (!writeAll(file, encodeLines(lines))) {
        const QString error = describe(path, file.errorString());
        // Take the half record back, so the next one does not follow a broken line.
        file.resize(before);
        return error;
    }
    return {};
}

QString moveAside(const QString& path, const QString& aside)
{
    for (const QString& name : {path, aside}) {
        const QString refusal = notARegularFile(name);
        if (!refusal.isEmpty()) {
            return refusal;
        }
    }
    std::error_code error;
    // Replaces an older file at aside in one step, so that one of the two is always there.
    std::filesystem::rename(fileSystemPath(path), fileSystemPath(aside), error);
    if (error) {
        return describe(aside, QString::fromLocal8Bit(error.message()));
    }
    return {};
}

void removeInterruptedSaves(const QString& path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QStringList names = folder.entryList({target.fileName() + QStringLiteral(".??????")},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString candidate = folder.filePath(name);
        if (leftover.match(name).hasMatch() && notARegularFile(candidate).isEmpty()) {
            QFile::remove(candidate);
        }
    }
}

} // namespace pg::text
