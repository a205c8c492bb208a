#include "sections/sleep/SleepSection.h"

#include "sections/sleep/SleepPageView.h"

namespace pg::sections::sleep {

SleepSection::SleepSection(core::MainEngine& mainEngine, QObject* parent)
    : QObject(parent), m_engine(mainEngine, m_state)
{
}

SleepSection::~SleepSection() = default;

void SleepSection::showOn(core::FrmMain& window)
{
    m_view = std::make_unique<SleepPageView>(m_state, m_engine);
    m_view->showOn(window);
}

SleepPage* SleepSection::page() const
{
    return m_view != nullptr ? m_view->page() : nullptr;
}

} // namespace pg::sections::sleep
