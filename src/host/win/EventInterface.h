#pragma once

#include <oaidl.h>

#include <map>

namespace pg::host::win {

enum class HostEvent { Closing, Disconnected, Connected, RX, PTT, TX, CarrierDetect, ChatTextReceived };

// The object's outgoing (event) interface as its type information describes it: its id and
// which dispatch id raises which event.
struct EventInterface
{
    IID iid{};
    std::map<DISPID, HostEvent> events;
};

// Asks the object itself (IProvideClassInfo) and falls back on its type library, looking up
// the class there by its class id. Throws HostError when neither tells.
EventInterface discoverEventInterface(IDispatch* object, REFCLSID classId);

} // namespace pg::host::win
