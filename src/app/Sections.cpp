#include "app/Sections.h"

#include "core/FrmMain.h"
#include "link/LinkMonitor.h"
#include "sections/kerchunk/KerchunkSection.h"
#include "sections/rejoin/RejoinSection.h"
#include "sections/sleep/SleepSection.h"
#include "sections/tagline/TaglineSection.h"

namespace pg::app {

std::vector<std::unique_ptr<QObject>> installSections(core::FrmMain& frm, link::LinkMonitor& linkMonitor)
{
    std::vector<std::unique_ptr<QObject>> installed;
    installed.push_back(std::make_unique<rejoin::RejoinSection>(frm));
    installed.push_back(std::make_unique<kerchunk::KerchunkSection>(frm));
    installed.push_back(std::make_unique<sections::sleep::SleepSection>(frm, linkMonitor));
    installed.push_back(std::make_unique<tagline::TaglineSection>(frm));
    return installed;
}

} // namespace pg::app
