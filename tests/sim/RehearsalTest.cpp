/*
 * Checks how Rehearsal plays a list of timed scenario steps against a fake clock. runDue() runs
 * each step whose time has come, passes its command to an executor callback and reports a refused
 * answer to a second callback with the step's line. The finished signal fires once after the last
 * step.
 */
#include "sim/Rehearsal.h"

#include <gtest/gtest.h>

using namespace pg::sim;
using pg::host::Clock;
using pg::host::FakeClock;

namespace {

// The executor records each command and answers with an error only for commands starting with
// "bad". The refusal callback records the line and command, and finished counts the signal.
class RehearsalRunTest : public ::testing::Test
{
protected:
    // A fixed point 500000 hours after the clock's epoch, so that every step time is a known
    // offset from t0.
    Clock::TimePoint t0 = Clock::TimePoint(std::chrono::hours(500000));
    FakeClock clock{t0};
    QStringList executed;
    QStringList refused;
    int finished = 0;

    std::unique_ptr<Rehearsal> make(std::vector<ScenarioStep> steps)
    {
        auto rehearsal = std::make_unique<Rehearsal>(
            std::move(steps), clock,
            [this](const QString& command) {
                executed << command;
                return command.startsWith(QStringLiteral("bad")) ? QStringLiteral("error: unknown command bad")
                                                                 : QStringLiteral("ok");
            },
            [this](int line, const QString& command, const QString&) {
                refused << QStringLiteral("%1 %2").arg(line).arg(command);
            });
        QObject::connect(rehearsal.get(), &Rehearsal::finished, [this] { ++finished; });
        return rehearsal;
    }
};

} // namespace

TEST_F(RehearsalRunTest, EachCommandRunsAtItsTimeAndTheRunEndsAfterTheLast)
{
    using namespace std::chrono_literals;
    // Each step holds a scenario line number, a due time and a command. An empty command only
    // marks a time.
    auto rehearsal = make({{3, t0 + 10min, QStringLiteral("drop")},
                           {4, t0 + 10min, QStringLiteral("bad idea")},
                           {5, t0 + 30h, QString()},
                           {6, t0 + 30h + 1s, QStringLiteral("login")}});
    rehearsal->start();
    EXPECT_TRUE(executed.isEmpty());

    // One millisecond early nothing runs, so a step is due exactly at its time and not before.
    clock.advance(10min - 1ms);
    rehearsal->runDue();
    EXPECT_TRUE(executed.isEmpty());

    // Two commands at the same moment run in the file's order; a refusal is noted with its line.
    clock.advance(1ms);
    rehearsal->runDue();
    EXPECT_EQ(executed, (QStringList{QStringLiteral("drop"), QStringLiteral("bad idea")}));
    EXPECT_EQ(refused, QStringList{QStringLiteral("4 bad idea")});
    EXPECT_EQ(finished, 0);

    // A line that only lets time pass runs nothing.
    clock.advance(30h - 10min);
    rehearsal->runDue();
    EXPECT_EQ(executed.size(), 2);
    EXPECT_FALSE(rehearsal->done());

    clock.advance(1s);
    rehearsal->runDue();
    EXPECT_EQ(executed.last(), QStringLiteral("login"));
    EXPECT_TRUE(rehearsal->done());
    EXPECT_EQ(finished, 1);
}

// With no steps, start() alone ends the run and emits finished once.
TEST_F(RehearsalRunTest, AnEmptyScenarioEndsAtOnce)
{
    auto rehearsal = make({});
    rehearsal->start();
    EXPECT_EQ(finished, 1);
}
