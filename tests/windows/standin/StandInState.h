#pragma once

#include <oaidl.h>
#include <objidl.h>
#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace standin {

// An event to raise, with copies of its arguments.
struct EventRequest
{
    EventRequest() = default;
    EventRequest(const EventRequest& other);
    EventRequest& operator=(const EventRequest&) = delete;
    ~EventRequest();

    std::wstring name;
    long how = 0;
    std::array<VARIANT, 3> arguments{};
};

// The state of the stand-in node program: one per server process, shared by all its objects,
// as every object of the real program is a handle on the one running program.
class State
{
public:
    static State& instance();

    void reset();

    // Records a call: its name and arguments, in their declared order.
    void logCall(const wchar_t* operation, const DISPPARAMS& parameters);
    void logLine(const std::wstring& line);
    std::wstring takeLog();

    void setResult(const std::wstring& operation, const VARIANT& value);
    HRESULT copyResult(const std::wstring& operation, VARIANT* out);

    void setFailure(const std::wstring& operation, long number, long how);
    // S_OK, or what the call must return (for an exception, with the exception filled in).
    HRESULT failure(const std::wstring& operation, EXCEPINFO* exception);

    void raiseDuring(const std::wstring& operation, const EventRequest& request);
    // Raises the event set for this operation, once.
    void raiseDuringCall(const std::wstring& operation);

    void setProvideClassInfo(bool provide);
    bool provideClassInfo();

    DWORD addSink(IUnknown* sink);
    void removeSink(DWORD cookie);
    long sinkCount();

    ITypeLib* typeLibrary();
    HRESULT typeInfo(REFGUID guid, ITypeInfo** info);

    // Raises now, from a timer of this thread, or from another thread, as the request says.
    void raise(const EventRequest& request);
    // Raises to every connected sink, from the calling thread.
    void fire(const EventRequest& request);

private:
    State();

    struct Failure
    {
        long number = 0;
        long how = 0;
    };

    CRITICAL_SECTION m_lock;
    std::wstring m_log;
    std::map<std::wstring, VARIANT> m_results;
    std::map<std::wstring, Failure> m_failures;
    std::map<std::wstring, EventRequest> m_during;
    bool m_provideClassInfo = true;
    std::vector<DWORD> m_sinks;
    IGlobalInterfaceTable* m_table = nullptr;
    ITypeLib* m_library = nullptr;
};

extern HINSTANCE module;

// Whether this process is the system's DLL surrogate, not the tests' own.
bool inSurrogate();

// Takes back the classes this process serves, as a server does before it exits: otherwise the
// system would keep handing out the classes of a process that has gone.
void withdrawClasses();

// Ends this surrogate process at once, as a crash would.
void vanish();

} // namespace standin
