#include "sections/recovery/RecoverySection.h"

// showOn() and page() are with the page, in RecoveryPage.cpp: only the page's files know its widgets.
namespace pg::recovery {

RecoverySection::RecoverySection(core::MainEngine& mainEngine, QObject* parent)
    : QObject(parent), m_engine(mainEngine, m_state)
{
}

} // namespace pg::recovery
