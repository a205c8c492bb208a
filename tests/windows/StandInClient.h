#pragma once

#include "StandIn.h"
#include "host/ComHost.h"
#include "host/HostEvents.h"
#include "host/win/ComPtr.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pg::test::win {

using host::win::ComPtr;

// How this run reaches the stand-in node program: loaded into the tests' process, or in a
// surrogate process of its own (as the real node program is a process of its own).
host::ComHost::Activation activation();
void setActivation(host::ComHost::Activation value);
bool outOfProcess();

// The control of a stand-in server process, called through IDispatch as its interface is a
// dispatch interface. The methods return the call's result.
class StandInControl
{
public:
    explicit StandInControl(ComPtr<IDispatch> control) : m_control(std::move(control)) {}

    HRESULT Reset();
    HRESULT SetResult(BSTR operation, const VARIANT& value);
    HRESULT Fail(BSTR operation, LONG number, LONG how);
    HRESULT Raise(BSTR eventName, LONG how, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3);
    HRESULT RaiseDuring(BSTR operation, BSTR eventName, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3);
    HRESULT TakeLog(BSTR* log);
    HRESULT ProvideClassInfo(VARIANT_BOOL provide);
    HRESULT SinkCount(LONG* count);
    HRESULT ProcessId(LONG* id);
    HRESULT Vanish(VARIANT_BOOL raiseClosing);
    HRESULT Busy(LONG calls, LONG milliseconds);
    HRESULT ObjectCount(LONG* count);
    HRESULT TrackMemory(VARIANT_BOOL on);
    HRESULT OpenBlocks(LONG* count);
    HRESULT Told(BSTR operation, BSTR* told);
    HRESULT PendingEvents(LONG* count);

private:
    HRESULT call(DISPID id, std::vector<VARIANT> arguments, VARIANT* result = nullptr);
    HRESULT number(DISPID id, LONG* value);

    ComPtr<IDispatch> m_control;
};

// The control of the stand-in server: of the process all its objects live in.
std::unique_ptr<StandInControl> standInControl();
// A control loaded in this process, whichever way this run reaches the server: it counts this
// process's memory.
std::unique_ptr<StandInControl> inProcessControl();

// What the server recorded since the last call: one line per call, with the argument types.
std::wstring takeLog(StandInControl& control);

// An argument for the control, owned.
class Arg
{
public:
    static Arg text(const wchar_t* value);
    static Arg flag(VARIANT_BOOL raw);
    static Arg i4(LONG value);
    static Arg i2(SHORT value);
    static Arg null();
    Arg();
    Arg(const Arg& other);
    Arg& operator=(const Arg&) = delete;
    ~Arg();
    const VARIANT& get() const { return m_value; }

private:
    VARIANT m_value;
};

// A BSTR for the duration of a call.
class Text
{
public:
    explicit Text(const wchar_t* value) : m_value(SysAllocString(value)) {}
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { SysFreeString(m_value); }
    operator BSTR() const { return m_value; }

private:
    BSTR m_value;
};

// Records each event as text, with the thread it arrived on.
class RecordingListener : public host::HostEvents
{
public:
    void Closing() override;
    void Disconnected(const std::string& sText) override;
    void Connected(const std::string& sCall, const std::string& sName, const std::string& sAddr) override;
    void RX(bool bRX) override;
    void PTT(bool bPTT) override;
    void TX(bool bTX) override;
    void CarrierDetect(bool bCD) override;
    void ChatTextReceived(const std::string& sText) override;

    std::vector<std::string> events;
    std::vector<DWORD> threads;
    // Runs inside each event, after it was recorded.
    std::function<void()> during;

private:
    void record(std::string event);
};

// Lets the thread's messages be handled until done() holds; bounded, for events that arrive
// from another thread or process.
bool pumpUntil(const std::function<bool()>& done);

} // namespace pg::test::win
