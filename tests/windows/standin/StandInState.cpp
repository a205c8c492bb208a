#include "StandInState.h"

#include "StandInIds.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <algorithm>
#include <cwchar>
#include <set>

// Exported by oleaut32, declared by no header of mingw-w64.
extern "C" void WINAPI SetOaNoCache();

namespace standin {

// The module whose file typeLibrary loads the type library from; while it is null,
// GetModuleFileNameW names the process's executable instead.
HINSTANCE module = nullptr;

namespace {

// The automation API takes no const arguments.
VARIANT* writable(const VARIANT* value)
{
    return const_cast<VARIANT*>(value);
}


// Enters the critical section on construction and leaves it on destruction; copying is deleted so
// each entry is left exactly once.
class Locked
{
public:
    explicit Locked(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() { LeaveCriticalSection(&m_lock); }

private:
    CRITICAL_SECTION& m_lock;
};

enum class Kind { Text, Flag };

// How an event is passed: its dispatch id, how many arguments it takes, and whether they are
// converted to BSTR (Text) or VARIANT_BOOL (Flag).
struct EventShape
{
    const wchar_t* name;
    DISPID id;
    std::size_t count;
    Kind kind;
};

// Counts must stay at most 3: EventRequest::arguments and the arrays in fireTo hold three
// VARIANTs. Connected, for one, passes its three arguments as text.
const EventShape shapes[] = {
    {L"Closing", SI_EV_CLOSING, 0, Kind::Text},
    {L"Disconnected", SI_EV_DISCONNECTED, 1, Kind::Text},
    {L"Connected", SI_EV_CONNECTED, 3, Kind::Text},
    {L"RX", SI_EV_RX, 1, Kind::Flag},
    {L"PTT", SI_EV_PTT, 1, Kind::Flag},
    {L"TX", SI_EV_TX, 1, Kind::Flag},
    {L"CarrierDetect", SI_EV_CARRIERDETECT, 1, Kind::Flag},
    {L"ChatTextReceived", SI_EV_CHATTEXTRECEIVED, 1, Kind::Text},
};

// Exact, case-sensitive match on the name; a null result makes fireTo raise nothing.
const EventShape* shapeOf(const std::wstring& name)
{
    for (const EventShape& shape : shapes) {
        if (name == shape.name) {
            return &shape;
        }
    }
    return nullptr;
}

// A by-reference value is described through a dereferenced copy with "&" in front, so a
// VT_I4|VT_BYREF pointing at 5 gives "&i4:5". VARIANT_TRUE is -1, so a true bool reads "bool:-1";
// an unlisted type shows only its number, as "vt:5" for VT_R8.
std::wstring describe(const VARIANT& value)
{
    if ((value.vt & VT_BYREF) != 0) {
        VARIANT copy;
        VariantInit(&copy);
        VariantCopyInd(&copy, writable(&value));
        std::wstring text = L"&" + describe(copy);
        VariantClear(&copy);
        return text;
    }
    switch (value.vt) {
    case VT_BSTR:
        return L"\"" + std::wstring(value.bstrVal, SysStringLen(value.bstrVal)) + L"\"";
    case VT_BOOL:
        return L"bool:" + std::to_wstring(value.boolVal);
    case VT_I4:
        return L"i4:" + std::to_wstring(value.lVal);
    case VT_I2:
        return L"i2:" + std::to_wstring(value.iVal);
    default:
        return L"vt:" + std::to_wstring(value.vt);
    }
}

VOID CALLBACK raiseOnTimer(HWND, UINT, UINT_PTR timer, DWORD);
DWORD WINAPI raiseOnThread(void* parameter);

// An event for a thread of its own, with the sinks marshaled for it.
struct ThreadJob
{
    EventRequest request;
    std::vector<IStream*> streams;
};

// Requests waiting on a one-shot timer, owned here until fired. It is reached only by raise and by
// timer callbacks, both on threads running their own message loop, and it takes no lock.
std::map<UINT_PTR, EventRequest*> timers;

VOID CALLBACK raiseOnTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Killed first, since a timer set by SetTimer repeats every millisecond until killed.
    KillTimer(nullptr, timer);
    const auto found = timers.find(timer);
    if (found == timers.end()) {
        return;
    }
    EventRequest* request = found->second;
    timers.erase(found);
    State::instance().fire(*request);
    delete request;
    // Matches the increment made in raise before the timer was set.
    State::instance().eventFinished();
}

// Runs in the multithreaded apartment: each stream is unmarshaled once, which also releases the
// stream, and a stream that fails is simply left out of the sinks.
DWORD WINAPI raiseOnThread(void* parameter)
{
    auto* job = static_cast<ThreadJob*>(parameter);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::vector<IDispatch*> sinks;
    for (IStream* stream : job->streams) {
        IDispatch* sink = nullptr;
        if (SUCCEEDED(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, reinterpret_cast<void**>(&sink)))) {
            sinks.push_back(sink);
        }
    }
    State::instance().fireTo(job->request, sinks);
    for (IDispatch* sink : sinks) {
        sink->Release();
    }
    delete job;
    CoUninitialize();
    State::instance().eventFinished();
    return 0;
}

} // namespace

namespace {

// Adjusted only with Interlocked calls, since objects can be created and destroyed on any thread.
LONG liveObjects = 0;

// Follows every task-memory block allocated while tracking, until it is freed.
class MemorySpy final : public IMallocSpy
{
public:
    MemorySpy() { InitializeCriticalSection(&m_lock); }

    // Clears the set, so openBlocks counts only what is allocated after this call.
    void start()
    {
        Locked locked(m_lock);
        m_open.clear();
        m_tracking = true;
    }
    void stop()
    {
        Locked locked(m_lock);
        m_tracking = false;
    }
    long open()
    {
        Locked locked(m_lock);
        return static_cast<long>(m_open.size());
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMallocSpy)) {
            *object = static_cast<IMallocSpy*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // A static object: registered once, never revoked.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T request) override { return request; }
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override
    {
        Locked locked(m_lock);
        if (m_tracking && actual != nullptr) {
            m_open.insert(actual);
        }
        return actual;
    }
    // Erases whether or not tracking is on, so a block allocated while tracking still leaves the
    // count when freed after stop.
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL) override
    {
        Locked locked(m_lock);
        m_open.erase(request);
        return request;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    // Remembers whether the old block was tracked so PostRealloc keeps tracking its new address
    // even after stop.
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override
    {
        Locked locked(m_lock);
        m_reallocated = m_open.erase(request) > 0;
        *newRequest = request;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override
    {
        Locked locked(m_lock);
        if ((m_tracking || m_reallocated) && actual != nullptr) {
            m_open.insert(actual);
        }
        return actual;
    }
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

private:
    CRITICAL_SECTION m_lock;
    std::set<void*> m_open;
    bool m_tracking = false;
    bool m_reallocated = false;
};

MemorySpy memorySpy;

} // namespace

// Compares with 0 and writes 0, which leaves the counter as it was either way: an atomic read.
long objectCount()
{
    return InterlockedCompareExchange(&liveObjects, 0, 0);
}

void objectCreated()
{
    InterlockedIncrement(&liveObjects);
}

void objectDestroyed()
{
    InterlockedDecrement(&liveObjects);
}

// The spy is registered only once per process. If CoRegisterMallocSpy fails, start still runs but
// no allocation reaches the spy, so openBlocks stays 0 and the next call tries again.
void trackMemory(bool on)
{
    static bool registered = false;
    if (!on) {
        memorySpy.stop();
        return;
    }
    if (!registered) {
        // A freed BSTR would otherwise wait in oleaut32's cache instead of being freed.
        SetOaNoCache();
        registered = SUCCEEDED(CoRegisterMallocSpy(&memorySpy));
    }
    memorySpy.start();
}

long openBlocks()
{
    return memorySpy.open();
}

namespace {
bool ownServerProgram = false;
} // namespace

void markOwnServerProgram()
{
    ownServerProgram = true;
}

bool inServerProcess()
{
    if (ownServerProgram) {
        return true;
    }
    // By how COM starts a surrogate, not by its name: the tests may copy it under the node
    // program's executable name.
    std::wstring line = GetCommandLineW();
    for (wchar_t& c : line) {
        c = towlower(c);
    }
    return line.find(L"/processid:") != std::wstring::npos;
}

// Outside the server process this returns without doing anything, and the caller goes on as for
// any other failure.
void vanish()
{
    if (inServerProcess()) {
        withdrawClasses();
        TerminateProcess(GetCurrentProcess(), 1);
    }
}

// arguments begins zero-filled, so each element is made VT_EMPTY and then deep-copied, which
// duplicates BSTRs and adds references to interfaces.
EventRequest::EventRequest(const EventRequest& other) : name(other.name), how(other.how)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        VariantInit(&arguments[i]);
        VariantCopy(&arguments[i], writable(&other.arguments[i]));
    }
}

EventRequest::~EventRequest()
{
    for (VARIANT& argument : arguments) {
        VariantClear(&argument);
    }
}

// A function-local static: built on the first call, once per process, with construction safe
// against concurrent first calls.
State& State::instance()
{
    static State state;
    return state;
}

State::State()
{
    InitializeCriticalSection(&m_lock);
    reset();
}

// Sinks, the message-filter setting and the loaded type library are left as they are; each result
// VARIANT is cleared to free what it holds.
void State::reset()
{
    Locked locked(m_lock);
    m_log.clear();
    m_history.clear();
    m_busyCalls = 0;
    m_busyUntil = 0;
    for (auto& [operation, value] : m_results) {
        VariantClear(&value);
    }
    m_results.clear();
    m_failures.clear();
    m_during.clear();
    m_provideClassInfo = true;
}

// rgvarg holds arguments last to first, so index cArgs-1-i reads them in declared order: for
// rgvarg = {i4:1, "a"}, the line is Op("a", i4:1). Named arguments are logged the same way,
// without their names.
void State::logCall(const wchar_t* operation, const DISPPARAMS& parameters)
{
    std::wstring line = operation;
    line += L"(";
    for (UINT i = 0; i < parameters.cArgs; ++i) {
        if (i > 0) {
            line += L", ";
        }
        line += describe(parameters.rgvarg[parameters.cArgs - 1 - i]);
    }
    line += L")";
    logOccurrence(operation, line);
}

void State::logOccurrence(const std::wstring& operation, const std::wstring& line)
{
    logLine(line);
    Locked locked(m_lock);
    // Bounded, for a long run of the program against the stand-in.
    if (m_history.size() >= 20000) {
        m_history.erase(m_history.begin(), m_history.begin() + 10000);
    }
    m_history.emplace_back(operation, line);
}

// Each matching line ends with a newline; an empty string means the operation was not called since
// reset or trimming.
std::wstring State::told(const std::wstring& operation)
{
    Locked locked(m_lock);
    std::wstring result;
    for (const auto& [name, line] : m_history) {
        if (name == operation) {
            result += line;
            result += L"\n";
        }
    }
    return result;
}

void State::setBusy(long calls, long milliseconds)
{
    Locked locked(m_lock);
    m_busyCalls = calls;
    // A zero or negative duration turns off the time window; the counted rejections still apply.
    m_busyUntil = milliseconds > 0 ? GetTickCount64() + static_cast<ULONGLONG>(milliseconds) : 0;
}

// Counted rejections are used up first, one per call; the time window rejects without consuming
// anything. After setBusy(2, 0) the first two calls are rejected and the third passes.
bool State::rejectCall()
{
    Locked locked(m_lock);
    if (m_busyCalls > 0) {
        --m_busyCalls;
        return true;
    }
    return m_busyUntil != 0 && GetTickCount64() < m_busyUntil;
}

void State::setFilterRejects(bool filter)
{
    Locked locked(m_lock);
    m_filterRejects = filter;
}

bool State::filterRejects()
{
    Locked locked(m_lock);
    return m_filterRejects;
}

void State::logLine(const std::wstring& line)
{
    Locked locked(m_lock);
    m_log += line;
    m_log += L"\n";
}

std::wstring State::takeLog()
{
    Locked locked(m_lock);
    std::wstring log;
    // The swap empties the log for the next take; the history behind told is kept.
    log.swap(m_log);
    return log;
}

void State::setResult(const std::wstring& operation, const VARIANT& value)
{
    Locked locked(m_lock);
    // A new slot is zero-filled, which is VT_EMPTY, so clearing it first is harmless.
    VARIANT& slot = m_results[operation];
    VariantClear(&slot);
    VariantCopy(&slot, writable(&value));
}

// S_FALSE tells that no result was set, and out is not touched; a set result stays for every later
// call.
HRESULT State::copyResult(const std::wstring& operation, VARIANT* out)
{
    Locked locked(m_lock);
    const auto found = m_results.find(operation);
    if (found == m_results.end()) {
        return S_FALSE;
    }
    return VariantCopy(out, &found->second);
}

void State::setFailure(const std::wstring& operation, long number, long how)
{
    Locked locked(m_lock);
    m_failures[operation] = Failure{number, how};
}

// A failure is used once unless SI_FAIL_ALWAYS is set. It is copied out and the lock left before
// sleeping or ending the process, so other threads can still use the state. With
// SI_FAIL_BY_HANGING and number 5000, the call sleeps five seconds and then returns S_OK.
HRESULT State::failure(const std::wstring& operation, EXCEPINFO* exception)
{
    Failure failure;
    {
        Locked locked(m_lock);
        const auto found = m_failures.find(operation);
        if (found == m_failures.end()) {
            return S_OK;
        }
        failure = found->second;
        if ((failure.how & SI_FAIL_ALWAYS) == 0) {
            m_failures.erase(found);
        }
    }
    if ((failure.how & SI_FAIL_BY_VANISHING) != 0) {
        vanish();
    }
    if ((failure.how & SI_FAIL_BY_HANGING) != 0) {
        Sleep(static_cast<DWORD>(failure.number)); // not even pumping messages, as a hung program
        return S_OK;
    }
    if ((failure.how & SI_FAIL_AS_RESULT) != 0 || exception == nullptr) {
        return static_cast<HRESULT>(failure.number);
    }
    // Raised as an automation error, without IErrorInfo: only EXCEPINFO carries the number.
    *exception = EXCEPINFO{};
    exception->bstrSource = SysAllocString(L"StandIn");
    exception->bstrDescription = SysAllocString((L"failed: " + operation).c_str());
    if ((failure.how & SI_FAIL_AS_WCODE) != 0) {
        exception->wCode = static_cast<WORD>(failure.number);
    } else {
        exception->scode = static_cast<SCODE>(failure.number);
    }
    return DISP_E_EXCEPTION;
}

// Erased first because emplace does not replace an existing key, and EventRequest cannot be
// assigned.
void State::raiseDuring(const std::wstring& operation, const EventRequest& request)
{
    Locked locked(m_lock);
    m_during.erase(operation);
    m_during.emplace(operation, request);
}

// The request is copied and erased under the lock, so it fires for one call only; firing happens
// after the lock is left, so other threads are not held while the sinks run.
void State::raiseDuringCall(const std::wstring& operation)
{
    EventRequest* request = nullptr;
    {
        Locked locked(m_lock);
        const auto found = m_during.find(operation);
        if (found == m_during.end()) {
            return;
        }
        request = new EventRequest(found->second);
        m_during.erase(found);
    }
    fire(*request);
    delete request;
}

void State::setProvideClassInfo(bool provide)
{
    Locked locked(m_lock);
    m_provideClassInfo = provide;
}

bool State::provideClassInfo()
{
    Locked locked(m_lock);
    return m_provideClassInfo;
}

namespace {
// False when CoGetApartmentType fails, as on a thread that has not initialized COM.
bool inMultithreadedApartment()
{
    APTTYPE type = APTTYPE_CURRENT;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) && type == APTTYPE_MTA;
}
} // namespace

// The IDispatch reference obtained here is the one the entry owns until removeSink. Cookies start
// at 1, so 0 can only mean a refused sink.
DWORD State::addSink(IUnknown* sink)
{
    IDispatch* dispatch = nullptr;
    if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        return 0;
    }
    Locked locked(m_lock);
    Sink added;
    added.cookie = m_nextCookie++;
    added.sink = dispatch;
    added.thread = GetCurrentThreadId();
    added.multithreaded = inMultithreadedApartment();
    m_sinks.push_back(added);
    return added.cookie;
}

// An unknown or already removed cookie changes nothing.
void State::removeSink(DWORD cookie)
{
    IDispatch* removed = nullptr;
    {
        Locked locked(m_lock);
        for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
            if (it->cookie == cookie) {
                removed = it->sink;
                m_sinks.erase(it);
                break;
            }
        }
    }
    if (removed != nullptr) {
        removed->Release(); // outside the lock: releasing a proxy is a call of its own
    }
}

long State::sinkCount()
{
    Locked locked(m_lock);
    return static_cast<long>(m_sinks.size());
}

// A sink is callable directly from the thread that received it, or from any thread of the
// multithreaded apartment when it was received there too. Each is AddRef'd, and the caller must
// Release each one.
std::vector<IDispatch*> State::sinksForThisThread()
{
    const DWORD thread = GetCurrentThreadId();
    const bool multithreaded = inMultithreadedApartment();
    std::vector<IDispatch*> result;
    Locked locked(m_lock);
    for (const Sink& sink : m_sinks) {
        if (sink.thread == thread || (multithreaded && sink.multithreaded)) {
            sink.sink->AddRef();
            result.push_back(sink.sink);
        }
    }
    return result;
}

// Loaded once from the module's file; a failed load leaves it null so the next call tries again.
// It is returned without AddRef: State keeps the reference.
ITypeLib* State::typeLibrary()
{
    Locked locked(m_lock);
    if (m_library == nullptr) {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(module, path, MAX_PATH);
        LoadTypeLibEx(path, REGKIND_NONE, &m_library);
    }
    return m_library;
}

HRESULT State::typeInfo(REFGUID guid, ITypeInfo** info)
{
    ITypeLib* library = typeLibrary();
    if (library == nullptr) {
        return TYPE_E_CANTLOADLIBRARY;
    }
    return library->GetTypeInfoOfGuid(guid, info);
}

void State::raise(const EventRequest& request)
{
    // The low two bits choose the way; any value other than the timer and thread ones fires at
    // once on this thread.
    switch (request.how & 3) {
    case SI_RAISE_FROM_TIMER: {
        // Counted before the timer exists, so pendingEvents never misses an event that is about to
        // fire.
        InterlockedIncrement(&m_pendingEvents);
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, raiseOnTimer);
        timers[timer] = new EventRequest(request);
        break;
    }
    case SI_RAISE_FROM_THREAD: {
        // Each sink marshaled here, where it is valid, for the thread to unmarshal once.
        auto* job = new ThreadJob{EventRequest(request), {}};
        for (IDispatch* sink : sinksForThisThread()) {
            IStream* stream = nullptr;
            if (SUCCEEDED(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, sink, &stream))) {
                job->streams.push_back(stream);
            }
            sink->Release();
        }
        // Counted before the thread starts, and undone by eventFinished if it cannot start.
        InterlockedIncrement(&m_pendingEvents);
        HANDLE thread = CreateThread(nullptr, 0, raiseOnThread, job, 0, nullptr);
        if (thread == nullptr) {
            delete job;
            eventFinished();
        } else {
            CloseHandle(thread);
        }
        break;
    }
    default:
        fire(request);
        break;
    }
}

long State::pendingEvents()
{
    return InterlockedCompareExchange(&m_pendingEvents, 0, 0);
}

void State::eventFinished()
{
    InterlockedDecrement(&m_pendingEvents);
}

void State::fire(const EventRequest& request)
{
    const std::vector<IDispatch*> sinks = sinksForThisThread();
    fireTo(request, sinks);
    for (IDispatch* sink : sinks) {
        sink->Release();
    }
}

// Arguments beyond the shape's count are ignored. A conversion that fails leaves that value
// VT_EMPTY. By-reference slots point into values, so anything a sink writes back there is freed by
// the final VariantClear.
void State::fireTo(const EventRequest& request, const std::vector<IDispatch*>& sinks)
{
    const EventShape* shape = shapeOf(request.name);
    if (shape == nullptr) {
        return;
    }
    // The arguments in the declared types, last to first as DISPPARAMS wants them.
    std::array<VARIANT, 3> values{};
    std::array<VARIANT, 3> passed{};
    for (std::size_t i = 0; i < shape->count; ++i) {
        VariantInit(&values[i]);
        const VARIANT& given = request.arguments[i];
        if (shape->kind == Kind::Flag && given.vt == VT_BOOL) {
            VariantCopy(&values[i], writable(&given)); // the raw value, whatever it is
        } else {
            VariantChangeType(&values[i], writable(&given), 0, shape->kind == Kind::Flag ? VT_BOOL : VT_BSTR);
        }
        // Positional order reversed: for Connected(a, b, c), passed becomes {c, b, a}.
        VARIANT& slot = passed[shape->count - 1 - i];
        if ((request.how & SI_RAISE_BYREF) != 0) {
            slot.vt = static_cast<VARTYPE>(values[i].vt | VT_BYREF);
            if (values[i].vt == VT_BSTR) {
                slot.pbstrVal = &values[i].bstrVal;
            } else {
                slot.pboolVal = &values[i].boolVal;
            }
        } else {
            slot = values[i];
        }
    }
    DISPPARAMS parameters{};
    parameters.cArgs = static_cast<UINT>(shape->count);
    parameters.rgvarg = shape->count == 0 ? nullptr : passed.data();
    // After the reverse, passed is back in declared order, so named id i goes with argument i: for
    // Connected, ids 0, 1, 2 with a, b, c.
    std::array<DISPID, 3> names{0, 1, 2};
    if ((request.how & SI_RAISE_NAMED) != 0 && shape->count > 0) {
        // Named, in their declared order: the reverse of where positional arguments would be.
        std::reverse(passed.begin(), passed.begin() + static_cast<std::ptrdiff_t>(shape->count));
        parameters.cNamedArgs = parameters.cArgs;
        parameters.rgdispidNamedArgs = names.data();
    }

    // A failing sink is logged and the remaining sinks still receive the event; no result is
    // requested from any of them.
    for (IDispatch* sink : sinks) {
        const HRESULT outcome =
            sink->Invoke(shape->id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                         nullptr);
        if (FAILED(outcome)) {
            wchar_t text[64];
            swprintf(text, 64, L"event %ls failed 0x%08lX", request.name.c_str(), static_cast<unsigned long>(outcome));
            logLine(text);
        }
    }
    for (std::size_t i = 0; i < shape->count; ++i) {
        VariantClear(&values[i]);
    }
}

} // namespace standin
