/*
 * Tests SimulatedNode as seen through SimulatedHost handles. Each test drives the node directly or
 * through a MainObject or a station-settings object, records listener events in an EventLog, and
 * checks both the events and the HostError numbers the calls throw. Time moves only on the
 * FakeClock, and calls such as ConnectTo, PlayWaveFile and calls to a hung node advance it, so
 * tests compare clock readings with exact durations. The program's life cycle is covered too: a
 * close raises Closing, ending or crashing the program raises nothing, a hang delays answers, and
 * startProgram runs it again and logs in after loginTime.
 */
#include "sim/SimulatedNode.h"

#include "WaveFixture.h"
#include "host/HostError.h"
#include "host/HostEvents.h"
#include "sim/SimulatedHost.h"

#include <gtest/gtest.h>
#include <vector>

using namespace pg::host;
using namespace pg::sim;

namespace {

// Writes down every event it hears, in order.
class EventLog : public HostEvents
{
public:
    void Closing() override { events.push_back("Closing"); }
    void Disconnected(const std::string& sText) override { events.push_back("Disconnected " + sText); }
    // Only the callsign is logged; the other two strings are ignored.
    void Connected(const std::string& sCall, const std::string&, const std::string&) override
    {
        events.push_back("Connected " + sCall);
    }
    // Each on/off event is written as its name followed by 1 or 0, which the expected vectors
    // spell out.
    void RX(bool on) override { events.push_back(std::string("RX ") + (on ? "1" : "0")); }
    void PTT(bool on) override { events.push_back(std::string("PTT ") + (on ? "1" : "0")); }
    void TX(bool on) override { events.push_back(std::string("TX ") + (on ? "1" : "0")); }
    void CarrierDetect(bool on) override { events.push_back(std::string("CD ") + (on ? "1" : "0")); }
    void ChatTextReceived(const std::string& sText) override { events.push_back("Chat " + sText); }
    std::vector<std::string> events;
};

// Two conferences plus eight stations give ten names, and the node-list test expects items 1 to 10
// to be filled, with "*TEST*" first.
SimulatedNodeSetup setup()
{
    SimulatedNodeSetup s;
    s.callsign = "QX1GG-L";
    s.conferences = {"*TEST*", "*ITALINK*"};
    s.stations = {"QX2BBB-L", "QX2CC-R", "QX3A", "QX3B", "QX3C", "QX3D", "QX3E", "QX3F"};
    s.unreachable = {"*SILENZIO*"};
    return s;
}

// Returns the number of the HostError the call throws, or 0 if it returns normally; any other
// exception goes on up to the test.
std::int32_t errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const HostError& e) {
        return e.number();
    }
    return 0;
}

// Built in order: the clock, the node on it, the host on the node, then a MainObject from the
// host; SetUp attaches the log to that object.
struct SimulatedNodeTest : ::testing::Test
{
    FakeClock clock;
    SimulatedNode node{setup(), clock};
    SimulatedHost host{node};
    std::unique_ptr<MainObject> main = host.createMainObject();
    EventLog log;
    void SetUp() override { main->setListener(&log); }
};

} // namespace

TEST_F(SimulatedNodeTest, ConnectToRaisesConnectedDuringTheCallOnEveryHandle)
{
    auto second = host.createMainObject();
    EventLog secondLog;
    second->setListener(&secondLog);

    // The name is given in lower case, yet it connects and is reported as "*TEST*", so conference
    // names match whatever their case.
    main->ConnectTo("*test*", true);

    EXPECT_EQ(log.events, std::vector<std::string>{"Connected *TEST*"});
    EXPECT_EQ(secondLog.events, std::vector<std::string>{"Connected *TEST*"});
    EXPECT_EQ(main->GetConnectionCount(), 1);
    EXPECT_NE(second->IsConnectedTo("*TEST*"), 0);
    EXPECT_EQ(main->IsConnectedTo("*ITALINK*"), 0);
    // The clock starts at zero, so its time since epoch is exactly how long the call took.
    EXPECT_EQ(clock.now().time_since_epoch(), SimulatedNode::connectTime);
}

TEST_F(SimulatedNodeTest, ConnectToFailsAsTheNodeProgramDoes)
{
    EXPECT_EQ(errorOf([&] { main->ConnectTo("*NOWHERE*", true); }), errnum::ConferenceNotFound);
    EXPECT_EQ(errorOf([&] { main->ConnectTo("*SILENZIO*", true); }), errnum::ConnectTimeoutOrBusy);
    EXPECT_EQ(clock.now().time_since_epoch(), SimulatedNode::timeoutTime) << "a time-out takes its time";
    node.setLoggedIn(false);
    EXPECT_EQ(errorOf([&] { main->ConnectTo("*TEST*", true); }), errnum::NotLoggedIn);
    // None of the failed attempts raises an event.
    EXPECT_TRUE(log.events.empty());
}

TEST_F(SimulatedNodeTest, DisconnectAllRaisesDisconnectedForEachConnection)
{
    main->ConnectTo("*TEST*", true);
    node.stationConnects("QX9ZZ-L");
    log.events.clear();
    main->DisconnectAll();
    // Events follow connection order: the conference dialled out first, then the station that came
    // in.
    EXPECT_EQ(log.events, (std::vector<std::string>{"Disconnected *TEST*", "Disconnected QX9ZZ-L"}));
    EXPECT_EQ(main->GetConnectionCount(), 0);
}

TEST_F(SimulatedNodeTest, NodeListReadsOnlyWhileRunningAndLoggedIn)
{
    auto list = main->GetNodeList();
    ASSERT_NE(list, nullptr);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_FALSE(list->Item(i).empty());
    }
    EXPECT_EQ(list->Item(1), "*TEST*");
    EXPECT_EQ(errorOf([&] { list->Item(99); }), errnum::SubscriptOutOfRange);

    node.setLoggedIn(false);
    // The list object made earlier fails as soon as the node logs out, and with NotLoggedIn or
    // RemoteMachineUnavailable depending on the state, so the state is checked on each Item call.
    EXPECT_EQ(errorOf([&] { list->Item(1); }), errnum::NotLoggedIn);
    node.setLoggedIn(true);
    node.closeProgram();
    EXPECT_EQ(errorOf([&] { list->Item(1); }), errnum::RemoteMachineUnavailable);
}

TEST_F(SimulatedNodeTest, PlayWaveFileChecksTheHeaderAndTakesTheSoundsLength)
{
    const std::string good = writeWave("node-good", 8000, 1, 8, 16000);
    main->PlayWaveFile(good, true);
    EXPECT_EQ(node.state().played, std::vector<std::string>{"pg-wave-node-good.wav"});
    // Reading 8000, 1, 8 and 16000 as rate, channels, bits and data bytes, 16000 one-byte samples
    // at 8000 a second last 2000 ms, which the clock moved.
    EXPECT_EQ(clock.now().time_since_epoch(), std::chrono::milliseconds(2000));

    EXPECT_EQ(errorOf([&] { main->PlayWaveFile(writeWave("node-16", 8000, 1, 16, 100), true); }),
              errnum::WaveFormatRejected);
    EXPECT_EQ(errorOf([&] { main->PlayWaveFile("/nonexistent/MSG_OFF.WAV", true); }), errnum::FileNotFound);
    // Neither the rejected format nor the missing file adds to played.
    EXPECT_EQ(node.state().played.size(), 1u);
}

TEST_F(SimulatedNodeTest, InjectedFaultsFailOnceACountOfTimesOrAlways)
{
    // With no count, the fault fires once.
    node.injectFault("GetBusy", errnum::RpcCallFailed);
    EXPECT_EQ(errorOf([&] { main->GetBusy(); }), errnum::RpcCallFailed);
    EXPECT_EQ(errorOf([&] { main->GetBusy(); }), 0);

    // A count of 2 fails exactly two calls, and the third applies the setting.
    node.injectFault("SetListenOnly", 5, 2);
    EXPECT_EQ(errorOf([&] { main->SetListenOnly(true); }), 5);
    EXPECT_EQ(errorOf([&] { main->SetListenOnly(true); }), 5);
    EXPECT_EQ(errorOf([&] { main->SetListenOnly(true); }), 0);
    EXPECT_EQ(main->GetListenOnly(), 1);

    // A count of 0 fails every call until clearFaults.
    node.injectFault("GetCallsign", 13, 0);
    auto settings = host.createStationSettings();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(errorOf([&] { settings->GetCallsign(); }), 13);
    }
    node.clearFaults();
    EXPECT_EQ(settings->GetCallsign(), "QX1GG-L");
}

TEST_F(SimulatedNodeTest, ClosingIsRaisedOnceAndThenEveryCallFailsWithHostGone)
{
    auto settings = host.createStationSettings();
    node.closeProgram();
    // The second close raises no second Closing.
    node.closeProgram();
    EXPECT_EQ(log.events, std::vector<std::string>{"Closing"});
    // Calls on the main object, on a settings object made before the close, and on
    // GetStationSettings all fail alike.
    const std::vector<std::function<void()>> calls = {
        [&] { main->GetConnectionCount(); },     [&] { main->ConnectTo("*TEST*", true); },
        [&] { main->GetListenOnly(); },          [&] { main->SendChatText("x"); },
        [&] { main->GetStationSettings(); },     [&] { settings->GetName(); },
        [&] { settings->CommitSettings(true); },
    };
    for (const auto& call : calls) {
        EXPECT_EQ(errorOf(call), errnum::RemoteMachineUnavailable);
    }
}

TEST_F(SimulatedNodeTest, AnEndedProcessRaisesNothingButAnswersNoMore)
{
    node.terminateProgram();
    EXPECT_TRUE(log.events.empty());
    // Ending the process raises no Closing, but calls then fail as with a closed program.
    EXPECT_EQ(errorOf([&] { main->GetBusy(); }), errnum::RemoteMachineUnavailable);
}

TEST_F(SimulatedNodeTest, ACrashRaisesNothingAndEveryCallFailsAsALostServer)
{
    auto settings = host.createStationSettings();
    node.stationConnects("QX2BBB-L");
    log.events.clear();
    node.crash();
    EXPECT_TRUE(log.events.empty()) << "no Closing: the program vanished";
    EXPECT_FALSE(node.state().running);
    EXPECT_TRUE(node.state().connections.empty());
    const std::vector<std::function<void()>> calls = {
        [&] { main->GetConnectionCount(); },
        [&] { main->GetListenOnly(); },
        [&] { settings->GetName(); },
        [&] { main->GetNodeList(); },
    };
    for (const auto& call : calls) {
        // A crash fails calls with RpcCallFailed, unlike the RemoteMachineUnavailable of a closed
        // or ended program.
        EXPECT_EQ(errorOf(call), errnum::RpcCallFailed);
    }
    node.terminateProgram(); // what is left of its processes: nothing
    EXPECT_EQ(errorOf([&] { main->GetBusy(); }), errnum::RpcCallFailed);
}

TEST_F(SimulatedNodeTest, AHungNodeLeavesCallsUnansweredUntilItAnswersAgain)
{
    struct Case
    {
        const char* name;
        Clock::Duration hang;
        std::int32_t error;     // of the first call
        Clock::Duration waited; // by the first call
    };
    // A 30 s hang is waited out and answered; a 300 s hang makes the call give up at
    // unansweredLimit; in neither case does the program stop running.
    const Case cases[] = {
        {"shorter than the caller's limit: the call waits, then is answered", Clock::Duration(30000), 0,
         Clock::Duration(30000)},
        {"longer: the call is given up at the limit", Clock::Duration(300000), errnum::RpcCallFailed,
         SimulatedNode::unansweredLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own clock, node and host, so its time starts fresh and no hang
        // carries over into the next case.
        FakeClock caseClock;
        SimulatedNode hung{setup(), caseClock};
        SimulatedHost caseHost{hung};
        auto object = caseHost.createMainObject();
        hung.hang(c.hang);
        const Clock::TimePoint before = caseClock.now();
        EXPECT_EQ(errorOf([&] { object->GetBusy(); }), c.error);
        EXPECT_EQ(caseClock.now() - before, c.waited);
        EXPECT_TRUE(hung.state().running);
    }
    FakeClock caseClock;
    SimulatedNode hung{setup(), caseClock};
    SimulatedHost caseHost{hung};
    auto object = caseHost.createMainObject();
    hung.hang(Clock::Duration(300000));
    EXPECT_EQ(errorOf([&] { object->GetBusy(); }), errnum::RpcCallFailed);
    EXPECT_EQ(errorOf([&] { object->GetBusy(); }), errnum::RpcCallFailed);
    // Each call that gave up used unansweredLimit of the hang, and the third call waits out what
    // is left and is answered.
    EXPECT_EQ(errorOf([&] { object->GetBusy(); }), 0) << "five minutes on, it answers again";
    hung.hang(Clock::Duration(300000));
    // Ending the process during a hang makes the next call fail at once instead of waiting.
    hung.terminateProgram();
    EXPECT_EQ(errorOf([&] { object->GetBusy(); }), errnum::RemoteMachineUnavailable)
        << "an ended process fails at once";
}

TEST_F(SimulatedNodeTest, AStartedNodeRunsAtOnceAndLogsInAfterItsTime)
{
    // Listen-only and busy set before the crash are both off in the new program.
    node.setListenOnlyByUser(true);
    node.setBusyByUser(true);
    node.crash();
    node.startProgram("C:/EchoLink/EchoLink.exe");
    EXPECT_EQ(node.state().starts, 1);
    EXPECT_EQ(node.state().startedFrom, "C:/EchoLink/EchoLink.exe");
    EXPECT_TRUE(node.state().running);
    EXPECT_FALSE(node.state().listenOnly);
    EXPECT_FALSE(node.state().busy);
    EXPECT_EQ(errorOf([&] { main->GetBusy(); }), 0) << "old handles reach the new process";
    EXPECT_EQ(errorOf([&] { main->ConnectTo("*TEST*", true); }), errnum::NotLoggedIn);
    // One tick short of loginTime still refuses and the next tick lets the connect through, so the
    // login completes exactly at loginTime.
    clock.advance(SimulatedNode::loginTime - Clock::Duration(1));
    EXPECT_EQ(errorOf([&] { main->ConnectTo("*TEST*", true); }), errnum::NotLoggedIn);
    clock.advance(Clock::Duration(1));
    EXPECT_EQ(errorOf([&] { main->ConnectTo("*TEST*", true); }), 0);
    EXPECT_EQ(node.state().connections, std::vector<std::string>{"*TEST*"});

    node.startProgram("");
    EXPECT_EQ(node.state().starts, 2) << "started again while it runs: counted, nothing else";
    EXPECT_TRUE(node.state().loggedIn);
    EXPECT_EQ(node.state().connections, std::vector<std::string>{"*TEST*"});
}

TEST_F(SimulatedNodeTest, LocalReceiveIsSentToTheNetworkUnlessListenOnly)
{
    node.setLocalReceive(true);
    node.setLocalReceive(false);
    // Without listen-only, a local receive is carrier detect with transmit nested inside it: CD
    // on, TX on, TX off, CD off.
    EXPECT_EQ(log.events, (std::vector<std::string>{"CD 1", "TX 1", "TX 0", "CD 0"}));

    log.events.clear();
    main->SetListenOnly(true);
    node.setLocalReceive(true);
    node.setLocalReceive(false);
    // With listen-only, only CD is raised and nothing is transmitted.
    EXPECT_EQ(log.events, (std::vector<std::string>{"CD 1", "CD 0"}));

    log.events.clear();
    node.setNetworkReceive(true);
    node.setNetworkReceive(false);
    // A network receive raises RX then PTT, in the same order when it starts and when it ends.
    EXPECT_EQ(log.events, (std::vector<std::string>{"RX 1", "PTT 1", "RX 0", "PTT 0"}));
}

TEST_F(SimulatedNodeTest, TheNameChangesOnlyWhenCommitted)
{
    auto writer = host.createStationSettings();
    writer->SetName("Riga uno");
    // setup() never sets a name, so this is the node's default name, unchanged until the commit.
    EXPECT_EQ(node.state().name, setup().name);
    writer->CommitSettings(true);
    // A fresh settings object reached through the main object reads the committed name.
    EXPECT_EQ(main->GetStationSettings()->GetName(), "Riga uno");
}

TEST_F(SimulatedNodeTest, AListenerMayDetachWhileAnEventIsDelivered)
{
    auto other = host.createMainObject();
    struct Detacher : HostEvents
    {
        MainObject* self = nullptr;
        int heard = 0;
        void ChatTextReceived(const std::string&) override
        {
            ++heard;
            // The listener removes itself from inside the callback, so it hears only the first
            // chat while the log on the other handle gets both.
            self->setListener(nullptr);
        }
    } detacher;
    detacher.self = other.get();
    other->setListener(&detacher);
    node.receiveChat("QX2BBB-L>?LOQX2DD-R");
    node.receiveChat("again");
    EXPECT_EQ(detacher.heard, 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Chat QX2BBB-L>?LOQX2DD-R", "Chat again"}));
}

TEST_F(SimulatedNodeTest, ABusyNodeRefusesIncomingStations)
{
    main->SetBusy(true);
    // stationConnects returns false when a busy node refuses the station, and no connection is
    // added.
    EXPECT_FALSE(node.stationConnects("QX2BBB-L"));
    EXPECT_EQ(main->GetConnectionCount(), 0);
    EXPECT_NE(main->GetBusy(), 0);
}
