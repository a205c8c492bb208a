/*
 * Tests the kerchunk settings in two places: checkSaveInputs, which turns three typed texts into
 * threshold, listen-only and reset values and reports one message per fallback in field order, and
 * loadSettingsFile/writeSettingsFile, which read, repair or recreate the settings file. The file
 * tests write raw bytes with putFile and then read the file back with fileBytes. Each case
 * therefore checks the returned settings and also whether the file on disk was kept, rewritten
 * with CRLF lines, or moved aside to a .bak copy.
 */
#include "sections/kerchunk/KerchunkSettings.h"
#include "sections/kerchunk/KerchunkTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestFiles.h"

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::kerchunk;

TEST(KerchunkSaveCheck, RangesFallbacksAndTheirMessagesInOrder)
{
    const QString t = texts::thresholdRange();
    const QString m = texts::listenOnlyRange();
    const QString r = texts::resetRange();
    const QString o = texts::resetAfterListenOnly();
    struct Case
    {
        const char* threshold;
        const char* listenOnly;
        const char* reset;
        KerchunkSettings expected;
        QStringList messages;
    };
    // From these cases, threshold falls back to 3 outside 3..30 and listen-only falls back to 5
    // outside 5..30. Reset must then exceed listen-only, or it becomes listen-only plus one with
    // message o. For example, "3","40","5" gives listen-only 5 with message m, and reset 5 is not
    // above 5, so it becomes 6 with message o. For "3","4","32", reset is out of range (r) and is
    // then raised to 6 (o).
    const Case cases[] = {
        {"15", "10", "20", {15, 10, 20}, {}},
        {"3", "5", "6", {3, 5, 6}, {}},
        {"30", "30", "31", {30, 30, 31}, {}},
        {"2", "5", "10", {3, 5, 10}, {t}},
        {"31", "5", "10", {3, 5, 10}, {t}},
        {"", "5", "10", {3, 5, 10}, {t}},
        {"ab", "5", "10", {3, 5, 10}, {t}},
        {"3", "40", "5", {3, 5, 6}, {m, o}},
        {"3", "30", "30", {3, 30, 31}, {o}},
        {"3", "10", "10", {3, 10, 11}, {o}},
        {"3", "4", "32", {3, 5, 6}, {m, r, o}},
        {"2", "40", "99", {3, 5, 6}, {t, m, r, o}},
        {"-5", "-1", "-9", {3, 5, 6}, {t, m, r, o}},
        // Numbers of a text: blanks skipped, halves to the even neighbour.
        {" 1 5", "9.5", "2 0", {15, 10, 20}, {}},
        {"2.5", "5.5", "12", {3, 6, 12}, {t}},
    };
    // The three inputs are streamed after each expectation so that a failure names its case.
    for (const Case& c : cases) {
        const SaveCheck check = checkSaveInputs(QString::fromUtf8(c.threshold), QString::fromUtf8(c.listenOnly),
                                                QString::fromUtf8(c.reset));
        EXPECT_EQ(check.settings, c.expected) << c.threshold << " " << c.listenOnly << " " << c.reset;
        EXPECT_EQ(check.messages(), c.messages) << c.threshold << " " << c.listenOnly << " " << c.reset;
    }
}

TEST(KerchunkSettingsFile, AMissingOrEmptyFileIsCreatedWithTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ponte_kc.dat"));
    // The first pass runs with no file at all. The second pass overwrites the file just created
    // with zero bytes, so both paths must recreate the defaults.
    for (bool empty : {false, true}) {
        if (empty) {
            putFile(path, QByteArray());
        }
        const SettingsLoad load = loadSettingsFile(path);
        EXPECT_TRUE(load.notice.isEmpty());
        EXPECT_EQ(load.settings, (KerchunkSettings{3, 5, 10}));
        EXPECT_EQ(fileBytes(path), QByteArray("3\r\n5\r\n10\r\n")) << empty;
    }
}

TEST(KerchunkSettingsFile, ValuesOutOfRangeTakeTheirFallbacksWithoutTheOrderCheck)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ponte_kc.dat"));
    struct Case
    {
        QByteArray content;
        KerchunkSettings expected;
        bool rewritten;
        QByteArray after; // empty: unchanged
    };
    // Loading checks each value's range but not the order: {3,20,10} is kept as is, and an
    // out-of-range reset falls back to 5 rather than being raised. Extra lines after the third and
    // a missing final line end are accepted without a rewrite. Rounding applies as when saving:
    // 2.5 becomes 2, which is out of range, so threshold falls back to 3, while 5.5 becomes 6.
    const Case cases[] = {
        {"3\r\n20\r\n10\r\n", {3, 20, 10}, false, {}},
        {"99\r\n2\r\n40\r\n", {3, 5, 5}, true, "3\r\n5\r\n5\r\n"},
        {"30\n30\n31\n", {30, 30, 31}, false, {}},
        {"15\r\n10\r\n20", {15, 10, 20}, false, {}},
        {"15\r\n10\r\n20\r\nmore\r\n", {15, 10, 20}, false, {}},
        {"x\r\n\r\n \r\n", {3, 5, 5}, true, "3\r\n5\r\n5\r\n"},
        {"2.5\r\n5.5\r\n31.5\r\n", {3, 6, 5}, true, "3\r\n6\r\n5\r\n"},
        {"-32768\r\n32767\r\n0\r\n", {3, 5, 5}, true, "3\r\n5\r\n5\r\n"},
        {"\x81\xff\r\n7\r\n8\r\n", {3, 7, 8}, true, "3\r\n7\r\n8\r\n"},
    };
    for (const Case& c : cases) {
        putFile(path, c.content);
        const SettingsLoad load = loadSettingsFile(path);
        EXPECT_TRUE(load.notice.isEmpty()) << c.content.constData();
        EXPECT_EQ(load.settings, c.expected) << c.content.constData();
        EXPECT_EQ(load.rewritten, c.rewritten) << c.content.constData();
        // An empty expected after means the load must leave the file byte for byte as written.
        EXPECT_EQ(fileBytes(path), c.after.isEmpty() ? c.content : c.after) << c.content.constData();
    }
}

TEST(KerchunkSettingsFile, ADamagedFileIsKeptAsBakAndReplacedByTheDefaults)
{
    // Unlike the 16-bit values above that only take fallbacks, these cases count as damage. They
    // have fewer than three lines, numbers beyond the 16-bit range (32767.5 rounds past it), nul
    // bytes, or a hundred-digit line.
    const QByteArray damaged[] = {
        "3\r\n5\r\n", "3", "\r\n", "3\r\n40000\r\n10\r\n", "3\r\n5\r\n-32769\r\n", "32767.5\r\n5\r\n10\r\n",
        QByteArray("3\r\n\x00\x00\r\n10\r\n", 9), QByteArray(100, '7') + "\r\n5\r\n10\r\n",
    };
    for (const QByteArray& content : damaged) {
        // A fresh directory per case keeps a .bak left by one case from being present during the
        // next.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ponte_kc.dat"));
        putFile(path, content);
        const SettingsLoad load = loadSettingsFile(path);
        EXPECT_EQ(load.settings, (KerchunkSettings{3, 5, 10})) << content.constData();
        EXPECT_EQ(fileBytes(path), QByteArray("3\r\n5\r\n10\r\n")) << content.constData();
        EXPECT_EQ(fileBytes(path + QStringLiteral(".bak")), content) << "what the file held is kept";
        // The notice is compared exactly, including its trailing space.
        EXPECT_EQ(load.notice, QStringLiteral("Il file ponte_kc.dat era danneggiato: è stato conservato come "
                                              "ponte_kc.dat.bak e sostituito con le impostazioni predefinite. "));
    }
}

TEST(KerchunkSettingsFile, LoneCrLineEndsAndAByteOrderMarkAreRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ponte_kc.dat"));
    // Lines ended by CR alone and a leading UTF-8 byte order mark are both accepted without a
    // rewrite.
    for (const QByteArray& content : {QByteArray("15\r10\r20\r"), QByteArray("\xEF\xBB\xBF" "15\r\n10\r\n20\r\n")}) {
        putFile(path, content);
        const SettingsLoad load = loadSettingsFile(path);
        EXPECT_TRUE(load.notice.isEmpty()) << load.notice.toStdString();
        EXPECT_EQ(load.settings, (KerchunkSettings{15, 10, 20}));
        EXPECT_EQ(fileBytes(path), content) << "a good file is not rewritten";
    }
}

TEST(KerchunkSettingsFile, AFileThatCannotBeReadIsLeftAndTheDefaultsHold)
{
    QTemporaryDir dir;
    // A folder in the file's place can be neither read nor replaced.
    const QString path = dir.filePath(QStringLiteral("ponte_kc.dat"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ponte_kc.dat")));
    const SettingsLoad load = loadSettingsFile(path);
    EXPECT_TRUE(load.notice.startsWith(QStringLiteral("Il file ponte_kc.dat non può essere letto"))) << load.notice.toStdString();
    EXPECT_EQ(load.settings, (KerchunkSettings{3, 5, 10}));
    EXPECT_TRUE(QFileInfo(path).isDir());
    // writeSettingsFile returns a non-empty text when it cannot write the file.
    EXPECT_FALSE(writeSettingsFile(path, {}).isEmpty());
}
