/*
 * Checks the pure functions behind the recovery settings, calling each one directly on lines and
 * records held in memory. Reading the four-line settings file falls back to a default for each
 * unreadable or out-of-range line and reports that line's 1-based number. Writing gives the four
 * values back as text. The restart helpers count the attempts of the last hour and keep and read
 * the restarts list.
 */
#include "sections/recovery/RecoverySettings.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace pg;
using namespace pg::recovery;

TEST(RecoverySettings, TheFileIsReadWithItsDefaultsAndEachReplacedValueIsTold)
{
    struct Case
    {
        QStringList lines;
        RecoverySettings expected;
        QList<int> replacedLines;
    };
    const Case cases[] = {
        {{QStringLiteral("1"), QStringLiteral("C:\\EchoLink\\EchoLink.exe"), QStringLiteral("5"),
          QStringLiteral("0")},
         {1, QStringLiteral("C:\\EchoLink\\EchoLink.exe"), 5, 0},
         {}},
        {{QStringLiteral("0"), QString(), QStringLiteral("10"), QStringLiteral("1")},
         {0, QString(), 10, 1},
         {}},
        {{QStringLiteral("1")}, {1, QString(), 3, 1}, {2, 3, 4}},
        {{QStringLiteral(" 1"), QStringLiteral("  D:\\el.exe  "), QStringLiteral("11"), QStringLiteral("sì")},
         {0, QStringLiteral("D:\\el.exe"), 3, 1},
         {1, 3, 4}},
        {{QStringLiteral("1"), QString(), QStringLiteral("0"), QStringLiteral("1")},
         {1, QString(), 3, 1},
         {3}},
        {{QStringLiteral("1"), QString(), QStringLiteral("2.5"), QStringLiteral("1")},
         {1, QString(), 2, 1},
         {}},
        {{QStringLiteral("1"), QString(), QStringLiteral("tre"), QStringLiteral("1")},
         {1, QString(), 3, 1},
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        QList<core::ReplacedValue> replaced;
        EXPECT_EQ(parseRecoveryFile(c.lines, &replaced), c.expected);
        QList<int> lines;
        for (const core::ReplacedValue& r : replaced) {
            lines.append(r.line);
        }
        EXPECT_EQ(lines, c.replacedLines);
    }
    EXPECT_EQ(recoveryFileLines({1, QStringLiteral("C:\\EchoLink\\EchoLink.exe"), 4, 0}),
              (QStringList{QStringLiteral("1"), QStringLiteral("C:\\EchoLink\\EchoLink.exe"),
                           QStringLiteral("4"), QStringLiteral("0")}));
}

TEST(RecoverySettings, OnlyTheAttemptsOfTheLastHourCount)
{
    const QDateTime now(QDate(2026, 12, 11), QTime(14, 20, 0));
    // The window is open at its old end: 3600 seconds back is out and 3599 is in. Only records
    // marked counted are added, giving 2. An hour later every record is too old.
    const QList<RestartRecord> records = {
        {now.addSecs(-3600), true, QStringLiteral("a"), QStringLiteral("x")}, // an hour ago: no longer
        {now.addSecs(-3599), true, QStringLiteral("b"), QStringLiteral("x")},
        {now.addSecs(-60), false, QStringLiteral("c"), QStringLiteral("limite")}, // a refusal is no attempt
        {now.addSecs(-10), true, QStringLiteral("d"), QStringLiteral("x")},
    };
    EXPECT_EQ(attemptsInLastHour(records, now), 2);
    EXPECT_EQ(attemptsInLastHour(records, now.addSecs(3600)), 0);
}

TEST(RecoverySettings, TheRestartsListKeepsItsRecordsAndOnlyTheNewest)
{
    const QDateTime first(QDate(2026, 12, 11), QTime(14, 20, 5));
    QList<RestartRecord> records;
    // These are five more records than are kept, one second apart. The counted flag alternates
    // from true at index 0, and each cause holds a tab.
    for (int i = 0; i < keptRestarts + 5; ++i) {
        records.append(
            {first.addSecs(i), i % 2 == 0, QStringLiteral("causa\t%1").arg(i), QStringLiteral("esito")});
    }
    const QStringList lines = restartLines(records);
    ASSERT_EQ(lines.size(), keptRestarts);
    // The first kept line is index 5, five seconds after the first record, with 0 for not counted.
    // The tab in the cause is written as a space so the four tab-separated fields stay apart.
    EXPECT_EQ(lines.first(), QStringLiteral("2026-12-11 14:20:10\t0\tcausa 5\tesito"));
    // A line with no tabs and one whose time cannot be read are appended. Neither is read, so the
    // count and the last record are those that were written.
    const QList<RestartRecord> read =
        parseRestarts(lines + QStringList{QStringLiteral("rotta"), QStringLiteral("x\t1\tc\td")});
    ASSERT_EQ(read.size(), keptRestarts);
    EXPECT_EQ(read.last().when, first.addSecs(keptRestarts + 4));
    EXPECT_TRUE(read.last().counted);
    EXPECT_EQ(read.last().cause, QStringLiteral("causa %1").arg(keptRestarts + 4));
}
