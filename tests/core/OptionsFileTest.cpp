/*
 * Tests OptionsFile, which reads and writes four on/off flags of SharedState as text lines, in the
 * order Kerchunk, Sleep, Tagline, minimise. Each case writes a file into a fresh temporary folder,
 * runs read or write, and checks the flags, the file's bytes and any notice returned; an empty
 * return means no problem. Damaged, missing, linked and special files, and the leftovers of a cut
 * save, each have their own test.
 */
#include "core/OptionsFile.h"
#include "core/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TestFiles.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::core;

namespace {

// Packs the four flags in the order their lines stand in the file, so cases compare whole arrays.
std::array<qint16, 4> flags(const SharedState& s)
{
    return {s.KerchunkActive, s.SleepActive, s.TaglineActive, s.MinimiseAfterMinute};
}

} // namespace

TEST(OptionsFile, ReadsEachLineByItsOwnRule)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        // before seeds the state, so a case can tell a flag read from the file from one the file
        // left untouched.
        std::array<qint16, 4> before;
        std::array<qint16, 4> after;
    };
    // In "missing lines keep what they had", only the first line "0" is read, so Kerchunk drops to
    // 0 and the other three stay 1. In the blank-or-word case, " 1", "si" and "1 " all read 0,
    // while a bare "1" reads 1.
    const Case cases[] = {
        {"all on", "1\r\n1\r\n1\r\n1\r\n", {0, 0, 0, 0}, {1, 1, 1, 1}},
        {"lf only", "1\n0\n1\n0\n", {0, 0, 0, 0}, {1, 0, 1, 0}},
        {"two lines keep the others", "1\r\n1\r\n", {0, 0, 0, 0}, {1, 1, 0, 0}},
        {"missing lines keep what they had", "0\r\n", {1, 1, 1, 1}, {0, 1, 1, 1}},
        {"leading blank or word reads 0", " 1\r\nsi\r\n1 \r\n1\r\n", {1, 1, 1, 0}, {0, 0, 0, 1}},
        {"no final line end", "1\r\n0\r\n0\r\n1", {0, 0, 0, 0}, {1, 0, 0, 1}},
        {"lines past four ignored", "1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n", {0, 0, 0, 0}, {1, 1, 1, 1}},
        {"lone CR line ends", "1\r1\r0\r1\r", {0, 0, 0, 0}, {1, 1, 0, 1}},
        {"byte-order mark", "\xEF\xBB\xBF" "1\r\n1\r\n1\r\n1\r\n", {0, 0, 0, 0}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("opz.dat"));
        putFile(path, c.content);
        SharedState state;
        state.KerchunkActive = c.before[0];
        state.SleepActive = c.before[1];
        state.TaglineActive = c.before[2];
        state.MinimiseAfterMinute = c.before[3];
        EXPECT_TRUE(OptionsFile::read(path, state).isEmpty()) << c.name;
        EXPECT_EQ(flags(state), c.after) << c.name;
        EXPECT_EQ(fileBytes(path), c.content) << c.name << ": reading never rewrites a file with content";
    }
}

TEST(OptionsFile, AMissingOrEmptyFileBecomesFourZeroLines)
{
    for (const bool exists : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("opz.dat"));
        if (exists) {
            putFile(path, {});
        }
        SharedState state;
        state.KerchunkActive = state.SleepActive = state.TaglineActive = state.MinimiseAfterMinute = 1;
        EXPECT_TRUE(OptionsFile::read(path, state).isEmpty());
        // A missing file and an empty one both zero every flag and leave four "0" lines with CR LF
        // ends.
        EXPECT_EQ(flags(state), (std::array<qint16, 4>{0, 0, 0, 0}));
        EXPECT_EQ(fileBytes(path), QByteArray("0\r\n0\r\n0\r\n0\r\n"));
    }
}

TEST(OptionsFile, WritesTheFourFlagsInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opz.dat"));
    SharedState state;
    state.KerchunkActive = 1;
    state.TaglineActive = 1;
    EXPECT_TRUE(OptionsFile::write(path, state).isEmpty());
    // Unset flags are written as 0, and each line ends in CR LF.
    EXPECT_EQ(fileBytes(path), QByteArray("1\r\n0\r\n1\r\n0\r\n"));
}

TEST(OptionsFile, AnUnwritableFolderIsReportedNotFatal)
{
    SharedState state;
    state.KerchunkActive = 1;
    // This folder cannot exist, so the file can be neither read nor made. read still zeroes the
    // flags and returns the problem as text.
    const QString error = OptionsFile::read(QStringLiteral("/nonexistent-folder/opz.dat"), state);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(flags(state), (std::array<qint16, 4>{0, 0, 0, 0}));
}

TEST(OptionsFile, ADamagedFileIsKeptAsBakAndReplacedByZeros)
{
    // Binary bytes, and 200 bytes of '1' with no line end, both count as damaged.
    const QByteArray damaged[] = {QByteArray("\x00\xff\x01\r\n\x80", 6), QByteArray(200, '1')};
    for (const QByteArray& content : damaged) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("opz.dat"));
        putFile(path, content);
        SharedState state;
        state.KerchunkActive = state.SleepActive = state.TaglineActive = state.MinimiseAfterMinute = 1;
        const QString notice = OptionsFile::read(path, state);
        EXPECT_TRUE(notice.contains(QStringLiteral("opz.dat.bak"))) << notice.toStdString();
        EXPECT_EQ(flags(state), (std::array<qint16, 4>{0, 0, 0, 0}));
        EXPECT_EQ(fileBytes(path), QByteArray("0\r\n0\r\n0\r\n0\r\n"));
        // The damaged bytes survive unchanged in opz.dat.bak, beside the new file of zeros.
        EXPECT_EQ(fileBytes(path + QStringLiteral(".bak")), content);
    }
}

TEST(OptionsFile, ADamagedFileStaysWhenNoBakCanBeMade)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opz.dat"));
    const QByteArray content("\x01\x02\r\n");
    putFile(path, content);
    // A folder named opz.dat.bak blocks the copy, so the damaged file is kept as it is and the
    // notice says it could not be kept.
    ASSERT_TRUE(QDir().mkdir(path + QStringLiteral(".bak")));
    SharedState state;
    const QString notice = OptionsFile::read(path, state);
    EXPECT_TRUE(notice.contains(QStringLiteral("non è stato possibile conservarlo"))) << notice.toStdString();
    EXPECT_EQ(fileBytes(path), content);
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".bak")).isDir());
}

TEST(OptionsFile, WhatIsNotARegularFileIsLeftAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opz.dat"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    putFile(elsewhere, "1\r\n1\r\n1\r\n1\r\n");
    // For a symbolic link to another file, read and write both refuse and report. The link stays,
    // and its target keeps all four 1 lines.
    ASSERT_TRUE(QFile::link(elsewhere, path));
    SharedState state;
    EXPECT_TRUE(OptionsFile::read(path, state).contains(QStringLiteral("opz.dat")));
    EXPECT_FALSE(OptionsFile::write(path, state).isEmpty());
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(fileBytes(elsewhere), QByteArray("1\r\n1\r\n1\r\n1\r\n"));
#ifdef Q_OS_UNIX
    QFile::remove(path);
    // Opening a FIFO for reading or writing blocks until the other end is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The child's end code is 0 only when both read and write reported a problem.
    const pg::test::ChildEnd end = pg::test::runInChild([&] {
        SharedState fresh;
        return !OptionsFile::read(path, fresh).isEmpty() && !OptionsFile::write(path, fresh).isEmpty() ? 0 : 1;
    });
    EXPECT_EQ(end.code, 0) << "the FIFO was waited on or written";
#endif
}

TEST(OptionsFile, ReadingRemovesTheLeftoversOfASaveCutShort)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opz.dat"));
    putFile(path, "1\r\n0\r\n0\r\n0\r\n");
    // A file named like opz.dat plus a suffix, with a half-written body, is what a cut-short save
    // leaves; after read only opz.dat remains.
    putFile(path + QStringLiteral(".Xy12AB"), "0\r\n0");
    SharedState state;
    EXPECT_TRUE(OptionsFile::read(path, state).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("opz.dat")});
}
