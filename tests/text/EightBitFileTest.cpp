/*
 * Tests the eight-bit text file functions of text/EightBitFile.h on real files in temporary
 * folders. Writing encodes to Windows-1252 with CR LF line ends, and reading decodes the code
 * page, or UTF-8 after a byte-order mark, and reports what it left out. The writers refuse
 * folders, links and FIFOs and leave the old file whole when they cannot finish. Each test makes
 * its own QTemporaryDir, so no state is shared between tests. The FIFO and full-disk tests run
 * their calls in a child process from ChildProcess.h and are compiled only on Unix-like systems.
 */
#include "text/EightBitFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "ChildProcess.h"
#include "TestFiles.h"

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::text;

TEST(EightBitFile, WritesWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    ASSERT_TRUE(writeLinesAtomically(path, {QStringLiteral("25°C à"), QStringLiteral("€")}).isEmpty());
    // The degree sign, à and € each become one byte (0xB0, 0xE0, 0x80), and every line, the last
    // included, ends with CR LF.
    EXPECT_EQ(fileBytes(path), QByteArray("25\xB0" "C \xE0\r\n\x80\r\n"));
}

TEST(EightBitFile, ReadsCrLfAndLfAndDecodesTheCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    // The mixed line ends must all split lines, and the byte 0xE9 must come back as é.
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
    // Reads at most 2 lines of at most 16 characters each, so the 3 MiB first line comes back cut
    // short.
    const ReadResult r = readLines(path, 2, 16);
    ASSERT_EQ(r.lines.size(), 2);
    // This allows 17 characters, one more than maxLineLength, while ReadingTellsWhatWasLeftOut
    // holds the same kind of huge line to the limit itself.
    EXPECT_LE(r.lines[0].size(), 17);
    // The line after the long one is still found, so a cut line's remaining bytes are skipped up
    // to its line end, not split into more lines.
    EXPECT_EQ(r.lines[1], QStringLiteral("second"));
}

TEST(EightBitFile, MissingFileIsNotAnError)
{
    QTemporaryDir dir;
    // A missing file gives exists false with an empty error, so a caller can tell a file not yet
    // made from one that failed to read.
    const ReadResult r = readLines(dir.filePath(QStringLiteral("none")));
    EXPECT_FALSE(r.exists);
    EXPECT_TRUE(r.error.isEmpty());
}

TEST(EightBitFile, AFailedWriteIsReportedAndLeavesWhatWasThere)
{
    QTemporaryDir dir;
    // A folder where the file should be: the replace cannot happen, whoever runs the test.
    const QString path = dir.filePath(QStringLiteral("occupied"));
    // The child folder makes 'occupied' non-empty, and the checks below show that the folder and
    // its content survive the refused replace.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    // The refused replace must come back as a non-empty error text.
    EXPECT_FALSE(writeLinesAtomically(path, {QStringLiteral("0")}).isEmpty());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    // A path under a parent folder that does not exist must be reported as an error by both
    // writers.
    EXPECT_FALSE(writeLinesAtomically(dir.filePath(QStringLiteral("missing/f.dat")), {QStringLiteral("0")}).isEmpty());
    EXPECT_FALSE(appendLines(dir.filePath(QStringLiteral("missing/log.txt")), {QStringLiteral("0")}).isEmpty());
}

TEST(EightBitFile, AppendAddsAfterExistingRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    // The first append creates the file; the second adds its two records after the first record's
    // CR LF.
    ASSERT_TRUE(appendLines(path, {QStringLiteral("a")}).isEmpty());
    ASSERT_TRUE(appendLines(path, {QStringLiteral("b"), QStringLiteral("c")}).isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("a\r\nb\r\nc\r\n"));
}

TEST(EightBitFile, OnlyRegularFilesCountAsWritable)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("opz.dat"));
    putFile(regular, "1\r\n");
    const QString folder = dir.filePath(QStringLiteral("folder.dat"));
    ASSERT_TRUE(QDir().mkdir(folder));

    // notARegularFile returns an empty text for a usable target, a path that does not exist yet
    // included, and a reason otherwise.
    EXPECT_TRUE(notARegularFile(regular).isEmpty());
    EXPECT_TRUE(notARegularFile(dir.filePath(QStringLiteral("missing.dat"))).isEmpty());
    EXPECT_FALSE(notARegularFile(folder).isEmpty());
#ifdef Q_OS_UNIX
    // On Windows QFile::link makes a shell shortcut (.lnk), an ordinary file.
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    // A symbolic link is refused even when its target is a regular file.
    ASSERT_TRUE(QFile::link(regular, link));
    EXPECT_FALSE(notARegularFile(link).isEmpty());
    // A link to nowhere would create its target outside the folder.
    const QString dangling = dir.filePath(QStringLiteral("dangling.dat"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
    EXPECT_FALSE(notARegularFile(dangling).isEmpty());
    // A named pipe made with mode 0600 is refused, and so is /dev/null, a character device.
    const QString fifo = dir.filePath(QStringLiteral("fifo.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(notARegularFile(fifo).isEmpty());
    EXPECT_FALSE(notARegularFile(QStringLiteral("/dev/null")).isEmpty());
#endif
}

TEST(EightBitFile, EveryLineEndCountsAndAByteOrderMarkIsSkipped)
{
    struct Case
    {
        QByteArray content;
        QStringList lines;
    };
    // Bare CR, LF and CR LF each end a line; a last line without an end still counts, but a final
    // end makes no extra empty line. In "a\r\r\nb\n\n" the lone CR ends "a", the CR LF ends an
    // empty line, "b" ends at the LF, and the last LF ends a second empty line.
    const Case cases[] = {
        {"00:01\r0\r-\r", {QStringLiteral("00:01"), QStringLiteral("0"), QStringLiteral("-")}},
        {"a\r\nb\nc\rd", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {"a\r\r\nb\n\n", {QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}},
        {"\xEF\xBB\xBF" "3\r\n5\r\n", {QStringLiteral("3"), QStringLiteral("5")}},
        // A byte-order mark says the rest is UTF-8.
        {"\xEF\xBB\xBF" "25\xC2\xB0" "C\r\n", {QStringLiteral("25°C")}},
        {"25\xB0" "C\r\n", {QStringLiteral("25°C")}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.dat"));
    for (const Case& c : cases) {
        // The same path serves every case; putFile opens it write-only, which empties it, so one
        // case's bytes never reach the next.
        putFile(path, c.content);
        const ReadResult r = readLines(path);
        EXPECT_EQ(r.lines, c.lines) << c.content.toStdString();
        // None of these inputs may count as damaged: a byte-order mark, bare CRs and a missing
        // last line end are all normal.
        EXPECT_FALSE(r.damaged()) << c.content.toStdString();
    }
}

TEST(EightBitFile, ReadingTellsWhatWasLeftOut)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        int maxLines;
        int maxLineLength;
        qsizetype lines;
        bool longLine, moreLines, control;
    };
    const QByteArray huge(3 * 1024 * 1024, 'x');
    // moreLines is set when a line beyond maxLines exists, even an empty one, but not when exactly
    // maxLines lines end the file, so the CR LF after the fourth line is not a fifth line.
    // longLine marks a cut line, and controlCharacters marks bytes such as 0x00 and 0x01 while a
    // tab counts as text. The binary case gives its length, 7, because the literal holds a NUL.
    const Case cases[] = {
        {"four lines of four", "1\r\n0\r\n1\r\n0\r\n", 4, 64, 4, false, false, false},
        {"a fifth line", "1\r\n0\r\n1\r\n0\r\n1", 4, 64, 4, false, true, false},
        {"an empty fifth line", "1\r\n0\r\n1\r\n0\r\n\r\n", 4, 64, 4, false, true, false},
        {"a long line", QByteArray(100, 'a') + "\r\nb\r\n", 4, 16, 2, true, false, false},
        {"a huge line", huge + "\nsecond\n", 2, 16, 2, true, false, false},
        {"binary bytes", QByteArray("1\r\n\x00\x01\r\n", 7), 4, 64, 2, false, false, true},
        {"a tab is text", "a\tb\r\n", 4, 64, 1, false, false, false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.dat"));
    for (const Case& c : cases) {
        putFile(path, c.content);
        const ReadResult r = readLines(path, c.maxLines, c.maxLineLength);
        EXPECT_EQ(r.lines.size(), c.lines) << c.name;
        EXPECT_EQ(r.longLine, c.longLine) << c.name;
        EXPECT_EQ(r.moreLines, c.moreLines) << c.name;
        EXPECT_EQ(r.controlCharacters, c.control) << c.name;
        // Every kept line must fit the limit itself, the cut ones included.
        for (const QString& line : r.lines) {
            EXPECT_LE(line.size(), c.maxLineLength) << c.name;
        }
    }
}

TEST(EightBitFile, MoveAsideKeepsTheFileOrLeavesItWhereItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ponte_kc.dat"));
    const QString aside = path + QStringLiteral(".bak");

    putFile(path, "damaged");
    // moveAside renames the damaged file to the .bak path and returns an empty text on success,
    // after which the original name is free.
    EXPECT_TRUE(moveAside(path, aside).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(fileBytes(aside), QByteArray("damaged"));

    // An older .bak is replaced in one step.
    putFile(path, "damaged again");
    EXPECT_TRUE(moveAside(path, aside).isEmpty());
    EXPECT_EQ(fileBytes(aside), QByteArray("damaged again"));

    // No .bak can be made where a folder or link stands: the file stays.
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    putFile(other, "someone else's");
    // Each occupant puts a folder, or on Unix a symbolic link to another file, where the .bak
    // would go; that other file must stay untouched.
    std::vector<std::function<void()>> occupants{[&] { ASSERT_TRUE(QDir().mkdir(aside)); }};
#ifdef Q_OS_UNIX
    // On Windows QFile::link makes a shell shortcut, an ordinary file.
    occupants.emplace_back([&] { ASSERT_TRUE(QFile::link(other, aside)); });
#endif
    for (const auto& occupy : occupants) {
        // remove takes away a file or link and removeRecursively a folder, so each round starts
        // with no .bak in place.
        QFile::remove(aside);
        QDir(aside).removeRecursively();
        occupy();
        putFile(path, "damaged");
        EXPECT_FALSE(moveAside(path, aside).isEmpty());
        // After a refused move the damaged file keeps its bytes, and nothing is written through
        // the link into its target.
        EXPECT_EQ(fileBytes(path), QByteArray("damaged"));
        EXPECT_EQ(fileBytes(other), QByteArray("someone else's"));
    }
}

TEST(EightBitFile, TheTemporaryFilesOfASaveCutShortAreRemoved)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = dir.filePath(QStringLiteral("opz.dat"));
    putFile(path, "1\r\n");
    // Only files named after the target plus a dot and six letters or digits count as leftovers. A
    // suffix of five or seven characters, .bak, another base name or an extra prefix keeps a file.
    const QStringList left = {QStringLiteral("opz.dat.aB3xY9"), QStringLiteral("opz.dat.000000")};
    const QStringList kept = {QStringLiteral("opz.dat.bak"), QStringLiteral("opz.dat.aB3xY"),
                              QStringLiteral("opz.dat.aB3xY9z"), QStringLiteral("ponte_kc.dat.aB3xY9"),
                              QStringLiteral("xopz.dat.aB3xY9")};
    for (const QString& name : left + kept) {
        putFile(folder.filePath(name), "x");
    }
    // A folder with a leftover's name is not a leftover.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("opz.dat.Folder")));

    // Only files next to path whose names start with its name are candidates, and path itself must
    // survive.
    removeInterruptedSaves(path);
    for (const QString& name : left) {
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    }
    for (const QString& name : kept + QStringList{QStringLiteral("opz.dat"), QStringLiteral("opz.dat.Folder")}) {
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    }
}

TEST(EightBitFile, LinksAndFoldersAreNeitherWrittenThroughNorReplaced)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Log_Ponte_Kerchunk.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Every refused path goes through all four calls; on Unix a link to an existing file and a
    // link to nowhere join the folder.
    QStringList refused{folder};
#ifdef Q_OS_UNIX
    const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
    putFile(target, "not ours\r\n");
    const QString link = dir.filePath(QStringLiteral("opz.dat"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString dangling = dir.filePath(QStringLiteral("ponte_kc.dat"));
    const QString nowhere = dir.filePath(QStringLiteral("nowhere.txt"));
    ASSERT_TRUE(QFile::link(nowhere, dangling));
    refused << link << dangling;
#endif

    for (const QString& path : std::as_const(refused)) {
        EXPECT_FALSE(writeLinesAtomically(path, {QStringLiteral("0")}).isEmpty()) << path.toStdString();
        EXPECT_FALSE(appendLines(path, {QStringLiteral("0")}).isEmpty()) << path.toStdString();
        EXPECT_FALSE(keepFrom(path, 0).isEmpty()) << path.toStdString();
        // Reading must also return an error for each of these paths instead of following the link.
        EXPECT_FALSE(readLines(path).error.isEmpty()) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
#ifdef Q_OS_UNIX
    // The target keeps its bytes, the dangling link has not created 'nowhere.txt', and both links
    // are still links, not replaced by files.
    EXPECT_EQ(fileBytes(target), QByteArray("not ours\r\n"));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
#endif
}

TEST(EightBitFile, KeepFromLeavesOnlyTheBytesAfterTheOffset)
{
    const QByteArray listed("vecchio record\r\n---\r\n");
    // keepFrom works on bytes: the 0xB0 byte and the 200 KiB run of 'x' in the newer part must
    // come through exactly.
    const QByteArray newer(QByteArray("nuovo \xb0 record\r\n") + QByteArray(200 * 1024, 'x') + "\r\n");
    struct Case
    {
        qint64 offset;
        QByteArray kept;
    };
    // An offset at the boundary keeps just the newer part, one at the end leaves an empty file,
    // and 0 keeps everything; "vecchio record\r\n---\r\n" is 21 bytes, so the first case keeps
    // from byte 21.
    const Case cases[] = {{listed.size(), newer}, {listed.size() + newer.size(), QByteArray()}, {0, listed + newer}};
    for (const Case& c : cases) {
        // A fresh folder for each case, so the file count at the end sees only this case's files.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Log_Ponte_Kerchunk.txt"));
        putFile(path, listed + newer);
        EXPECT_TRUE(keepFrom(path, c.offset).isEmpty()) << c.offset;
        EXPECT_EQ(fileBytes(path), c.kept) << c.offset;
        // QDir::Hidden adds hidden files to the count, so a hidden temporary file would show as
        // well.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "a temporary file was left";
    }
}

#ifdef Q_OS_UNIX
TEST(EightBitFile, AFifoIsNeitherReadNorWrittenNorWaitedOn)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("ponte_sl.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    using Call = std::function<bool()>;
    // Each call gives true when it refuses; the child turns that into exit code 0.
    const std::pair<const char*, Call> calls[] = {
        {"read", [&] { return !readLines(fifo).error.isEmpty(); }},
        {"replace", [&] { return !writeLinesAtomically(fifo, {QStringLiteral("0")}).isEmpty(); }},
        {"append", [&] { return !appendLines(fifo, {QStringLiteral("0")}).isEmpty(); }},
        {"keep the end", [&] { return !keepFrom(fifo, 0).isEmpty(); }},
    };
    for (const auto& [name, call] : calls) {
        // In a child of its own: opening a FIFO with nobody at the other end would block for good.
        const pg::test::ChildEnd end = pg::test::runInChild([&] { return call() ? 0 : 1; });
        EXPECT_FALSE(end.timedOut()) << name << " blocked on the FIFO";
        EXPECT_EQ(end.code, 0) << name << " did not refuse the FIFO";
        // The FIFO must still be there afterwards as a FIFO, not replaced by a regular file.
        EXPECT_FALSE(QFileInfo(fifo).isFile()) << name;
    }
}

TEST(EightBitFile, AFullDiskLeavesTheOldFileWholeAndSaysSo)
{
    struct Case
    {
        const char* name;
        bool append;
        QByteArray before;
        QStringList lines;
    };
    const Case cases[] = {
        {"replace opz.dat", false, "1\r\n0\r\n1\r\n0\r\n",
         {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}},
        {"replace with a longer file", false, "3\r\n", {QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("31")}},
        {"append a record", true, "record one\r\n", {QStringLiteral("record two"), QString(110, QLatin1Char('-'))}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.dat"));
        putFile(path, c.before);
        // An append's limit sits above the bytes already there, and a replace's counts from zero
        // because it writes its bytes into a fresh file. For the append case, "record one\r\n" is
        // 12 bytes and the new lines encode to 124 bytes, so the limit is 12 + 62 = 74.
        pg::test::ChildLimits limits;
        // The disk fills up half-way through the new bytes.
        limits.fileSizeLimit = (c.append ? c.before.size() : 0) + encodeLines(c.lines).size() / 2;
        const pg::test::ChildEnd end = pg::test::runInChild(
            [&] {
                const QString error = c.append ? appendLines(path, c.lines) : writeLinesAtomically(path, c.lines);
                // Success inside the child becomes exit code 1, so code 0 means the failure was
                // reported.
                return error.isEmpty() ? 1 : 0;
            },
            limits);
        EXPECT_EQ(end.code, 0) << c.name << ": the failure was reported as success";
        EXPECT_EQ(fileBytes(path), c.before) << c.name;
        // Only f.dat may remain, and hidden files are listed too, so no temporary file of the
        // failed save is left over.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f.dat")})
            << c.name << ": a temporary file was left";
    }
}
#endif
