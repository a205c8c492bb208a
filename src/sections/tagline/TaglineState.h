#pragma once

#include "sections/tagline/TaglineRules.h"

namespace pg::tagline {

// What the page stores and the Name cycling reads. The minute count lives in the shared state,
// because the link monitor resets it.
struct TaglineState
{
    NameLines TaglineLines;
    qint16 TaglinePeriod = 0;
    // Position (1..6) of the line applied last; 0 until the first change. Never reset.
    qint16 TaglineIndex = 0;
};

} // namespace pg::tagline
