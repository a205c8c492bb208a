/*
 * Builds error texts such as "host error 462: host object released", or "host error 91" when no
 * description is given. isHostGone counts 462 and 0x800706BE as gone, and NotLoggedIn only on
 * request.
 */
#include "host/HostError.h"

namespace pg::host {

namespace {
std::string describe(std::int32_t number, const std::string& what)
{
    std::string text = "host error " + std::to_string(number);
    if (!what.empty()) {
        text += ": " + what;
    }
    return text;
}
} // namespace

HostError::HostError(std::int32_t number, const std::string& what)
    : std::runtime_error(describe(number, what)), m_number(number)
{
}

bool isHostGone(std::int32_t number, NotLoggedInMeans notLoggedIn)
{
    if (number == errnum::RemoteMachineUnavailable || number == errnum::RpcCallFailed) {
        return true;
    }
    return notLoggedIn == NotLoggedInMeans::HostGone && number == errnum::NotLoggedIn;
}

} // namespace pg::host
