#include "StandInState.h"

#include "StandInIds.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <cwchar>

namespace standin {

HINSTANCE module = nullptr;

namespace {

// The automation API takes no const arguments.
VARIANT* writable(const VARIANT* value)
{
    return const_cast<VARIANT*>(value);
}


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

struct EventShape
{
    const wchar_t* name;
    DISPID id;
    std::size_t count;
    Kind kind;
};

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

const EventShape* shapeOf(const std::wstring& name)
{
    for (const EventShape& shape : shapes) {
        if (name == shape.name) {
            return &shape;
        }
    }
    return nullptr;
}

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

std::map<UINT_PTR, EventRequest*> timers;

VOID CALLBACK raiseOnTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    const auto found = timers.find(timer);
    if (found == timers.end()) {
        return;
    }
    EventRequest* request = found->second;
    timers.erase(found);
    State::instance().fire(*request);
    delete request;
}

DWORD WINAPI raiseOnThread(void* parameter)
{
    auto* request = static_cast<EventRequest*>(parameter);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    State::instance().fire(*request);
    delete request;
    CoUninitialize();
    return 0;
}

} // namespace

bool inSurrogate()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring host(path, length);
    return host.size() >= 11 && _wcsicmp(host.c_str() + host.size() - 11, L"dllhost.exe") == 0;
}

void vanish()
{
    if (inSurrogate()) {
        withdrawClasses();
        TerminateProcess(GetCurrentProcess(), 1);
    }
}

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

void State::reset()
{
    Locked locked(m_lock);
    m_log.clear();
    for (auto& [operation, value] : m_results) {
        VariantClear(&value);
    }
    m_results.clear();
    m_failures.clear();
    m_during.clear();
    m_provideClassInfo = true;
}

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
    logLine(line);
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
    log.swap(m_log);
    return log;
}

void State::setResult(const std::wstring& operation, const VARIANT& value)
{
    Locked locked(m_lock);
    VARIANT& slot = m_results[operation];
    VariantClear(&slot);
    VariantCopy(&slot, writable(&value));
}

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

void State::raiseDuring(const std::wstring& operation, const EventRequest& request)
{
    Locked locked(m_lock);
    m_during.erase(operation);
    m_during.emplace(operation, request);
}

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

DWORD State::addSink(IUnknown* sink)
{
    Locked locked(m_lock);
    if (m_table == nullptr) {
        CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IGlobalInterfaceTable, reinterpret_cast<void**>(&m_table));
    }
    DWORD cookie = 0;
    if (m_table == nullptr || FAILED(m_table->RegisterInterfaceInGlobal(sink, IID_IDispatch, &cookie))) {
        return 0;
    }
    m_sinks.push_back(cookie);
    return cookie;
}

void State::removeSink(DWORD cookie)
{
    Locked locked(m_lock);
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (*it == cookie) {
            m_sinks.erase(it);
            m_table->RevokeInterfaceFromGlobal(cookie);
            return;
        }
    }
}

long State::sinkCount()
{
    Locked locked(m_lock);
    return static_cast<long>(m_sinks.size());
}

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
    switch (request.how & 3) {
    case SI_RAISE_FROM_TIMER: {
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, raiseOnTimer);
        timers[timer] = new EventRequest(request);
        break;
    }
    case SI_RAISE_FROM_THREAD: {
        HANDLE thread = CreateThread(nullptr, 0, raiseOnThread, new EventRequest(request), 0, nullptr);
        CloseHandle(thread);
        break;
    }
    default:
        fire(request);
        break;
    }
}

void State::fire(const EventRequest& request)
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

    std::vector<DWORD> sinks;
    {
        Locked locked(m_lock);
        sinks = m_sinks;
    }
    for (const DWORD cookie : sinks) {
        IDispatch* sink = nullptr;
        if (SUCCEEDED(m_table->GetInterfaceFromGlobal(cookie, IID_IDispatch, reinterpret_cast<void**>(&sink)))) {
            const HRESULT outcome =
                sink->Invoke(shape->id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                             nullptr, nullptr);
            sink->Release();
            if (FAILED(outcome)) {
                wchar_t text[64];
                swprintf(text, 64, L"event %ls failed 0x%08lX", request.name.c_str(),
                         static_cast<unsigned long>(outcome));
                logLine(text);
            }
        }
    }
    for (std::size_t i = 0; i < shape->count; ++i) {
        VariantClear(&values[i]);
    }
}

} // namespace standin
