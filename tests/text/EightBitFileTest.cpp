#include "text/EightBitFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestFiles.h"

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::text;

TEST(EightBitFile, WritesWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    ASSERT_TRUE(writeLinesAtomically(path, {QStringLiteral("25°C à"), QStringLiteral("€")}).isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("25\xB0" "C \xE0\r\n\x80\r\n"));
}

TEST(EightBitFile, ReadsCrLfAndLfAndDecodesTheCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    putFile(path, QByteArray("uno\r\ndue\ntr\xE9\r\n"));
    const ReadResult r = readLines(path);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tré")}));
}

TEST(EightBitFile, ReadingIsBoundedForHugeOrBinaryFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    QByteArray junk(3 * 1024 * 1024, '\x01'); // one enormous line of binary
    junk += "\nsecond\n";
    putFile(path, junk);
    const ReadResult r = readLines(path, 2, 16);
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_LE(r.lines[0].size(), 17);
    EXPECT_EQ(r.lines[1], QStringLiteral("second"));
}

TEST(EightBitFile, MissingFileIsNotAnError)
{
    QTemporaryDir dir;
    const ReadResult r = readLines(dir.filePath(QStringLiteral("none")));
    EXPECT_FALSE(r.exists);
    EXPECT_TRUE(r.error.isEmpty());
}

TEST(EightBitFile, AFailedWriteIsReportedAndLeavesWhatWasThere)
{
    QTemporaryDir dir;
    // A folder where the file should be: the replace cannot happen, whoever runs the test.
    const QString path = dir.filePath(QStringLiteral("occupied"));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    EXPECT_FALSE(writeLinesAtomically(path, {QStringLiteral("0")}).isEmpty());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    EXPECT_FALSE(writeLinesAtomically(dir.filePath(QStringLiteral("missing/f.dat")), {QStringLiteral("0")}).isEmpty());
    EXPECT_FALSE(appendLines(dir.filePath(QStringLiteral("missing/log.txt")), {QStringLiteral("0")}).isEmpty());
}

TEST(EightBitFile, AppendAddsAfterExistingRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(appendLines(path, {QStringLiteral("a")}).isEmpty());
    ASSERT_TRUE(appendLines(path, {QStringLiteral("b"), QStringLiteral("c")}).isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("a\r\nb\r\nc\r\n"));
}
