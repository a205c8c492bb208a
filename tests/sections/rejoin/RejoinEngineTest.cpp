/*
 * Drives the rejoin engine's minute tick against the fixture's simulated node, clock and message
 * boxes. After each tick it checks the countdown, the link status line and its colour, the
 * connections, the error line and the journal. The tests cover when checks come, the twice-daily
 * disconnect, a hold by the Sleep section and its reactivation, and how each failing node call is
 * sorted into going on, host lost or fatal. They also check that every end of the program stops
 * the ticks, and stops them before any message it shows.
 */
#include "RejoinFixture.h"
#include "core/Journal.h"
#include "core/SharedState.h"
#include "host/HostError.h"
#include "text/TextRules.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pg;
using namespace std::chrono_literals;

namespace {

class RejoinEngineTest : public test::RejoinEngineFixture
{
protected:
    // Brings a looped case back to a fresh start so the next startWith inherits nothing from the
    // case before. The section goes before the program it was built on. The shared state and the
    // shown messages are emptied, faults and the link are cleared, and the clock returns to 14:20.
    void restart()
    {
        section.reset();
        linkMonitor.reset();
        program.reset();
        state = core::SharedState();
        messages.clear();
        node.clearFaults();
        node.dropLink();
        setTime(14, 20);
    }
    // One minute passes, then one tick runs; a check comes once enough of these have counted up to
    // the period.
    void nextMinute()
    {
        clock.advance(1min);
        tick();
    }

    // What the Sleep section does when it holds the link off until the reactivation time.
    void holdAsSleepDoes(const char* reactivation)
    {
        node.dropLink();
        node.setBusyByUser(true);
        program->setLamp(core::MainState::lampBusy, true);
        // Each effect set here is one that reactivated() expects to be undone, so the two helpers
        // must change together.
        rejoinState().setSaveEnabled(false);
        program->panel.setMenuEntryEnabled(0, false);
        state.ReactivationTime = QString::fromLatin1(reactivation);
        state.RejoinRunning = 0;
        state.RejoinMinuteCount = 0;
        program->panel.setStatus(core::MainState::StatusLine::Reactivation, QStringLiteral("tenuto"));
    }
    // True only when every effect of holdAsSleepDoes is undone, the reactivation signal came
    // exactly once, menu entry 0 is enabled again and the information line holds the reactivation
    // text.
    bool reactivated() const
    {
        return state.RejoinRunning == 1 && !node.state().busy &&
               !program->lampShown(core::MainState::lampBusy) && rejoinState().saveEnabled() &&
               reactivations == 1 && rejoinEntryEnabled &&
               information() == QStringLiteral("Il tuo Link é stato riattivato: il controllo Rejoin lo "
                                               "connetterà sulla Conferenza indicata");
    }
};

// These are the link status texts the tests compare against: not logged in to the server, not on
// the conference, and on it.
const QString notLoggedIn = QStringLiteral(
    "Il tuo Link Radio non é connesso al server EchoLink: nuovo tentativo al prossimo controllo");
const QString notOnItalink = QStringLiteral("Il tuo Link Radio non é connesso sulla Conferenza *ITALINK*");
const QString onItalink = QStringLiteral("Il tuo Link Radio è connesso sulla Conferenza *ITALINK*");

} // namespace

TEST_F(RejoinEngineTest, TheFirstCheckComesPeriodMinusTwoTicksAfterTheStart)
{
    struct Case
    {
        int period;
        std::vector<int> remaining; // countdown after the start-up tick and each tick after it
        std::size_t checkTick;      // the tick that connects (0: the start-up tick)
    };
    // Worked example: period 4 shows 2 after the start-up tick and then 1. The check on the second
    // tick after the start connects and resets the countdown to 4. Periods 1 and 2 connect on the
    // start-up tick itself.
    const Case cases[] = {
        {1, {1}, 0}, {2, {2}, 0}, {3, {1, 3}, 1}, {4, {2, 1, 4}, 2}, {5, {3, 2, 1, 5}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        restart();
        setTime(14, 20);
        // Index 0 is read with no tick from the test, because starting the program has already run
        // the start-up tick.
        ASSERT_TRUE(startWith("*ITALINK*", c.period));
        for (std::size_t i = 0; i < c.remaining.size(); ++i) {
            if (i > 0) {
                nextMinute();
            }
            EXPECT_EQ(countdown(), countdownText(c.remaining[i])) << "tick " << i;
            EXPECT_EQ(connectedTo("*ITALINK*"), i >= c.checkTick) << "tick " << i;
        }
        // After the check, the link line shows the on-conference text in dark green, the target is
        // recorded and the information line keeps its dash.
        EXPECT_EQ(status(), onItalink);
        EXPECT_EQ(statusColour(), QColor(0, 64, 0));
        EXPECT_EQ(state.RejoinTarget, QStringLiteral("*ITALINK*"));
        EXPECT_EQ(information(), QStringLiteral("-"));
    }
}

TEST_F(RejoinEngineTest, AfterASaveTheCheckComesAFullPeriodLater)
{
    // The node is already on the conference, so the check a full period after the save finds
    // nothing to change.
    node.stationConnects("*ITALINK*");
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    setMinutes(QStringLiteral("5"));
    save();
    // The save restarts the countdown from the full new period.
    EXPECT_EQ(countdown(), countdownText(5));
    node.injectFault("DisconnectAll", static_cast<std::int32_t>(0x80004005u), 0); // must not be called
    node.injectFault("ConnectTo", static_cast<std::int32_t>(0x80004005u), 0);
    for (int remaining : {4, 3, 2, 1}) {
        nextMinute();
        EXPECT_EQ(countdown(), countdownText(remaining));
        // The count rises as the countdown falls, so count plus remaining is always 5 here.
        EXPECT_EQ(state.RejoinMinuteCount, 5 - remaining);
    }
    // The fifth minute is the check. The count returns to 0, and because neither faulted call is
    // made, no message appears and the program runs on.
    nextMinute();
    EXPECT_EQ(countdown(), countdownText(5));
    EXPECT_EQ(state.RejoinMinuteCount, 0);
    // A link found already on the conference gets this wording, not the one written after the
    // engine connects it.
    EXPECT_EQ(status(), QStringLiteral("Il tuo Link Radio è connesso con *ITALINK*"));
    EXPECT_EQ(statusColour(), QColor(0, 64, 0));
    EXPECT_TRUE(connectedTo("*ITALINK*"));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(program->hasEnded());
}

TEST_F(RejoinEngineTest, ALinkElsewhereIsMovedToTheConference)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    // There are now two connections, one of them not the conference. The check at the next minute
    // leaves only the conference and a full countdown.
    node.stationConnects("QX2BBB-L");
    node.stationConnects("*TEST*");
    nextMinute();
    EXPECT_TRUE(connectedTo("*ITALINK*"));
    EXPECT_EQ(status(), onItalink);
    EXPECT_EQ(countdown(), countdownText(3));
}

TEST_F(RejoinEngineTest, ADroppedLinkIsBackWithinThePeriod)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    nextMinute();
    ASSERT_TRUE(connectedTo("*ITALINK*"));
    // Dropping the link does not touch the count, so the link comes back at the next check, three
    // minutes after the last one.
    node.dropLink();
    EXPECT_EQ(state.RejoinMinuteCount, 0);
    nextMinute();
    nextMinute();
    EXPECT_TRUE(connections().empty());
    EXPECT_EQ(countdown(), countdownText(1));
    nextMinute();
    EXPECT_TRUE(connectedTo("*ITALINK*"));
}

TEST_F(RejoinEngineTest, EveryTickRefreshesClockStationAndStatus)
{
    ASSERT_TRUE(startWith("*ITALINK*", 15));
    node.setName("Nome nuovo");
    node.setLocation("Valle");
    node.stationConnects("*ITALINK*");
    const int refreshes = clockRefreshes;
    tickAt(9, 41, 5);
    EXPECT_EQ(clockRefreshes, refreshes + 1);
    EXPECT_EQ(program->panel.station(1), QStringLiteral("Nome nuovo"));
    EXPECT_EQ(program->panel.station(2), QStringLiteral("Valle"));
    EXPECT_EQ(status(), onItalink);

    // A callsign without the -L or -R ending makes the next tick end the program, stop the ticks
    // and show a single message.
    node.setCallsign("QX1GG");
    tickAt(9, 42, 5);
    EXPECT_TRUE(program->hasEnded());
    EXPECT_FALSE(timerRecActive());
    EXPECT_EQ(
        messages.bodies(),
        QStringList{QStringLiteral(
            "\r\nQuesto software é utilizzabile con l'accesso a EchoLink come Link Radio -L o -R"
            "\rIl nominativo \"QX1GG\" non termina con -L o -R: in EchoLink apri Tools > Setup, scheda My "
            "Station, indica il nominativo del Link (-L) o del ripetitore (-R), poi riavvia Ponteguard. ")});
}

TEST_F(RejoinEngineTest, TheTwiceDailyDisconnectFiresOncePerOccurrence)
{
    struct Tick
    {
        int hour, minute, second, ms;
    };
    struct Case
    {
        const char* what;
        int flag;
        std::vector<Tick> ticks;
        std::vector<bool> dropped; // per tick
    };
    // The flag becomes the file's third line, and 0 switches the disconnect off. The straddling
    // cases show that the span between ticks counts even when no tick falls inside 12:05 or 00:05.
    const Case cases[] = {
        {"at 12:05", 1, {{12, 4, 30, 0}, {12, 5, 30, 0}, {12, 6, 30, 0}}, {false, true, false}},
        {"at 00:05", 1, {{0, 4, 30, 0}, {0, 5, 30, 0}, {0, 6, 30, 0}}, {false, true, false}},
        {"switched off", 0, {{12, 4, 30, 0}, {12, 5, 30, 0}, {0, 5, 10, 0}}, {false, false, false}},
        {"ticks straddling 12:05",
         1,
         {{12, 4, 59, 900}, {12, 6, 0, 100}, {12, 7, 0, 0}},
         {false, true, false}},
        {"ticks straddling 00:05", 1, {{0, 4, 59, 900}, {0, 6, 0, 100}}, {false, true}},
        {"two ticks in the minute",
         1,
         {{12, 4, 0, 0}, {12, 5, 0, 100}, {12, 5, 59, 900}},
         {false, true, false}},
        {"other minutes", 1, {{12, 6, 10, 0}, {12, 7, 10, 0}, {12, 8, 10, 0}}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        ASSERT_TRUE(startWith("*ITALINK*", 15, c.flag));
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            // The station is reconnected and the count is set before every tick, so an empty
            // connection list afterwards means this very tick disconnected.
            node.stationConnects("*ITALINK*");
            state.RejoinMinuteCount = 2; // far from a check
            const Tick& t = c.ticks[i];
            tickAt(t.hour, t.minute, t.second, t.ms);
            EXPECT_EQ(connections().empty(), c.dropped[i]) << "tick " << i;
            // The disconnection restarts the count, so the link is back a period later.
            EXPECT_EQ(state.RejoinMinuteCount, c.dropped[i] ? 1 : 3) << "tick " << i;
        }
    }
}

TEST_F(RejoinEngineTest, AHeldEngineOnlyWaitsForTheReactivationTime)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3, 1));
    // This is a running tick before the hold. The held ticks at 7:57, 7:58 and 7:59 that follow
    // give the span that later reaches 8:00.
    tickAt(7, 56);
    holdAsSleepDoes("08:00");
    const QString heldCountdown =
        QStringLiteral("Come da te impostato, il controllo Rejoin é stato disattivato");
    // The countdown line gets the held text so the loop can show that held ticks leave it
    // untouched.
    program->panel.setStatus(core::MainState::StatusLine::NextCheck, heldCountdown);

    for (int minute : {57, 58, 59}) {
        const int refreshes = clockRefreshes;
        tickAt(7, minute, 10);
        EXPECT_EQ(state.RejoinRunning, 0);
        EXPECT_EQ(state.RejoinMinuteCount, 0);
        EXPECT_TRUE(connections().empty()) << "no check while held";
        EXPECT_TRUE(node.state().busy);
        EXPECT_EQ(countdown(), heldCountdown);
        EXPECT_EQ(clockRefreshes, refreshes + 1) << "the display goes on";
        EXPECT_EQ(status(), notOnItalink);
    }

    // The span from 7:59:10 to 8:00:10 contains 8:00, so this tick reactivates.
    tickAt(8, 0, 10);
    EXPECT_TRUE(reactivated());
    // Reactivated with count 1, and the same tick counts on.
    EXPECT_EQ(state.RejoinMinuteCount, 2);
    // Period 3 minus a count of 2 leaves one minute, and the next minute's tick is the check that
    // connects.
    EXPECT_EQ(countdown(), countdownText(1));
    EXPECT_TRUE(connections().empty());
    nextMinute();
    EXPECT_TRUE(connectedTo("*ITALINK*"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(RejoinEngineTest, AHeldEngineIgnoresTheTwiceDailyDisconnect)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3, 1));
    tickAt(12, 3, 30);
    holdAsSleepDoes("08:00");
    node.setBusyByUser(false); // a busy node takes no connection
    node.stationConnects("*ITALINK*");
    node.setBusyByUser(true);
    // A held engine does no twice-daily disconnect. Ticks across 12:05 and at 00:05 leave both the
    // connection and the held state as they are.
    tickAt(12, 4, 30);
    tickAt(12, 5, 30);
    EXPECT_TRUE(connectedTo("*ITALINK*"));
    tickAt(0, 5, 30);
    EXPECT_TRUE(connectedTo("*ITALINK*"));
    EXPECT_EQ(state.RejoinRunning, 0);
}

TEST_F(RejoinEngineTest, AReactivationSkippedByALateTickStillHappensOnce)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    // Every tick falls about a tenth of a second before the next minute. So the span from
    // 7:59:59.9 to 8:01:00.1 passes 8:00 with no tick inside that minute.
    tickAt(7, 57, 59, 900);
    holdAsSleepDoes("08:00");
    tickAt(7, 58, 59, 950);
    tickAt(7, 59, 59, 900);
    EXPECT_EQ(state.RejoinRunning, 0);
    // The next tick comes late, after the minute 08:00 has gone by.
    tickAt(8, 1, 0, 100);
    EXPECT_TRUE(reactivated());
    EXPECT_EQ(state.RejoinMinuteCount, 2);

    // Held again at once: the same occurrence does not reactivate a second time.
    holdAsSleepDoes("08:00");
    // From 8:01:00.1 on, no span reaches a new 8:00, and this occurrence has already fired, so the
    // engine stays held and busy.
    tickAt(8, 1, 59, 900);
    tickAt(8, 3, 0, 0);
    EXPECT_EQ(state.RejoinRunning, 0);
    EXPECT_TRUE(node.state().busy);
}

TEST_F(RejoinEngineTest, AReactivationTimeBeforeTheHoldBeganIsNotTakenForAPassedOne)
{
    ASSERT_TRUE(startWith("*ITALINK*", 15));
    tickAt(7, 58, 50);        // running
    holdAsSleepDoes("07:59"); // the hold begins at some moment after that tick
    // The span from the running tick at 7:58:50 would cover 07:59, but it does not count, and
    // 8:00:10 itself is not inside 07:59.
    tickAt(8, 0, 10);
    EXPECT_EQ(state.RejoinRunning, 0) << "07:59 may have gone by before the hold";
    EXPECT_TRUE(node.state().busy);
}

TEST_F(RejoinEngineTest, TheReactivationTimeWhileRunningChangesNothing)
{
    // The engine is running, not held, so crossing 8:00 must leave the node busy and the
    // information line as it was set.
    ASSERT_TRUE(startWith("*ITALINK*", 15));
    node.setBusyByUser(true);
    state.ReactivationTime = QStringLiteral("08:00");
    program->panel.setStatus(core::MainState::StatusLine::Reactivation, QStringLiteral("x"));
    tickAt(7, 59, 30);
    tickAt(8, 0, 30);
    EXPECT_TRUE(node.state().busy);
    EXPECT_EQ(information(), QStringLiteral("x"));
    EXPECT_EQ(reactivations, 0) << "the Sleep section is not told of a reactivation";
}

TEST_F(RejoinEngineTest, AConferenceTheNodeDoesNotKnow)
{
    setTime(14, 20);
    ASSERT_TRUE(startWith("*NESSUNA*", 3));
    // Period 3 puts the first check on this first tick after the start. The simulated node refuses
    // the unknown name, so the status turns red and the error line is stamped with the tick's own
    // time. The ticks go on without any message.
    tickAt(14, 21, 7);
    EXPECT_TRUE(connections().empty());
    EXPECT_EQ(status(), QStringLiteral("Il tuo Link Radio non é connesso sulla Conferenza *NESSUNA*"));
    EXPECT_EQ(statusColour(), QColor(255, 0, 0));
    EXPECT_EQ(errorLine(),
              QStringLiteral("14:21:07 -> ERRORE: Conferenza *NESSUNA* non trovata in rete Echolink"));
    EXPECT_TRUE(timerRecActive());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(countdown(), countdownText(3));
    // It tries again at the next check.
    tickAt(14, 22, 0);
    tickAt(14, 23, 0);
    tickAt(14, 24, 9);
    // The line carries the time of the latest failure, 14:24:09, not that of the first.
    EXPECT_EQ(errorLine(),
              QStringLiteral("14:24:09 -> ERRORE: Conferenza *NESSUNA* non trovata in rete Echolink"));
}

TEST_F(RejoinEngineTest, ErrorsOfTheTick)
{
    enum class Then { GoesOn, HostLost, Fatal };
    struct Case
    {
        const char* operation;
        std::int32_t number;
        int period;
        Then then;
        const char* status;    // nullptr: not checked
        const char* errorLine; // the error line afterwards
    };
    // This number is not one of the host errors with a name, and it is used for the fatal case.
    const std::int32_t other = static_cast<std::int32_t>(0x80004005u);
    // With period 1 the 14:21 tick is a check, so ConnectTo and the other check calls are reached.
    // With period 15 only the refresh calls, such as GetName or GetLocation, are made. Timeouts
    // and a lost login leave no error line, not-found writes one, a remote call that fails marks
    // the host lost, and the remaining numbers here are fatal.
    const Case cases[] = {
        {"ConnectTo", host::errnum::ConferenceNotFound, 1, Then::GoesOn,
         "Il tuo Link Radio non é connesso sulla Conferenza *ITALINK*",
         "14:21:00 -> ERRORE: Conferenza *ITALINK* non trovata in rete Echolink"},
        {"ConnectTo", host::errnum::ConnectTimeoutOrBusy, 1, Then::GoesOn,
         "Il tuo Link Radio non é connesso sulla Conferenza *ITALINK*", ""},
        {"GetName", host::errnum::ConnectTimeoutOrBusy, 15, Then::GoesOn,
         "ID  TIME OUT / BUSY - NON CONNESSO", ""}, // no attempt yet: no target
        {"GetLocation", host::errnum::ConferenceNotFound, 15, Then::GoesOn,
         "Conferenza *ITALINK* non trovata in rete Echolink",
         "14:21:00 -> ERRORE: Conferenza *ITALINK* non trovata in rete Echolink"},
        {"IsConnectedTo", host::errnum::RemoteMachineUnavailable, 1, Then::HostLost, nullptr, ""},
        {"ConnectTo", host::errnum::RpcCallFailed, 1, Then::HostLost, nullptr, ""},
        // Not logged in to the server passes: the status line says so and the next check tries again.
        {"ConnectTo", host::errnum::NotLoggedIn, 1, Then::GoesOn,
         "Il tuo Link Radio non é connesso al server EchoLink: nuovo tentativo al prossimo controllo", ""},
        {"GetName", host::errnum::NotLoggedIn, 15, Then::GoesOn,
         "Il tuo Link Radio non é connesso al server EchoLink: nuovo tentativo al prossimo controllo", ""},
        {"GetStationSettings", host::errnum::RemoteMachineUnavailable, 15, Then::HostLost, nullptr, ""},
        {"DisconnectAll", other, 1, Then::Fatal, nullptr, ""},
        {"GetCallsign", host::errnum::ObjectMissing, 15, Then::Fatal, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.number));
        restart();
        setTime(14, 20);
        ASSERT_TRUE(startWith("*ITALINK*", c.period));
        node.dropLink();
        // With the link dropped and the count at 0, the single tick at 14:21 runs into the
        // injected fault.
        state.RejoinMinuteCount = 0;
        node.injectFault(c.operation, c.number);
        tickAt(14, 21);
        switch (c.then) {
        case Then::GoesOn:
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_TRUE(timerRecActive());
            EXPECT_FALSE(program->hasEnded());
            EXPECT_FALSE(program->isHostLost());
            // Period 1 checks again and shows 1, while a longer period has counted one minute, so
            // 15 shows 14.
            EXPECT_EQ(countdown(), countdownText(c.period == 1 ? 1 : c.period - 1)) << "the tick went on";
            break;
        case Then::HostLost:
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_TRUE(program->isHostLost());
            EXPECT_FALSE(timerRecActive());
            // With the ticks stopped, the program's Timer5 is running instead.
            EXPECT_TRUE(program->Timer5.isActive());
            break;
        case Then::Fatal:
            // The message carries the number as numberInMessage writes it and the name of the tick
            // handler.
            EXPECT_EQ(messages.bodies(),
                      QStringList{QStringLiteral("\r\nERRORE INTERNO CODICE ") +
                                  text::numberInMessage(c.number) +
                                  QStringLiteral(" SU TimerRec_Timer \rPONTEGUARD VERRA' TERMINATO. ")});
            EXPECT_TRUE(program->hasEnded());
            EXPECT_EQ(program->endReason(), core::ProgramEnd::Fatal);
            EXPECT_FALSE(timerRecActive());
            break;
        }
        if (c.status != nullptr) {
            EXPECT_EQ(status(), QString::fromUtf8(c.status));
        }
        // The error line is checked only while the program is still running.
        if (!program->hasEnded()) {
            EXPECT_EQ(errorLine(), QString::fromUtf8(c.errorLine));
        }
    }
}

TEST_F(RejoinEngineTest, ALoggedOutNodeIsBackOnItsConferenceWithinAPeriodOfItsLogin)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    tick();
    ASSERT_TRUE(connectedTo("*ITALINK*"));
    node.setLoggedIn(false); // drops the link
    // Ten minutes, several periods of 3, pass with the login failing. The status says so, nothing
    // counts as host lost and the node program keeps running.
    for (int minute = 0; minute < 10; ++minute) {
        nextMinute();
    }
    EXPECT_TRUE(connections().empty());
    EXPECT_EQ(status(), notLoggedIn);
    EXPECT_FALSE(program->isHostLost());
    EXPECT_TRUE(timerRecActive());
    EXPECT_TRUE(system.terminated.isEmpty()) << "the node program is never ended for this number";
    EXPECT_TRUE(node.state().running);
    EXPECT_TRUE(messages.shown().isEmpty());

    node.setLoggedIn(true);
    // Once logged in again, the link must be back within one period of 3 minutes.
    for (int minute = 0; minute < 3 && !connectedTo("*ITALINK*"); ++minute) {
        nextMinute();
    }
    EXPECT_TRUE(connectedTo("*ITALINK*"));
    // The journal records both the connection and the return to the server.
    EXPECT_TRUE(journal.contains(QStringLiteral("Rejoin: connesso sulla Conferenza *ITALINK*")));
    EXPECT_TRUE(journal.contains(QStringLiteral("di nuovo connesso al server EchoLink")));
}

TEST_F(RejoinEngineTest, ClearingBusyAtTheReactivationIsTriedEachMinuteUntilItWorks)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    holdAsSleepDoes("08:00");
    // SetBusy fails twice and then works, which matches the two journal lines counted at the end.
    node.injectFault("SetBusy", static_cast<std::int32_t>(0x80004005u), 2);
    // 8:00:00 lies inside the reactivation minute, so this tick reactivates even with no held tick
    // before it. Busy stays on, and the information line says a new try comes in a minute.
    tickAt(8, 0);
    EXPECT_EQ(information(),
              QStringLiteral("Il tuo Link é stato riattivato, ma la modalità BUSY non é stata tolta: "
                             "nuovo tentativo tra un minuto"));
    tickAt(8, 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << "not a fatal error";
    EXPECT_FALSE(program->hasEnded());
    EXPECT_TRUE(node.state().busy);
    EXPECT_TRUE(program->lampShown(core::MainState::lampBusy));
    EXPECT_TRUE(reactivations == 1) << "the daily schedule is back even so";
    // The third try clears busy, so by 8:02 every effect of the hold is undone.
    tickAt(8, 2);
    EXPECT_TRUE(reactivated());
    EXPECT_EQ(journal.lines().filter(QStringLiteral("impossibile togliere la modalità BUSY")).size(), 2);
}

TEST_F(RejoinEngineTest, TheHostClosingDuringATickEndsItQuietly)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    // Closing the node's program marks the host lost before any tick. The tick that follows shows
    // nothing, keeps the ticks stopped and leaves the countdown at its dash.
    node.closeProgram();
    ASSERT_TRUE(program->isHostLost());
    tick(); // a tick already on its way does nothing
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(timerRecActive());
    EXPECT_EQ(countdown(), QStringLiteral("-"));
}

TEST_F(RejoinEngineTest, ABusyConferenceTimesOut)
{
    setTime(14, 20);
    // With period 1 the start-up tick tries to connect, and this conference times out on the
    // simulated node. The link is not connected and no error line is written, yet the target is
    // recorded and the ticks go on.
    ASSERT_TRUE(startWith("*SILENZIO*", 1));
    EXPECT_TRUE(connections().empty());
    EXPECT_EQ(status(), QStringLiteral("Il tuo Link Radio non é connesso sulla Conferenza *SILENZIO*"));
    EXPECT_EQ(errorLine(), QString());
    EXPECT_EQ(state.RejoinTarget, QStringLiteral("*SILENZIO*"));
    EXPECT_TRUE(timerRecActive());
}

TEST_F(RejoinEngineTest, TheTicksPauseAndRunOnAsTheSleepSequenceAsks)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    ASSERT_TRUE(timerRecActive());
    // The program can stop and restart the ticks on request, and each request takes effect at
    // once.
    program->requestRejoinTicking(false);
    EXPECT_FALSE(timerRecActive());
    program->requestRejoinTicking(true);
    EXPECT_TRUE(timerRecActive());

    // The switch-off holds the ticks and the save; the reactivation gives back only the save, the
    // sequence asks for the ticks itself.
    program->announceSwitchOff();
    EXPECT_FALSE(timerRecActive());
    EXPECT_FALSE(rejoinState().saveEnabled());
    program->announceReactivation();
    EXPECT_TRUE(rejoinState().saveEnabled());
    EXPECT_FALSE(timerRecActive());
}

TEST_F(RejoinEngineTest, EveryEndOfTheProgramStopsTheTicks)
{
    struct Case
    {
        const char* what;
        std::function<void(core::MainEngine&)> end;
    };
    // These are three different ends of the program: a fatal error reported from another handler,
    // the exit, and a close asked for with a reason. Each one must stop the rejoin ticks.
    const Case cases[] = {
        {"a fatal error elsewhere",
         [](core::MainEngine& p) { p.ReportFatalError(QStringLiteral("TimerLO_Timer"), 7); }},
        {"the exit", [](core::MainEngine& p) { p.ExitProcedure(); }},
        {"closed by the Sleep sequence",
         [](core::MainEngine& p) { p.closeByProgram(QStringLiteral("prova")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        ASSERT_TRUE(startWith("*ITALINK*", 3));
        ASSERT_TRUE(timerRecActive());
        c.end(*program);
        EXPECT_TRUE(program->hasEnded());
        EXPECT_FALSE(timerRecActive());
    }
}

TEST_F(RejoinEngineTest, ARefusedStationStopsTheTicksBeforeItsMessage)
{
    ASSERT_TRUE(startWith("*ITALINK*", 3));
    bool tickingWhileOpen = true;
    // The hook runs while the message is open and records whether the tick timer was still running
    // at that moment.
    messages.whileOpen([&] { tickingWhileOpen = timerRecActive(); });
    // The refused callsign makes the next tick end the program with a message.
    node.setCallsign("QX1GG");
    tick();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_FALSE(tickingWhileOpen) << "no tick may come while nobody has answered";
}
