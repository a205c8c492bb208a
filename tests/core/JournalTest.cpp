/*
 * Checks core::Journal, which stamps each recorded message with the time of a host::FakeClock and
 * appends it to a file in a given folder, keeping the latest lines in memory as well. Construction
 * takes the clock, the folder and, optionally, a size to rotate at and how many older files to
 * keep; record() then writes, while path(), lines(), contains() and lastError() report the result.
 * Rotation moves the full file to numbered names from rotatedName(), and any name already taken by
 * a folder or a link is left alone. A journal made without a folder works only in memory.
 */
#include "core/Journal.h"
#include "host/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "LocalTime.h"
#include "TestFiles.h"

using namespace pg;
using pg::test::at;
using pg::test::fileBytes;
using pg::test::putFile;

TEST(Journal, AppendsDatedUtf8LinesWithCrLf)
{
    QTemporaryDir dir;
    // at() builds a local date and time, so the first stamp reads 00:05:07 and the second, after a
    // 60-second advance, reads 00:06:07.
    host::FakeClock clock{at(2026, 12, 13, 0, 5, 7)};
    core::Journal journal(clock, dir.path());
    journal.record(QStringLiteral("Collegato a *ITALINK*"));
    clock.advance(std::chrono::seconds(60));
    // The CR LF inside the message turns into two spaces, so every record stays on one journal
    // line; the accented letter must come out as its UTF-8 bytes.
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
    // A journal left by an earlier run is kept, not truncated, when the new one opens.
    putFile(path, "earlier run\r\n");
    // Rotate past 200 bytes, keep 2 older files: each line such as "13/12/2026 10:00:00  riga 12"
    // plus CR LF is 29 or 30 bytes, so 30 lines come to about 890 bytes and force several
    // rotations.
    core::Journal journal(clock, dir.path(), 200, 2);
    for (int i = 0; i < 30; ++i) {
        journal.record(QStringLiteral("riga %1").arg(i));
    }
    const QDir folder(dir.path());
    EXPECT_TRUE(folder.exists(core::Journal::rotatedName(1)));
    EXPECT_TRUE(folder.exists(core::Journal::rotatedName(2)));
    // Only two older names are kept, so a third must never appear however many rotations run.
    EXPECT_FALSE(folder.exists(core::Journal::rotatedName(3)));
    EXPECT_LE(QFile(path).size(), 200);
    EXPECT_TRUE(fileBytes(path).endsWith("riga 29\r\n"));
    // A rotated file ends on a complete line, so rotation never splits a record between two files.
    EXPECT_TRUE(fileBytes(folder.filePath(core::Journal::rotatedName(1))).endsWith("\r\n"));
}

TEST(Journal, NeverWritesThroughALinkAndCarriesOnInMemory)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("victim.txt"));
    putFile(target, "untouched");
    // The journal's own name is made a link to a file in another folder, so any write through it
    // would change that file.
    ASSERT_TRUE(QFile::link(target, dir.filePath(QString::fromLatin1(core::Journal::fileName))));
    host::FakeClock clock{at(2026, 12, 13, 10, 0)};
    core::Journal journal(clock, dir.path());
    journal.record(QStringLiteral("Avvio"));

    EXPECT_EQ(fileBytes(target), QByteArray("untouched"));
    EXPECT_FALSE(journal.lastError().isEmpty());
    // Writing fails and leaves lastError set, yet the line is still kept in memory.
    EXPECT_TRUE(journal.contains(QStringLiteral("Avvio")));
}

namespace {

// The "riga N" numbers of a journal file, in its order.
QList<int> lineNumbers(const QString& path)
{
    // Splits on LF only; trimmed() drops the CR left before it, and lines without "riga " are
    // skipped.
    QList<int> numbers;
    for (const QByteArray& line : fileBytes(path).split('\n')) {
        const qsizetype at = line.indexOf("riga ");
        if (at >= 0) {
            // Five is the length of "riga ", so mid() starts at the number.
            numbers.append(line.mid(at + 5).trimmed().toInt());
        }
    }
    return numbers;
}

} // namespace

// For each case some rotated names are already taken before the journal starts; rotation must
// leave each one as it stands, fill only the free names, lose no line and say in the journal,
// once, which names it skipped.
TEST(Journal, RotationSkipsOlderJournalNamesTakenByFoldersAndLinksAndKeepsTheHistory)
{
    enum class Kind { Folder, LinkToFile, DanglingLink, LinkToFolder };
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, Kind>> taken; // rotated index and what stands there
    };
    const Case cases[] = {
        {"a folder as the newest older journal", {{1, Kind::Folder}}},
        {"a link to a file elsewhere", {{1, Kind::LinkToFile}}},
        {"a link to nothing", {{2, Kind::DanglingLink}}},
        {"a link to a folder as the oldest", {{3, Kind::LinkToFolder}}},
        {"a folder and a link", {{1, Kind::Folder}, {2, Kind::LinkToFile}}},
        {"every name taken", {{1, Kind::Folder}, {2, Kind::DanglingLink}, {3, Kind::LinkToFolder}}},
    };
    constexpr int keep = 3;
    constexpr qint64 rotateAt = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QDir folder(dir.path());
        const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
        putFile(victim, "untouched");
        const QString nowhere = elsewhere.filePath(QStringLiteral("nowhere.txt"));
        // Gives the folder behind a link-to-folder some content, so the checks can see it was
        // neither emptied nor written into.
        ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(QStringLiteral("altrove/sotto"))));
        std::set<int> takenIndexes;
        for (const auto& [index, kind] : c.taken) {
            takenIndexes.insert(index);
            const QString path = folder.filePath(core::Journal::rotatedName(index));
            switch (kind) {
            case Kind::Folder:
                // The taken folder gets a subfolder, so it is not empty and its survival can be
                // checked after rotation.
                ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/sotto")));
                break;
            case Kind::LinkToFile:
                ASSERT_TRUE(QFile::link(victim, path));
                break;
            case Kind::DanglingLink:
                ASSERT_TRUE(QFile::link(nowhere, path));
                break;
            case Kind::LinkToFolder:
                ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("altrove")), path));
                break;
            }
        }
        host::FakeClock clock{at(2026, 12, 13, 10, 0)};
        core::Journal journal(clock, dir.path(), rotateAt, keep);
        // Sixty lines of about 30 bytes make roughly 1,780 bytes, nearly nine times the 200-byte
        // limit, so rotation runs often enough to reach every one of the three older names.
        constexpr int lines = 60;
        for (int i = 0; i < lines; ++i) {
            journal.record(QStringLiteral("riga %1").arg(i));
        }

        // What stands in the way is left as it was and never written through.
        for (const auto& [index, kind] : c.taken) {
            const QFileInfo info(folder.filePath(core::Journal::rotatedName(index)));
            switch (kind) {
            case Kind::Folder:
                EXPECT_TRUE(info.isDir() && !info.isSymLink()) << index;
                EXPECT_TRUE(QFileInfo(info.filePath() + QStringLiteral("/sotto")).isDir()) << index;
                break;
            case Kind::LinkToFile:
                EXPECT_EQ(info.symLinkTarget(), victim) << index;
                break;
            case Kind::DanglingLink:
                EXPECT_EQ(info.symLinkTarget(), nowhere) << index;
                break;
            case Kind::LinkToFolder:
                EXPECT_EQ(info.symLinkTarget(), elsewhere.filePath(QStringLiteral("altrove"))) << index;
                break;
            }
        }
        EXPECT_EQ(fileBytes(victim), QByteArray("untouched"));
        // A dangling link must not be followed and create its target.
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        EXPECT_EQ(QDir(elsewhere.filePath(QStringLiteral("altrove")))
                      .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{QStringLiteral("sotto")});

        // The free names hold the older journals, oldest in the highest name; together with the
        // current file they are the latest lines, none lost in between.
        QList<int> history;
        // Walking from the highest index down to 1 reads the oldest file first, so the current
        // file appended afterwards completes the list in order.
        for (int index = keep; index >= 1; --index) {
            if (takenIndexes.count(index) == 0) {
                const QString path = folder.filePath(core::Journal::rotatedName(index));
                EXPECT_TRUE(QFileInfo(path).isFile()) << index;
                EXPECT_LE(QFileInfo(path).size(), rotateAt) << index;
                EXPECT_FALSE(lineNumbers(path).isEmpty()) << index;
                history += lineNumbers(path);
            }
        }
        history += lineNumbers(journal.path());
        ASSERT_FALSE(history.isEmpty());
        EXPECT_EQ(history.back(), lines - 1);
        // Consecutive numbers from the oldest kept line up to 59 prove that no line was dropped
        // between one file and the next.
        for (qsizetype i = 1; i < history.size(); ++i) {
            EXPECT_EQ(history[i], history[i - 1] + 1) << "a gap after riga " << history[i - 1];
        }
        // With all three names taken there is nowhere to rotate to, so the current file alone must
        // hold all 60 lines and has no size limit.
        const bool everyNameTaken = takenIndexes.size() == std::size_t(keep);
        if (everyNameTaken) {
            EXPECT_EQ(history.size(), lines)
                << "nowhere to rotate to: the journal keeps growing, nothing is lost";
        } else {
            EXPECT_LE(QFileInfo(journal.path()).size(), rotateAt);
        }

        // Said once in the journal, naming what was skipped.
        const QStringList notes =
            journal.lines().filter(QStringLiteral("Rotazione del diario: lasciato com'è e saltato"));
        if (notes.size() != 1) {
            ADD_FAILURE() << notes.size()
                          << " notes: " << journal.lines().join(QLatin1Char('\n')).toStdString();
            // Skips the remaining checks of this case, which would otherwise read the front of an
            // empty list.
            continue;
        }
        for (const int index : takenIndexes) {
            EXPECT_TRUE(notes.front().contains(core::Journal::rotatedName(index)))
                << notes.front().toStdString();
        }
        // The note says the journal is not rotated only when every older name was taken.
        EXPECT_EQ(notes.front().contains(QStringLiteral("il diario non viene ruotato")), everyNameTaken);
    }
}

TEST(Journal, InMemoryKeepsOnlyTheLatestLines)
{
    host::FakeClock clock{at(2026, 12, 13, 10, 0)};
    // No folder given: the journal lives only in memory, so path() stays empty.
    core::Journal journal(clock);
    // Ten lines more than memoryLines: r0 to r9 fall out, so the oldest line kept is r10.
    for (int i = 0; i < core::Journal::memoryLines + 10; ++i) {
        journal.record(QStringLiteral("r%1").arg(i));
    }
    const QStringList lines = journal.lines();
    ASSERT_EQ(lines.size(), core::Journal::memoryLines);
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral("  r10")));
    EXPECT_TRUE(journal.path().isEmpty());
}
