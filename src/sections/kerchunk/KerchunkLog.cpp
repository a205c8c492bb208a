#include "sections/kerchunk/KerchunkLog.h"

#include "sections/kerchunk/KerchunkTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QFile>

namespace pg::kerchunk {

QStringList logRecord(RecordKind kind, const RecordValues& v)
{
    using text::numberInMessage;
    return {texts::logRecordHead(v.date, v.time, numberInMessage(v.thresholdSeconds)),
            texts::logRecordDurations(numberInMessage(v.durations[0]), numberInMessage(v.durations[1]),
                                      numberInMessage(v.durations[2])),
            kind == RecordKind::Started ? texts::logRecordStarted(numberInMessage(v.listenOnlyMinutes))
                                        : texts::logRecordNotStarted(),
            texts::logRecordEnd()};
}

QString logDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString appendRecord(const QString& path, const QStringList& record)
{
    // A log whose last line was left without its line end (edited by hand) would swallow the
    // record's first line: end that line first.
    // Only a regular file is looked into or appended to: a FIFO would block, a link lead elsewhere.
    const QString refusal = text::notARegularFile(path);
    if (!refusal.isEmpty()) {
        return refusal;
    }
    bool lastLineOpen = false;
    QFile file(path);
    if (file.size() > 0 && file.open(QIODevice::ReadOnly) && file.seek(file.size() - 1)) {
        char last = 0;
        lastLineOpen = file.getChar(&last) && last != '\n';
    }
    file.close();
    return text::appendLines(path, lastLineOpen ? QStringList{QString()} + record : record);
}

} // namespace pg::kerchunk
