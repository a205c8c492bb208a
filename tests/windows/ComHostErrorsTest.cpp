// Error numbers: the ones the server raises (read from EXCEPINFO), a server that has gone
// (reported as the host-gone numbers callers test for), and everything else as it is.
#include "StandInFixture.h"
#include "StandInIds.h"
#include "host/HostError.h"

#include <optional>

namespace pg::test::win {
namespace {

using host::MainObject;
namespace errnum = host::errnum;

// Runs the call and returns the number of the HostError it throws, or nullopt when it returns
// normally; any other exception is not caught and passes on to the test.
std::optional<std::int32_t> errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const host::HostError& error) {
        return error.number();
    }
    return std::nullopt;
}

// One row: which server operation fails, with what number and in which way, the host call that
// reaches it, and the number the caller must then see.
struct FailureCase
{
    const char* name;
    // The name the server knows the operation by, which is not always the caller's method: the
    // node list's Item reaches the server as Entry.
    const wchar_t* operation;
    std::function<void(MainObject&)> call;
    HRESULT number;
    // The way the server fails: raised (0), SI_FAIL_AS_WCODE or SI_FAIL_AS_RESULT, combined with
    // SI_FAIL_ALWAYS or SI_FAIL_BY_VANISHING in the tests further down.
    long how;
    std::int32_t expected;
};

// Zero as the way of failing; the rows that use it are the ones named as raised by the server
// rather than returned as the call's result.
constexpr long raised = 0;

// The same number is expected to map alike whether it is raised or returned, as the Basic and
// server-unavailable rows show, and a number outside the mapping (0x80040F20, E_ACCESSDENIED)
// comes back unchanged.
const std::vector<FailureCase> failureCases = {
    {"ConferenceNotFound", L"ConnectTo", [](MainObject& m) { m.ConnectTo("NESSUNA", true); },
     static_cast<HRESULT>(0x80040F11), raised, errnum::ConferenceNotFound},
    {"ConnectTimeoutOrBusy", L"ConnectTo", [](MainObject& m) { m.ConnectTo("*ITALIA*", true); },
     static_cast<HRESULT>(0x80040F10), raised, errnum::ConnectTimeoutOrBusy},
    {"WaveFormatRejected", L"PlayWaveFile", [](MainObject& m) { m.PlayWaveFile("C:\\fv\\MIN05.WAV", true); },
     static_cast<HRESULT>(0x80040F16), raised, errnum::WaveFormatRejected},
    {"NotLoggedInReadingTheNodeList", L"Entry", [](MainObject& m) { m.GetNodeList()->Item(1); },
     static_cast<HRESULT>(0x80040F14), raised, errnum::NotLoggedIn},
    {"RaisedRemoteMachineUnavailable", L"GetConnectionCount", [](MainObject& m) { m.GetConnectionCount(); }, 462,
     raised, errnum::RemoteMachineUnavailable},
    {"RaisedInTheShortCodeField", L"SendChatText", [](MainObject& m) { m.SendChatText("x"); }, 1004,
     SI_FAIL_AS_WCODE, 1004},
    {"SettingsObjectError", L"SetName", [](MainObject& m) { m.GetStationSettings()->SetName("x"); },
     static_cast<HRESULT>(0x80040F20), raised, static_cast<std::int32_t>(0x80040F20)},
    {"OtherResultAsItIs", L"GetBusy", [](MainObject& m) { m.GetBusy(); }, E_ACCESSDENIED, SI_FAIL_AS_RESULT,
     static_cast<std::int32_t>(E_ACCESSDENIED)},
    {"DisconnectedIsGone", L"SendChatText", [](MainObject& m) { m.SendChatText("x"); }, RPC_E_DISCONNECTED,
     SI_FAIL_AS_RESULT, errnum::RemoteMachineUnavailable},
    {"ServerUnavailableIsGone", L"GetBusy", [](MainObject& m) { m.GetBusy(); },
     HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE), SI_FAIL_AS_RESULT, errnum::RemoteMachineUnavailable},
    {"ObjectNotConnectedIsGone", L"SetBusy", [](MainObject& m) { m.SetBusy(true); }, CO_E_OBJNOTCONNECTED,
     SI_FAIL_AS_RESULT, errnum::RemoteMachineUnavailable},
    {"ServerDiedIsCallFailed", L"SetTransmit", [](MainObject& m) { m.SetTransmit(false); }, RPC_E_SERVER_DIED,
     SI_FAIL_AS_RESULT, errnum::RpcCallFailed},
    {"CallFailedStaysCallFailed", L"DisconnectAll", [](MainObject& m) { m.DisconnectAll(); },
     HRESULT_FROM_WIN32(RPC_S_CALL_FAILED), SI_FAIL_AS_RESULT, errnum::RpcCallFailed},
    {"BasicErrorRaisedIsItsBasicNumber", L"GetConnectionCount", [](MainObject& m) { m.GetConnectionCount(); },
     static_cast<HRESULT>(0x800A01CE), raised, errnum::RemoteMachineUnavailable},
    {"BasicErrorAsTheResultIsItsBasicNumber", L"SetListenOnly", [](MainObject& m) { m.SetListenOnly(true); },
     static_cast<HRESULT>(0x800A005B), SI_FAIL_AS_RESULT, errnum::ObjectMissing},
    {"GoneRaisedAsAnExceptionIsGoneToo", L"GetListenOnly", [](MainObject& m) { m.GetListenOnly(); },
     HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE), raised, errnum::RemoteMachineUnavailable},
};

// Failures name the case, not its bytes.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class FailingOperation : public StandInTest, public testing::WithParamInterface<FailureCase>
{
};

// Fail arms the failure before the main object exists, so the one host call the row makes is the
// call that meets it.
TEST_P(FailingOperation, ReportsTheNumberCallersExpect)
{
    const FailureCase& c = GetParam();
    ASSERT_HRESULT_SUCCEEDED(control->Fail(Text(c.operation), c.number, c.how));
    const auto main = host->createMainObject();

    // Comparing optionals makes a call that did not fail at all a mismatch too, not only a wrong
    // number.
    EXPECT_EQ(errorOf([&] { c.call(*main); }), std::optional<std::int32_t>(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, FailingOperation, testing::ValuesIn(failureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

using FailureTest = StandInTest;

// With raised alone the failure is spent by its first call: the same ConnectTo then succeeds.
TEST_F(FailureTest, AFailureOnceLeavesTheNextCallWorking)
{
    ASSERT_HRESULT_SUCCEEDED(control->Fail(Text(L"ConnectTo"), static_cast<LONG>(0x80040F10), raised));
    const auto main = host->createMainObject();

    EXPECT_TRUE(errorOf([&] { main->ConnectTo("*ITALIA*", true); }).has_value());
    EXPECT_FALSE(errorOf([&] { main->ConnectTo("*ITALIA*", true); }).has_value());
}

// SI_FAIL_ALWAYS keeps the failure armed, so each call gets the same mapped number.
TEST_F(FailureTest, AFailureAlwaysFailsEveryCall)
{
    ASSERT_HRESULT_SUCCEEDED(control->Fail(Text(L"GetListenOnly"), static_cast<LONG>(0x80040F14), SI_FAIL_ALWAYS));
    const auto main = host->createMainObject();

    EXPECT_EQ(errorOf([&] { main->GetListenOnly(); }), std::optional<std::int32_t>(errnum::NotLoggedIn));
    EXPECT_EQ(errorOf([&] { main->GetListenOnly(); }), std::optional<std::int32_t>(errnum::NotLoggedIn));
}

// A real server process that ends: only out of process, where the stand-in has a process to end.
using OutOfProcessVanishTest = StandInTest;

// The settings object and the listener are set up before the server ends, so calls on objects
// obtained earlier are checked too, and the Closing event must already have been recorded by the
// time Vanish returns.
TEST_F(OutOfProcessVanishTest, AfterTheServerVanishedEveryCallReportsTheHostGone)
{
    const auto main = host->createMainObject();
    const auto settings = main->GetStationSettings();
    RecordingListener listener;
    main->setListener(&listener);

    // Its result is ignored because the call itself cannot complete once the server has ended.
    control->Vanish(VARIANT_TRUE); // fails: the server ends inside the call

    EXPECT_EQ(listener.events, std::vector<std::string>{"Closing()"});
    const std::vector<std::function<void()>> calls = {
        [&] { main->GetConnectionCount(); },
        [&] { main->ConnectTo("*ITALIA*", true); },
        [&] { settings->GetCallsign(); },
    };
    // Any number accepted by isHostGone passes, since a call that finds the server gone and a call
    // cut off mid-way may give different host-gone numbers.
    for (const auto& call : calls) {
        const auto number = errorOf(call);
        // ASSERT stops at the first call that returns normally, before dereferencing an empty
        // number.
        ASSERT_TRUE(number.has_value());
        EXPECT_TRUE(host::isHostGone(*number)) << "error " << *number;
    }
}

TEST_F(OutOfProcessVanishTest, AServerThatEndsDuringACallReportsTheHostGone)
{
    // Number 0 with SI_FAIL_BY_VANISHING: the failure is the server process ending inside
    // PlayWaveFile, not a code it returns.
    ASSERT_HRESULT_SUCCEEDED(control->Fail(Text(L"PlayWaveFile"), 0, SI_FAIL_BY_VANISHING));
    const auto main = host->createMainObject();

    const auto number = errorOf([&] { main->PlayWaveFile("C:\\fv\\MSG_OFF.WAV", true); });

    ASSERT_TRUE(number.has_value());
    EXPECT_TRUE(host::isHostGone(*number)) << "error " << *number;
}

// After the old server ends, control is fetched again and reset before the next main object is
// created, so DisconnectAll succeeding shows that the host reaches a freshly started server.
TEST_F(OutOfProcessVanishTest, ANewServerStartsAfterTheOldOneVanished)
{
    control->Vanish(VARIANT_FALSE);
    control = standInControl();
    control->Reset();

    const auto main = host->createMainObject();
    EXPECT_FALSE(errorOf([&] { main->DisconnectAll(); }).has_value());
}

} // namespace
} // namespace pg::test::win
