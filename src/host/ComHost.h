#pragma once

#include "host/HostFactory.h"
#include "host/win/CallLimits.h"

#include <memory>

namespace pg::host {

namespace win {
class Apartment;
class MessageFilter;
}

// The node program's automation server on Windows. Create it, and every object it makes, on the
// thread that runs the event loop: that thread becomes a single-threaded apartment, and the
// server's events arrive there as messages the loop pumps. Failures throw HostError.
class ComHost : public HostFactory
{
public:
    // Which servers may answer: the installed node program is a separate process; the tests also
    // load a stand-in into their own process.
    enum class Activation { Any, InProcess, OutOfProcess };

    explicit ComHost(Activation activation = Activation::Any, const win::CallLimits& limits = {});
    ComHost(const ComHost&) = delete;
    ComHost& operator=(const ComHost&) = delete;
    ~ComHost() override;

    std::unique_ptr<MainObject> createMainObject() override;
    std::unique_ptr<StationSettings> createStationSettings() override;

private:
    std::unique_ptr<win::Apartment> m_apartment;
    std::unique_ptr<win::MessageFilter> m_filter;
    Activation m_activation;
    win::CallLimits m_limits;
};

} // namespace pg::host
