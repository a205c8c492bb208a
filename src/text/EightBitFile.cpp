#include "text/EightBitFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace pg::text {

namespace {
constexpr const char* codePage = "windows-1252";
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder decoder(codePage);
    return decoder(bytes);
}

QByteArray encodeLines(const QStringList& lines)
{
    QStringEncoder encoder(codePage);
    QByteArray out;
    for (const QString& line : lines) {
        out += encoder(line);
        out += "\r\n";
    }
    return out;
}

ReadResult readLines(const QString& path, int maxLines, int maxLineLength)
{
    ReadResult result;
    QFile file(path);
    if (!file.exists()) {
        return result;
    }
    result.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    result.size = file.size();
    QStringDecoder decoder(codePage);
    while (!file.atEnd() && (maxLines == 0 || result.lines.size() < maxLines)) {
        QByteArray raw = file.readLine(maxLineLength + 2);
        if (raw.isEmpty() && file.error() != QFileDevice::NoError) {
            result.error = file.errorString();
            break;
        }
        const bool complete = raw.endsWith('\n');
        if (complete) {
            raw.chop(1);
        }
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (!complete && !file.atEnd()) {
            // An overlong line: keep its start and skip the rest of it.
            while (!file.atEnd()) {
                const QByteArray rest = file.readLine(maxLineLength + 2);
                if (rest.endsWith('\n') || rest.isEmpty()) {
                    break;
                }
            }
        }
        result.lines.append(decoder(raw));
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    const QByteArray bytes = encodeLines(lines);
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

QString appendLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return file.errorString();
    }
    const QByteArray bytes = encodeLines(lines);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return file.errorString();
    }
    return {};
}

} // namespace pg::text
