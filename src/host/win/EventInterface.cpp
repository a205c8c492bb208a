/*
 * Works out which of the object's outgoing calls raise which known event. It takes the class's
 * type info from the object through IProvideClassInfo, or else from the type library holding the
 * object's first type info, looked up by class id. It then picks the source interface, swapping a
 * dual one for its dispatch half, and maps each function's member id to a HostEvent by
 * case-insensitive name. TypeAttr releases each TYPEATTR it borrows when it leaves scope.
 */
#include "host/win/EventInterface.h"

#include "host/HostError.h"
#include "host/win/ComErrors.h"
#include "host/win/ComPtr.h"

#include <ocidl.h>
#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <array>
#include <cwchar>
#include <optional>

namespace pg::host::win {

namespace {

struct NamedEvent
{
    const wchar_t* name;
    HostEvent event;
};

// Only these eight names are followed. Functions with other names stay out of the map, and
// EventSink answers them with S_OK.
constexpr std::array<NamedEvent, 8> knownEvents{{
    {L"Closing", HostEvent::Closing},
    {L"Disconnected", HostEvent::Disconnected},
    {L"Connected", HostEvent::Connected},
    {L"RX", HostEvent::RX},
    {L"PTT", HostEvent::PTT},
    {L"TX", HostEvent::TX},
    {L"CarrierDetect", HostEvent::CarrierDetect},
    {L"ChatTextReceived", HostEvent::ChatTextReceived},
}};

// Automation names are case-insensitive.
std::optional<HostEvent> eventNamed(const wchar_t* name)
{
    // Linear search; the first case-insensitive match wins.
    for (const NamedEvent& known : knownEvents) {
        if (_wcsicmp(known.name, name) == 0) {
            return known.event;
        }
    }
    return std::nullopt;
}

// Type attributes released on scope exit.
class TypeAttr
{
public:
    explicit TypeAttr(ITypeInfo* info) : m_info(info)
    {
        check(info->GetTypeAttr(&m_attr), "GetTypeAttr");
    }
    TypeAttr(const TypeAttr&) = delete;
    TypeAttr& operator=(const TypeAttr&) = delete;
    ~TypeAttr() { m_info->ReleaseTypeAttr(m_attr); }
    const TYPEATTR* operator->() const { return m_attr; }

private:
    ITypeInfo* m_info;
    TYPEATTR* m_attr = nullptr;
};

ComPtr<ITypeInfo> classInfoFromObject(IDispatch* object)
{
    ComPtr<IProvideClassInfo> provider;
    ComPtr<ITypeInfo> info;
    // A failed QueryInterface or GetClassInfo yields an empty pointer, so the caller falls back on
    // the type library.
    if (SUCCEEDED(object->QueryInterface(IID_IProvideClassInfo, provider.putVoid())) && provider &&
        SUCCEEDED(provider->GetClassInfo(info.put()))) {
        return info;
    }
    return {};
}

ComPtr<ITypeInfo> classInfoFromTypeLibrary(IDispatch* object, REFCLSID classId)
{
    UINT count = 0;
    // With no type info there is no way to reach a type library.
    if (FAILED(object->GetTypeInfoCount(&count)) || count == 0) {
        return {};
    }
    ComPtr<ITypeInfo> interfaceInfo;
    ComPtr<ITypeLib> library;
    UINT index = 0;
    ComPtr<ITypeInfo> classInfo;
    // Type info 0 is the object's dispatch interface; the library that contains it is searched for
    // the class by classId.
    if (SUCCEEDED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, interfaceInfo.put())) &&
        SUCCEEDED(interfaceInfo->GetContainingTypeLib(library.put(), &index)) &&
        SUCCEEDED(library->GetTypeInfoOfGuid(classId, classInfo.put()))) {
        return classInfo;
    }
    return {};
}

// The class's default source interface, as a dispatch interface.
ComPtr<ITypeInfo> sourceInterface(ITypeInfo* classInfo)
{
    const TypeAttr classAttr(classInfo);
    std::optional<UINT> chosen;
    // Among implemented types flagged as source, one also flagged default wins; otherwise the
    // first source one is kept. For example, source at 1 and source|default at 2 chooses 2, while
    // source|default at 1 and source at 2 chooses 1.
    for (UINT i = 0; i < classAttr->cImplTypes; ++i) {
        INT flags = 0;
        if (FAILED(classInfo->GetImplTypeFlags(i, &flags)) || (flags & IMPLTYPEFLAG_FSOURCE) == 0) {
            continue;
        }
        if ((flags & IMPLTYPEFLAG_FDEFAULT) != 0 || !chosen) {
            chosen = i;
        }
    }
    if (!chosen) {
        // No implemented type is flagged as source.
        throw HostError(static_cast<std::int32_t>(E_NOINTERFACE), "the class raises no events");
    }
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> source;
    check(classInfo->GetRefTypeOfImplType(*chosen, &reference), "GetRefTypeOfImplType");
    check(classInfo->GetRefTypeInfo(reference, source.put()), "GetRefTypeInfo");

    // A dual source interface: its dispatch half describes the calls that arrive.
    bool dual = false;
    {
        const TypeAttr sourceAttr(source.get());
        // Scoped so the attributes are released before the dispatch half is fetched.
        dual = sourceAttr->typekind == TKIND_INTERFACE && (sourceAttr->wTypeFlags & TYPEFLAG_FDUAL) != 0;
    }
    if (dual) {
        ComPtr<ITypeInfo> dispatchHalf;
        // Index -1 asks a dual interface for its dispatch counterpart; if that fails, the
        // interface itself is returned.
        if (SUCCEEDED(source->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference)) &&
            SUCCEEDED(source->GetRefTypeInfo(reference, dispatchHalf.put()))) {
            return dispatchHalf;
        }
    }
    return source;
}

} // namespace

EventInterface discoverEventInterface(IDispatch* object, REFCLSID classId)
{
    ComPtr<ITypeInfo> classInfo = classInfoFromObject(object);
    if (!classInfo) {
        classInfo = classInfoFromTypeLibrary(object, classId);
    }
    if (!classInfo) {
        throw HostError(static_cast<std::int32_t>(TYPE_E_ELEMENTNOTFOUND), "no type information for events");
    }
    const ComPtr<ITypeInfo> source = sourceInterface(classInfo.get());

    EventInterface result;
    const TypeAttr attr(source.get());
    // EventSink answers QueryInterface for this iid.
    result.iid = attr->guid;
    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* function = nullptr;
        // A function whose description cannot be read is skipped.
        if (FAILED(source->GetFuncDesc(i, &function))) {
            continue;
        }
        const MEMBERID id = function->memid;
        // Released at once, since only memid is needed.
        source->ReleaseFuncDesc(function);
        BSTR name = nullptr;
        UINT count = 0;
        // Only one name is asked for, the function's own; parameter names would follow it.
        if (SUCCEEDED(source->GetNames(id, &name, 1, &count)) && count == 1) {
            if (const auto event = eventNamed(name)) {
                result.events.emplace(id, *event);
            }
        }
        // Freed on every path; SysFreeString does nothing with a null string left by a failed
        // GetNames.
        SysFreeString(name);
    }
    return result;
}

} // namespace pg::host::win
