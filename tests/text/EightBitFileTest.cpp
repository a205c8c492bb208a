#include "text/EightBitFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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

TEST(EightBitFile, OnlyRegularFilesCountAsWritable)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("opz.dat"));
    putFile(regular, "1\r\n");
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(regular, link));
    const QString folder = dir.filePath(QStringLiteral("folder.dat"));
    ASSERT_TRUE(QDir().mkdir(folder));

    EXPECT_TRUE(notARegularFile(regular).isEmpty());
    EXPECT_TRUE(notARegularFile(dir.filePath(QStringLiteral("missing.dat"))).isEmpty());
    EXPECT_FALSE(notARegularFile(link).isEmpty());
    EXPECT_FALSE(notARegularFile(folder).isEmpty());
    // A link to nowhere would create its target outside the folder.
    const QString dangling = dir.filePath(QStringLiteral("dangling.dat"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
    EXPECT_FALSE(notARegularFile(dangling).isEmpty());
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath(QStringLiteral("fifo.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(notARegularFile(fifo).isEmpty());
    EXPECT_FALSE(notARegularFile(QStringLiteral("/dev/null")).isEmpty());
#endif
}
