// How a failed call's result becomes the error number of the host interface.
#include "host/HostError.h"
#include "host/win/ComErrors.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace pg::test::win {
namespace {

namespace errnum = host::errnum;
using host::win::hostErrorNumber;

// One row of the table: a raw HRESULT as a failed call would return it, and the signed number
// hostErrorNumber must make of it; the name doubles as the generated test name.
struct ResultCase
{
    const char* name;
    HRESULT result;
    // Signed 32-bit on purpose: a result the mapping leaves alone is expected as its own bit
    // pattern, so 0x80040154u is compared as a negative int32, not as a large unsigned value.
    std::int32_t expected;
};

// The connection failures are expected to collapse onto two host numbers: a server that died
// before the call counts as unavailable, but one that died during it (RPC_E_SERVER_DIED) counts as
// a failed call. Results that no row maps keep their value.
const ResultCase resultCases[] = {
    {"ServerUnavailable", HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE), errnum::RemoteMachineUnavailable},
    {"Disconnected", RPC_E_DISCONNECTED, errnum::RemoteMachineUnavailable},
    {"ObjectNotConnected", CO_E_OBJNOTCONNECTED, errnum::RemoteMachineUnavailable},
    {"ServerDiedBeforeTheCall", RPC_E_SERVER_DIED_DNE, errnum::RemoteMachineUnavailable},
    {"ServerDiedDuringTheCall", RPC_E_SERVER_DIED, errnum::RpcCallFailed},
    {"CallFailed", HRESULT_FROM_WIN32(RPC_S_CALL_FAILED), errnum::RpcCallFailed},
    {"CallFailedBeforeTheCall", HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE), errnum::RpcCallFailed},
    {"ClassNotRegistered", REGDB_E_CLASSNOTREG, static_cast<std::int32_t>(0x80040154u)},
    {"UnknownName", DISP_E_UNKNOWNNAME, static_cast<std::int32_t>(0x80020006u)},
    {"ExceptionWithoutDetails", DISP_E_EXCEPTION, static_cast<std::int32_t>(0x80020009u)},
    {"CancelledUnansweredIsCallFailed", RPC_E_CALL_CANCELED, errnum::RpcCallFailed},
    {"RejectedByABusyProgramAsItIs", RPC_E_CALL_REJECTED, static_cast<std::int32_t>(0x80010001u)},
    {"BasicRemoteMachineUnavailable", static_cast<HRESULT>(0x800A01CE), errnum::RemoteMachineUnavailable},
    {"BasicObjectMissing", static_cast<HRESULT>(0x800A005B), errnum::ObjectMissing},
    {"BasicSubscriptOutOfRange", static_cast<HRESULT>(0x800A0009), errnum::SubscriptOutOfRange},
    {"NextToBasicAsItIs", static_cast<HRESULT>(0x800B01CE), static_cast<std::int32_t>(0x800B01CEu)},
};

// Failures name the case, not its bytes.
void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultNumber : public testing::TestWithParam<ResultCase>
{
};

TEST_P(ResultNumber, IsMappedOrPassedThroughSigned)
{
    // hostErrorNumber is called here with the result alone; the tests below also pass an
    // EXCEPINFO.
    EXPECT_EQ(hostErrorNumber(GetParam().result), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ResultNumber, testing::ValuesIn(resultCases),
                         [](const testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

// Three rules in order: a nonzero scode decides the number instead of DISP_E_EXCEPTION, a zero
// scode falls back to wCode as it is (1004 stays 1004), and scode goes through the same mapping as
// a plain result.
TEST(ExceptionNumber, TheServersCodeWinsOverTheExceptionResult)
{
    EXCEPINFO exception{};
    exception.scode = static_cast<SCODE>(0x80040F11);
    EXPECT_EQ(hostErrorNumber(DISP_E_EXCEPTION, &exception), errnum::ConferenceNotFound);

    // Reset to all zeros between steps so no field left over from the step before decides the next
    // one.
    exception = EXCEPINFO{};
    exception.wCode = 1004;
    EXPECT_EQ(hostErrorNumber(DISP_E_EXCEPTION, &exception), 1004);

    exception = EXCEPINFO{};
    exception.scode = static_cast<SCODE>(0x800A01CE);
    EXPECT_EQ(hostErrorNumber(DISP_E_EXCEPTION, &exception), errnum::RemoteMachineUnavailable);
}

// Deferred fill-in callback: scode is set only when this runs, so the expected number can only
// come out if hostErrorNumber calls it before it reads the fields.
HRESULT STDAPICALLTYPE fillInLater(EXCEPINFO* exception)
{
    exception->scode = static_cast<SCODE>(0x80040F16);
    return S_OK;
}

TEST(ExceptionNumber, ADeferredExceptionIsFilledInFirst)
{
    EXCEPINFO exception{};
    // scode stays zero here; only the callback can supply the server's code.
    exception.pfnDeferredFillIn = fillInLater;
    EXPECT_EQ(hostErrorNumber(DISP_E_EXCEPTION, &exception), errnum::WaveFormatRejected);
}

TEST(ExceptionNumber, ThrowingFreesTheExceptionTexts)
{
    EXCEPINFO exception{};
    exception.scode = static_cast<SCODE>(0x80040F10);
    // These texts are allocated here and never freed by the test: check is expected to free both
    // and leave the fields null, as the checks after the catch require.
    exception.bstrDescription = SysAllocString(L"occupato");
    exception.bstrSource = SysAllocString(L"node");
    try {
        host::win::check(DISP_E_EXCEPTION, "ConnectTo", &exception);
        // Reached only if check returned instead of throwing.
        FAIL() << "no error";
    } catch (const host::HostError& error) {
        EXPECT_EQ(error.number(), errnum::ConnectTimeoutOrBusy);
        // The server's description must reach the message of the thrown error.
        EXPECT_NE(std::string(error.what()).find("occupato"), std::string::npos);
    }
    EXPECT_EQ(exception.bstrDescription, nullptr);
    EXPECT_EQ(exception.bstrSource, nullptr);
}

} // namespace
} // namespace pg::test::win
