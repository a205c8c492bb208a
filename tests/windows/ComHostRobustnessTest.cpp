// A node program that turns calls away, one that does not answer, one object used for many
// different calls, and what the adapter leaves behind: objects, references and memory.
#include "StandInFixture.h"
#include "StandInIds.h"
#include "host/HostError.h"

#include <chrono>
#include <optional>

namespace pg::test::win {
namespace {

using host::MainObject;
using host::StationSettings;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::optional<std::int32_t> errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const host::HostError& error) {
        return error.number();
    }
    return std::nullopt;
}

// Busy for a while: retried long enough for the program to take the call.
class BusyTest : public StandInTest
{
protected:
    host::win::CallLimits limits() const override
    {
        host::win::CallLimits limits;
        limits.busyRetry = milliseconds(20000);
        return limits;
    }
};

struct BusyCase
{
    const char* name;
    std::function<std::string(MainObject&)> call;
    const wchar_t* expectedLog;
    std::string expectedReturn;
};

const std::vector<BusyCase> busyCases = {
    {"MainObject", [](MainObject& m) { m.SetListenOnly(true); return std::string(); },
     L"SetListenOnly(bool:-1)\n", ""},
    {"MainObjectAnswering", [](MainObject& m) { return std::to_string(m.GetConnectionCount()); },
     L"GetConnectionCount()\n", "2"},
    {"SettingsObject", [](MainObject& m) { return m.GetStationSettings()->GetCallsign(); },
     L"GetStationSettings()\nGetCallsign()\n", "IZ0ABC-L"},
    {"NodeList", [](MainObject& m) { return m.GetNodeList()->Item(1); }, L"GetNodeList()\nEntry(i4:1)\n",
     "IZ0AAA-L"},
};

void PrintTo(const BusyCase& c, std::ostream* out)
{
    *out << c.name;
}

class BusyProgram : public BusyTest, public testing::WithParamInterface<BusyCase>
{
protected:
    void SetUp() override
    {
        BusyTest::SetUp();
        control->SetResult(Text(L"GetConnectionCount"), Arg::i4(2).get());
        control->SetResult(Text(L"GetCallsign"), Arg::text(L"IZ0ABC-L").get());
        control->SetResult(Text(L"GetNodeList"), Arg::text(L"IZ0AAA-L").get());
    }
};

TEST_P(BusyProgram, ACallTurnedAwayIsTriedAgainUntilTheProgramTakesIt)
{
    const BusyCase& c = GetParam();
    const auto main = host->createMainObject();
    ASSERT_HRESULT_SUCCEEDED(control->Busy(3, 0));

    EXPECT_EQ(c.call(*main), c.expectedReturn);
    EXPECT_EQ(takeLog(*control), c.expectedLog); // each call reached the program once
}

TEST_P(BusyProgram, ACallTurnedAwayForAMomentIsTriedAgain)
{
    const BusyCase& c = GetParam();
    const auto main = host->createMainObject();
    ASSERT_HRESULT_SUCCEEDED(control->Busy(0, 400));

    EXPECT_EQ(c.call(*main), c.expectedReturn);
    EXPECT_EQ(takeLog(*control), c.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Table, BusyProgram, testing::ValuesIn(busyCases),
                         [](const testing::TestParamInfo<BusyCase>& info) { return info.param.name; });

// The two answers of a program that cannot take a call now.
class BusyAnswer : public BusyTest, public testing::WithParamInterface<HRESULT>
{
};

TEST_P(BusyAnswer, IsTriedAgain)
{
    const auto main = host->createMainObject();
    ASSERT_HRESULT_SUCCEEDED(control->Fail(Text(L"SendChatText"), GetParam(), SI_FAIL_AS_RESULT));

    EXPECT_EQ(errorOf([&] { main->SendChatText("ciao"); }), std::nullopt);
    EXPECT_EQ(takeLog(*control), L"SendChatText(\"ciao\")\nSendChatText(\"ciao\")\n");
}

INSTANTIATE_TEST_SUITE_P(Table, BusyAnswer, testing::Values(RPC_E_CALL_REJECTED, RPC_E_SERVERCALL_RETRYLATER),
                         [](const testing::TestParamInfo<HRESULT>& info) {
                             return info.param == RPC_E_CALL_REJECTED ? "Rejected" : "RetryLater";
                         });

// Busy for longer than the adapter waits.
class BusyTooLongTest : public StandInTest
{
protected:
    host::win::CallLimits limits() const override
    {
        host::win::CallLimits limits;
        limits.busyRetry = milliseconds(300);
        return limits;
    }
};

TEST_F(BusyTooLongTest, AProgramBusyPastTheLimitIsAnOrdinaryErrorNotAGoneOne)
{
    const auto main = host->createMainObject();
    ASSERT_HRESULT_SUCCEEDED(control->Busy(0, 6000));

    const auto started = Clock::now();
    const auto number = errorOf([&] { main->SetBusy(true); });
    const auto waited = Clock::now() - started;

    ASSERT_TRUE(number.has_value()) << "the call went through after " << (waited / milliseconds(1)) << " ms";
    EXPECT_EQ(*number, static_cast<std::int32_t>(RPC_E_CALL_REJECTED));
    EXPECT_FALSE(host::isHostGone(*number, host::NotLoggedInMeans::HostGone));
    EXPECT_LT(waited, milliseconds(4000));
    control->Busy(0, 0);
    EXPECT_EQ(takeLog(*control), L"");
}

// A program that takes a call and does not answer it: only out of process, where the adapter can
// wait for it without being stuck in it.
class OutOfProcessHangTest : public StandInTest
{
protected:
    host::win::CallLimits limits() const override
    {
        host::win::CallLimits limits;
        limits.unanswered = milliseconds(500);
        return limits;
    }
};

// Windows ends the wait at the limit. Wine 8 takes the filter's cancellation but goes on waiting
// until the answer comes, then reports the call cancelled; so only the outcome is tested here.
TEST_F(OutOfProcessHangTest, AProgramThatDoesNotAnswerInTimeIsGivenUpAsGone)
{
    const auto main = host->createMainObject();
    ASSERT_HRESULT_SUCCEEDED(control->Fail(Text(L"GetBusy"), 2000, SI_FAIL_BY_HANGING));

    const auto number = errorOf([&] { main->GetBusy(); });

    ASSERT_TRUE(number.has_value()) << "the late answer was taken";
    EXPECT_EQ(*number, host::errnum::RpcCallFailed);
    EXPECT_TRUE(host::isHostGone(*number));
}

// The program keeps its objects for weeks and calls every operation on them, in any order.
using LongLivedObjectTest = StandInTest;

TEST_F(LongLivedObjectTest, EachCallOfOneMainObjectReachesItsOwnOperation)
{
    control->SetResult(Text(L"GetBusy"), Arg::i4(1).get());
    control->SetResult(Text(L"GetConnectionCount"), Arg::i4(4).get());
    control->SetResult(Text(L"IsConnectedTo"), Arg::i4(0).get());
    control->SetResult(Text(L"GetListenOnly"), Arg::i2(1).get());
    const auto main = host->createMainObject();

    std::vector<std::string> answers;
    for (int round = 0; round < 2; ++round) {
        answers.push_back(std::to_string(main->GetBusy()));
        main->SetBusy(false);
        answers.push_back(std::to_string(main->GetConnectionCount()));
        main->SendChatText("LOA");
        answers.push_back(std::to_string(main->IsConnectedTo("*ITALIA*")));
        answers.push_back(std::to_string(main->GetListenOnly()));
        main->SetListenOnly(true);
        main->ConnectTo("*ITALIA*", true);
        main->DisconnectAll();
    }

    EXPECT_EQ(answers, (std::vector<std::string>{"1", "4", "0", "1", "1", "4", "0", "1"}));
    const std::wstring round = L"GetBusy()\nSetBusy(bool:0)\nGetConnectionCount()\nSendChatText(\"LOA\")\n"
                               L"IsConnectedTo(\"*ITALIA*\")\nGetListenOnly()\nSetListenOnly(bool:-1)\n"
                               L"ConnectTo(\"*ITALIA*\", bool:-1)\nDisconnectAll()\n";
    EXPECT_EQ(takeLog(*control), round + round);
}

TEST_F(LongLivedObjectTest, EachCallOfOneSettingsObjectReachesItsOwnOperation)
{
    control->SetResult(Text(L"GetCallsign"), Arg::text(L"IZ0ABC-L").get());
    control->SetResult(Text(L"GetName"), Arg::text(L"Ponte").get());
    control->SetResult(Text(L"GetLocation"), Arg::text(L"Bolzano").get());
    const auto settings = host->createStationSettings();

    std::vector<std::string> answers;
    for (int round = 0; round < 2; ++round) {
        answers.push_back(settings->GetCallsign());
        answers.push_back(settings->GetName());
        settings->SetName("Ponte 2");
        settings->CommitSettings(true);
        answers.push_back(settings->GetLocation());
    }

    EXPECT_EQ(answers, (std::vector<std::string>{"IZ0ABC-L", "Ponte", "Bolzano", "IZ0ABC-L", "Ponte", "Bolzano"}));
    const std::wstring round =
        L"GetCallsign()\nGetName()\nSetName(\"Ponte 2\")\nCommitSettings(bool:-1)\nGetLocation()\n";
    EXPECT_EQ(takeLog(*control), round + round);
}

// What the program does with the node program in a minute, over and over for weeks: objects
// made and dropped, texts both ways, events with texts, an error with its texts.
class LeakTest : public StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        control->SetResult(Text(L"GetCallsign"), Arg::text(L"IZ0ABC-L").get());
        control->SetResult(Text(L"GetLocation"), Arg::text(L"Città di Bolzano").get());
        control->SetResult(Text(L"GetNodeList"), Arg::text(L"IZ0AAA-L\nIZ0BBB-R").get());
        control->SetResult(Text(L"GetConnectionCount"), Arg::i4(1).get());
    }

    void oneRound()
    {
        const auto main = host->createMainObject();
        RecordingListener listener;
        main->setListener(&listener);
        main->SendChatText("Ciao a tutti: àèìòù € 📻");
        main->GetConnectionCount();
        main->PlayWaveFile("C:/Ponteguard/fv/MSG_OFF.WAV", true);
        main->GetStationSettings()->GetCallsign();
        host->createStationSettings()->GetLocation();
        main->GetNodeList()->Item(2);
        control->Raise(Text(L"Connected"), SI_RAISE_NOW, Arg::text(L"IZ0ABC-L").get(), Arg::text(L"Città").get(),
                       Arg::text(L"192.0.2.7").get());
        control->Raise(Text(L"ChatTextReceived"), SI_RAISE_NOW | SI_RAISE_BYREF, Arg::text(L"ciao €").get(),
                       Arg().get(), Arg().get());
        control->Raise(Text(L"Disconnected"), SI_RAISE_NOW | SI_RAISE_NAMED, Arg::text(L"fine").get(), Arg().get(),
                       Arg().get());
        control->Fail(Text(L"ConnectTo"), static_cast<LONG>(0x80040F11), 0);
        EXPECT_TRUE(errorOf([&] { main->ConnectTo("NESSUNA", true); }).has_value());
        ASSERT_EQ(listener.events.size(), 3u);
        main->setListener(nullptr);
        takeLog(*control);
    }
};

TEST_F(LeakTest, TheProgramsObjectsAndConnectionsAreAllReleased)
{
    LONG objects = -1;
    LONG sinks = -1;
    ASSERT_HRESULT_SUCCEEDED(control->ObjectCount(&objects));
    ASSERT_HRESULT_SUCCEEDED(control->SinkCount(&sinks));

    for (int round = 0; round < 3; ++round) {
        oneRound();
    }

    LONG objectsAfter = -1;
    LONG sinksAfter = -1;
    ASSERT_HRESULT_SUCCEEDED(control->ObjectCount(&objectsAfter));
    ASSERT_HRESULT_SUCCEEDED(control->SinkCount(&sinksAfter));
    EXPECT_EQ(objectsAfter, objects);
    EXPECT_EQ(sinksAfter, sinks);
}

TEST_F(LeakTest, NoTextOrValueIsLeftBehindInThisProcess)
{
    // Counted in this process, wherever the program runs: the texts the adapter makes and frees.
    const auto memory = inProcessControl();
    oneRound(); // what is made once, for good, is made here
    oneRound();
    ASSERT_HRESULT_SUCCEEDED(memory->TrackMemory(VARIANT_TRUE));

    for (int round = 0; round < 4; ++round) {
        oneRound();
    }

    LONG open = -1;
    ASSERT_HRESULT_SUCCEEDED(memory->OpenBlocks(&open));
    ASSERT_HRESULT_SUCCEEDED(memory->TrackMemory(VARIANT_FALSE));
    EXPECT_EQ(open, 0);
}

} // namespace
} // namespace pg::test::win
