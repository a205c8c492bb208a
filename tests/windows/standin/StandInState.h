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
    // Records what befell the server itself, told as the calls of an operation of that name are.
    void logOccurrence(const std::wstring& operation, const std::wstring& line);
    void logLine(const std::wstring& line);
    std::wstring takeLog();
    // Every call of one operation since the last reset, as logged.
    std::wstring told(const std::wstring& operation);

    // Rejects the next "calls" calls and every call for "milliseconds".
    void setBusy(long calls, long milliseconds);
    // Whether this call is rejected; counts it.
    bool rejectCall();
    // Whether a message filter of this process rejects the calls (instead of the objects).
    void setFilterRejects(bool filter);
    bool filterRejects();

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

    // Keeps the sink as Advise handed it over, for this thread's apartment; 0 when refused.
    DWORD addSink(IUnknown* sink);
    void removeSink(DWORD cookie);
    long sinkCount();
    // The sinks this thread may call directly, each with a reference of its own.
    std::vector<IDispatch*> sinksForThisThread();

    ITypeLib* typeLibrary();
    HRESULT typeInfo(REFGUID guid, ITypeInfo** info);

    // Raises now, from a timer of this thread, or from another thread, as the request says.
    void raise(const EventRequest& request);
    // Raises to every connected sink, from the calling thread.
    void fire(const EventRequest& request);
    // Events raised from a timer or a thread that have not finished.
    long pendingEvents();
    void eventFinished();
    // Raises to the given sinks, from the calling thread.
    void fireTo(const EventRequest& request, const std::vector<IDispatch*>& sinks);

private:
    State();

    struct Failure
    {
        long number = 0;
        long how = 0;
    };

    CRITICAL_SECTION m_lock;
    std::wstring m_log;
    std::vector<std::pair<std::wstring, std::wstring>> m_history;
    long m_busyCalls = 0;
    ULONGLONG m_busyUntil = 0;
    bool m_filterRejects = false;
    std::map<std::wstring, VARIANT> m_results;
    std::map<std::wstring, Failure> m_failures;
    std::map<std::wstring, EventRequest> m_during;
    bool m_provideClassInfo = true;
    // A connected sink: the pointer Advise received, valid in the apartment of the thread that
    // received it. Another thread gets it marshaled for its own apartment (never through the
    // Global Interface Table: Wine hands out the registered proxy itself there, and releasing
    // what it handed out ends the connection after the first event).
    struct Sink
    {
        DWORD cookie = 0;
        IDispatch* sink = nullptr;
        DWORD thread = 0;
        bool multithreaded = false;
    };
    std::vector<Sink> m_sinks;
    DWORD m_nextCookie = 1;
    LONG m_pendingEvents = 0;
    ITypeLib* m_library = nullptr;
};

extern HINSTANCE module;

// The node program's objects alive in this process.
long objectCount();
void objectCreated();
void objectDestroyed();

// Counting the task-memory blocks of this process (BSTRs and VARIANT contents among them).
void trackMemory(bool on);
long openBlocks();

// Whether this process is the stand-in's server (the system's DLL surrogate or the stand-in's own
// echolink.exe), not the tests' own.
bool inServerProcess();
// Tells that this process is the stand-in's own echolink.exe.
void markOwnServerProgram();

// Takes back the classes this process serves, as a server does before it exits: otherwise the
// system would keep handing out the classes of a process that has gone.
void withdrawClasses();

// Ends this server process at once, as a crash would.
void vanish();

} // namespace standin
