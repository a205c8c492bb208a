#include "StandInClient.h"

#include "StandInIds.h"
#include "host/win/MessagePump.h"

#include <chrono>
#include <stdexcept>

namespace pg::test::win {

namespace {
// Shared by the whole run: it starts in-process and changes only through setActivation, before any
// test runs.
host::ComHost::Activation currentActivation = host::ComHost::Activation::InProcess;

std::string flagText(bool value)
{
    return value ? "true" : "false";
}
} // namespace

host::ComHost::Activation activation()
{
    return currentActivation;
}

void setActivation(host::ComHost::Activation value)
{
    currentActivation = value;
}

bool outOfProcess()
{
    return currentActivation == host::ComHost::Activation::OutOfProcess;
}

namespace {
// The VARIANT is never cleared, so it does not own the BSTR: the caller's Text keeps ownership and
// must outlive the call.
VARIANT bstrArgument(BSTR value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = value; // borrowed for the call
    return argument;
}

VARIANT longArgument(LONG value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return argument;
}

VARIANT flagArgument(VARIANT_BOOL value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BOOL;
    argument.boolVal = value;
    return argument;
}
} // namespace

// The VARIANTs are shallow copies that are never cleared, so nothing here is owned.
// IDispatch::Invoke takes rgvarg last argument first, so Fail(op, n, how) goes out as {how, n,
// op}. An empty list passes a null rgvarg with cArgs 0, and no named arguments are given.
HRESULT StandInControl::call(DISPID id, std::vector<VARIANT> arguments, VARIANT* result)
{
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS parameters{};
    parameters.cArgs = static_cast<UINT>(reversed.size());
    parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
    return m_control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result, nullptr,
                             nullptr);
}

HRESULT StandInControl::Reset()
{
    return call(SI_CTL_RESET, {});
}

HRESULT StandInControl::SetResult(BSTR operation, const VARIANT& value)
{
    return call(SI_CTL_SETRESULT, {bstrArgument(operation), value});
}

HRESULT StandInControl::Fail(BSTR operation, LONG number, LONG how)
{
    return call(SI_CTL_FAIL, {bstrArgument(operation), longArgument(number), longArgument(how)});
}

HRESULT StandInControl::Raise(BSTR eventName, LONG how, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3)
{
    return call(SI_CTL_RAISE, {bstrArgument(eventName), longArgument(how), a1, a2, a3});
}

HRESULT StandInControl::RaiseDuring(BSTR operation, BSTR eventName, const VARIANT& a1, const VARIANT& a2,
                                    const VARIANT& a3)
{
    return call(SI_CTL_RAISEDURING, {bstrArgument(operation), bstrArgument(eventName), a1, a2, a3});
}

// When the result is a BSTR, its ownership passes to the caller through *log, and takeLog frees
// it; a result of any other type is cleared and *log is set to null.
HRESULT StandInControl::TakeLog(BSTR* log)
{
    VARIANT result;
    VariantInit(&result);
    const HRESULT outcome = call(SI_CTL_TAKELOG, {}, &result);
    *log = result.vt == VT_BSTR ? result.bstrVal : nullptr;
    if (result.vt != VT_BSTR) {
        VariantClear(&result);
    }
    return outcome;
}

HRESULT StandInControl::ProvideClassInfo(VARIANT_BOOL provide)
{
    return call(SI_CTL_PROVIDECLASSINFO, {flagArgument(provide)});
}

// A result that is not VT_I4 reads as -1, the same value the tests start their counters at, so a
// failed query never passes for a real count.
HRESULT StandInControl::number(DISPID id, LONG* value)
{
    VARIANT result;
    VariantInit(&result);
    const HRESULT outcome = call(id, {}, &result);
    *value = result.vt == VT_I4 ? result.lVal : -1;
    VariantClear(&result);
    return outcome;
}

HRESULT StandInControl::SinkCount(LONG* count)
{
    return number(SI_CTL_SINKCOUNT, count);
}

HRESULT StandInControl::ProcessId(LONG* id)
{
    return number(SI_CTL_PROCESSID, id);
}

HRESULT StandInControl::Busy(LONG calls, LONG milliseconds)
{
    return call(SI_CTL_BUSY, {longArgument(calls), longArgument(milliseconds)});
}

HRESULT StandInControl::ObjectCount(LONG* count)
{
    return number(SI_CTL_OBJECTCOUNT, count);
}

HRESULT StandInControl::TrackMemory(VARIANT_BOOL on)
{
    return call(SI_CTL_TRACKMEMORY, {flagArgument(on)});
}

HRESULT StandInControl::OpenBlocks(LONG* count)
{
    return number(SI_CTL_OPENBLOCKS, count);
}

HRESULT StandInControl::PendingEvents(LONG* count)
{
    return number(SI_CTL_PENDINGEVENTS, count);
}

HRESULT StandInControl::Told(BSTR operation, BSTR* told)
{
    VARIANT result;
    VariantInit(&result);
    const HRESULT outcome = call(SI_CTL_TOLD, {bstrArgument(operation)}, &result);
    *told = result.vt == VT_BSTR ? result.bstrVal : nullptr;
    if (result.vt != VT_BSTR) {
        VariantClear(&result);
    }
    return outcome;
}

HRESULT StandInControl::Vanish(VARIANT_BOOL raiseClosing)
{
    return call(SI_CTL_VANISH, {flagArgument(raiseClosing)});
}

std::unique_ptr<StandInControl> standInControl()
{
    // Follows the run's activation, so the control lives in the same process as the objects it
    // counts and configures.
    const DWORD context = outOfProcess() ? CLSCTX_LOCAL_SERVER : CLSCTX_INPROC_SERVER;
    ComPtr<IDispatch> control;
    HRESULT result = CoCreateInstance(CLSID_StandInControl, nullptr, context, IID_IDispatch, control.putVoid());
    if (result == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)) {
        // After a surrogate vanished, Wine hands out its unused one-time registration once more.
        result = CoCreateInstance(CLSID_StandInControl, nullptr, context, IID_IDispatch, control.putVoid());
    }
    // Throws instead of returning null, so a fixture's SetUp fails at once when the server cannot
    // be reached.
    if (FAILED(result)) {
        throw std::runtime_error("the stand-in cannot be reached: " + std::to_string(result));
    }
    return std::make_unique<StandInControl>(std::move(control));
}

// Ignores the activation and always loads the control in this process, so TrackMemory and
// OpenBlocks count this process's allocations.
std::unique_ptr<StandInControl> inProcessControl()
{
    ComPtr<IDispatch> control;
    const HRESULT result =
        CoCreateInstance(CLSID_StandInControl, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.putVoid());
    if (FAILED(result)) {
        throw std::runtime_error("the stand-in cannot be loaded: " + std::to_string(result));
    }
    return std::make_unique<StandInControl>(std::move(control));
}

std::wstring takeLog(StandInControl& control)
{
    BSTR log = nullptr;
    // A failed TakeLog yields a text that no expected log equals, so the test fails on the
    // comparison instead of reading a null string.
    if (FAILED(control.TakeLog(&log))) {
        return L"<no log>";
    }
    // The length comes from the BSTR itself; a null BSTR has length 0 and gives an empty string.
    std::wstring text(log, SysStringLen(log));
    SysFreeString(log);
    return text;
}

Arg::Arg()
{
    VariantInit(&m_value);
}

// VariantCopy makes a deep copy, so each Arg frees its own BSTR. The const_cast is needed only
// because VariantCopy takes a non-const source. Assignment is deleted, so a value is never
// overwritten without being cleared.
Arg::Arg(const Arg& other) : Arg()
{
    VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value));
}

// Frees the BSTR that text() allocated; get() only lends it for the duration of a call.
Arg::~Arg()
{
    VariantClear(&m_value);
}

Arg Arg::text(const wchar_t* value)
{
    Arg arg;
    arg.m_value.vt = VT_BSTR;
    arg.m_value.bstrVal = SysAllocString(value);
    return arg;
}

Arg Arg::flag(VARIANT_BOOL raw)
{
    Arg arg;
    arg.m_value.vt = VT_BOOL;
    arg.m_value.boolVal = raw;
    return arg;
}

Arg Arg::i4(LONG value)
{
    Arg arg;
    arg.m_value.vt = VT_I4;
    arg.m_value.lVal = value;
    return arg;
}

Arg Arg::i2(SHORT value)
{
    Arg arg;
    arg.m_value.vt = VT_I2;
    arg.m_value.iVal = value;
    return arg;
}

// Differs from a default Arg, which VariantInit leaves as VT_EMPTY, the value the tests pass for
// unused event arguments.
Arg Arg::null()
{
    Arg arg;
    arg.m_value.vt = VT_NULL;
    return arg;
}

void RecordingListener::Closing()
{
    record("Closing()");
}

void RecordingListener::Disconnected(const std::string& sText)
{
    record("Disconnected(" + sText + ")");
}

void RecordingListener::Connected(const std::string& sCall, const std::string& sName, const std::string& sAddr)
{
    record("Connected(" + sCall + "|" + sName + "|" + sAddr + ")");
}

void RecordingListener::RX(bool bRX)
{
    record("RX(" + flagText(bRX) + ")");
}

void RecordingListener::PTT(bool bPTT)
{
    record("PTT(" + flagText(bPTT) + ")");
}

void RecordingListener::TX(bool bTX)
{
    record("TX(" + flagText(bTX) + ")");
}

void RecordingListener::CarrierDetect(bool bCD)
{
    record("CarrierDetect(" + flagText(bCD) + ")");
}

void RecordingListener::ChatTextReceived(const std::string& sText)
{
    record("ChatTextReceived(" + sText + ")");
}

// events and threads grow in step, so the same index gives an event and its thread. during runs
// after both are pushed, so it already sees the event it runs in.
void RecordingListener::record(std::string event)
{
    events.push_back(std::move(event));
    threads.push_back(GetCurrentThreadId());
    if (during) {
        during();
    }
}

// Bounded at ten seconds; it returns pumpMessagesUntil's answer, so a caller can tell whether
// done() held before the time ran out.
bool pumpUntil(const std::function<bool()>& done)
{
    return host::win::pumpMessagesUntil(done, std::chrono::seconds(10));
}

} // namespace pg::test::win
