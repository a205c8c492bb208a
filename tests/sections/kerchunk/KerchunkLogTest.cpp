/*
 * Checks the two halves of the Kerchunk log. logRecord turns one series' values into a four-line
 * record, and appendRecord appends it in the eight-bit code page with CRLF line ends. LogSnapshot
 * lists a log for viewing and can later delete what it listed. A snapshot is opened from a path or
 * built from bytes, indexed with indexSome or indexAll, then read by row with line or rawLine. Its
 * Limits cap the bytes read from the file's end and the lines kept. appendRecord and error()
 * report failure as a non-empty string; an empty string means success.
 */
#include "sections/kerchunk/KerchunkLog.h"
#include "sections/kerchunk/KerchunkTexts.h"
#include "sections/kerchunk/LogSnapshot.h"
#include "text/EightBitFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "ChildProcess.h"
#include "TestFiles.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::kerchunk;

namespace {



// The separator that closes each record: 110 hyphens, matched as bytes in the file and as the last
// listed row of a record.
const QByteArray hyphens(110, '-');

// Values of the record that opens the expected bytes below, so a change here changes those
// expectations too.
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

// Two appended records must come out byte for byte. Each has a date line naming the threshold, a
// line with the three durations in order, a line that depends on RecordKind, and the hyphen line.
// Started reports the listen-only minutes; NotStarted says the link was already in Listen Only and
// leaves the minutes out.
TEST(KerchunkLog, RecordsAreFourLinesInTheEightBitCodePageWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(texts::logFileName());
    ASSERT_TRUE(appendRecord(path, logRecord(RecordKind::Started, example())).isEmpty());
    // Every field differs from example(), so each value is seen to land in its own place in the
    // second record.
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

// Each number is written after one leading blank, and a minus sign takes that blank's place: -1
// gives "di-1" and 32767 gives "di 32767". The record is checked as text, before encoding.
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
    // Appending first ends the unterminated line with CRLF, so the record starts on a line of its
    // own. The earlier bytes stay as they were, even those outside the code page.
    ASSERT_TRUE(appendRecord(path, logRecord(RecordKind::NotStarted, example())).isEmpty());
    const QByteArray after = fileBytes(path);
    EXPECT_TRUE(after.startsWith(before + "\r\n24/03/2025 ore ")) << after.left(80).constData();
    EXPECT_TRUE(after.endsWith(hyphens + "\r\n"));
}

// A directory in place of the log makes the open fail, and appendRecord must return that failure
// as a non-empty error.
TEST(KerchunkLog, AnUnwritableLogReportsItsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(texts::logFileName()));
    EXPECT_FALSE(appendRecord(dir.filePath(texts::logFileName()), logRecord(RecordKind::Started, example())).isEmpty());
}

// Blank and whitespace-only lines are dropped, and trailing spaces are trimmed. Leading blanks and
// trailing tabs are kept. Both CRLF and a lone LF end a line, a last line without a line end is
// still listed, and empty input gives no rows.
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
        LogSnapshot snapshot = LogSnapshot::fromBytes(c.bytes);
        snapshot.indexAll();
        QStringList lines;
        for (int row = 0; row < snapshot.size(); ++row) {
            lines << snapshot.line(row);
        }
        EXPECT_EQ(lines, c.lines) << c.bytes.constData();
    }
}

TEST(LogSnapshot, InvalidBytesAreShownNotFatal)
{
    // The length is given so the NUL is kept. The NUL and each byte the test calls invalid still
    // give one character each: 3 in the first line and 5 in the second.
    LogSnapshot snapshot = LogSnapshot::fromBytes(QByteArray("a\x00z\r\n\x81\x8d\x8f\x90\x9d\r\n", 12));
    snapshot.indexAll();
    ASSERT_EQ(snapshot.size(), 2);
    EXPECT_EQ(snapshot.line(0).size(), 3);
    EXPECT_EQ(snapshot.line(1).size(), 5);
    EXPECT_EQ(snapshot.line(2), QString()) << "a row past the end is empty";
}

// With maxBytes, only that many bytes are read from the end. A line the cut falls inside is left
// out; a line beginning exactly at the cut is kept. The file is 34 bytes (18 + 9 + 7), so 12 takes
// "nda\r\nterza\r\n" and 16 takes exactly the last two lines.
TEST(LogSnapshot, ALogLargerThanTheLimitIsListedFromItsNewestWholeLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(texts::logFileName());
    putFile(path, "prima riga lunga\r\nseconda\r\nterza\r\n");
    LogSnapshot whole = LogSnapshot::open(path);
    whole.indexAll();
    // Read whole, the snapshot does not start late and lists all three lines.
    EXPECT_FALSE(whole.startsLate());
    EXPECT_EQ(whole.size(), 3);

    struct Case
    {
        qint64 maxBytes;
        QStringList lines;
    };
    const Case cases[] = {
        {12, {QStringLiteral("terza")}},                           // "nda\r\nterza\r\n": the cut line is left out
        {7, {QStringLiteral("terza")}},                            // "terza\r\n" begins a line: it is listed
        {16, {QStringLiteral("seconda"), QStringLiteral("terza")}}, // "seconda\r\nterza\r\n"
        {3, {}},
    };
    for (const Case& c : cases) {
        // Only maxBytes changes; maxLines keeps its default from Limits.
        LogSnapshot part = LogSnapshot::open(path, {c.maxBytes, LogSnapshot::Limits{}.maxLines});
        part.indexAll();
        EXPECT_TRUE(part.startsLate());
        // A cut start is reported by startsLate, not as an error.
        EXPECT_TRUE(part.error().isEmpty());
        QStringList lines;
        for (int row = 0; row < part.size(); ++row) {
            lines << part.line(row);
        }
        EXPECT_EQ(lines, c.lines) << c.maxBytes;
    }
}

// A line keeps at most maxLineBytes characters, and a longer one ends in an ellipsis after them.
// Blanks that only trail the line are trimmed first, so they never cause a cut. Control characters
// other than tab, including a lone CR, ESC and DEL, show as the replacement character.
TEST(LogSnapshot, LongLinesAreCutAndControlCharactersShownAsReplacements)
{
    const QString cut(QChar(0x2026));
    const QString replacement(QChar::ReplacementCharacter);
    // The longest text a line may keep; a cut line has the ellipsis added after it.
    const QString xs(LogSnapshot::maxLineBytes, QLatin1Char('x'));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"a line of 5000 bytes", QByteArray(5000, 'x') + "\r\nbreve\r\n", {xs + cut, QStringLiteral("breve")}},
        {"one byte too long", QByteArray(LogSnapshot::maxLineBytes + 1, 'x') + "\r\n", {xs + cut}},
        {"as long as allowed", QByteArray(LogSnapshot::maxLineBytes, 'x') + "\r\n", {xs}},
        {"long only by its trailing blanks", QByteArray(LogSnapshot::maxLineBytes, 'x') + QByteArray(3000, ' ') + "\r\n",
         {xs}},
        {"3 MB without a line end", QByteArray(3 * 1024 * 1024, 'x'), {xs + cut}},
        {"3 MB of blanks", QByteArray(3 * 1024 * 1024, ' ') + "\r\nfine", {QStringLiteral("fine")}},
        {"control characters", QByteArray("a\x01" "b\x1b" "[31m\x7f\rc\td\r\n"),
         {QStringLiteral("a") + replacement + QStringLiteral("b") + replacement + QStringLiteral("[31m") + replacement +
          replacement + QStringLiteral("c\td")}},
        {"only NUL bytes", QByteArray(3, '\0'), {QString(3, QChar::ReplacementCharacter)}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(texts::logFileName());
    for (const Case& c : cases) {
        putFile(path, c.bytes);
        // From the file, read a slice at a time, and from the same bytes in memory.
        LogSnapshot fromFile = LogSnapshot::open(path);
        LogSnapshot fromBytes = LogSnapshot::fromBytes(c.bytes);
        // Both sources must list the same rows, and rawLine stays within maxLineBytes whatever the
        // input.
        for (LogSnapshot* snapshot : {&fromFile, &fromBytes}) {
            snapshot->indexAll();
            QStringList lines;
            for (int row = 0; row < snapshot->size(); ++row) {
                lines << snapshot->line(row);
                EXPECT_LE(snapshot->rawLine(row).size(), LogSnapshot::maxLineBytes) << c.name;
            }
            EXPECT_EQ(lines, c.lines) << c.name;
        }
    }
}

// open reads nothing. The first indexSome call indexes one slice and returns false here, leaving
// the file far from fully read. The snapshot ends where the file ended when it was opened, so
// lines appended afterwards are not listed.
TEST(LogSnapshot, IndexesASliceAtATimeAndListsTheFileAsItWasWhenOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(texts::logFileName());
    const int records = 3000; // some 900 kB: several slices
    QStringList lines;
    for (int i = 0; i < records; ++i) {
        RecordValues v = example();
        // Each record differs in its minutes, and every value fits a qint16.
        v.listenOnlyMinutes = qint16(i % 30000);
        lines << logRecord(RecordKind::Started, v);
    }
    ASSERT_TRUE(pg::text::appendLines(path, lines).isEmpty());
    // The file is over three slices, so a single indexSome cannot finish it.
    ASSERT_GT(QFileInfo(path).size(), 3 * LogSnapshot::sliceBytes);

    LogSnapshot snapshot = LogSnapshot::open(path);
    EXPECT_EQ(snapshot.size(), 0) << "nothing is read before it is asked for";
    EXPECT_FALSE(snapshot.indexSome());
    EXPECT_GT(snapshot.size(), 0);
    // Each record is four lines, so 4 * records is the full count.
    EXPECT_LT(snapshot.size(), 4 * records);
    // A record written while the list is being made is not part of it.
    RecordValues later = example();
    later.time = QStringLiteral("23:59:59");
    ASSERT_TRUE(appendRecord(path, logRecord(RecordKind::NotStarted, later)).isEmpty());
    snapshot.indexAll();
    // The count matches only the records written before open; the later record's four lines are
    // absent.
    ASSERT_EQ(snapshot.size(), 4 * records);
    EXPECT_EQ(snapshot.line(0), lines[0]);
    EXPECT_EQ(snapshot.line(4 * records - 2), lines[4 * records - 2]);
    EXPECT_EQ(snapshot.line(4 * records - 1), QString(110, QLatin1Char('-')));
    // Row 2001 is read after the last rows, out of file order.
    EXPECT_EQ(snapshot.line(2001), lines[2001]) << "rows read again after scrolling";
}

// With maxLines 8, only the newest lines are kept, and linesLeftOut reports that some were
// dropped. The test allows fewer than 8 rows, so it checks only that the rows kept are the last
// ones, in order.
TEST(LogSnapshot, BeyondTheLineLimitTheOldestLinesAreLeftOut)
{
    QByteArray bytes;
    for (int i = 0; i < 20; ++i) {
        bytes += "riga " + QByteArray::number(i) + "\r\n";
    }
    LogSnapshot snapshot = LogSnapshot::fromBytes(bytes, {LogSnapshot::Limits{}.maxBytes, 8});
    snapshot.indexAll();
    EXPECT_TRUE(snapshot.linesLeftOut());
    ASSERT_GT(snapshot.size(), 0);
    EXPECT_LE(snapshot.size(), 8);
    for (int row = 0; row < snapshot.size(); ++row) {
        EXPECT_EQ(snapshot.line(row), QStringLiteral("riga %1").arg(20 - snapshot.size() + row));
    }
}

// removeListed deletes the file only while it still holds exactly the listed bytes. When more was
// appended after them, it drops just the listed prefix and reports NewerKept. Any other change
// leaves the file alone and gives Changed.
TEST(LogSnapshot, DeletingNeverRemovesWhatWasWrittenAfterTheListWasRead)
{
    const QByteArray listed = QByteArray("24/03/2025 ore 21:15:07 - primo\r\n") + hyphens + "\r\n";
    const QByteArray newer = QByteArray("24/03/2025 ore 21:20:00 - nuovo\r\n") + hyphens + "\r\n";
    using Removal = LogSnapshot::Removal;
    struct Case
    {
        const char* name;
        std::function<void(const QString& path)> meanwhile;
        Removal removal;
        QByteArray after; // "<missing>" when the file is gone
    };
    const QByteArray missing("<missing>");
    // The last case keeps the same length for the listed part and adds newer bytes after it, but
    // its first byte differs. The listed part is therefore compared by content, not only by size.
    const Case cases[] = {
        {"nothing written meanwhile", [](const QString&) {}, Removal::Removed, missing},
        {"a record appended",
         [&](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(newer);
         },
         Removal::NewerKept, newer},
        {"already deleted", [](const QString& path) { QFile::remove(path); }, Removal::Removed, missing},
        {"rewritten shorter", [](const QString& path) { putFile(path, "altro\r\n"); }, Removal::Changed,
         QByteArray("altro\r\n")},
        {"rewritten at its start", [&](const QString& path) { putFile(path, "X" + listed.mid(1) + newer); },
         Removal::Changed, "X" + listed.mid(1) + newer},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(texts::logFileName());
        putFile(path, listed);
        LogSnapshot snapshot = LogSnapshot::open(path);
        snapshot.indexAll();
        c.meanwhile(path);
        const LogSnapshot::RemovalResult result = snapshot.removeListed();
        EXPECT_EQ(result.removal, c.removal) << c.name << " " << result.error.toStdString();
        EXPECT_EQ(fileBytes(path), c.after) << c.name;
        // QDir::Hidden also counts dot files, so a hidden temporary file would be seen. With the
        // log gone, the directory must be empty.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.after == missing ? 0 : 1)
            << c.name << ": a temporary file was left";
    }
}

// Both a missing file and a directory in its place give a non-empty error from open.
TEST(LogSnapshot, AFileThatCannotBeReadGivesAnError)
{
    QTemporaryDir dir;
    EXPECT_FALSE(LogSnapshot::open(dir.filePath(QStringLiteral("assente.txt"))).error().isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkdir(texts::logFileName()));
    EXPECT_FALSE(LogSnapshot::open(dir.filePath(texts::logFileName())).error().isEmpty());
}

// appendRecord must refuse a symbolic link at the log's path and leave the link's target
// untouched. On Unix it must also not block on a FIFO there.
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
    // The append runs in a child process, so a hang shows as a timeout and does not stop the run.
    // The child exits 1 if the append reported success, so code 0 means it refused.
    const pg::test::ChildEnd end = pg::test::runInChild([&] { return appendRecord(log, record).isEmpty() ? 1 : 0; });
    EXPECT_FALSE(end.timedOut()) << "the FIFO was waited on";
    EXPECT_EQ(end.code, 0);
#endif
}
