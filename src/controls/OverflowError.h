#pragma once

#include <stdexcept>

namespace pg::controls {

// A number that does not fit the 16-bit signed range of a control property. It carries the
// classic run-time error number 6 so a caller can report it the way the host's errors are reported.
class OverflowError : public std::overflow_error
{
public:
    static constexpr int errorNumber = 6;

    OverflowError() : std::overflow_error("Overflow") {}
    int number() const { return errorNumber; }
};

} // namespace pg::controls
