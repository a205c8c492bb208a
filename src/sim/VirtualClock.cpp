#include "sim/VirtualClock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>
#include <tuple>

namespace pg::sim {

namespace {

// A driven timer's own real timer is kept this far off; its events are swallowed anyway.
constexpr int farOffMs = INT_MAX;

// A run of firings at max gives the event loop back after this many, or this much real time.
constexpr int firingsPerRun = 256;
constexpr auto realTimePerRun = std::chrono::milliseconds(5);

using DoubleNanoseconds = std::chrono::duration<double, std::nano>;

} // namespace

SystemRealTime::SystemRealTime() : m_idleSince(now()) {}

RealTime::TimePoint SystemRealTime::now() const
{
    return std::chrono::steady_clock::now();
}

void SystemRealTime::sleepFor(Duration span)
{
    std::this_thread::sleep_for(span);
}

RealTime::Duration SystemRealTime::idle() const
{
    return m_idle + (m_idleSince ? now() - *m_idleSince : Duration::zero());
}

void SystemRealTime::blocking()
{
    if (!m_idleSince) {
        m_idleSince = now();
    }
}

void SystemRealTime::working()
{
    if (m_idleSince) {
        m_idle += now() - *m_idleSince;
        m_idleSince.reset();
    }
}

VirtualClock::VirtualClock(TimePoint start, RealTime* realTime, QObject* parent)
    : QObject(parent), m_ownRealTime(realTime == nullptr ? std::make_unique<SystemRealTime>() : nullptr),
      m_real(realTime == nullptr ? *m_ownRealTime : *realTime), m_now(start), m_anchorVirtual(start),
      m_anchorIdle(m_real.idle())
{
    m_pump.setSingleShot(true);
    m_pump.setTimerType(Qt::PreciseTimer);
    connect(&m_pump, &QTimer::timeout, this, &VirtualClock::pumpTurn);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        // Each turn of the event loop reads real time afresh; the loop's waits are the idle time a
        // paced clock follows, and whatever it does first after one ends it.
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            m_latched = false;
            m_real.blocking();
        });
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
            m_latched = false;
            m_real.working();
        });
        m_canLatch = true;
        m_real.working();
    }
}

VirtualClock::~VirtualClock()
{
    m_pump.stop();
    for (auto& [timer, entry] : m_timers) {
        timer->removeEventFilter(this);
    }
}

host::Clock::TimePoint VirtualClock::now() const
{
    if (!m_latched) {
        atWork();
        catchUpToRealTime();
        m_latched = m_canLatch;
    }
    return m_now;
}

void VirtualClock::waitFor(Duration span)
{
    m_now = now() + span;
    if (m_mode == Mode::Paced) {
        m_real.sleepFor(std::chrono::duration_cast<RealTime::Duration>(DoubleNanoseconds(span) / m_speed));
        reanchor();
    }
    schedulePump();
}

void VirtualClock::driveTimer(QTimer& timer, int designMilliseconds)
{
    Entry& entry = adopt(timer);
    entry.period = Duration(std::max(1, designMilliseconds));
    m_settingInterval = true;
    timer.setInterval(farOffMs);
    m_settingInterval = false;
    if (timer.isActive()) {
        arm(entry, now() + entry.period);
    }
    schedulePump();
}

void VirtualClock::setWorldTimer(QTimer& timer)
{
    Entry& entry = adopt(timer);
    const bool scheduled = entry.scheduled;
    unschedule(entry);
    entry.world = true;
    if (scheduled) {
        schedule(entry);
    }
    schedulePump();
}

VirtualClock::Entry& VirtualClock::adopt(QTimer& timer)
{
    auto found = m_timers.find(&timer);
    if (found != m_timers.end()) {
        return *found->second;
    }
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->timer = &timer;
    e->activeNotifier = timer.bindableActive().addNotifier([this, e] { activeChanged(*e); });
    e->intervalNotifier = timer.bindableInterval().addNotifier([this, e] { intervalChanged(*e); });
    timer.installEventFilter(this);
    QTimer* key = &timer;
    connect(&timer, &QObject::destroyed, this, [this, key, e] {
        unschedule(*e);
        m_timers.erase(key);
        schedulePump();
    });
    m_timers.emplace(key, std::move(entry));
    return *e;
}

void VirtualClock::activeChanged(Entry& entry)
{
    // A start, a stop, a restart (stop then start) or a single shot ending on its timeout.
    if (entry.timer->isActive()) {
        arm(entry, now() + entry.period);
    } else {
        unschedule(entry);
    }
    schedulePump();
}

void VirtualClock::intervalChanged(Entry& entry)
{
    // QTimer::start(msec) or setInterval called on a driven timer: that becomes its period.
    if (m_settingInterval || entry.timer->interval() == farOffMs) {
        return;
    }
    driveTimer(*entry.timer, entry.timer->interval());
}

void VirtualClock::arm(Entry& entry, TimePoint due)
{
    unschedule(entry);
    entry.due = due;
    entry.armed = ++m_armCount;
    schedule(entry);
}

void VirtualClock::schedule(Entry& entry)
{
    entry.scheduled = true;
    m_scheduled.insert(std::lower_bound(m_scheduled.begin(), m_scheduled.end(), &entry, firesAfter), &entry);
}

void VirtualClock::unschedule(Entry& entry)
{
    if (entry.scheduled) {
        // Most often the timer that fires: the last one.
        const auto at = std::find(m_scheduled.rbegin(), m_scheduled.rend(), &entry);
        m_scheduled.erase(std::prev(at.base()));
        entry.scheduled = false;
    }
}

VirtualClock::Entry* VirtualClock::earliest()
{
    return const_cast<Entry*>(std::as_const(*this).earliest());
}

const VirtualClock::Entry* VirtualClock::earliest() const
{
    return m_scheduled.empty() ? nullptr : m_scheduled.back();
}

std::optional<host::Clock::TimePoint> VirtualClock::nextDue() const
{
    const Entry* next = earliest();
    return next == nullptr ? std::nullopt : std::optional<TimePoint>(next->due);
}

host::Clock::TimePoint VirtualClock::pacedLine() const
{
    const auto idle = std::max(RealTime::Duration::zero(), m_real.idle() - m_anchorIdle);
    return m_anchorVirtual +
           std::chrono::duration_cast<TimePoint::duration>(DoubleNanoseconds(idle) * m_speed);
}

void VirtualClock::atWork() const
{
    // Without an event loop to report its waits, all real time counts as idle.
    if (m_canLatch) {
        m_real.working();
    }
}

host::Clock::TimePoint VirtualClock::limit() const
{
    TimePoint furthest = m_now; // a timer left behind by a blocking call is always due
    if (!m_pendingAdvances.empty()) {
        furthest = std::max(furthest, m_pendingAdvances.front().until);
    }
    if (m_advancing > 0) {
        furthest = std::max(furthest, m_advanceTarget);
        if (m_mode == Mode::Paced) {
            furthest = std::max(furthest, pacedLine());
        }
    } else if (m_mode == Mode::Paced) {
        furthest = std::max(furthest, pacedLine());
    } else if (m_mode == Mode::Max) {
        furthest = TimePoint::max();
    }
    return furthest;
}

void VirtualClock::catchUpToRealTime() const
{
    if (m_mode != Mode::Paced) {
        return;
    }
    TimePoint target = pacedLine();
    if (const Entry* next = earliest(); next != nullptr) {
        target = std::min(target, next->due);
    }
    m_now = std::max(m_now, target);
}

void VirtualClock::reanchor()
{
    // Virtual time that jumped ahead (an advance, a blocking call) is where pacing goes on from.
    if (m_mode != Mode::Paced || m_now >= pacedLine()) {
        m_anchorVirtual = m_now;
        m_anchorIdle = m_real.idle();
    }
}

void VirtualClock::schedulePump()
{
    const Entry* next = earliest();
    const bool advanceToEnd = !m_pendingAdvances.empty() && m_advancing == 0;
    if ((next != nullptr && next->due <= limit()) || advanceToEnd) {
        if (!m_pump.isActive() || m_pump.interval() != 0) {
            m_pump.start(0);
        }
        return;
    }
    if (next == nullptr || m_mode != Mode::Paced || m_advancing > 0) {
        m_pump.stop();
        return;
    }
    // Wake when the loop's idle time brings the paced line to the next timer.
    const double waitMs =
        std::chrono::duration<double, std::milli>(DoubleNanoseconds(next->due - pacedLine()) / m_speed)
            .count();
    m_pump.start(static_cast<int>(std::clamp(std::ceil(waitMs), 0.0, double(INT_MAX))));
}

void VirtualClock::fireInRunsInNextLoop()
{
    m_runLoopLevel = thread()->loopLevel() + 1;
}

void VirtualClock::pumpTurn()
{
    const bool inRuns = m_mode == Mode::Max && m_runLoopLevel > 0 && m_advancing == 0 &&
                        m_pendingAdvances.empty() && thread()->loopLevel() == m_runLoopLevel;
    if (!inRuns) {
        fireNext();
        return;
    }
    // Queued signals run after each firing, as between two turns of the loop; a pause (the end of
    // the program or of a rehearsal) ends the run at once.
    const RealTime::TimePoint began = m_real.now();
    for (int n = 0; n < firingsPerRun && m_mode == Mode::Max && fireNext(); ++n) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (m_real.now() - began >= realTimePerRun) {
            break;
        }
    }
}

bool VirtualClock::fireNext()
{
    m_latched = false;
    atWork();
    Entry* next = earliest();
    const bool nextIsDue = next != nullptr && next->due <= limit();
    if (m_advancing == 0 && !m_pendingAdvances.empty() &&
        (!nextIsDue || next->due > m_pendingAdvances.front().until)) {
        return finishAdvance();
    }
    if (!nextIsDue) {
        catchUpToRealTime();
        schedulePump();
        return false;
    }
    m_now = std::max(m_now, next->due);
    if (m_mode == Mode::Paced) {
        // Pacing goes on from the timer's moment: real time that ran past it before it fired (the
        // loop waking late) is dropped, so that what the program does next happens when it would
        // on a paused clock.
        m_anchorVirtual = m_now;
        m_anchorIdle = m_real.idle();
    }
    // The handler sees its due moment, whatever real time has done since.
    m_latched = m_canLatch;
    fire(*next);
    schedulePump();
    return true;
}

void VirtualClock::fire(Entry& entry)
{
    QTimer* timer = entry.timer;
    if (!timer->isActive()) {
        unschedule(entry);
        return;
    }
    if (timer->isSingleShot()) {
        unschedule(entry);
    } else {
        // The next tick counts from this one's due moment, so a repeating timer never drifts; one
        // left late by a blocking call goes on a period after it fired, as Qt's do.
        TimePoint nextDue = entry.due + entry.period;
        if (nextDue <= m_now) {
            nextDue = m_now + entry.period;
        }
        arm(entry, nextDue);
    }
    QTimer* outer = m_firing;
    m_firing = timer;
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    m_firing = outer;
}

bool VirtualClock::finishAdvance()
{
    if (m_pendingAdvances.empty()) {
        return false;
    }
    PendingAdvance ended = std::move(m_pendingAdvances.front());
    m_pendingAdvances.erase(m_pendingAdvances.begin());
    m_now = std::max(m_now, ended.until);
    m_latched = m_canLatch;
    reanchor();
    schedulePump();
    if (ended.done) {
        ended.done();
    }
    return true;
}

bool VirtualClock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Timer && watched != m_firing &&
        m_timers.find(static_cast<QTimer*>(watched)) != m_timers.end()) {
        return true; // the real timer's own tick: the clock decides when this timer fires
    }
    return QObject::eventFilter(watched, event);
}

void VirtualClock::setPaced(double speed)
{
    now();
    m_speed = std::clamp(speed, minSpeed, maxSpeed);
    m_mode = Mode::Paced;
    m_anchorVirtual = m_now;
    m_anchorIdle = m_real.idle();
    m_latched = false;
    schedulePump();
}

void VirtualClock::setMax()
{
    now();
    m_mode = Mode::Max;
    schedulePump();
}

void VirtualClock::pause()
{
    if (m_mode == Mode::Paused) {
        return;
    }
    now();
    m_modeBeforePause = m_mode;
    m_mode = Mode::Paused;
    schedulePump();
}

void VirtualClock::resume()
{
    if (m_mode != Mode::Paused) {
        return;
    }
    if (m_modeBeforePause == Mode::Max) {
        setMax();
    } else {
        setPaced(m_speed);
    }
}

void VirtualClock::advanceTo(TimePoint until)
{
    m_advanceTarget = m_advancing == 0 ? until : std::max(m_advanceTarget, until);
    ++m_advancing;
    // Queued signals run after each firing, as they would between two ticks of real timers; the
    // rest of the event loop's work (repaints, the control socket) every few milliseconds of real
    // time, which would otherwise cost more than the timers themselves.
    RealTime::TimePoint lastTurn = m_real.now();
    int firingsSinceTurn = 0;
    while (fireNext()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (++firingsSinceTurn == 256 || m_real.now() - lastTurn >= std::chrono::milliseconds(5)) {
            QCoreApplication::processEvents();
            lastTurn = m_real.now();
            firingsSinceTurn = 0;
        }
    }
    QCoreApplication::processEvents();
    --m_advancing;
    m_now = std::max(m_now, until);
    reanchor();
    schedulePump();
}

void VirtualClock::advanceBy(Duration span)
{
    advanceTo(now() + span);
}

void VirtualClock::startAdvance(TimePoint until, std::function<void()> done)
{
    const auto later = std::upper_bound(m_pendingAdvances.begin(), m_pendingAdvances.end(), until,
                                        [](TimePoint t, const PendingAdvance& a) { return t < a.until; });
    m_pendingAdvances.insert(later, PendingAdvance{until, std::move(done)});
    schedulePump();
}

} // namespace pg::sim
