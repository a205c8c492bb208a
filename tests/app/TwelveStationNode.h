#pragma once

#include "sim/SimulatedNode.h"

#include <string>

namespace pg::test {

// A node whose directory holds enough stations for the start-up's probe (it reads ten entries),
// with Rejoin's default conference as its second.
inline sim::SimulatedNodeSetup twelveStationNode()
{
    sim::SimulatedNodeSetup setup;
    setup.callsign = "QX1GG-L";
    setup.conferences = {"*TEST*", "*ITALINK*"};
    for (int i = 1; i <= 12; ++i) {
        setup.stations.push_back("QX" + std::to_string(i) + "AB-L");
    }
    return setup;
}

} // namespace pg::test
