#pragma once

#include <QString>

namespace pg::core {

inline constexpr const char* voiceFolderName = "fv";

// The path of a file in the voice folder, whatever the case of the folder's and the file's names
// on a case-sensitive file system. When there is no such file, the path as named.
QString voiceFilePath(const QString& programFolder, const QString& fileName);

enum class VoiceFileCheck { Present, FolderMissing, FileMissing };

// The start-up check of the switch-off message: the folder must exist and "msg_off.wav" in it
// must be non-empty. An empty file is removed.
VoiceFileCheck checkStartVoiceFile(const QString& programFolder);

} // namespace pg::core
