#pragma once

#include "host/MainObject.h"
#include "host/StationSettings.h"

namespace pg::host {

// What stands in for the main window's host objects once they are released: every call fails
// with 462, as a call on a server that has gone does, so a handler still running after the
// program ended takes its host-gone path instead of touching a freed object.
class ReleasedMainObject : public MainObject
{
public:
    void setListener(HostEvents*) override {}
    void ConnectTo(const std::string&, bool) override;
    void DisconnectAll() override;
    void SetTransmit(bool) override;
    std::int32_t GetConnectionCount() override;
    std::int32_t IsConnectedTo(const std::string&) override;
    std::unique_ptr<NodeList> GetNodeList() override;
    void PlayWaveFile(const std::string&, bool) override;
    std::unique_ptr<StationSettings> GetStationSettings() override;
    std::int32_t GetBusy() override;
    void SetBusy(bool) override;
    void SendChatText(const std::string&) override;
    std::int16_t GetListenOnly() override;
    void SetListenOnly(bool) override;
};

class ReleasedStationSettings : public StationSettings
{
public:
    std::string GetCallsign() override;
    std::string GetName() override;
    void SetName(const std::string&) override;
    void CommitSettings(bool) override;
    std::string GetLocation() override;
};

} // namespace pg::host
