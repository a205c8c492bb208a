/*
 * Checks the tray lamp model that follows the node's link: its Link state, its colour, its
 * four-line tooltip and its changed signal. It also checks the balloon signal raised for a drop
 * that lasts past a Rejoin period, for the program ending on a lost host and for a fatal error.
 * The fixture starts the whole program, sets conference *TEST* with a 3-minute Rejoin period,
 * builds the lamp on the program's panel and spies on its balloons. Time moves only through
 * setTime, and minuteAt also runs the panel's minute display at each step.
 */
#include "core/TrayLampState.h"

#include "ProgramFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace pg;
using core::TrayLampState;
using Link = TrayLampState::Link;

namespace {

class TrayLampStateTest : public test::ProgramFixture
{
protected:
    void SetUp() override
    {
        putVoiceFile();
        ASSERT_TRUE(startProgram());
        state.RejoinConference = QStringLiteral("*TEST*");
        state.RejoinPeriod = 3;
        lamp = std::make_unique<TrayLampState>(program->panel, state, services);
        // The spy is attached right after the lamp is built, so every balloon the lamp emits is
        // counted.
        balloons = std::make_unique<QSignalSpy>(lamp.get(), &TrayLampState::balloon);
    }
    // One minute of the program's clock (the Rejoin tick shows the clock first).
    void minuteAt(int hour, int minute, int second = 0)
    {
        setTime(hour, minute, second);
        program->panel.showClockAndDate();
    }
    // value() returns an empty string for a missing line, so a short tooltip fails the comparison
    // instead of indexing out of range.
    QString tipLine(int line) const { return lamp->toolTip().split(QLatin1Char('\n')).value(line); }

    std::unique_ptr<TrayLampState> lamp;
    std::unique_ptr<QSignalSpy> balloons;
};

} // namespace

TEST_F(TrayLampStateTest, TheColourAndTheTooltipFollowTheLinkOnTheNode)
{
    struct Step
    {
        const char* what;
        std::function<void(sim::SimulatedNode&)> act;
        Link link;
        const char* linkLine;
        const char* lastEvent;
    };
    // Each step runs one minute after the previous one, from 14:21 to 14:26, which is why each
    // expected last event carries its own minute.
    const Step steps[] = {
        {"a station connects", [](sim::SimulatedNode& n) { n.stationConnects("*TEST*"); }, Link::Connected,
         "Link: connesso", "14:21 collegamento ripristinato"},
        {"listen-only set on the node", [](sim::SimulatedNode& n) { n.setListenOnlyByUser(true); },
         Link::ListenOnly, "Link: connesso, in Listen-Only", "14:22 Listen-Only attivato"},
        {"listen-only lifted", [](sim::SimulatedNode& n) { n.setListenOnlyByUser(false); }, Link::Connected,
         "Link: connesso", "14:23 Listen-Only tolto"},
        {"busy set on the node", [](sim::SimulatedNode& n) { n.setBusyByUser(true); }, Link::Busy,
         "Link: Busy", "14:24 Busy attivato"},
        {"busy lifted", [](sim::SimulatedNode& n) { n.setBusyByUser(false); }, Link::Connected,
         "Link: connesso", "14:25 Busy tolto"},
        {"the link drops", [](sim::SimulatedNode& n) { n.dropLink(); }, Link::Disconnected,
         "Link: disconnesso", "14:26 collegamento caduto"},
    };
    QSignalSpy changes(lamp.get(), &TrayLampState::changed);
    int minute = 21;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        setTime(14, minute++);
        const qsizetype before = changes.size();
        step.act(node);
        linkMonitor->TimerControllo_Timer(); // the periodic check reads listen-only and busy
        EXPECT_EQ(lamp->link(), step.link);
        EXPECT_GT(changes.size(), before) << "the tray is told to show the change";
        EXPECT_EQ(tipLine(0), QStringLiteral("Ponteguard - QX1GG-L"));
        EXPECT_EQ(tipLine(1), QStringLiteral("Conferenza: *TEST*"));
        EXPECT_EQ(tipLine(2), QString::fromUtf8(step.linkLine));
        EXPECT_EQ(tipLine(3), QString::fromUtf8(step.lastEvent));
    }
    // Each state its own colour, those of the window's lamps.
    const QColor colours[] = {TrayLampState::colour(Link::Connected),
                              TrayLampState::colour(Link::Disconnected),
                              TrayLampState::colour(Link::ListenOnly), TrayLampState::colour(Link::Busy)};
    // Four colours give six distinct pairs, and each pair must differ.
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_NE(colours[a], colours[b]) << a << " " << b;
        }
    }
    EXPECT_EQ(balloons->size(), 0) << "no balloon for a link that is back at once";
}

TEST_F(TrayLampStateTest, ADropThatOutlastsARejoinPeriodRaisesOneBalloon)
{
    node.stationConnects("*TEST*");
    // The drop happens at 14:30:30. The ticks at 14:31:30, 14:32:30 and 14:33:30 reach exactly one
    // period, 3 minutes, and raise nothing. Only 14:34, past the period, raises the balloon.
    setTime(14, 30, 30);
    node.dropLink();
    for (int minute = 31; minute <= 33; ++minute) {
        minuteAt(14, minute, 30); // up to exactly one period
    }
    EXPECT_EQ(balloons->size(), 0);
    minuteAt(14, 34);
    ASSERT_EQ(balloons->size(), 1);
    EXPECT_EQ(balloons->at(0).at(0).toString(), QStringLiteral("Ponteguard: collegamento caduto"));
    EXPECT_EQ(balloons->at(0).at(1).toString(),
              QStringLiteral("Il collegamento è caduto alle 14:30 e non è tornato dopo un controllo Rejoin "
                             "(ogni 3 minuti)."));
    // The balloon carries a title, a text and a flag, and this flag is expected to be true.
    EXPECT_TRUE(balloons->at(0).at(2).toBool());
    minuteAt(14, 35);
    minuteAt(14, 50);
    EXPECT_EQ(balloons->size(), 1) << "told once for one drop";

    // Back and down again: a new drop, told again after its own period.
    node.stationConnects("*TEST*");
    setTime(15, 0);
    node.dropLink();
    // The second drop is at 15:00. At 15:03 exactly one period has passed and nothing is raised.
    // At 15:04 the second balloon is raised.
    minuteAt(15, 3);
    EXPECT_EQ(balloons->size(), 1);
    minuteAt(15, 4);
    EXPECT_EQ(balloons->size(), 2);
}

TEST_F(TrayLampStateTest, ALinkHeldOffByTheSleepSectionRaisesNoBalloonUntilTheHoldEnds)
{
    node.stationConnects("*TEST*");
    setTime(22, 0);
    state.SleepHold = 1;
    node.dropLink();
    // The ticks fall at 22:01, 22:08 and so on up to 22:50, all while SleepHold is set, and none
    // raises a balloon.
    for (int minute = 1; minute <= 50; minute += 7) { // the last at 22:50
        minuteAt(22, minute);
    }
    EXPECT_EQ(balloons->size(), 0);
    // The hold ends with the link still down: the drop is timed from the end of the hold.
    state.SleepHold = 0;
    for (int minute = 51; minute <= 53; ++minute) {
        minuteAt(22, minute);
    }
    EXPECT_EQ(balloons->size(), 0);
    // Counted from the hold's end, 22:53 is still within the period and 22:54 is the first tick
    // that raises the balloon.
    minuteAt(22, 54);
    EXPECT_EQ(balloons->size(), 1);
}

TEST_F(TrayLampStateTest, ABalloonSaysWhyTheProgramIsAboutToEnd)
{
    // Closing the node program makes the host lost, and that raises the end balloon at once, with
    // the same event on the tooltip's last line.
    node.closeProgram();
    ASSERT_TRUE(program->isHostLost());
    ASSERT_EQ(balloons->size(), 1);
    EXPECT_EQ(balloons->at(0).at(0).toString(), QStringLiteral("Ponteguard sta per terminare"));
    EXPECT_EQ(balloons->at(0).at(1).toString(),
              QStringLiteral("Motivo: il software EchoLink é stato chiuso oppure non risponde"));
    EXPECT_EQ(tipLine(3), QStringLiteral("14:20 Ponteguard sta per terminare"));
    // The end itself, 5 s later, says nothing more.
    program->Timer5_Timer();
    EXPECT_EQ(balloons->size(), 1);
}

TEST_F(TrayLampStateTest, AFatalErrorIsAnnouncedWithItsReport)
{
    // Error code 5 on this call is neither a lost host nor a passing state, so the periodic check
    // ends the program. The balloon's text carries the code and the routine's name.
    node.injectFault("GetConnectionCount", 5, 1);
    linkMonitor->TimerControllo_Timer();
    ASSERT_TRUE(program->hasEnded());
    ASSERT_EQ(balloons->size(), 1);
    EXPECT_EQ(balloons->at(0).at(1).toString(),
              QStringLiteral("Motivo: ERRORE INTERNO CODICE  5 SU TimerControllo_Timer"));
}
