#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pg::host {

// Error numbers the node program's automation interface raises, as signed 32-bit values.
namespace errnum {
inline constexpr std::int32_t ObjectMissing = 91;                   // object variable not set
inline constexpr std::int32_t SubscriptOutOfRange = 9;              // index past the end of a list
inline constexpr std::int32_t RemoteMachineUnavailable = 462;       // the server process is gone
inline constexpr std::int32_t RpcServerUnavailable = static_cast<std::int32_t>(0x800706BAu);
inline constexpr std::int32_t RpcCallFailed = static_cast<std::int32_t>(0x800706BEu);
inline constexpr std::int32_t NotLoggedIn = static_cast<std::int32_t>(0x80040F14u);
inline constexpr std::int32_t ConnectTimeoutOrBusy = static_cast<std::int32_t>(0x80040F10u);
inline constexpr std::int32_t ConferenceNotFound = static_cast<std::int32_t>(0x80040F11u);
inline constexpr std::int32_t WaveFormatRejected = static_cast<std::int32_t>(0x80040F16u);
inline constexpr std::int32_t FileNotFound = static_cast<std::int32_t>(0x80070002u);
inline constexpr std::int32_t InvalidArgument = static_cast<std::int32_t>(0x80070057u);
} // namespace errnum

// Whether an error number means the node program has gone. NotLoggedIn (running but not logged
// in to the EchoLink server) is a passing state and counts only where the caller says so.
enum class NotLoggedInMeans { HostGone, OtherError };
bool isHostGone(std::int32_t number, NotLoggedInMeans notLoggedIn = NotLoggedInMeans::OtherError);

class HostError : public std::runtime_error
{
public:
    explicit HostError(std::int32_t number, const std::string& what = {});
    std::int32_t number() const { return m_number; }

private:
    std::int32_t m_number;
};

} // namespace pg::host
