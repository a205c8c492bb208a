#include "StandInObjects.h"

#include "StandIn.h"
#include "StandInIds.h"
#include "StandInState.h"

#include <ocidl.h>
#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>
#include <olectl.h>

#include <string>
#include <vector>

namespace standin {

namespace {

// Every object reads and changes the one shared State, so whatever a test sets through Control is
// seen by all node objects in the process.
State& state()
{
    return State::instance();
}

// An operation of a dispatch interface as the stand-in serves it.
struct Operation
{
    // Must equal the DISPID the type library gives this name, because GetIDsOfNames answers from
    // the type information while Invoke searches these tables.
    DISPID id;
    // The key State uses to log the call, store its result and failure, and find events to raise
    // during it.
    const wchar_t* name;
    // The exact positional argument count begin accepts; ConnectTo with 1 or 3 arguments gets
    // DISP_E_BADPARAMCOUNT.
    UINT arguments;
};

const Operation mainOperations[] = {
    {SI_ID_CONNECTTO, L"ConnectTo", 2},
    {SI_ID_DISCONNECTALL, L"DisconnectAll", 0},
    {SI_ID_SETTRANSMIT, L"SetTransmit", 1},
    {SI_ID_GETCONNECTIONCOUNT, L"GetConnectionCount", 0},
    {SI_ID_ISCONNECTEDTO, L"IsConnectedTo", 1},
    {SI_ID_GETNODELIST, L"GetNodeList", 0},
    {SI_ID_PLAYWAVEFILE, L"PlayWaveFile", 2},
    {SI_ID_GETSTATIONSETTINGS, L"GetStationSettings", 0},
    {SI_ID_GETBUSY, L"GetBusy", 0},
    {SI_ID_SETBUSY, L"SetBusy", 1},
    {SI_ID_SENDCHATTEXT, L"SendChatText", 1},
    {SI_ID_GETLISTENONLY, L"GetListenOnly", 0},
    {SI_ID_SETLISTENONLY, L"SetListenOnly", 1},
};

const Operation settingsOperations[] = {
    {SI_ID_GETCALLSIGN, L"GetCallsign", 0},
    {SI_ID_GETNAME, L"GetName", 0},
    {SI_ID_SETNAME, L"SetName", 1},
    {SI_ID_COMMITSETTINGS, L"CommitSettings", 1},
    {SI_ID_GETLOCATION, L"GetLocation", 0},
};

// The lists answer only their default member, so a call through DISPID_VALUE with one index
// reaches Entry.
const Operation listOperations[] = {
    {DISPID_VALUE, L"Entry", 1},
};

// A linear scan, so the sparse, unordered ids need no sorting; a null result becomes
// DISP_E_MEMBERNOTFOUND in each Invoke.
template <std::size_t N> const Operation* find(const Operation (&table)[N], DISPID id)
{
    for (const Operation& operation : table) {
        if (operation.id == id) {
            return &operation;
        }
    }
    return nullptr;
}

// Checks, records and fails a call as the state says; S_OK means: go on and answer it.
HRESULT begin(const Operation& operation, WORD flags, DISPPARAMS* parameters, EXCEPINFO* exception)
{
    // Every member is a method: a server that dispatches through its type information finds none
    // for a call that asks only for a property.
    if ((flags & DISPATCH_METHOD) == 0) {
        // Only the DISPATCH_METHOD bit is tested, so a call flagged as both method and property
        // get still passes.
        return DISP_E_MEMBERNOTFOUND;
    }
    // When the filter is installed it has already asked rejectCall for this call before it
    // arrived, so it is asked here only where no filter runs, such as in-process.
    if (!state().filterRejects() && state().rejectCall()) {
        return RPC_E_CALL_REJECTED; // busy: as the system answers for a program that is
    }
    // A null DISPPARAMS counts as zero arguments, so operations without arguments still work.
    static const DISPPARAMS none{};
    const DISPPARAMS& given = parameters != nullptr ? *parameters : none;
    if (given.cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }
    if (given.cArgs != operation.arguments) {
        return DISP_E_BADPARAMCOUNT;
    }
    // Logging comes before the failure, so a call made to fail still shows in the log, and events
    // set to fire during it are raised whether or not it then fails.
    state().logCall(operation.name, given);
    state().raiseDuringCall(operation.name);
    return state().failure(operation.name, exception);
}

// An argument of a call, in its declared place, converted.
class Arguments
{
public:
    explicit Arguments(const DISPPARAMS& parameters) : m_parameters(parameters) {}
    UINT count() const { return m_parameters.cArgs; }
    // rgvarg holds the arguments last first: with three arguments, index 0 reads rgvarg[2] and
    // index 2 reads rgvarg[0].
    const VARIANT& at(UINT index) const { return m_parameters.rgvarg[m_parameters.cArgs - 1 - index]; }
    // Gives an empty text when the argument cannot be turned into a string.
    std::wstring text(UINT index) const
    {
        VARIANT converted;
        VariantInit(&converted);
        std::wstring result;
        if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&at(index)), 0, VT_BSTR))) {
            result.assign(converted.bstrVal, SysStringLen(converted.bstrVal));
        }
        VariantClear(&converted);
        return result;
    }
    LONG number(UINT index) const
    {
        VARIANT converted;
        VariantInit(&converted);
        VariantChangeType(&converted, const_cast<VARIANT*>(&at(index)), 0, VT_I4);
        return converted.lVal;
    }
    // Any nonzero number counts as true, so VARIANT_TRUE (-1) and 1 both turn a switch on.
    bool flag(UINT index) const { return number(index) != 0; }

private:
    const DISPPARAMS& m_parameters;
};

// Deep-copies the three event arguments at places first, first+1 and first+2; Raise and
// RaiseDuring each take five arguments, so place 2 onward always exists.
EventRequest eventRequest(const std::wstring& name, LONG how, const Arguments& arguments, UINT first)
{
    EventRequest result;
    result.name = name;
    result.how = how;
    for (std::size_t i = 0; i < 3; ++i) {
        VariantInit(&result.arguments[i]);
        VariantCopy(&result.arguments[i], const_cast<VARIANT*>(&arguments.at(first + static_cast<UINT>(i))));
    }
    return result;
}

// Ends the server process the stand-in runs in; in-process it would be the tests' own.
HRESULT vanishNow(bool raiseClosing)
{
    if (!inServerProcess()) {
        return E_NOTIMPL;
    }
    // Closing is fired before the process ends, so connected sinks can see it first.
    if (raiseClosing) {
        EventRequest closing;
        closing.name = L"Closing";
        state().fire(closing);
    }
    vanish();
    return S_OK;
}

// What the tests steer the server with.
class Control final : public IDispatch
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, DIID_DStandInControl)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (index != 0) {
            return DISP_E_BADINDEX;
        }
        return state().typeInfo(DIID_DStandInControl, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        ITypeInfo* info = nullptr;
        HRESULT result = state().typeInfo(DIID_DStandInControl, &info);
        if (SUCCEEDED(result)) {
            result = info->GetIDsOfNames(names, count, ids);
            info->Release();
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO*, UINT*) override
    {
        static const DISPPARAMS none{};
        const Arguments a(parameters != nullptr ? *parameters : none);
        // Indexed by DISPID, and entry 0 is unused; for example SI_CTL_FAIL (3) needs 3 arguments:
        // operation name, code and flags, and SI_CTL_RAISE (4) needs name, how and three event
        // arguments.
        const UINT expected[] = {0, 0, 2, 3, 5, 5, 0, 1, 0, 0, 1, 2, 0, 1, 0, 1, 0};
        // The range check must come before indexing expected. Control calls skip begin, so they
        // are never logged, failed or turned away as busy.
        if (id < SI_CTL_RESET || id > SI_CTL_PENDINGEVENTS) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (a.count() != expected[id]) {
            return DISP_E_BADPARAMCOUNT;
        }
        // The result is cleared only when the caller asked for one; calls made as statements pass
        // null.
        if (result != nullptr) {
            VariantInit(result);
        }
        switch (id) {
        case SI_CTL_RESET:
            state().reset();
            return S_OK;
        case SI_CTL_SETRESULT:
            state().setResult(a.text(0), a.at(1));
            return S_OK;
        case SI_CTL_FAIL:
            state().setFailure(a.text(0), a.number(1), a.number(2));
            return S_OK;
        case SI_CTL_RAISE:
            state().raise(eventRequest(a.text(0), a.number(1), a, 2));
            return S_OK;
        case SI_CTL_RAISEDURING:
            // The event is stored to be raised at once (SI_RAISE_NOW) while the named operation is
            // being served.
            state().raiseDuring(a.text(0), eventRequest(a.text(1), SI_RAISE_NOW, a, 2));
            return S_OK;
        case SI_CTL_TAKELOG:
            if (result != nullptr) {
                const std::wstring log = state().takeLog();
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocStringLen(log.data(), static_cast<UINT>(log.size()));
            }
            return S_OK;
        case SI_CTL_PROVIDECLASSINFO:
            state().setProvideClassInfo(a.flag(0));
            return S_OK;
        case SI_CTL_SINKCOUNT:
        case SI_CTL_PROCESSID:
        case SI_CTL_OBJECTCOUNT:
        case SI_CTL_OPENBLOCKS:
        case SI_CTL_PENDINGEVENTS:
            if (result != nullptr) {
                result->vt = VT_I4;
                // The numeric queries share one helper that picks the value by id.
                result->lVal = number(id);
            }
            return S_OK;
        case SI_CTL_BUSY:
            state().setBusy(a.number(0), a.number(1));
            return S_OK;
        case SI_CTL_TRACKMEMORY:
            trackMemory(a.flag(0));
            return S_OK;
        case SI_CTL_TOLD:
            if (result != nullptr) {
                const std::wstring told = state().told(a.text(0));
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocStringLen(told.data(), static_cast<UINT>(told.size()));
            }
            return S_OK;
        default:
            // After the range check only SI_CTL_VANISH is left; its one argument says whether
            // Closing is raised first.
            return vanishNow(a.flag(0));
        }
    }

private:
    // The default branch is reached only through SI_CTL_PROCESSID, because Invoke sends just the
    // five numeric ids here.
    static LONG number(DISPID id)
    {
        switch (id) {
        case SI_CTL_SINKCOUNT:
            return state().sinkCount();
        case SI_CTL_OBJECTCOUNT:
            return objectCount();
        case SI_CTL_OPENBLOCKS:
            return openBlocks();
        case SI_CTL_PENDINGEVENTS:
            return state().pendingEvents();
        default:
            return static_cast<LONG>(GetCurrentProcessId());
        }
    }

    // Starts at 1 for the creator's reference, which create<T> drops after QueryInterface, leaving
    // only the caller's.
    LONG m_references = 1;
};

// What every stand-in object shares: reference count, type information, the control part.
class ObjectBase : public IDispatch
{
public:
    // Construction and destruction keep the count that SI_CTL_OBJECTCOUNT reports, so tests can
    // see objects that were never released.
    ObjectBase(const IID& dispatchId) : m_dispatchId(dispatchId) { objectCreated(); }
    virtual ~ObjectBase() { objectDestroyed(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        // All three interfaces return the same IDispatch pointer, so one reference count covers
        // them.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, m_dispatchId)) {
            *object = static_cast<IDispatch*>(this);
        } else {
            *object = queryMore(iid);
        }
        if (*object == nullptr) {
            return E_NOINTERFACE;
        }
        // Every successful query, including those answered by queryMore, adds exactly one
        // reference.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (index != 0) {
            return DISP_E_BADINDEX;
        }
        return state().typeInfo(m_dispatchId, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        ITypeInfo* info = nullptr;
        HRESULT result = state().typeInfo(m_dispatchId, &info);
        if (SUCCEEDED(result)) {
            result = info->GetIDsOfNames(names, count, ids);
            info->Release();
        }
        return result;
    }

protected:
    // Derived objects add further interfaces here; the pointer returned is AddRef'd by
    // QueryInterface.
    virtual void* queryMore(REFIID) { return nullptr; }

private:
    // Selects both the type information served and the one extra IID that QueryInterface accepts.
    const IID m_dispatchId;
    LONG m_references = 1;
};

class NodeList final : public ObjectBase
{
public:
    explicit NodeList(std::vector<std::wstring> entries) : ObjectBase(DIID_DNodeList), m_entries(std::move(entries))
    {
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override
    {
        const Operation* operation = find(listOperations, id);
        if (operation == nullptr) {
            return DISP_E_MEMBERNOTFOUND;
        }
        const HRESULT begun = begin(*operation, flags, parameters, exception);
        if (begun != S_OK) {
            return begun;
        }
        // parameters cannot be null here: begin allowed only calls with exactly one argument.
        VARIANT index;
        VariantInit(&index);
        if (FAILED(VariantChangeType(&index, &parameters->rgvarg[0], 0, VT_I4))) {
            return DISP_E_TYPEMISMATCH;
        }
        // Indexes start at 1, as in Basic: with three entries, 0 or 4 raises scode 9.
        if (index.lVal < 1 || static_cast<std::size_t>(index.lVal) > m_entries.size()) {
            *exception = EXCEPINFO{};
            exception->scode = 9; // subscript out of range, as Basic raises it
            return DISP_E_EXCEPTION;
        }
        if (result != nullptr) {
            // Index 1 maps to the first entry.
            const std::wstring& entry = m_entries[static_cast<std::size_t>(index.lVal) - 1];
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocStringLen(entry.data(), static_cast<UINT>(entry.size()));
        }
        return S_OK;
    }

private:
    std::vector<std::wstring> m_entries;
};

// Answers an operation with the result the tests set for it, or an empty value.
HRESULT answer(const Operation& operation, VARIANT* result)
{
    // A caller that wants no result gets S_OK without the stored value being copied.
    if (result == nullptr) {
        return S_OK;
    }
    VariantInit(result);
    const HRESULT copied = state().copyResult(operation.name, result);
    // Any success code from copyResult is reduced to S_OK.
    return FAILED(copied) ? copied : S_OK;
}

class StationSettings final : public ObjectBase
{
public:
    StationSettings() : ObjectBase(DIID_DStationSettings) {}

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override
    {
        const Operation* operation = find(settingsOperations, id);
        if (operation == nullptr) {
            return DISP_E_MEMBERNOTFOUND;
        }
        const HRESULT begun = begin(*operation, flags, parameters, exception);
        return begun != S_OK ? begun : answer(*operation, result);
    }
};

class NodeMain;

// Embedded in NodeMain and counting its references through the container, so it lives exactly as
// long as the main object.
class ConnectionPoint final : public IConnectionPoint
{
public:
    explicit ConnectionPoint(IConnectionPointContainer* container) : m_container(container) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
            *object = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_container->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_container->Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override
    {
        *iid = DIID_DNodeEvents;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override
    {
        *container = m_container;
        m_container->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override
    {
        // As the usual servers do: a sink must answer the event interface itself.
        IUnknown* events = nullptr;
        // A sink that answers only IDispatch is refused, so clients must hand over an object that
        // implements the event interface.
        if (sink == nullptr || FAILED(sink->QueryInterface(DIID_DNodeEvents, reinterpret_cast<void**>(&events)))) {
            *cookie = 0;
            return CONNECT_E_CANNOTCONNECT;
        }
        *cookie = state().addSink(events);
        events->Release();
        // A zero cookie means State did not take the sink.
        if (*cookie == 0) {
            return E_FAIL;
        }
        // Remembering the cookies here lets Unadvise and dropAll touch only this point's sinks.
        m_cookies.push_back(*cookie);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override
    {
        // A cookie from another connection point, or one already unadvised, gives
        // CONNECT_E_NOCONNECTION.
        for (auto it = m_cookies.begin(); it != m_cookies.end(); ++it) {
            if (*it == cookie) {
                m_cookies.erase(it);
                state().removeSink(cookie);
                return S_OK;
            }
        }
        return CONNECT_E_NOCONNECTION;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // A client that went away without unadvising leaves its connections behind until then.
    void dropAll()
    {
        if (!m_cookies.empty()) {
            // The count is logged so a test can tell that a client left without unadvising.
            state().logLine(std::to_wstring(m_cookies.size()) + L" connection(s) never unadvised");
        }
        for (const DWORD cookie : m_cookies) {
            state().removeSink(cookie);
        }
        m_cookies.clear();
    }

private:
    IConnectionPointContainer* m_container;
    std::vector<DWORD> m_cookies;
};

// The main object: dispatch, optional class information, and one connection point for node events.
class NodeMain final : public ObjectBase, public IProvideClassInfo, public IConnectionPointContainer
{
public:
    NodeMain() : ObjectBase(DIID_DNodeMain), m_point(this) {}
    // Sinks never unadvised are removed from State when the main object goes away.
    ~NodeMain() override { m_point.dropAll(); }

    // Both bases' IUnknown calls go to ObjectBase, so one count and one QueryInterface rule cover
    // every interface.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        return ObjectBase::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ObjectBase::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return ObjectBase::Release(); }

    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override
    {
        return state().typeInfo(CLSID_NodeMain, info);
    }

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // Only the node events interface has a connection point; the returned point adds a reference
    // to this object.
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        if (!IsEqualIID(iid, DIID_DNodeEvents)) {
            *point = nullptr;
            return CONNECT_E_NOCONNECTION;
        }
        *point = &m_point;
        m_point.AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override
    {
        const Operation* operation = find(mainOperations, id);
        if (operation == nullptr) {
            return DISP_E_MEMBERNOTFOUND;
        }
        const HRESULT begun = begin(*operation, flags, parameters, exception);
        if (begun != S_OK) {
            return begun;
        }
        // These two operations answer with new objects instead of the stored value itself.
        if (id == SI_ID_GETNODELIST) {
            return answerObject(*operation, result, [](const VARIANT& given) -> IDispatch* {
                return new NodeList(lines(given));
            });
        }
        if (id == SI_ID_GETSTATIONSETTINGS) {
            return answerObject(*operation, result, [](const VARIANT&) -> IDispatch* { return new StationSettings; });
        }
        return answer(*operation, result);
    }

protected:
    void* queryMore(REFIID iid) override
    {
        if (IsEqualIID(iid, IID_IConnectionPointContainer)) {
            return static_cast<IConnectionPointContainer*>(this);
        }
        // Class information is offered only while the tests switch it on, so clients are checked
        // both with and without it.
        if (IsEqualIID(iid, IID_IProvideClassInfo) && state().provideClassInfo()) {
            return static_cast<IProvideClassInfo*>(this);
        }
        return nullptr;
    }

private:
    // The entries of a node list set as one text, a line each.
    static std::vector<std::wstring> lines(const VARIANT& given)
    {
        std::vector<std::wstring> result;
        if (given.vt != VT_BSTR) {
            return result;
        }
        // A trailing newline adds no entry: "a\n\nb" gives "a", "" and "b", "a\n" gives only "a",
        // and an empty text gives no entries.
        std::wstring text(given.bstrVal, SysStringLen(given.bstrVal));
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find(L'\n', start);
            result.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
            start = end == std::wstring::npos ? text.size() : end + 1;
        }
        return result;
    }

    // An object, or Nothing when the result set for the operation is null.
    template <class Make> static HRESULT answerObject(const Operation& operation, VARIANT* result, Make make)
    {
        VARIANT given;
        VariantInit(&given);
        // If nothing was stored, given stays empty rather than null, so an object is still made;
        // for a node list that means one with no entries.
        state().copyResult(operation.name, &given);
        if (result != nullptr) {
            result->vt = VT_DISPATCH;
            // VT_NULL answers Nothing; otherwise the new object's first reference goes to the
            // caller.
            result->pdispVal = given.vt == VT_NULL ? nullptr : make(given);
        }
        VariantClear(&given);
        return S_OK;
    }

    ConnectionPoint m_point;
};

// In a server process of its own, a busy program's calls are turned away before they reach it,
// as the system does for a program that is busy or shows a modal dialog.
class BusyFilter final : public IMessageFilter
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMessageFilter)) {
            *object = static_cast<IMessageFilter*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // A single static filter, so its reference count is constant.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, INTERFACEINFO* call) override
    {
        // Only node objects are turned away; calls to Control still get through, so a test can
        // always end the busy state.
        if (call != nullptr && isNodeObject(call->pUnk) && state().rejectCall()) {
            // Wine turns SERVERCALL_RETRYLATER into a handled call; rejected reaches the caller.
            return SERVERCALL_REJECTED;
        }
        return SERVERCALL_ISHANDLED;
    }
    // -1 tells COM to cancel the call rather than retry it.
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return static_cast<DWORD>(-1); }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

    // Installed once, and only in a server process in a single-threaded apartment, since message
    // filters apply only there. State learns the result, so begin stops asking rejectCall itself.
    static void installHere()
    {
        static BusyFilter filter;
        static bool installed = false;
        APTTYPE type = APTTYPE_CURRENT;
        APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
        if (installed || !inServerProcess() || FAILED(CoGetApartmentType(&type, &qualifier)) || type == APTTYPE_MTA) {
            return;
        }
        IMessageFilter* previous = nullptr;
        installed = SUCCEEDED(CoRegisterMessageFilter(&filter, &previous));
        state().setFilterRejects(installed);
    }

private:
    static bool isNodeObject(IUnknown* object)
    {
        // An object counts as a node object if it answers any of the three node dispatch
        // interfaces; the probing reference is released at once.
        for (const IID* iid : {&DIID_DNodeMain, &DIID_DStationSettings, &DIID_DNodeList}) {
            IUnknown* found = nullptr;
            if (object != nullptr && SUCCEEDED(object->QueryInterface(*iid, reinterpret_cast<void**>(&found)))) {
                found->Release();
                return true;
            }
        }
        return false;
    }
};

// The new object starts at one reference and QueryInterface adds one; Release drops the first, so
// on failure the object is deleted and nothing leaks.
template <class T> HRESULT create(REFIID iid, void** object)
{
    BusyFilter::installHere();
    T* created = new T;
    const HRESULT result = created->QueryInterface(iid, object);
    created->Release();
    return result;
}

} // namespace

// The class factories' creators; each passes through create<T>, so the busy filter is in place
// before the first object serves a call.
HRESULT createNodeMain(REFIID iid, void** object)
{
    return create<NodeMain>(iid, object);
}

HRESULT createStationSettings(REFIID iid, void** object)
{
    return create<StationSettings>(iid, object);
}

HRESULT createControl(REFIID iid, void** object)
{
    return create<Control>(iid, object);
}

} // namespace standin
