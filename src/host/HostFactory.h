#pragma once

#include "host/MainObject.h"
#include "host/StationSettings.h"

#include <memory>

namespace pg::host {

// Creates objects of the node program's automation server, as its two classes do.
class HostFactory
{
public:
    virtual ~HostFactory() = default;
    virtual std::unique_ptr<MainObject> createMainObject() = 0;
    virtual std::unique_ptr<StationSettings> createStationSettings() = 0;
};

} // namespace pg::host
