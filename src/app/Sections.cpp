#include "app/Sections.h"

#include "core/FrmMain.h"
#include "link/LinkMonitor.h"

namespace pg::app {

std::vector<std::unique_ptr<QObject>> installSections(core::FrmMain& frm, link::LinkMonitor& linkMonitor)
{
    std::vector<std::unique_ptr<QObject>> sections;
    (void)frm;
    (void)linkMonitor;
    return sections;
}

} // namespace pg::app
