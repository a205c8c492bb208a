#include "app/Sections.h"

#include "core/FrmMain.h"
#include "link/LinkMonitor.h"
#include "sections/kerchunk/KerchunkSection.h"
#include "sections/rejoin/RejoinSection.h"
#include "sections/sleep/SleepSection.h"
#include "sections/tagline/TaglineSection.h"

namespace pg::app {

std::vector<std::unique_ptr<QObject>> installSections(core::MainEngine& mainEngine,
                                                      link::LinkMonitor& linkMonitor, core::FrmMain* window)
{
    std::vector<std::unique_ptr<QObject>> installed;
    installed.push_back(std::make_unique<rejoin::RejoinSection>(mainEngine, *window->PageRejoin));
    installed.push_back(std::make_unique<kerchunk::KerchunkSection>(mainEngine, *window->PageKerchunk));
    installed.push_back(
        std::make_unique<sections::sleep::SleepSection>(mainEngine, linkMonitor, *window->PageSleep));
    auto taglineSection = std::make_unique<tagline::TaglineSection>(mainEngine);
    if (window != nullptr) {
        taglineSection->showOn(*window);
    }
    installed.push_back(std::move(taglineSection));
    return installed;
}

} // namespace pg::app
