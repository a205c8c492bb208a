#pragma once

#include "host/win/CallLimits.h"
#include "host/win/ComPtr.h"
#include "host/win/Variant.h"

#include <oaidl.h>

#include <map>
#include <string>
#include <vector>

namespace pg::host::win {

// Late binding to an automation object: members are found by name at the first call.
class DispatchObject
{
public:
    DispatchObject(ComPtr<IDispatch> object, const CallLimits& limits);

    // Calls a member with the arguments in their declared order; returns its result.
    Variant call(const wchar_t* name, std::vector<Variant> arguments = {});
    // The default member (DISPID_VALUE), as "list(1)" reads it.
    Variant callDefault(std::vector<Variant> arguments);

    IDispatch* get() const { return m_object.get(); }
    const CallLimits& limits() const { return m_limits; }

private:
    DISPID idOf(const wchar_t* name);
    Variant invoke(DISPID id, std::vector<Variant>& arguments, const char* name);

    ComPtr<IDispatch> m_object;
    CallLimits m_limits;
    std::map<std::wstring, DISPID> m_ids;
};

} // namespace pg::host::win
