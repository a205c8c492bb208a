/*
 * Wraps the node program's main automation object behind the MainObject interface. Member calls go
 * through a DispatchObject, and events reach an EventSink attached at a connection point; the
 * sink, the connection point and its DWORD cookie are held as members.
 */
#pragma once

#include "host/MainObject.h"
#include "host/win/Apartment.h"
#include "host/win/DispatchObject.h"

#include <ocidl.h>

namespace pg::host::win {

class EventSink;

// The node program's main object, by late binding, with its events through the connection
// point of the event interface its type information names.
class ComMainObject : public MainObject
{
public:
    ComMainObject(ComPtr<IDispatch> object, REFCLSID classId, const CallLimits& limits);
    // Copying is deleted because one instance holds the sink pointer and the connection
    // registration.
    ComMainObject(const ComMainObject&) = delete;
    ComMainObject& operator=(const ComMainObject&) = delete;
    ~ComMainObject() override;

    void setListener(HostEvents* listener) override;

    void ConnectTo(const std::string& name, bool flag) override;
    void DisconnectAll() override;
    void SetTransmit(bool on) override;
    std::int32_t GetConnectionCount() override;
    std::int32_t IsConnectedTo(const std::string& name) override;
    std::unique_ptr<NodeList> GetNodeList() override;
    void PlayWaveFile(const std::string& path, bool flag) override;
    std::unique_ptr<StationSettings> GetStationSettings() override;
    std::int32_t GetBusy() override;
    void SetBusy(bool on) override;
    void SendChatText(const std::string& text) override;
    std::int16_t GetListenOnly() override;
    void SetListenOnly(bool on) override;

private:
    // Declared first, so it is constructed before, and destroyed after, the dispatch object and
    // the connection point.
    Apartment m_apartment;
    DispatchObject m_object;
    // The sink's destructor is private and Release deletes it at zero, so this pointer is given up
    // through Release, never deleted.
    EventSink* m_sink = nullptr;
    ComPtr<IConnectionPoint> m_connectionPoint;
    DWORD m_cookie = 0;
};

} // namespace pg::host::win
