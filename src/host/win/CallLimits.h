#pragma once

#include <chrono>

namespace pg::host::win {

// How long a call waits on a node program that does not take it or does not answer it. The
// program itself keeps the defaults; the tests shorten them.
struct CallLimits
{
    // A busy program (or one showing a modal dialog) turns calls away: they are tried again for
    // this long, then fail as an ordinary error.
    std::chrono::milliseconds busyRetry{std::chrono::seconds(30)};
    // A call the program took and does not answer is given up after this long, as a program
    // that has gone.
    std::chrono::milliseconds unanswered{std::chrono::minutes(2)};
};

} // namespace pg::host::win
