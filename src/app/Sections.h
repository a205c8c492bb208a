#pragma once

#include <QObject>
#include <memory>
#include <vector>

namespace pg::core {
class FrmMain;
}
namespace pg::link {
class LinkMonitor;
}

namespace pg::app {

// Puts every section on the main window: each one plugs its settings loading, its switch and its
// engine into the window's start-up hooks and timers. The returned objects live as long as the window.
std::vector<std::unique_ptr<QObject>> installSections(core::FrmMain& frm, link::LinkMonitor& linkMonitor);

} // namespace pg::app
