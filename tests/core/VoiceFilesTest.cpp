/*
 * Checks how voice files are found under the data folder: a lookup ignores the letter case of both
 * folder and file name, and the start check tells a missing folder from a missing start file.
 */
#include "core/VoiceFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pg::core;

TEST(VoiceFiles, FoundWhateverTheCaseOfFolderAndFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("FV"));
    QFile file(dir.filePath(QStringLiteral("FV/MsgOn_07.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    EXPECT_EQ(voiceFilePath(dir.path(), QStringLiteral("MSGON_07.WAV")), file.fileName());
    // For a file that does not exist, the path is built in the folder as found on disk ("FV") with
    // the name as asked.
    EXPECT_EQ(voiceFilePath(dir.path(), QStringLiteral("MIN05.WAV")), dir.filePath(QStringLiteral("FV/MIN05.WAV")));
}

TEST(VoiceFiles, TheStartCheckTellsFolderFromFile)
{
    QTemporaryDir dir;
    EXPECT_EQ(checkStartVoiceFile(dir.path()), VoiceFileCheck::FolderMissing);
    // A lower-case "fv" folder still counts as the voice folder.
    QDir(dir.path()).mkpath(QStringLiteral("fv"));
    EXPECT_EQ(checkStartVoiceFile(dir.path()), VoiceFileCheck::FileMissing);
    QFile file(dir.filePath(QStringLiteral("fv/MSG_OFF.WAV")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    EXPECT_EQ(checkStartVoiceFile(dir.path()), VoiceFileCheck::Present);
}
