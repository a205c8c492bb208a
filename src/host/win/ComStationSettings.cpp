/*
 * Forwards each station-settings operation to the like-named member of the wrapped automation
 * object. Results come back as UTF-8 text, and the name or commit flag is passed as a single BSTR
 * or boolean argument.
 */
#include "host/win/ComStationSettings.h"

#include <utility>

namespace pg::host::win {

namespace {
// Moves the Variant in, so its VARIANT contents have one owner.
std::vector<Variant> one(Variant argument)
{
    std::vector<Variant> arguments;
    arguments.push_back(std::move(argument));
    return arguments;
}
} // namespace

ComStationSettings::ComStationSettings(ComPtr<IDispatch> object, const CallLimits& limits)
    : m_object(std::move(object), limits)
{
}

std::string ComStationSettings::GetCallsign()
{
    return m_object.call(L"GetCallsign").toText();
}

std::string ComStationSettings::GetName()
{
    return m_object.call(L"GetName").toText();
}

void ComStationSettings::SetName(const std::string& name)
{
    m_object.call(L"SetName", one(Variant::text(name)));
}

void ComStationSettings::CommitSettings(bool commit)
{
    m_object.call(L"CommitSettings", one(Variant::boolean(commit)));
}

std::string ComStationSettings::GetLocation()
{
    return m_object.call(L"GetLocation").toText();
}

} // namespace pg::host::win
