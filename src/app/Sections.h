#pragma once

#include <QObject>
#include <memory>
#include <vector>

namespace pg::core {
class FrmMain;
class MainEngine;
} // namespace pg::core
namespace pg::link {
class LinkMonitor;
}

namespace pg::app {

// Puts every section on the program and its pages on the main window: each one plugs its settings
// loading, its switch and its engine into the program's start-up hooks and timers. Without a
// window (a rehearsal) the sections run without their pages. The returned objects live
// as long as the window.
std::vector<std::unique_ptr<QObject>> installSections(core::MainEngine& mainEngine,
                                                      link::LinkMonitor& linkMonitor, core::FrmMain* window);

} // namespace pg::app
