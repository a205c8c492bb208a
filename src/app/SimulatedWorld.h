#pragma once

#include "core/SimulatedSystemServices.h"
#include "host/SimulatedHost.h"
#include "host/SimulatedNode.h"
#include "host/SimulatedNodeConfig.h"
#include "host/SimulatedNodeDriver.h"
#include "host/SimulatedNodeServer.h"
#include "host/SimulatedNodeWindow.h"

#include <QString>

namespace pg::core {
class MessageService;
}

namespace pg::app {

// The simulated node program with its window and control socket, and the host factory and system
// services that act on it: where no real node program is reachable.
class SimulatedWorld
{
public:
    SimulatedWorld(const QString& dataDir, const QString& programFolder, host::Clock& clock);

    // Shows the simulator's window and opens the control socket when a name is given. Returns an
    // error text when the socket cannot be opened.
    QString start(const QString& controlName, core::MessageService& messages);

    // Puts the node's window beside the program's main window where the two fit on the screen;
    // otherwise minimises it, so that it never hides behind the main window.
    void placeBeside(QWidget* mainWindow);
    void showWindow();

    host::SimulatedNode& node() { return m_node; }

    host::HostFactory& hostFactory() { return m_hostFactory; }
    core::SystemServices& systemServices() { return m_system; }

private:
    host::SimulatedNodeConfig m_config;
    host::SimulatedNode m_node;
    host::SimulatedNodeDriver m_driver;
    host::SimulatedNodeWindow m_window;
    host::SimulatedNodeServer m_server;
    host::SimulatedHost m_hostFactory;
    core::SimulatedSystemServices m_system;
    bool m_wasRunning = true;
    bool m_wasPoweredOff = false;
};

} // namespace pg::app
