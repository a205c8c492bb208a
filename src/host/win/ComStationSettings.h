#pragma once

#include "host/StationSettings.h"
#include "host/win/Apartment.h"
#include "host/win/DispatchObject.h"

namespace pg::host::win {

// The station-settings object of the node program, by late binding.
class ComStationSettings : public StationSettings
{
public:
    ComStationSettings(ComPtr<IDispatch> object, const CallLimits& limits);

    std::string GetCallsign() override;
    std::string GetName() override;
    void SetName(const std::string& name) override;
    void CommitSettings(bool commit) override;
    std::string GetLocation() override;

private:
    Apartment m_apartment;
    DispatchObject m_object;
};

} // namespace pg::host::win
