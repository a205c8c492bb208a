#pragma once

#include "sim/SimulatedNode.h"

#include <QString>

namespace pg::sim {

// The simulated node's station and directory, kept in simulated-node.ini in the data folder.
struct SimulatedNodeConfig
{
    static constexpr const char* fileName = "simulated-node.ini";

    SimulatedNodeSetup setup;
    QString warning; // why the file was not used or not written; empty when all went well
    // Why the node cannot start on this data folder: something other than a regular file stands
    // at the file's name (a FIFO would block its reading for ever). Empty when it can.
    QString error;

    static SimulatedNodeSetup defaults();
    // Reads the file, writing it with the defaults when it is missing. A file that cannot be read
    // is left as it is and the defaults are used. A folder, FIFO or device, or a link that leads
    // to no regular file, is never opened: error says so.
    static SimulatedNodeConfig load(const QString& dataDir);
};

} // namespace pg::sim
