/*
 * Finds voice files whatever the case of their names. Each lookup first tries the exact name, then
 * compares every entry of the folder ignoring case, and falls back to the path as named. The start
 * check uses the same lookup and treats an empty message file as missing.
 */
#include "core/VoiceFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pg::core {

namespace {

// The entry of a folder whose name equals the given one, ignoring case; empty when none.
QString findIgnoringCase(const QDir& folder, const QString& name, QDir::Filters filters)
{
    if (QFileInfo::exists(folder.filePath(name))) {
        return folder.filePath(name);
    }
    // Hidden entries are included so that a hidden file or folder can match too; when several
    // differ only in case, the first in the listing's order wins.
    const QStringList entries = folder.entryList(filters | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return folder.filePath(entry);
        }
    }
    return {};
}

QString voiceFolder(const QString& programFolder)
{
    return findIgnoringCase(QDir(programFolder), QString::fromLatin1(voiceFolderName), QDir::Dirs);
}

} // namespace

QString voiceFilePath(const QString& programFolder, const QString& fileName)
{
    const QString folder = voiceFolder(programFolder);
    if (folder.isEmpty()) {
        return QDir(programFolder).filePath(QString::fromLatin1(voiceFolderName) + QLatin1Char('/') + fileName);
    }
    const QString found = findIgnoringCase(QDir(folder), fileName, QDir::Files);
    return found.isEmpty() ? QDir(folder).filePath(fileName) : found;
}

VoiceFileCheck checkStartVoiceFile(const QString& programFolder)
{
    if (voiceFolder(programFolder).isEmpty()) {
        return VoiceFileCheck::FolderMissing;
    }
    const QString path = voiceFilePath(programFolder, QStringLiteral("msg_off.wav"));
    const QFileInfo info(path);
    if (!info.exists()) {
        return VoiceFileCheck::FileMissing;
    }
    if (info.size() == 0) {
        // The removal's result is not checked: the answer is FileMissing either way.
        QFile::remove(path);
        return VoiceFileCheck::FileMissing;
    }
    return VoiceFileCheck::Present;
}

} // namespace pg::core
