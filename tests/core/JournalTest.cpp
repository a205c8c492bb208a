#include "core/Journal.h"
#include "host/Clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LocalTime.h"
#include "TestFiles.h"

using namespace pg;
using pg::test::at;
using pg::test::fileBytes;
using pg::test::putFile;

TEST(Journal, AppendsDatedUtf8LinesWithCrLf)
{
    QTemporaryDir dir;
    host::FakeClock clock{at(2026, 12, 13, 0, 5, 7)};
    core::Journal journal(clock, dir.path());
    journal.record(QStringLiteral("Collegato a *ITALINK*"));
    clock.advance(std::chrono::seconds(60));
    journal.record(QStringLiteral("Città\r\nsu due righe"));

    EXPECT_EQ(fileBytes(journal.path()),
              QByteArray("13/12/2026 00:05:07  Collegato a *ITALINK*\r\n"
                         "13/12/2026 00:06:07  Citt\xC3\xA0  su due righe\r\n"));
    EXPECT_TRUE(journal.contains(QStringLiteral("*ITALINK*")));
    EXPECT_TRUE(journal.lastError().isEmpty());
}

TEST(Journal, KeepsWhatWasThereAndRotatesKeepingAFewFiles)
{
    QTemporaryDir dir;
    host::FakeClock clock{at(2026, 12, 13, 10, 0)};
    const QString path = dir.filePath(QString::fromLatin1(core::Journal::fileName));
    putFile(path, "earlier run\r\n");
    core::Journal journal(clock, dir.path(), 200, 2);
    for (int i = 0; i < 30; ++i) {
        journal.record(QStringLiteral("riga %1").arg(i));
    }
    const QDir folder(dir.path());
    EXPECT_TRUE(folder.exists(core::Journal::rotatedName(1)));
    EXPECT_TRUE(folder.exists(core::Journal::rotatedName(2)));
    EXPECT_FALSE(folder.exists(core::Journal::rotatedName(3)));
    EXPECT_LE(QFile(path).size(), 200);
    EXPECT_TRUE(fileBytes(path).endsWith("riga 29\r\n"));
    EXPECT_TRUE(fileBytes(folder.filePath(core::Journal::rotatedName(1))).endsWith("\r\n"));
}

TEST(Journal, NeverWritesThroughALinkAndCarriesOnInMemory)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("victim.txt"));
    putFile(target, "untouched");
    ASSERT_TRUE(QFile::link(target, dir.filePath(QString::fromLatin1(core::Journal::fileName))));
    host::FakeClock clock{at(2026, 12, 13, 10, 0)};
    core::Journal journal(clock, dir.path());
    journal.record(QStringLiteral("Avvio"));

    EXPECT_EQ(fileBytes(target), QByteArray("untouched"));
    EXPECT_FALSE(journal.lastError().isEmpty());
    EXPECT_TRUE(journal.contains(QStringLiteral("Avvio")));
}

TEST(Journal, InMemoryKeepsOnlyTheLatestLines)
{
    host::FakeClock clock{at(2026, 12, 13, 10, 0)};
    core::Journal journal(clock);
    for (int i = 0; i < core::Journal::memoryLines + 10; ++i) {
        journal.record(QStringLiteral("r%1").arg(i));
    }
    const QStringList lines = journal.lines();
    ASSERT_EQ(lines.size(), core::Journal::memoryLines);
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral("  r10")));
    EXPECT_TRUE(journal.path().isEmpty());
}
