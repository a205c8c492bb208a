#pragma once

#include <string>

namespace pg::host {

// The station-settings object. SetName takes effect after CommitSettings.
class StationSettings
{
public:
    virtual ~StationSettings() = default;
    virtual std::string GetCallsign() = 0;
    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void CommitSettings(bool commit) = 0;
    virtual std::string GetLocation() = 0;
};

} // namespace pg::host
