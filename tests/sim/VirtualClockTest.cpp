/*
 * Tests that QTimers handed to a virtual clock fire at exact virtual moments and in a fixed order,
 * while a real time source stepped by hand feeds the clock. Each fixture timer appends its name
 * and the virtual milliseconds since start to fired. Each test then compares that list with the
 * order it expects. Tests that loop over speeds reuse one fixture, so the clock carries on from
 * where the previous run stopped: they clear fired, measure from the run's own base and clear
 * timers at the end. The rules covered are ties at equal due times, world timers, pacing against
 * real time, advances inside nested event loops, blocking waits, and restarts, stops and new
 * intervals.
 */
#include "sim/VirtualClock.h"

#include "SteppedRealTime.h"
#include "core/Timers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string_view>

using namespace pg;
using namespace std::chrono;
using sim::VirtualClock;
using test::RunSpeed;

namespace {

// A fixed starting moment, 20000 days past the clock's epoch; every elapsed value in these tests
// is counted from it.
const host::Clock::TimePoint start = host::Clock::TimePoint(hours(24 * 20000));

// One recorded timeout; the defaulted equality and the printer below let EXPECT_EQ compare whole
// vectors and show mismatches.
struct Firing
{
    QString timer;
    long long at; // ms after the start

    bool operator==(const Firing&) const = default;
};

// Prints as name@ms, e.g. t700@1400, in gtest failure messages.
std::ostream& operator<<(std::ostream& out, const Firing& f)
{
    return out << f.timer.toStdString() << "@" << f.at;
}

struct ClockTest : ::testing::Test
{
    // The clock reads real time only from this source, and the tests move it explicitly with step
    // and spend, so paced runs do not depend on the machine's speed.
    test::SteppedRealTime real;
    VirtualClock clock{start, &real};
    std::vector<Firing> fired;
    std::map<QString, std::unique_ptr<QTimer>> timers;

    // Virtual milliseconds since start, truncated toward zero by duration_cast.
    long long elapsed() const { return duration_cast<milliseconds>(clock.now() - start).count(); }

    // Reusing a name replaces the previous timer and deletes it, so a run can build its timers
    // afresh. The connected lambda records the virtual time, not the wall time.
    QTimer& timer(const QString& name, int ms, bool singleShot = false)
    {
        auto& t = timers[name];
        t = std::make_unique<QTimer>();
        core::setUpTimer(*t, name, ms, singleShot, clock);
        // name is captured by value so the lambda does not depend on the caller's string.
        QObject::connect(t.get(), &QTimer::timeout, [this, name] { fired.push_back({name, elapsed()}); });
        return *t;
    }
};

// Every tick of timers started together at 0 up to horizon, in the order the clock must fire
// them: by due time; at the same due time the one armed earlier (by its previous tick) first.
std::vector<Firing> expectedTicks(const std::vector<std::pair<QString, int>>& repeating, const QString& once,
                                  int onceMs, long long horizon)
{
    // armedAt is the due time of the tick that armed this one (0 for a first tick), and startOrder
    // breaks any tie left after due and armedAt.
    struct Tick
    {
        long long due, armedAt;
        std::size_t startOrder;
        QString name;
    };
    std::vector<Tick> ticks;
    for (std::size_t i = 0; i < repeating.size(); ++i) {
        // Every multiple of the period up to and including horizon, e.g. for 700 and 20000: 700,
        // 1400 … 19600, which is 28 ticks.
        for (long long due = repeating[i].second; due <= horizon; due += repeating[i].second) {
            ticks.push_back({due, due - repeating[i].second, i, repeating[i].first});
        }
    }
    // The single shot is armed at 0 and ranks after every repeating timer in start order, as it is
    // started after them.
    ticks.push_back({onceMs, 0, repeating.size(), once});
    // Example: at 7700, t1100 (armed at 6600) precedes t700 (armed at 7000); at 9100, t1300 (armed
    // at 7800) precedes t700 (armed at 8400).
    std::sort(ticks.begin(), ticks.end(), [](const Tick& a, const Tick& b) {
        return std::tie(a.due, a.armedAt, a.startOrder) < std::tie(b.due, b.armedAt, b.startOrder);
    });
    std::vector<Firing> result;
    for (const Tick& t : ticks) {
        result.push_back({t.name, t.due});
    }
    return result;
}

} // namespace

TEST_F(ClockTest, TimersOfMixedPeriodsFireInDueOrderAtExactTimesAtEverySpeed)
{
    // 700 and 1100 meet at 7700, 700 and 1300 at 9100: the tie rule is exercised too.
    const std::vector<std::pair<QString, int>> repeating = {
        {QStringLiteral("t700"), 700}, {QStringLiteral("t1100"), 1100}, {QStringLiteral("t1300"), 1300}};
    const long long horizon = 20000;
    const auto expected = expectedTicks(repeating, QStringLiteral("once2500"), 2500, horizon);
    // Each speed runs on the same clock, which is already past start after the first run, hence
    // base and the offset below.
    for (const RunSpeed& speed : test::everySpeed) {
        SCOPED_TRACE(speed.name);
        fired.clear();
        test::setSpeed(clock, speed);
        const auto base = clock.now();
        for (const auto& [name, ms] : repeating) {
            timer(name, ms).start();
        }
        timer(QStringLiteral("once2500"), 2500, true).start();
        // Firing times are measured from where this run started.
        const long long offset = duration_cast<milliseconds>(base - start).count();
        // Runs the clock until base plus horizon in whatever way the current speed needs.
        test::runClockUntil(clock, real, speed, base + milliseconds(horizon));
        for (auto& f : fired) {
            f.at -= offset;
        }
        // The expected list stops at horizon, so any tick recorded later is dropped before
        // comparing.
        std::erase_if(fired, [&](const Firing& f) { return f.at > horizon; });
        EXPECT_EQ(fired, expected);
        EXPECT_FALSE(timers[QStringLiteral("once2500")]->isActive()) << "a single shot stops after its tick";
        // Deleting this run's timers keeps them from firing during the next speed's run.
        timers.clear();
    }
}

// b is made first but a is started first: at 1000 and again at 2000 the start order decides, not
// the creation order.
TEST_F(ClockTest, TimersDueTogetherFireInTheOrderTheyWereStarted)
{
    // While paused, only advanceBy moves virtual time, so the two ticks at each second are
    // recorded deterministically.
    clock.pause();
    QTimer& second = timer(QStringLiteral("b"), 1000);
    QTimer& first = timer(QStringLiteral("a"), 1000);
    first.start();
    second.start();
    // Two seconds give each 1000 ms timer two ticks.
    clock.advanceBy(seconds(2));
    EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("a"), 1000},
                                          {QStringLiteral("b"), 1000},
                                          {QStringLiteral("a"), 2000},
                                          {QStringLiteral("b"), 2000}}));
}

// Timers marked with setWorldTimer come after a program timer due at the same moment, even one
// armed later, and keep their own start order among themselves.
TEST_F(ClockTest, TheWorldsTimersFireAfterTheProgramsDueAtTheSameMomentAtEverySpeed)
{
    // The end of a receive of 3 s, started with a one-second tick of the program: the tick at 3 s
    // was armed by the tick at 2 s, after the end, yet it comes first. Two of the world's keep
    // their own arming order.
    const std::vector<Firing> expected = {{QStringLiteral("tick"), 1000},     {QStringLiteral("tick"), 2000},
                                          {QStringLiteral("tick"), 3000},     {QStringLiteral("end"), 3000},
                                          {QStringLiteral("nextLine"), 3000}, {QStringLiteral("tick"), 4000}};
    for (const RunSpeed& speed : test::everySpeed) {
        SCOPED_TRACE(speed.name);
        fired.clear();
        test::setSpeed(clock, speed);
        // Elapsed before this run; subtracted so times read from the run's own start.
        const long long offset = elapsed();
        timer(QStringLiteral("tick"), 1000).start();
        for (const char* name : {"end", "nextLine"}) {
            QTimer& world = timer(QLatin1String(name), 3000, true);
            // Marked before start, so the timer is already a world timer when it is armed.
            clock.setWorldTimer(world);
            world.start();
        }
        test::runClockUntil(clock, real, speed, clock.now() + milliseconds(4000));
        for (auto& f : fired) {
            f.at -= offset;
        }
        // Only ticks up to 4000 are expected.
        std::erase_if(fired, [](const Firing& f) { return f.at > 4000; });
        EXPECT_EQ(fired, expected);
        timers.clear();
    }
}

// At 600x, 100 ms of real time would be 60 s of virtual time, but the clock must stop at the 5 s
// timer until it has fired.
TEST_F(ClockTest, PacedTimeFollowsRealTimeButNeverPassesATimerNotYetFired)
{
    clock.setPaced(600);
    timer(QStringLiteral("t"), 5000, true).start();
    real.step(milliseconds(100)); // 60 s of virtual time, the timer due at 5 s
    QCoreApplication::processEvents(); // a turn of the event loop: now() reads real time again
    EXPECT_EQ(clock.now(), start + seconds(5)) << "held at the timer not yet fired";
    clock.fireNext(); // unless the clock's own wake-up in the event loop fired it already
    EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("t"), 5000}})) << "fired at its due time, not late";
    EXPECT_FALSE(clock.fireNext());
    EXPECT_EQ(clock.now(), start + seconds(5))
        << "the real time that ran past the timer before it fired is dropped: pacing goes on from its moment";

    // 50 ms real at 600x is 30 s virtual: 5 s + 30 s = 35 s.
    real.step(milliseconds(50));
    EXPECT_FALSE(clock.fireNext());
    EXPECT_EQ(clock.now(), start + seconds(35)) << "then on with real time";

    // While paused, ten real seconds must leave virtual time unchanged.
    clock.pause();
    real.step(seconds(10));
    EXPECT_FALSE(clock.fireNext());
    EXPECT_EQ(clock.now(), start + seconds(35)) << "paused, real time does not move it";
    clock.resume();
    // 10 ms real at 600x is 6 s virtual: 35 s + 6 s = 41 s.
    real.step(milliseconds(10));
    EXPECT_FALSE(clock.fireNext());
    EXPECT_EQ(clock.now(), start + seconds(41)) << "resumed at 600x from where it stopped";
}

// The 200 ms of real time the handler spends must not appear as virtual time: the event it queues
// is stamped with the same moment as the timeout that queued it.
TEST_F(ClockTest, AtAPacedSpeedTheProgramsOwnWorkNeverBecomesSimulatedTime)
{
    for (const double speed : {60.0, 3600.0}) {
        SCOPED_TRACE(speed);
        fired.clear();
        clock.setPaced(speed);
        const long long base = elapsed();
        QObject context;
        QTimer& work = timer(QStringLiteral("work"), 1000, true);
        // The handler is tied to context, so it and the queued lambda share the lifetime of this
        // loop iteration.
        QObject::connect(&work, &QTimer::timeout, &context, [&] {
            real.spend(milliseconds(200)); // the handler computes
            QMetaObject::invokeMethod(
                &context,
                [&] {
                    fired.push_back({QStringLiteral("queued"), elapsed()});
                },
                Qt::QueuedConnection);
        });
        // A distant timer keeps an armed timer in the clock after work has fired; 600000 ms is
        // never reached here.
        timer(QStringLiteral("far"), 600000, true).start();
        work.start();
        const auto idle = [&](milliseconds virtualSpan) {
            // The real step equals the virtual span divided by the speed, rounded up to a whole
            // unit of real time, so virtual time reaches at least the span. For example, 1000 ms
            // at 60x gives about 16.67 ms of real time.
            real.step(ceil<sim::RealTime::Duration>(duration<double, std::milli>(virtualSpan) / speed));
            QCoreApplication::processEvents();
            // Fires what is due if the event loop's own wake-up has not done so already; the
            // second processEvents then runs what that firing queued.
            clock.fireNext();
            QCoreApplication::processEvents();
        };
        idle(milliseconds(1000));
        EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("work"), base + 1000},
                                              {QStringLiteral("queued"), base + 1000}}))
            << "what the handler left for the event loop runs at its moment";
        // Idle time with nothing due must still move the clock: 1000 + 500 ms.
        idle(milliseconds(500));
        EXPECT_EQ(elapsed(), base + 1500) << "the time the loop waits still counts";
        timers.clear();
    }
}

// The nested QEventLoop below stands for the program's own wait; startAdvance is issued from
// inside it through a zero-delay single shot.
TEST_F(ClockTest, AWaitEndingWithinAnAdvanceLetsItsCallerGoOnAtItsMoment)
{
    // A program that waits 3 s in an event loop of its own, then goes on with a timer of 1 s; the
    // advance of a minute is given while it waits, as the control socket gives one.
    clock.pause();
    QTimer& wait = timer(QStringLiteral("wait"), 3000, true);
    bool advanced = false;
    // Posted to run on a turn of the nested loop, after wait has been armed, so the advance begins
    // while the program is waiting.
    QTimer::singleShot(0, [&] {
        clock.startAdvance(start + seconds(60), [&] {
            fired.push_back({QStringLiteral("advance ended"), elapsed()});
            advanced = true;
        });
    });
    QEventLoop loop;
    QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
    wait.start();
    // Returns once wait fires. The expectations require this at 3000, with the advance to 60000
    // still unfinished.
    loop.exec();
    fired.push_back({QStringLiteral("went on"), elapsed()});
    // Armed at 3000 after the nested loop has returned. It must fire at 4000, inside the same
    // advance, before that advance ends.
    timer(QStringLiteral("after"), 1000, true).start();
    // Bounded to 1000 turns so a clock that never ends the advance fails the test instead of
    // hanging it.
    for (int turns = 0; !advanced && turns < 1000; ++turns) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("wait"), 3000},
                                          {QStringLiteral("went on"), 3000},
                                          {QStringLiteral("after"), 4000},
                                          {QStringLiteral("advance ended"), 60000}}));
}

TEST_F(ClockTest, AdvancesLeftToTheEventLoopEndInTheOrderOfTheirMoments)
{
    // Both entries carry speed 0; only the name tells the max run apart at the check below.
    for (const RunSpeed& speed : {RunSpeed{"paused", 0}, RunSpeed{"max", 0}}) {
        SCOPED_TRACE(speed.name);
        fired.clear();
        clock.pause();
        const long long base = elapsed();
        timer(QStringLiteral("t1000"), 1000, true).start();
        // Due at 5000, beyond every advance's target, so it must not appear.
        timer(QStringLiteral("t5000"), 5000, true).start();
        int ended = 0;
        // Started out of order; they must end in moment order, 2000 then both 4000s, with t1000
        // firing first.
        for (const int ms : {4000, 2000, 4000}) {
            // ms is copied into the callback because the loop variable does not outlive the
            // iteration.
            clock.startAdvance(start + milliseconds(base + ms), [&, ms] {
                fired.push_back({QStringLiteral("advance %1").arg(ms), elapsed()});
                ++ended;
            });
        }
        // Max is switched on only after the advances are queued, so they must still cap how far it
        // runs.
        if (std::string_view(speed.name) == "max") {
            clock.setMax();
        }
        for (int turns = 0; ended < 3 && turns < 1000; ++turns) {
            QCoreApplication::processEvents();
        }
        // Stops the clock before the next run, or before the fixture is torn down.
        clock.pause();
        for (auto& f : fired) {
            f.at -= base;
        }
        EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("t1000"), 1000},
                                              {QStringLiteral("advance 2000"), 2000},
                                              {QStringLiteral("advance 4000"), 4000},
                                              {QStringLiteral("advance 4000"), 4000}}))
            << "at max too, nothing beyond an advance's moment fires before it ends";
        timers.clear();
    }
}

// A 3500 ms blocking wait moves virtual time at once. The 1000 ms timer it passed at 1000, 2000
// and 3000 fires a single time at 3500 and then resumes its period from there.
TEST_F(ClockTest, ABlockingCallMovesTimeOnAndTheTimersItPassedFireOnceLate)
{
    struct Case
    {
        RunSpeed speed;
        nanoseconds realSleep;
    };
    // Expected real sleep is 3500 ms divided by the speed: 3500 ms at 1x, 3500/600 ms = 5833333 ns
    // at 600x (truncated), and nothing at max.
    const Case cases[] = {{{"1x", 1}, milliseconds(3500)},
                          {{"600x", 600}, nanoseconds(5833333)},
                          {{"max", 0}, nanoseconds(0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed.name);
        fired.clear();
        // Reset so each case measures only its own sleep.
        real.slept = {};
        test::setSpeed(clock, c.speed);
        const long long base = elapsed();
        timer(QStringLiteral("t"), 1000).start();
        clock.waitFor(milliseconds(3500));
        EXPECT_EQ(elapsed(), base + 3500) << "virtual time moved by the call's duration exactly";
        EXPECT_EQ(real.slept, c.realSleep) << "paced, the call also takes its share of real time";
        ASSERT_TRUE(clock.fireNext());
        EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("t"), base + 3500}})) << "late, once, never back";
        // The next tick comes one period after the late firing: 3500 + 1000.
        EXPECT_EQ(clock.nextDue(), start + milliseconds(base + 4500)) << "a period after it fired";
        timers.clear();
    }
}

// Within one advance, the event queued by a's handler runs before b fires. The advance then stops
// at exactly 2500 ms, leaving later, due at 2501, armed.
TEST_F(ClockTest, AnAdvanceRunsQueuedEventsBetweenFiringsAndEndsExactlyAtItsTarget)
{
    clock.pause();
    QObject context;
    QTimer& a = timer(QStringLiteral("a"), 1000, true);
    QObject::connect(&a, &QTimer::timeout, &context, [&] {
        QMetaObject::invokeMethod(
            &context, [&] { fired.push_back({QStringLiteral("queued"), elapsed()}); }, Qt::QueuedConnection);
    });
    a.start();
    timer(QStringLiteral("b"), 2000, true).start();
    timer(QStringLiteral("later"), 2501, true).start();

    clock.advanceBy(milliseconds(2500));
    EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("a"), 1000},
                                          {QStringLiteral("queued"), 1000},
                                          {QStringLiteral("b"), 2000}}));
    EXPECT_EQ(elapsed(), 2500);
    EXPECT_EQ(clock.nextDue(), start + milliseconds(2501));

    // A target already passed leaves the clock at 2500.
    clock.advanceTo(start + seconds(1));
    EXPECT_EQ(elapsed(), 2500) << "an advance to a moment passed never takes the clock back";
    // One more millisecond reaches 2501, and later fires.
    clock.advanceBy(milliseconds(1));
    EXPECT_EQ(fired.back(), (Firing{QStringLiteral("later"), 2501}));
}

// At 500 ms, retimed gets a 2000 period counted from then (fires at 2500 and 4500), direct is
// started with 700 (fires at 1200) and doomed is deleted. restarted rearms itself at 1000 and 2000
// but not at 3000, and stopped ticks once at 1500 before stopper stops it at 2000.
TEST_F(ClockTest, StartsStopsRestartsAndNewIntervalsAreFollowed)
{
    clock.pause();
    QTimer& restarted = timer(QStringLiteral("restarted"), 1000, true);
    QObject::connect(&restarted, &QTimer::timeout, [&] {
        if (elapsed() < 3000) {
            // Not restarted at 3000, since the condition needs elapsed below 3000; it ends
            // inactive.
            restarted.start(); // a single shot started again from its own tick
        }
    });
    QTimer& stopped = timer(QStringLiteral("stopped"), 1500);
    QTimer& stopper = timer(QStringLiteral("stopper"), 2000, true);
    QObject::connect(&stopper, &QTimer::timeout, [&] { stopped.stop(); });
    QTimer& retimed = timer(QStringLiteral("retimed"), 5000);
    QTimer& direct = timer(QStringLiteral("direct"), 9000, true);
    // Kept outside timers so it can be deleted alone while armed.
    auto doomed = std::make_unique<QTimer>();
    core::setUpTimer(*doomed, QStringLiteral("doomed"), 1200, true, clock);
    QObject::connect(doomed.get(), &QTimer::timeout, [&] { fired.push_back({QStringLiteral("doomed"), elapsed()}); });

    for (QTimer* t : {&restarted, &stopped, &stopper, &retimed, doomed.get()}) {
        t->start();
    }
    clock.advanceBy(milliseconds(500));
    core::setTimerInterval(retimed, 2000, clock); // an active timer starts its new period now
    direct.start(700);                            // QTimer's own start with an interval: that is its period
    doomed.reset();                               // a timer deleted while armed never fires
    // doomed no longer counts: only the five timers in the map remain driven.
    EXPECT_EQ(clock.drivenTimers(), timers.size());
    clock.advanceBy(milliseconds(4500));

    // At 2000 the stopper goes first: it was armed at the start, the restarted one only at 1000.
    EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("restarted"), 1000},
                                          {QStringLiteral("direct"), 1200},
                                          {QStringLiteral("stopped"), 1500},
                                          {QStringLiteral("stopper"), 2000},
                                          {QStringLiteral("restarted"), 2000},
                                          {QStringLiteral("retimed"), 2500},
                                          {QStringLiteral("restarted"), 3000},
                                          {QStringLiteral("retimed"), 4500}}));
    EXPECT_FALSE(restarted.isActive());
    EXPECT_FALSE(stopped.isActive());
    EXPECT_TRUE(retimed.isActive());
    // retimed's next tick: 4500 + 2000.
    EXPECT_EQ(clock.nextDue(), start + milliseconds(6500));
}

// A QTimerEvent carrying the timer's own id, sent straight to it, must neither record a timeout
// nor stop the timer.
TEST_F(ClockTest, ADrivenTimerIgnoresItsOwnRealTicks)
{
    QTimer& t = timer(QStringLiteral("t"), 1000);
    t.start();
    // What Qt's real timer would deliver: the clock decides when the timer fires, not Qt.
    QTimerEvent tick(t.timerId());
    QCoreApplication::sendEvent(&t, &tick);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(t.isActive());
}

// When paused, twenty turns of the loop change nothing. At max, each turn may jump to the next due
// timer, and at 60000 a goes before b, being armed at 0 against b's 30000.
TEST_F(ClockTest, AtMaxTheEventLoopRunsTimerAfterTimerAndPausedItWaits)
{
    timer(QStringLiteral("a"), 60000).start();
    timer(QStringLiteral("b"), 30000).start();
    clock.pause();
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(fired.empty()) << "paused: nothing moves";
    EXPECT_EQ(elapsed(), 0);

    clock.setMax();
    // Bounded turns; at max the loop may run past six firings, so the list is cut to six below.
    for (int i = 0; i < 200 && fired.size() < 6; ++i) {
        QCoreApplication::processEvents();
    }
    ASSERT_GE(fired.size(), 6u);
    fired.resize(6);
    EXPECT_EQ(fired, (std::vector<Firing>{{QStringLiteral("b"), 30000},
                                          {QStringLiteral("a"), 60000},
                                          {QStringLiteral("b"), 60000},
                                          {QStringLiteral("b"), 90000},
                                          {QStringLiteral("a"), 120000},
                                          {QStringLiteral("b"), 120000}}));
    // Stops the clock so no further timers run after the test.
    clock.pause();
}

// Pausing twice must not overwrite the saved mode, so one resume returns to paced at speed 42.
TEST_F(ClockTest, ResumeGoesBackToTheModeBeforeThePause)
{
    clock.setMax();
    clock.pause();
    EXPECT_EQ(clock.mode(), VirtualClock::Mode::Paused);
    clock.resume();
    EXPECT_EQ(clock.mode(), VirtualClock::Mode::Max);
    clock.setPaced(42);
    clock.pause();
    clock.pause();
    clock.resume();
    EXPECT_EQ(clock.mode(), VirtualClock::Mode::Paced);
    EXPECT_EQ(clock.speed(), 42);
}
