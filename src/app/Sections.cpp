/*
 * Builds the five sections on the main engine in a fixed order (rejoin, kerchunk, sleep, tagline,
 * recovery) and, when a window is given, shows each one on it before handing it over. With a null
 * window, as in a rehearsal, the sections are built the same way but never shown. The caller owns
 * the returned list, so the sections live only as long as it keeps that list.
 */
#include "app/Sections.h"

#include "core/FrmMain.h"
#include "link/LinkMonitor.h"
#include "sections/kerchunk/KerchunkSection.h"
#include "sections/recovery/RecoverySection.h"
#include "sections/rejoin/RejoinSection.h"
#include "sections/sleep/SleepSection.h"
#include "sections/tagline/TaglineSection.h"

namespace pg::app {

std::vector<std::unique_ptr<QObject>> installSections(core::MainEngine& mainEngine,
                                                      [[maybe_unused]] link::LinkMonitor& linkMonitor,
                                                      core::FrmMain* window)
{
    std::vector<std::unique_ptr<QObject>> installed;
    auto rejoinSection = std::make_unique<rejoin::RejoinSection>(mainEngine);
    // showOn is called in the same order the sections are built; a null window skips only this
    // step.
    if (window != nullptr) {
        rejoinSection->showOn(*window);
    }
    installed.push_back(std::move(rejoinSection));
    auto kerchunkSection = std::make_unique<kerchunk::KerchunkSection>(mainEngine);
    if (window != nullptr) {
        kerchunkSection->showOn(*window);
    }
    installed.push_back(std::move(kerchunkSection));
    auto sleep = std::make_unique<sections::sleep::SleepSection>(mainEngine);
    if (window != nullptr) {
        sleep->showOn(*window);
    }
    installed.push_back(std::move(sleep));
    auto taglineSection = std::make_unique<tagline::TaglineSection>(mainEngine);
    if (window != nullptr) {
        taglineSection->showOn(*window);
    }
    installed.push_back(std::move(taglineSection));
    auto recoverySection = std::make_unique<recovery::RecoverySection>(mainEngine);
    if (window != nullptr) {
        recoverySection->showOn(*window);
    }
    installed.push_back(std::move(recoverySection));
    // Each section is held by a unique_ptr, so destroying this vector destroys every section.
    return installed;
}

} // namespace pg::app
