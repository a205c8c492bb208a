#include "sections/kerchunk/KerchunkLog.h"
#include "sections/kerchunk/KerchunkTexts.h"
#include "sections/kerchunk/LogSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TestFiles.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::kerchunk;

namespace {



const QByteArray hyphens(110, '-');

RecordValues example()
{
    RecordValues v;
    v.date = logDate(QDate(2025, 3, 24));
    v.time = QStringLiteral("21:15:07");
    v.thresholdSeconds = 15;
    v.durations = {2, 1, 0};
    v.listenOnlyMinutes = 10;
    return v;
}

} // namespace

TEST(KerchunkLog, RecordsAreFourLinesInTheEightBitCodePageWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(texts::logFileName());
    ASSERT_TRUE(appendRecord(path, logRecord(RecordKind::Started, example())).isEmpty());
    RecordValues other = example();
    other.time = QStringLiteral("08:00:59");
    other.date = logDate(QDate(2026, 1, 5));
    other.thresholdSeconds = 3;
    other.durations = {0, 2, 1};
    ASSERT_TRUE(appendRecord(path, logRecord(RecordKind::NotStarted, other)).isEmpty());

    const QByteArray expected =
        "24/03/2025 ore 21:15:07 - Sono stati rilevati tre RX Locali di durata inferiore a 15 secondi per come "
        "definito.\r\n"
        "1\xb0 RX Locale di 2 secondi - 2\xb0 RX Locale di 1 secondi - 3\xb0 RX Locale di 0 secondi\r\n"
        "La procedura \xe9 stata avviata: il tuo Link \xe9 rimasto in Listen Only per 10 minuti, per come "
        "definito.\r\n" +
        hyphens + "\r\n" +
        "05/01/2026 ore 08:00:59 - Sono stati rilevati tre RX Locali di durata inferiore a 3 secondi per come "
        "definito.\r\n"
        "1\xb0 RX Locale di 0 secondi - 2\xb0 RX Locale di 2 secondi - 3\xb0 RX Locale di 1 secondi\r\n"
        "La procedura non \xe9 stata avviata perch\xe8 il tuo Link risulta gi\xe0 in Listen Only\r\n" +
        hyphens + "\r\n";
    EXPECT_EQ(fileBytes(path), expected);
}

TEST(KerchunkLog, NumbersInARecordHaveOneLeadingBlankOrTheirSign)
{
    RecordValues v = example();
    v.durations = {-1, 32767, 0};
    const QStringList lines = logRecord(RecordKind::Started, v);
    EXPECT_EQ(lines[1], QStringLiteral("1° RX Locale di-1 secondi - 2° RX Locale di 32767 secondi - 3° RX Locale di 0 secondi"));
}

TEST(KerchunkLog, AppendingNeverTouchesWhatIsAlreadyWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(texts::logFileName());
    // An earlier line left without its line end by a hand edit, with bytes outside the code page.
    const QByteArray before("vecchia riga \x81\x90 senza fine");
    putFile(path, before);
    ASSERT_TRUE(appendRecord(path, logRecord(RecordKind::NotStarted, example())).isEmpty());
    const QByteArray after = fileBytes(path);
    EXPECT_TRUE(after.startsWith(before + "\r\n24/03/2025 ore ")) << after.left(80).constData();
    EXPECT_TRUE(after.endsWith(hyphens + "\r\n"));
}

TEST(KerchunkLog, AnUnwritableLogReportsItsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(texts::logFileName()));
    EXPECT_FALSE(appendRecord(dir.filePath(texts::logFileName()), logRecord(RecordKind::Started, example())).isEmpty());
}

TEST(LogSnapshot, ListsTheNonBlankLinesWithoutTrailingBlanksInTheFilesOrder)
{
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n\r\n   \r\n", {}},
        {"uno\r\ndue", {QStringLiteral("uno"), QStringLiteral("due")}},
        {"uno   \r\n\r\n  due  \r\n    \r\ntre\n", {QStringLiteral("uno"), QStringLiteral("  due"), QStringLiteral("tre")}},
        {"1\xb0 RX \xe9\r\n", {QStringLiteral("1° RX é")}},
        {"a\tb\t\r\n", {QStringLiteral("a\tb\t")}},
    };
    for (const Case& c : cases) {
        const LogSnapshot snapshot = LogSnapshot::fromBytes(c.bytes);
        QStringList lines;
        for (int row = 0; row < snapshot.size(); ++row) {
            lines << snapshot.line(row);
        }
        EXPECT_EQ(lines, c.lines) << c.bytes.constData();
    }
}

TEST(LogSnapshot, InvalidBytesAreShownNotFatal)
{
    const LogSnapshot snapshot = LogSnapshot::fromBytes(QByteArray("a\x00z\r\n\x81\x8d\x8f\x90\x9d\r\n", 12));
    ASSERT_EQ(snapshot.size(), 2);
    EXPECT_EQ(snapshot.line(0).size(), 3);
    EXPECT_EQ(snapshot.line(1).size(), 5);
    EXPECT_EQ(snapshot.line(2), QString()) << "a row past the end is empty";
}

TEST(LogSnapshot, ALogLargerThanTheLimitIsListedFromItsNewestWholeLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(texts::logFileName());
    putFile(path, "prima riga lunga\r\nseconda\r\nterza\r\n");
    const LogSnapshot whole = LogSnapshot::read(path);
    EXPECT_FALSE(whole.isPartial());
    EXPECT_EQ(whole.size(), 3);

    const LogSnapshot part = LogSnapshot::read(path, 12); // "nda\r\nterza\r\n"
    EXPECT_TRUE(part.isPartial());
    EXPECT_TRUE(part.error().isEmpty());
    ASSERT_EQ(part.size(), 1);
    EXPECT_EQ(part.line(0), QStringLiteral("terza"));
}

TEST(LogSnapshot, AFileThatCannotBeReadGivesAnError)
{
    QTemporaryDir dir;
    EXPECT_FALSE(LogSnapshot::read(dir.filePath(QStringLiteral("assente.txt"))).error().isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkdir(texts::logFileName()));
    EXPECT_FALSE(LogSnapshot::read(dir.filePath(texts::logFileName())).error().isEmpty());
}

TEST(KerchunkLogFile, ARecordIsAppendedOnlyToARegularFile)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Log_Ponte_Kerchunk.txt"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    pg::test::putFile(elsewhere, "not a log\r\n");
    ASSERT_TRUE(QFile::link(elsewhere, log));
    const QStringList record = logRecord(RecordKind::Started, RecordValues{});
    EXPECT_FALSE(appendRecord(log, record).isEmpty());
    EXPECT_EQ(pg::test::fileBytes(elsewhere), QByteArray("not a log\r\n")) << "written through the link";
#ifdef Q_OS_UNIX
    QFile::remove(log);
    ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    const pg::test::ChildEnd end = pg::test::runInChild([&] { return appendRecord(log, record).isEmpty() ? 1 : 0; });
    EXPECT_FALSE(end.timedOut()) << "the FIFO was waited on";
    EXPECT_EQ(end.code, 0);
#endif
}
