#include "sections/rejoin/RejoinSection.h"

#include "sections/rejoin/RejoinView.h"

namespace pg::rejoin {

RejoinSection::RejoinSection(core::MainEngine& mainEngine, QObject* parent)
    : QObject(parent), m_engine(mainEngine, m_state)
{
}

RejoinSection::~RejoinSection()
{
    // The view calls on the engine and the state, which go with the section.
    delete m_view;
}

void RejoinSection::showOn(core::FrmMain& window)
{
    m_view = RejoinView::showOn(window, m_state, m_engine);
}

RejoinPage* RejoinSection::page() const
{
    return m_view != nullptr ? &m_view->page() : nullptr;
}

} // namespace pg::rejoin
