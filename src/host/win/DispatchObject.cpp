/*
 * Makes late-bound calls on an IDispatch. A member name is resolved to a dispatch id once and
 * cached, then Invoke runs with the arguments reversed into DISPPARAMS. Both steps are retried
 * while the server rejects them as busy, keep a CallWakeUps timer alive during the wait, and pass
 * the final result to check.
 */
#include "host/win/DispatchObject.h"

#include "host/win/BstrText.h"
#include "host/win/ComErrors.h"
#include "host/win/MessageFilter.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <algorithm>
#include <utility>

namespace pg::host::win {

DispatchObject::DispatchObject(ComPtr<IDispatch> object, const CallLimits& limits)
    : m_object(std::move(object)), m_limits(limits)
{
}

Variant DispatchObject::call(const wchar_t* name, std::vector<Variant> arguments)
{
    // The UTF-8 name is only used to label a failure reported by check.
    const std::string memberName = toUtf8(name, wcslen(name));
    return invoke(idOf(name), arguments, memberName.c_str());
}

Variant DispatchObject::callDefault(std::vector<Variant> arguments)
{
    // DISPID_VALUE selects the default member, so no name lookup is needed.
    return invoke(DISPID_VALUE, arguments, "default member");
}

DISPID DispatchObject::idOf(const wchar_t* name)
{
    // A cached id skips GetIDsOfNames; the key is copied into a wstring, so the caller's pointer
    // need not outlive the call.
    if (const auto found = m_ids.find(name); found != m_ids.end()) {
        return found->second;
    }
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // Keeps waking the thread while the lookup waits, so the message filter is consulted.
    const CallWakeUps wakeUps(m_limits);
    check(retryWhileBusy(m_limits,
                         [&] { return m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id); }),
          "GetIDsOfNames");
    m_ids.emplace(name, id);
    return id;
}

Variant DispatchObject::invoke(DISPID id, std::vector<Variant>& arguments, const char* name)
{
    // DISPPARAMS holds the arguments last to first.
    std::vector<VARIANT> reversed;
    reversed.reserve(arguments.size());
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
        // These are shallow copies of the VARIANT structs, so the Variants in arguments still own
        // the contents and must outlive Invoke. For example, call(L"F", {a, b}) gives rgvarg = {b,
        // a}.
        reversed.push_back(*argument->get());
    }
    DISPPARAMS parameters{};
    // With no arguments, rgvarg is null and cArgs is 0.
    parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
    parameters.cArgs = static_cast<UINT>(reversed.size());

    Variant result;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const CallWakeUps wakeUps(m_limits);
    // As a script or Basic client calls a member whose result it uses.
    const HRESULT outcome = retryWhileBusy(m_limits, [&] {
        // With both flags, the server may treat the member as either a method or a property read.
        return m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                &parameters, result.get(), &exception, &badArgument);
    });
    // EXCEPINFO lets a failure raised by the server carry its own description.
    check(outcome, name, &exception);
    return result;
}

} // namespace pg::host::win
