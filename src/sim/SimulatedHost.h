#pragma once

#include "host/HostFactory.h"

namespace pg::sim {

using host::HostFactory;
using host::MainObject;
using host::StationSettings;

class SimulatedNode;

// The host factory of the simulated node: every object it creates is a handle on the one node.
class SimulatedHost : public HostFactory
{
public:
    explicit SimulatedHost(SimulatedNode& node) : m_node(node) {}
    std::unique_ptr<MainObject> createMainObject() override;
    std::unique_ptr<StationSettings> createStationSettings() override;

private:
    SimulatedNode& m_node;
};

} // namespace pg::sim
