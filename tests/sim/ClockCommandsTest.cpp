/*
 * Drives the simulated node's clock commands through the text driver against a virtual clock and
 * checks the results in the "state" JSON. The fixture pauses the clock, so time moves only through
 * advance, until, resume or the stepped real time source. The tests cover burst lengths at every
 * run speed, how advance and until land, how bad commands are refused and which speed is reported.
 * A last test uses a plain fake clock, on which every clock command is refused.
 */
#include "sim/SimulatedNode.h"
#include "sim/SimulatedNodeDriver.h"
#include "sim/VirtualClock.h"

#include "LocalTime.h"
#include "SteppedRealTime.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pg;
using namespace std::chrono;
using sim::VirtualClock;

namespace {

// The members are built in declaration order, and that order is needed: real before clock, which
// keeps a pointer to it, then clock before node, and node before driver.
struct ClockCommandsTest : ::testing::Test
{
    const host::Clock::TimePoint start = test::at(2026, 12, 11, 14, 20);
    test::SteppedRealTime real;
    VirtualClock clock{start, &real};
    sim::SimulatedNode node{[] {
                                sim::SimulatedNodeSetup s;
                                s.conferences = {"*TEST*"};
                                return s;
                            }(),
                            clock};
    sim::SimulatedNodeDriver driver{node};

    ClockCommandsTest() { clock.pause(); }

    // Parses the answer to the "state" command. time() picks out its local "time" field.
    QJsonObject state() { return QJsonDocument::fromJson(driver.execute(QStringLiteral("state")).toUtf8()).object(); }
    QString time() { return state()[QStringLiteral("time")].toString(); }
    QString run(const char* line) { return driver.execute(QString::fromLatin1(line)); }
};

} // namespace

// Each burst command takes a duration in seconds and raises one state flag until that time has
// passed. The pointer to member lets one loop check all four flags. At every speed, a 10.3 s burst
// must clear its flag exactly 10300 ms of simulated time after it began.
TEST_F(ClockCommandsTest, ABurstLastsItsExactSimulatedTimeAtEverySpeed)
{
    struct Burst
    {
        const char* command;
        bool sim::SimulatedNodeState::*flag;
    };
    const Burst bursts[] = {{"local-rx", &sim::SimulatedNodeState::localReceive},
                            {"net-rx", &sim::SimulatedNodeState::networkReceive},
                            {"ptt", &sim::SimulatedNodeState::ptt},
                            {"carrier", &sim::SimulatedNodeState::carrier}};
    for (const test::RunSpeed& speed : test::everySpeed) {
        for (const Burst& burst : bursts) {
            SCOPED_TRACE(std::string(speed.name) + " " + burst.command);
            test::setSpeed(clock, speed);
            std::optional<host::Clock::TimePoint> ended;
            // Only the first moment the flag is seen cleared is recorded, because later state
            // changes call the observer too.
            const int observer = node.addObserver([&] {
                if (!(node.state().*burst.flag) && !ended) {
                    ended = clock.now();
                }
            });
            const auto began = clock.now();
            ASSERT_EQ(driver.execute(QString::fromLatin1(burst.command) + QStringLiteral(" 10.3")),
                      QStringLiteral("ok"));
            ASSERT_TRUE(node.state().*burst.flag);
            // Runs to 11 s after the start, which is past the 10.3 s end, so a late end would
            // still be seen and measured.
            test::runClockUntil(clock, real, speed, began + seconds(11));
            // The observer is removed before the loop goes on, so the lambda that captures this
            // iteration's flag and ended stops being called.
            node.removeObserver(observer);
            ASSERT_TRUE(ended.has_value());
            EXPECT_EQ(*ended - began, milliseconds(10300));
        }
    }
}

// Time starts at 14:20. A 10 s receive is still on after 9.999 s and ends when the last
// millisecond passes.
TEST_F(ClockCommandsTest, AdvanceAndUntilRunWhatFallsDueThenAnswer)
{
    EXPECT_EQ(run("local-rx 10"), QStringLiteral("ok"));
    EXPECT_EQ(run("advance 9.999"), QStringLiteral("ok"));
    EXPECT_TRUE(node.state().localReceive);
    EXPECT_EQ(run("advance 0.001"), QStringLiteral("ok"));
    EXPECT_FALSE(node.state().localReceive) << "ended exactly 10 s after it began";
    EXPECT_EQ(time(), QStringLiteral("2026-12-11T14:20:10"));

    // 14:20:10 plus 39:50 gives 15:00:00. "until 00:05 1" then goes from 12-12 15:00 to the next
    // 00:05, on 12-13, and adds one day to reach 12-14.
    EXPECT_EQ(run("advance 00:39:50"), QStringLiteral("ok"));
    EXPECT_EQ(time(), QStringLiteral("2026-12-11T15:00:00"));
    EXPECT_EQ(run("until 15:00"), QStringLiteral("ok"));
    EXPECT_EQ(time(), QStringLiteral("2026-12-12T15:00:00")) << "the clock showed 15:00 already: the next day";
    EXPECT_EQ(run("until 00:05 1"), QStringLiteral("ok"));
    EXPECT_EQ(time(), QStringLiteral("2026-12-14T00:05:00"));
    EXPECT_EQ(run("until 00:05:30"), QStringLiteral("ok"));
    EXPECT_EQ(time(), QStringLiteral("2026-12-14T00:05:30"));
    // The form D.HH:MM:SS adds one day and two hours: 12-14 00:05:30 becomes 12-15 02:05:30.
    EXPECT_EQ(run("advance 1.02:00:00"), QStringLiteral("ok"));
    EXPECT_EQ(time(), QStringLiteral("2026-12-15T02:05:30"));
}

// Every malformed or out-of-range command is answered with an "error: " prefix. The clock must
// stay paused and the shown time must not move, even for a refused resume.
TEST_F(ClockCommandsTest, BadClockCommandsAreRefusedAndChangeNothing)
{
    const char* bad[] = {"advance",          "advance -1",        "advance 1 2",       "advance 367.00:00:00",
                         "advance 10:00",    "advance 1.5s",      "advance 0.0001",    "until",
                         "until 25:00",      "until 12:60",       "until 12",          "until 12:00 -1",
                         "until 12:00 366",  "until 12:00 x",     "until 12:00 +1",    "until 12:00 1 2",
                         "pause now",        "resume 0",          "resume 0.5",        "resume 3601",
                         "resume 1 2",       "resume slow"};
    const QString before = time();
    for (const char* line : bad) {
        const QString answer = run(line);
        EXPECT_TRUE(answer.startsWith(QStringLiteral("error: "))) << line << ": " << answer.toStdString();
        EXPECT_EQ(clock.mode(), VirtualClock::Mode::Paused) << line;
    }
    EXPECT_EQ(time(), before);
    // The refusal of an advance past the limit names the 366-day bound in its answer.
    EXPECT_TRUE(run("advance 367.00:00:00").contains(QStringLiteral("366 days")))
        << "the answer says what was expected";
}

// A resume with no argument reuses the last speed set, which is 1 before any speed was given.
// "max" is reported as a string and the other speeds as numbers.
TEST_F(ClockCommandsTest, PauseAndResumeSetTheClockAndStateReportsItsSpeed)
{
    struct Step
    {
        const char* command;
        QJsonValue speed;
    };
    const Step steps[] = {{"resume", 1},          {"pause", 0},       {"resume 60", 60}, {"pause", 0},
                          {"resume", 60},         {"resume max", QStringLiteral("max")}, {"pause", 0},
                          {"resume", QStringLiteral("max")}, {"resume 1.5", 1.5}};
    for (const Step& step : steps) {
        EXPECT_EQ(run(step.command), QStringLiteral("ok")) << step.command;
        EXPECT_EQ(state()[QStringLiteral("speed")], step.speed) << step.command;
    }
    // Leaves the clock paused, as the fixture started it.
    clock.pause();
}

// On a clock that is not a VirtualClock, the clock commands are refused with an error.
TEST(ClockCommands, NeedTheVirtualClock)
{
    host::FakeClock clock;
    sim::SimulatedNode node{sim::SimulatedNodeSetup{}, clock};
    sim::SimulatedNodeDriver driver{node};
    for (const char* line : {"advance 1", "until 12:00", "pause", "resume"}) {
        EXPECT_TRUE(driver.execute(QString::fromLatin1(line)).startsWith(QStringLiteral("error: "))) << line;
    }
}
