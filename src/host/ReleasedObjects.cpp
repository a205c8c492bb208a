/*
 * Supplies the released host objects: every operation throws HostError 462. isHostGone therefore
 * treats it as a gone server, with no check needed at each call site. The functions that declare a
 * return value need no return statement, since released never returns. setListener alone does
 * nothing instead of throwing, so detaching a listener still succeeds.
 */
#include "host/ReleasedObjects.h"

#include "host/HostError.h"

namespace pg::host {

namespace {
[[noreturn]] void released()
{
    throw HostError(errnum::RemoteMachineUnavailable, "host object released");
}
} // namespace

// Each method below ignores its arguments and throws the same error.
void ReleasedMainObject::ConnectTo(const std::string&, bool) { released(); }
void ReleasedMainObject::DisconnectAll() { released(); }
void ReleasedMainObject::SetTransmit(bool) { released(); }
std::int32_t ReleasedMainObject::GetConnectionCount() { released(); }
std::int32_t ReleasedMainObject::IsConnectedTo(const std::string&) { released(); }
std::unique_ptr<NodeList> ReleasedMainObject::GetNodeList() { released(); }
void ReleasedMainObject::PlayWaveFile(const std::string&, bool) { released(); }
std::unique_ptr<StationSettings> ReleasedMainObject::GetStationSettings() { released(); }
std::int32_t ReleasedMainObject::GetBusy() { released(); }
void ReleasedMainObject::SetBusy(bool) { released(); }
void ReleasedMainObject::SendChatText(const std::string&) { released(); }
std::int16_t ReleasedMainObject::GetListenOnly() { released(); }
void ReleasedMainObject::SetListenOnly(bool) { released(); }

std::string ReleasedStationSettings::GetCallsign() { released(); }
std::string ReleasedStationSettings::GetName() { released(); }
void ReleasedStationSettings::SetName(const std::string&) { released(); }
void ReleasedStationSettings::CommitSettings(bool) { released(); }
std::string ReleasedStationSettings::GetLocation() { released(); }

} // namespace pg::host
