#pragma once

#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"
#include "sim/SimulatedNodeConfig.h"
#include "sim/SimulatedNodeDriver.h"
#include "sim/SimulatedNodeServer.h"
#include "sim/SimulatedNodeWindow.h"
#include "sim/SimulatedSystemServices.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace pg::core {
class MessageService;
}

namespace pg::sim {

// The simulated node program with its window and control socket, and the host factory and system
// services that act on it: where no real node program is reachable.
class SimulatedWorld
{
public:
    // Without a window (a rehearsal) nothing of the simulated world is a widget.
    enum class Window { Shown, None };
    SimulatedWorld(const QString& dataDir, const QString& programFolder, host::Clock& clock,
                   Window window = Window::Shown);
    ~SimulatedWorld();

    // Shows the simulator's window and opens the control socket when a name is given. Returns an
    // error text when the node's settings file is no regular file or the socket cannot be opened.
    QString start(const QString& controlName, core::MessageService& messages);

    // Puts the node's window beside the program's main window where the two fit on the screen;
    // otherwise minimises it, so that it never hides behind the main window.
    void placeBeside(QWidget* mainWindow);
    void showWindow();

    sim::SimulatedNode& node() { return m_node; }
    sim::SimulatedNodeDriver& driver() { return m_driver; }
    QWidget* window();

    host::HostFactory& hostFactory() { return m_hostFactory; }
    core::SystemServices& systemServices() { return m_system; }

private:
    // Both windows side by side on the main window's screen, narrowed as far as they allow;
    // false, and nothing moved, when they do not fit.
    bool arrangeBeside(QWidget* mainWindow);
    // The node window hidden or minimised: the main window gets back the width it gave up for
    // it, unless the user has resized it since.
    void giveBackWidth();

    sim::SimulatedNodeConfig m_config;
    sim::SimulatedNode m_node;
    sim::SimulatedNodeDriver m_driver;
    std::unique_ptr<sim::SimulatedNodeWindow> m_window;
    QPointer<QWidget> m_mainWindow;
    // The main window's width before it was narrowed beside the node window (0: not narrowed),
    // and the width it was narrowed to.
    int m_mainWidthBefore = 0;
    int m_mainWidthNarrowed = 0;
    sim::SimulatedNodeServer m_server;
    sim::SimulatedHost m_hostFactory;
    sim::SimulatedSystemServices m_system;
    bool m_wasRunning = true;
    bool m_wasPoweredOff = false;
};

} // namespace pg::sim
