#pragma once

#include "core/Timers.h"
#include "host/Clock.h"

#include <QObject>
#include <QProperty>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace pg::sim {

// The passing of real time, which a paced virtual clock follows. Tests step one of their own.
class RealTime
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~RealTime() = default;
    virtual TimePoint now() const = 0;
    virtual void sleepFor(Duration span) = 0;
    // The real time the program spent with nothing to do, summed: a paced clock follows only this,
    // so that the program's own computing never turns into simulated time.
    virtual Duration idle() const = 0;
    // The event loop is about to wait for work; the program is at work again. Every call may
    // repeat.
    virtual void blocking() {}
    virtual void working() {}
};

// The system's steady clock. Until the clock reports the event loop's waits, all of it is idle.
class SystemRealTime : public RealTime
{
public:
    SystemRealTime();
    TimePoint now() const override;
    void sleepFor(Duration span) override;
    Duration idle() const override;
    void blocking() override;
    void working() override;

private:
    Duration m_idle{};
    std::optional<TimePoint> m_idleSince;
};

// The simulated world's time. Every timer driven by it (the program's and the simulator's) falls
// due at an exact moment of virtual time and fires with now() equal to that moment, in due order;
// timers due at the same moment fire in the order they were armed, as Qt's own do, except that the
// world's timers (the end of a receive, a scenario's next line) fire after the program's: a receive
// of exactly N seconds has seen the N-th tick of a one-second timer started with it, at every
// speed. Virtual time never goes back. It runs paced at N times real time (it follows the real
// time the event loop spends waiting, never the time the program spends at work, and never passes
// a timer not yet fired), as fast as the machine allows (whenever the event loop is idle it jumps
// to the next timer), or paused (it moves only on advances).
//
// A driven QTimer keeps a huge real interval and its own real timer events are swallowed; the
// clock fires it by sending it a QTimerEvent, so it emits timeout and a single-shot one stops, as
// with Qt's timers. Starts and stops are learnt from the timer's active property.
class VirtualClock : public QObject, public host::Clock, public core::TimerDriver
{
    Q_OBJECT
public:
    enum class Mode { Paced, Max, Paused };

    static constexpr double minSpeed = 1.0;
    static constexpr double maxSpeed = 3600.0;

    // Starts paced at 1x; realTime (kept by the caller) is the system's when not given.
    explicit VirtualClock(TimePoint start, RealTime* realTime = nullptr, QObject* parent = nullptr);
    ~VirtualClock() override;

    TimePoint now() const override;
    // The pace of the paced mode, the one it runs or goes back to.
    double speed() const override { return m_speed; }
    // A blocking call: virtual time moves on by the span at once (paced, the caller also sleeps the
    // span's share of real time); timers that fell due meanwhile fire late, after it.
    void waitFor(Duration span) override;

    void driveTimer(QTimer& timer, int designMilliseconds) override;
    // Marks a driven timer as one of the world around the program: due together with the
    // program's timers, it fires after them.
    void setWorldTimer(QTimer& timer);

    // speed from minSpeed to maxSpeed.
    void setPaced(double speed);
    void setMax();
    void pause();
    // Back to the mode it ran before the last pause (paced at its speed, or max).
    void resume();
    Mode mode() const { return m_mode; }

    // Runs every timer due up to until, in due order, letting the program's pending events run
    // between firings (queued signals, the control socket, repaints); then now() == until. At any
    // mode. A moment already passed only runs what is due.
    void advanceTo(TimePoint until);
    void advanceBy(Duration span);
    // The same advance, started and left to the event loop: it returns at once and the timers due
    // fire one per turn of whichever loop runs, so a wait of the program's own (a window's, a
    // box's) that ends within the span ends at its moment and the program goes on from there, as
    // it would with the clock running. Then now() == until and done runs. Advances started
    // meanwhile end in the order of their moments.
    void startAdvance(TimePoint until, std::function<void()> done);
    bool advancing() const { return m_advancing > 0 || !m_pendingAdvances.empty(); }
    // At max, the event loop entered next (the application's own, which no wait of the program
    // ends) fires the timers due in runs, as an advance does, rather than one a turn: its turns
    // cost more than the timers. The loops nested in it go on firing one a turn.
    void fireInRunsInNextLoop();

    // When the next driven timer falls due; none when no driven timer is active.
    std::optional<TimePoint> nextDue() const;

    // Fires the next timer if the mode lets it fall due by now (paced: by the real time passed;
    // max: any; paused: none). False when nothing fired. The clock calls this itself from the
    // event loop; tests call it after stepping their real time.
    bool fireNext();

    // Number of driven timers, for tests.
    std::size_t drivenTimers() const { return m_timers.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        QTimer* timer = nullptr;
        Duration period{1};
        bool scheduled = false;
        TimePoint due{};
        bool world = false;      // fires after the program's timers due at the same moment
        std::uint64_t armed = 0; // order of arming, for timers due at the same moment
        QPropertyNotifier activeNotifier;
        QPropertyNotifier intervalNotifier;
    };
    // Whether a fires after b; an entry's due, world and armed change only while it is not scheduled.
    static bool firesAfter(const Entry* a, const Entry* b)
    {
        return std::tie(a->due, a->world, a->armed) > std::tie(b->due, b->world, b->armed);
    }

    Entry& adopt(QTimer& timer);
    void unschedule(Entry& entry);
    // Into the scheduled list, in firing order; the entry must not be in it.
    void schedule(Entry& entry);
    void activeChanged(Entry& entry);
    void intervalChanged(Entry& entry);
    void arm(Entry& entry, TimePoint due);
    Entry* earliest();
    const Entry* earliest() const;
    // The furthest moment timers may fall due at now, by the mode and any advance in progress.
    TimePoint limit() const;
    TimePoint pacedLine() const;
    void reanchor();
    void catchUpToRealTime() const;
    void atWork() const;
    void schedulePump();
    void pumpTurn();
    void fire(Entry& entry);
    // Ends the earliest started advance once nothing falls due up to its moment.
    bool finishAdvance();

    struct PendingAdvance
    {
        TimePoint until;
        std::function<void()> done;
    };

    std::unique_ptr<RealTime> m_ownRealTime;
    RealTime& m_real;
    mutable TimePoint m_now;
    // Paced: virtual time follows m_anchorVirtual + (idle - m_anchorIdle) * m_speed.
    TimePoint m_anchorVirtual;
    RealTime::Duration m_anchorIdle;
    double m_speed = 1.0;
    Mode m_mode = Mode::Paced;
    Mode m_modeBeforePause = Mode::Paced;
    // Paced, now() reads real time once per turn of the event loop: everything one event does
    // sees one moment, so two timers started by one handler are timed from the same instant.
    mutable bool m_latched = false;
    bool m_canLatch = false;
    int m_advancing = 0;
    TimePoint m_advanceTarget{};
    std::vector<PendingAdvance> m_pendingAdvances; // by their moments
    std::uint64_t m_armCount = 0;
    int m_runLoopLevel = 0; // the loop that fires in runs at max; 0: none
    QTimer* m_firing = nullptr;
    bool m_settingInterval = false;
    std::unordered_map<QTimer*, std::unique_ptr<Entry>> m_timers;
    // The next timer due is looked for at every firing: the scheduled ones are kept in order, the
    // next one last, in a vector that a few dozen timers never make allocate again.
    std::vector<Entry*> m_scheduled;
    QTimer m_pump;
};

} // namespace pg::sim
