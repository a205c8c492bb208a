#include "sections/tagline/TaglineSection.h"

// showOn() and page() are with the page, in TaglinePage.cpp: only the page's files know its widgets.
namespace pg::tagline {

TaglineSection::TaglineSection(core::MainEngine& mainEngine, QObject* parent)
    : QObject(parent), m_engine(mainEngine, m_state)
{
}

} // namespace pg::tagline
