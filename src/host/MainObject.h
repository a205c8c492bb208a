#pragma once

#include "host/NodeList.h"
#include "host/StationSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pg::host {

class HostEvents;

// The node program's main object. Every operation may throw HostError.
class MainObject
{
public:
    virtual ~MainObject() = default;

    // Events are delivered synchronously to the listener, on the caller's thread; nullptr detaches.
    virtual void setListener(HostEvents* listener) = 0;

    virtual void ConnectTo(const std::string& name, bool flag) = 0;
    virtual void DisconnectAll() = 0;
    virtual void SetTransmit(bool on) = 0;
    virtual std::int32_t GetConnectionCount() = 0;
    virtual std::int32_t IsConnectedTo(const std::string& name) = 0;
    // May return nullptr when the node program hands back no list object.
    virtual std::unique_ptr<NodeList> GetNodeList() = 0;
    virtual void PlayWaveFile(const std::string& path, bool flag) = 0;
    // Never nullptr: no settings object from the node program is error 91 (ObjectMissing).
    virtual std::unique_ptr<StationSettings> GetStationSettings() = 0;
    virtual std::int32_t GetBusy() = 0;
    virtual void SetBusy(bool on) = 0;
    virtual void SendChatText(const std::string& text) = 0;
    virtual std::int16_t GetListenOnly() = 0;
    virtual void SetListenOnly(bool on) = 0;
};

} // namespace pg::host
