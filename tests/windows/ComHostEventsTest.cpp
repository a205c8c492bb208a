// The main object's events: found through the object's type information, delivered with their
// arguments on the thread that owns the object, however and whenever the server raises them.
#include "StandInFixture.h"
#include "StandInIds.h"

namespace pg::test::win {
namespace {

// One event as the server raises it and the line RecordingListener must record: the name followed
// by the arguments in brackets, joined by a bar.
struct EventCase
{
    const char* name;
    const wchar_t* event;
    // At most three: Raise always takes three argument slots, filled by argumentOf.
    std::vector<Arg> arguments;
    std::string expected;
};

// Texts carry accented letters, symbols and a character outside the basic plane, so a conversion
// that loses anything shows up in the recorded line; flags must come out as true and false.
const std::vector<EventCase> eventCases = {
    {"Closing", L"Closing", {}, "Closing()"},
    {"Disconnected", L"Disconnected", {Arg::text(L"Collegamento chiuso: perché? ☎")},
     "Disconnected(Collegamento chiuso: perché? ☎)"},
    {"Connected", L"Connected",
     {Arg::text(L"IZ0ÀBC-L"), Arg::text(L"Città di Mérida 📻"), Arg::text(L"192.0.2.7")},
     "Connected(IZ0ÀBC-L|Città di Mérida 📻|192.0.2.7)"},
    {"RXOn", L"RX", {Arg::flag(VARIANT_TRUE)}, "RX(true)"},
    {"RXOff", L"RX", {Arg::flag(VARIANT_FALSE)}, "RX(false)"},
    {"PTTOn", L"PTT", {Arg::flag(VARIANT_TRUE)}, "PTT(true)"},
    {"PTTOff", L"PTT", {Arg::flag(VARIANT_FALSE)}, "PTT(false)"},
    {"TXOn", L"TX", {Arg::flag(VARIANT_TRUE)}, "TX(true)"},
    {"TXOff", L"TX", {Arg::flag(VARIANT_FALSE)}, "TX(false)"},
    {"CarrierDetectOn", L"CarrierDetect", {Arg::flag(VARIANT_TRUE)}, "CarrierDetect(true)"},
    {"CarrierDetectOff", L"CarrierDetect", {Arg::flag(VARIANT_FALSE)}, "CarrierDetect(false)"},
    {"ChatTextReceived", L"ChatTextReceived", {Arg::text(L"IZ0ABC: ciao a tutti, àèìòù € 📻")},
     "ChatTextReceived(IZ0ABC: ciao a tutti, àèìòù € 📻)"},
};

// Pads the event's arguments to the three slots Raise takes: RXOn has one argument, so indices 1
// and 2 return the default Arg. The default is static, so the returned reference stays valid after
// the call.
const Arg& argumentOf(const EventCase& c, std::size_t index)
{
    static const Arg missing;
    return index < c.arguments.size() ? c.arguments[index] : missing;
}

// How the server raises the event: synchronously inside a call of ours, or later on its own
// from a timer of its thread or from a thread of its own; arguments by value or by reference.
struct Delivery
{
    const char* name;
    long how;
    // True where the event arrives inside Raise itself, so the listener must hold it before any
    // pumping.
    bool synchronous;
};

// SI_RAISE_BYREF and SI_RAISE_NAMED are flags added to a way of raising, not ways of their own.
const Delivery deliveries[] = {
    {"Now", SI_RAISE_NOW, true},
    {"NowByReference", SI_RAISE_NOW | SI_RAISE_BYREF, true},
    {"FromTimer", SI_RAISE_FROM_TIMER, false},
    {"FromOtherThread", SI_RAISE_FROM_THREAD, false},
    {"FromOtherThreadByReference", SI_RAISE_FROM_THREAD | SI_RAISE_BYREF, false},
    {"NowNamed", SI_RAISE_NOW | SI_RAISE_NAMED, true},
    {"FromOtherThreadNamed", SI_RAISE_FROM_THREAD | SI_RAISE_NAMED, false},
};

// Failures name the case, not its bytes.
void PrintTo(const EventCase& c, std::ostream* out)
{
    *out << c.name;
}

void PrintTo(const Delivery& c, std::ostream* out)
{
    *out << c.name;
}

// Parameterized by event and way of raising together: 12 events by 7 ways gives 84 tests.
class EventDelivery : public StandInTest, public testing::WithParamInterface<std::tuple<EventCase, Delivery>>
{
};

TEST_P(EventDelivery, ReachesTheListenerWithItsArgumentsOnTheOwningThread)
{
    const auto& [c, delivery] = GetParam();
    const auto main = host->createMainObject();
    RecordingListener listener;
    main->setListener(&listener);

    // Unused slots get a default Arg, so the server receives three values for every event.
    ASSERT_HRESULT_SUCCEEDED(control->Raise(Text(c.event), delivery.how, argumentOf(c, 0).get(),
                                                argumentOf(c, 1).get(), argumentOf(c, 2).get()));
    if (delivery.synchronous) {
        // Raised inside the call: delivered before it returns, without any further pumping.
        EXPECT_EQ(listener.events.size(), 1u);
    }
    // Events raised later by a timer or another thread reach the listener only while this thread
    // pumps; the test fails if none arrives before pumpUntil gives up.
    ASSERT_TRUE(pumpUntil([&] { return !listener.events.empty(); })) << "no event arrived";

    EXPECT_EQ(listener.events, std::vector<std::string>{c.expected});
    // Even events raised from the server's own thread must be delivered on the test thread, the
    // one that created the main object.
    EXPECT_EQ(listener.threads.front(), GetCurrentThreadId());
    // takeLog also empties the server's log; empty means the server saw no failure while
    // delivering.
    EXPECT_EQ(takeLog(*control), L""); // the sink accepted the call
}

INSTANTIATE_TEST_SUITE_P(Table, EventDelivery, testing::Combine(testing::ValuesIn(eventCases), testing::ValuesIn(deliveries)),
                         [](const testing::TestParamInfo<std::tuple<EventCase, Delivery>>& info) {
                             // Joins the two names, for example RXOn_FromTimer.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A subscription stays: the node program raises events for as long as the program runs, however
// it raises them, to every main object subscribed.
struct SequenceWay
{
    const char* name;
    long how;
    bool synchronous;
    // The event is set up with RaiseDuring and fires inside a SetBusy of ours, instead of being
    // raised directly by Raise.
    bool duringCalls; // raised by the server inside calls of ours
};

const SequenceWay sequenceWays[] = {
    {"Now", SI_RAISE_NOW, true, false},
    {"NowByReference", SI_RAISE_NOW | SI_RAISE_BYREF, true, false},
    {"NowNamed", SI_RAISE_NOW | SI_RAISE_NAMED, true, false},
    {"FromTimer", SI_RAISE_FROM_TIMER, false, false},
    {"FromOtherThread", SI_RAISE_FROM_THREAD, false, false},
    {"FromOtherThreadByReference", SI_RAISE_FROM_THREAD | SI_RAISE_BYREF, false, false},
    {"FromOtherThreadNamed", SI_RAISE_FROM_THREAD | SI_RAISE_NAMED, false, false},
    {"DuringCalls", SI_RAISE_NOW, true, true},
};

void PrintTo(const SequenceWay& c, std::ostream* out)
{
    *out << c.name;
}

class EventSequence : public StandInTest, public testing::WithParamInterface<SequenceWay>
{
};

// Two main objects subscribe to one server; each of the 40 events must reach both listeners in
// order and on the test thread, and the server must end with exactly two sinks.
TEST_P(EventSequence, EveryEventOfALongSequenceReachesEverySubscriber)
{
    const SequenceWay& way = GetParam();
    constexpr std::size_t length = 40;
    const auto first = host->createMainObject();
    const auto second = host->createMainObject();
    RecordingListener firstListener;
    RecordingListener secondListener;
    first->setListener(&firstListener);
    second->setListener(&secondListener);

    std::vector<std::string> expected;
    for (std::size_t i = 0; i < length; ++i) {
        // Stepping by 5 through 12 cases: i = 0, 1, 2, 3 picks cases 0, 5, 10 and 3. Since 5 and
        // 12 share no factor, every case comes up within 40 events.
        const EventCase& c = eventCases[(i * 5) % eventCases.size()];
        expected.push_back(c.expected);
        if (way.duringCalls) {
            // Arms the event for the next SetBusy, which only the first main object calls; the
            // second main object must still hear it.
            ASSERT_HRESULT_SUCCEEDED(control->RaiseDuring(Text(L"SetBusy"), Text(c.event), argumentOf(c, 0).get(),
                                                          argumentOf(c, 1).get(), argumentOf(c, 2).get()));
            // The busy value alternates only so that consecutive calls differ; it plays no part in
            // the expected events.
            first->SetBusy(i % 2 == 0);
        } else {
            ASSERT_HRESULT_SUCCEEDED(control->Raise(Text(c.event), way.how, argumentOf(c, 0).get(),
                                                    argumentOf(c, 1).get(), argumentOf(c, 2).get()));
        }
        if (way.synchronous) {
            // For synchronous ways the event must already be recorded when the raising call
            // returns, before pumpUntil runs.
            ASSERT_EQ(firstListener.events.size(), i + 1) << "event " << i << " did not arrive during the call";
        }
        // One at a time: events raised from separate threads may overtake each other.
        ASSERT_TRUE(pumpUntil([&] {
            return firstListener.events.size() == i + 1 && secondListener.events.size() == i + 1;
        })) << "event " << i << " (" << c.expected << ") did not arrive";
    }

    EXPECT_EQ(firstListener.events, expected);
    EXPECT_EQ(secondListener.events, expected);
    for (const DWORD thread : firstListener.threads) {
        ASSERT_EQ(thread, GetCurrentThreadId());
    }
    const std::wstring log = takeLog(*control);
    // Any line mentioning an event in the server's log counts as a failed delivery.
    EXPECT_EQ(log.find(L"event"), std::wstring::npos) << "the server saw an event fail:\n" << log.c_str();
    LONG sinks = -1;
    ASSERT_HRESULT_SUCCEEDED(control->SinkCount(&sinks));
    // One sink per main object; both stay subscribed through all 40 events.
    EXPECT_EQ(sinks, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, EventSequence, testing::ValuesIn(sequenceWays),
                         [](const testing::TestParamInfo<SequenceWay>& info) { return info.param.name; });

using EventTest = StandInTest;

// RaiseDuring is armed before the main object exists and the listener is set before ConnectTo, so
// the event must be delivered while ConnectTo runs. The empty third argument shows up as nothing
// after the last bar.
TEST_F(EventTest, AnEventRaisedDuringACallArrivesBeforeTheCallReturns)
{
    ASSERT_HRESULT_SUCCEEDED(control->RaiseDuring(Text(L"ConnectTo"), Text(L"Connected"),
                                                      Arg::text(L"*ITALIA*").get(), Arg::text(L"Conferenza").get(),
                                                      Arg::text(L"").get()));
    const auto main = host->createMainObject();
    RecordingListener listener;
    main->setListener(&listener);

    main->ConnectTo("*ITALIA*", true);

    EXPECT_EQ(listener.events, std::vector<std::string>{"Connected(*ITALIA*|Conferenza|)"});
}

// SetResult gives GetConnectionCount the answer 2. The listener's during hook calls back into the
// host while the event is being delivered, and the test checks that this nested call returns the
// server's value.
TEST_F(EventTest, TheListenerMayCallTheHostFromInsideAnEvent)
{
    ASSERT_HRESULT_SUCCEEDED(control->SetResult(Text(L"GetConnectionCount"), Arg::i4(2).get()));
    const auto main = host->createMainObject();
    RecordingListener listener;
    std::int32_t countSeen = -1;
    listener.during = [&] { countSeen = main->GetConnectionCount(); };
    main->setListener(&listener);

    ASSERT_HRESULT_SUCCEEDED(control->Raise(Text(L"Connected"), SI_RAISE_FROM_THREAD, Arg::text(L"A").get(),
                                                Arg::text(L"B").get(), Arg::text(L"C").get()));
    ASSERT_TRUE(pumpUntil([&] { return !listener.events.empty(); }));

    EXPECT_EQ(countSeen, 2);
}

TEST_F(EventTest, WithoutClassInfoTheEventsAreFoundInTheTypeLibrary)
{
    // With no class information from the object, the host must find the event interface by other
    // means before any event can reach the listener.
    ASSERT_HRESULT_SUCCEEDED(control->ProvideClassInfo(VARIANT_FALSE));
    const auto main = host->createMainObject();
    RecordingListener listener;
    main->setListener(&listener);

    // Empty Args fill the two slots TX does not use.
    ASSERT_HRESULT_SUCCEEDED(control->Raise(Text(L"TX"), SI_RAISE_NOW, Arg::flag(VARIANT_TRUE).get(), Arg().get(),
                                                Arg().get()));

    EXPECT_EQ(listener.events, std::vector<std::string>{"TX(true)"});
}

// Only the listener is detached: setListener(nullptr) must stop delivery to secondListener while
// the first main object still hears the same event.
TEST_F(EventTest, EveryMainObjectHearsTheEventsAndADetachedListenerNone)
{
    const auto first = host->createMainObject();
    const auto second = host->createMainObject();
    RecordingListener firstListener;
    RecordingListener secondListener;
    first->setListener(&firstListener);
    second->setListener(&secondListener);
    second->setListener(nullptr);

    ASSERT_HRESULT_SUCCEEDED(control->Raise(Text(L"RX"), SI_RAISE_NOW, Arg::flag(VARIANT_TRUE).get(), Arg().get(),
                                                Arg().get()));

    EXPECT_EQ(firstListener.events, std::vector<std::string>{"RX(true)"});
    EXPECT_TRUE(secondListener.events.empty());
}

// The sink count is taken before, during and after the main object's lifetime; leaving the scope
// releases it and must drop the count back to where it started.
TEST_F(EventTest, AReleasedMainObjectDisconnectsFromTheServer)
{
    LONG before = -1;
    LONG connected = -1;
    LONG after = -1;
    ASSERT_HRESULT_SUCCEEDED(control->SinkCount(&before));
    {
        const auto main = host->createMainObject();
        ASSERT_HRESULT_SUCCEEDED(control->SinkCount(&connected));
    }
    ASSERT_HRESULT_SUCCEEDED(control->SinkCount(&after));

    EXPECT_EQ(connected, before + 1);
    EXPECT_EQ(after, before);
    // An empty log shows the sink was removed properly: releasing the main object must leave no
    // failure on the server side.
    EXPECT_EQ(takeLog(*control), L""); // unadvised, not dropped with the server's object
}

} // namespace
} // namespace pg::test::win
