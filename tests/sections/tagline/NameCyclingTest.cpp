/*
 * Tests how the tagline section's tick cycles the station's Name through the lines of a tagline
 * file. Each test starts the section on a file through the fixture and drives ticks by calling
 * TimerNP_Timer directly. It then checks the node's Name, the shown Name, the minute count and the
 * tagline index. The node double can set the Name it reports, drop or restore the link, and inject
 * a host error into a named operation. The journal and messages record side effects, and tests
 * that start the section more than once call closeProgram between runs.
 */
#include "TaglineFixture.h"
#include "host/HostError.h"

#include <QMetaObject>

using namespace pg;
using core::ProgramEnd;

namespace {

class NameCyclingTest : public test::TaglineEngineFixture
{
protected:
    // Starts with this file and the section on, then connects the link.
    void startCycling(const QByteArray& taglineFile)
    {
        // In this void helper a failed ASSERT returns only from the helper, so the calling test
        // goes on running; callers rely on these checks holding rather than on being stopped.
        ASSERT_TRUE(startWith(taglineFile));
        ASSERT_EQ(state.SectionsEnabled, 1);
        ASSERT_TRUE(engine().TimerNP.isActive());
        // A fresh start must have the timer running and the minute count at zero, because every
        // expected sequence below counts ticks from this point.
        ASSERT_EQ(state.TaglineMinuteCount, 0);
    }

    // The station's Name after each of n ticks.
    QStringList namesOverTicks(int n)
    {
        QStringList names;
        // The tick comes before the read, so element i is the Name after tick i+1, not before it.
        for (int i = 0; i < n; ++i) {
            engine().TimerNP_Timer();
            names.append(stationName());
        }
        return names;
    }
};

} // namespace

// The file's first line is the period, 3. Ticks 3, 6 and 9 apply a line and reset the count to 0,
// while the other ticks leave the node's own Name. The index goes 0→1→0→1, wrapping over the two
// lines, so after tick 9 it is 1.
TEST_F(NameCyclingTest, PeriodThreeWithTwoLinesChangesAtThreeSixAndNineMinutes)
{
    startCycling("3\r\nPrimo\r\nSecondo\r\n");
    QStringList shown;
    QStringList names;
    for (int minute = 1; minute <= 9; ++minute) {
        // The Name is set before each tick, so a tick that changes nothing reads back this value.
        node.setName(("Letto " + std::to_string(minute)).c_str()); // what the node reports at this minute
        engine().TimerNP_Timer();
        names.append(stationName());
        shown.append(shownName());
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Letto 1"), QStringLiteral("Letto 2"), QStringLiteral("Primo"),
                           QStringLiteral("Letto 4"), QStringLiteral("Letto 5"), QStringLiteral("Secondo"),
                           QStringLiteral("Letto 7"), QStringLiteral("Letto 8"), QStringLiteral("Primo")}));
    EXPECT_EQ(shown, names) << "the Name shown follows what the node reports, after each change too";
    EXPECT_EQ(state.TaglineMinuteCount, 0);
    EXPECT_EQ(taglineState().TaglineIndex, 1);
}

TEST_F(NameCyclingTest, AnEmptyLineBetweenFilledOnesIsSkipped)
{
    startCycling("1\r\nUno\r\n");
    // The middle line is empty, so saving with "1" cycles only Uno and Tre and wraps back to Uno.
    type({QStringLiteral("Uno"), QString(), QStringLiteral("Tre")}, QStringLiteral("1"));
    save();
    ASSERT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(namesOverTicks(4), (QStringList{QStringLiteral("Uno"), QStringLiteral("Tre"),
                                              QStringLiteral("Uno"), QStringLiteral("Tre")}));
}

TEST_F(NameCyclingTest, PeriodOneChangesOnEveryTickAndTheLineIsSentAsHeld)
{
    startCycling("1\r\nA\r\nB\r\nC\r\n");
    // The trailing spaces in "A  " reach the node unchanged, and the fourth tick wraps back to the
    // first line.
    type({QStringLiteral("A  "), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("1"));
    save();
    EXPECT_EQ(namesOverTicks(4), (QStringList{QStringLiteral("A  "), QStringLiteral("B"), QStringLiteral("C"),
                                              QStringLiteral("A  ")}));
}

// Period 2 with one tick gives a count of 1. Dropping the link stops the timer and resets the
// count, so after reconnecting the first tick only counts and the second applies Primo from the
// kept index 0.
TEST_F(NameCyclingTest, NothingCountsWhileTheLinkIsDownAndCountingRestartsFromZero)
{
    startCycling("2\r\nPrimo\r\nSecondo\r\n");
    namesOverTicks(1);
    EXPECT_EQ(state.TaglineMinuteCount, 1);

    node.dropLink();
    EXPECT_FALSE(engine().TimerNP.isActive());
    EXPECT_EQ(state.TaglineMinuteCount, 0);
    node.setName("Cambiato a mano");
    // Ticks that still arrive while the link is down change and count nothing.
    EXPECT_EQ(namesOverTicks(5), QStringList(5, QStringLiteral("Cambiato a mano")));
    EXPECT_EQ(state.TaglineMinuteCount, 0);
    EXPECT_NE(shownName(), QStringLiteral("Cambiato a mano")) << "an inactive tick reads nothing";
    EXPECT_EQ(taglineState().TaglineIndex, 0);

    node.stationConnects("*TEST*");
    EXPECT_TRUE(engine().TimerNP.isActive());
    EXPECT_EQ(state.TaglineMinuteCount, 0);
    EXPECT_EQ(namesOverTicks(2), (QStringList{QStringLiteral("Cambiato a mano"), QStringLiteral("Primo")}));
}

// A whitespace-only line counts as empty. Four ticks at period 2 make two full periods, so the
// count ends at 0 and the index stays 0, while each tick still reads the node's Name.
TEST_F(NameCyclingTest, WithNoFilledLineTheTicksCountAndShowTheNameButChangeNothing)
{
    startCycling("2\r\n\r\n   \r\n");
    node.setName("Dal nodo");
    namesOverTicks(1);
    EXPECT_EQ(shownName(), QStringLiteral("Dal nodo"));
    EXPECT_EQ(state.TaglineMinuteCount, 1);
    node.setName("Dal nodo, dopo");
    EXPECT_EQ(namesOverTicks(3), QStringList(3, QStringLiteral("Dal nodo, dopo")));
    EXPECT_EQ(shownName(), QStringLiteral("Dal nodo, dopo"));
    EXPECT_EQ(state.TaglineMinuteCount, 0) << "the count still starts again at the period";
    EXPECT_EQ(taglineState().TaglineIndex, 0);
}

TEST_F(NameCyclingTest, TicksOfASwitchedOffSectionDoNothing)
{
    startCycling("2\r\nUno\r\nDue\r\n");
    // With period 2, tick 2 applies Uno and tick 3 leaves the count at 1.
    EXPECT_EQ(namesOverTicks(3).last(), QStringLiteral("Uno"));
    EXPECT_EQ(state.TaglineMinuteCount, 1);
    // Deactivating freezes both the count and the Name, as the following ticks show.
    click(tagline::TaglineEngine::buttonDeactivate);
    EXPECT_EQ(namesOverTicks(3), QStringList(3, QStringLiteral("Uno"))) << "the Name applied last stays";
    EXPECT_EQ(state.TaglineMinuteCount, 1);
}

TEST_F(NameCyclingTest, ASaveKeepsThePositionAndTheMinuteCount)
{
    startCycling("2\r\nA\r\nB\r\n");
    EXPECT_EQ(namesOverTicks(3).last(), QStringLiteral("A"));
    EXPECT_EQ(state.TaglineMinuteCount, 1);
    // The save happens after index 1 and count 1. With the edited lines saved with "1", the next
    // two ticks apply Y and then Z, the lines at index 1 and 2.
    type({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}, QStringLiteral("1"));
    save();
    EXPECT_EQ(state.TaglineMinuteCount, 1);
    EXPECT_EQ(taglineState().TaglineIndex, 1);
    EXPECT_EQ(namesOverTicks(2), (QStringList{QStringLiteral("Y"), QStringLiteral("Z")}));
}

TEST_F(NameCyclingTest, TheTimerDrivesTheTick)
{
    startCycling("1\r\nDal timer\r\n");
    // Emitting timeout through Qt's meta-object system, instead of calling the slot, checks that
    // the timer signal is wired to the tick.
    ASSERT_TRUE(QMetaObject::invokeMethod(&engine().TimerNP, "timeout", Qt::DirectConnection));
    EXPECT_EQ(stationName(), QStringLiteral("Dal timer"));
}

TEST_F(NameCyclingTest, ANodeNotLoggedInSkipsATickAndEachChangeIsJournaled)
{
    startCycling("1\r\nUno\r\nDue\r\n");
    // The fault fires once. The first tick's SetName fails with NotLoggedIn, yet the second tick
    // applies Due rather than Uno, so the skipped line is not retried.
    node.injectFault("SetName", host::errnum::NotLoggedIn, 1);
    engine().TimerNP_Timer();
    EXPECT_TRUE(engine().TimerNP.isActive()) << "not logged in passes; the next tick tries again";
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(program->hasEnded());
    engine().TimerNP_Timer();
    EXPECT_EQ(stationName(), QStringLiteral("Due"));
    EXPECT_TRUE(journal.contains(QStringLiteral("Tagline: Name cambiato in \"Due\"")));
}

TEST_F(NameCyclingTest, OnlyARealChangeOfTheNameIsJournaled)
{
    struct Case
    {
        QByteArray file;
        QStringList journaled;
    };
    // The first case repeats the Name the node already has, so nothing is journaled. The second
    // case journals only the first Uno, because the repeat changes nothing. The third case
    // journals all three ticks over the two lines.
    const Case cases[] = {
        {"1\r\nLink di prova\r\n", {}}, // the station's own Name, as in the default file
        {"1\r\nUno\r\nUno\r\n", {QStringLiteral("Tagline: Name cambiato in \"Uno\"")}},
        {"1\r\nUno\r\nDue\r\n",
         {QStringLiteral("Tagline: Name cambiato in \"Uno\""),
          QStringLiteral("Tagline: Name cambiato in \"Due\""),
          QStringLiteral("Tagline: Name cambiato in \"Uno\"")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.constData());
        node.setName("Link di prova");
        // Counting earlier entries first makes the comparison cover only this run's entries, since
        // the journal persists across cases.
        const qsizetype seen = journalFrom(QStringLiteral("Tagline: ")).size();
        startCycling(c.file);
        namesOverTicks(3);
        EXPECT_EQ(journalFrom(QStringLiteral("Tagline: ")).mid(seen), c.journaled);
        closeProgram();
    }
}

TEST_F(NameCyclingTest, AFailingTickStopsItsTimerAndEndsTheProgram)
{
    struct Case
    {
        const char* operation;
        std::int32_t number;
        bool hostGone;
        const char* message;
    };
    // Host-gone errors mark the host as lost with no message. Each other error ends the program as
    // fatal with one message made from this text and the method name.
    const Case cases[] = {
        {"GetStationSettings", 13, false, " 13"},
        {"GetName", host::errnum::InvalidArgument, false, "-2147024809"},
        {"SetName", 5, false, " 5"},
        {"CommitSettings", host::errnum::ConnectTimeoutOrBusy, false, "-2147217648"},
        {"GetName", host::errnum::RemoteMachineUnavailable, true, ""},
        {"SetName", host::errnum::RpcCallFailed, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.number));
        startCycling("1\r\nUno\r\n");
        // Earlier messages are cleared so that the size check counts only this tick's message.
        messages.clear();
        node.injectFault(c.operation, c.number, 1);
        engine().TimerNP_Timer();
        EXPECT_FALSE(engine().TimerNP.isActive());
        if (c.hostGone) {
            EXPECT_TRUE(program->isHostLost());
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            EXPECT_TRUE(program->hasEnded());
            EXPECT_EQ(lastExitCode, int(ProgramEnd::Fatal));
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].MsgBody, fatal(c.message, "TimerNP_Timer"));
        }
        // Every failure leaves the Name set before the run.
        EXPECT_EQ(stationName(), QStringLiteral("Link di prova")) << "no Name half applied";
        // Faults, the program and the link are reset in this order so that the next case starts
        // from a clean connect.
        node.clearFaults();
        closeProgram();
        node.dropLink();
    }
}

// The Sleep sequence pauses the cycling and lets it go on with its count once it leaves the node
// program open; the loss of the node program and the program's end stop it.
TEST_F(NameCyclingTest, TheTimerFollowsTheSwitchOffTheHostLostAndTheEnd)
{
    startCycling("2\r\nUno\r\nDue\r\n");
    engine().TimerNP_Timer();
    ASSERT_EQ(state.TaglineMinuteCount, 1);
    program->announceSwitchOff();
    EXPECT_FALSE(engine().TimerNP.isActive());
    program->announceSwitchOffEnded();
    EXPECT_TRUE(engine().TimerNP.isActive());
    EXPECT_EQ(state.TaglineMinuteCount, 1) << "the count goes on";

    // Host loss stops the timer; the program is closed so the section can be started again below.
    program->HostLost();
    EXPECT_FALSE(engine().TimerNP.isActive());
    closeProgram();

    startCycling("2\r\nUno\r\nDue\r\n");
    // Ending the program on its own request also stops the timer.
    program->closeByProgram(QStringLiteral("prova"));
    ASSERT_TRUE(program->hasEnded());
    EXPECT_FALSE(engine().TimerNP.isActive());
}
