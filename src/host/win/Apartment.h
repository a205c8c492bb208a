#pragma once

namespace pg::host::win {

// Keeps the calling thread in a single-threaded apartment while it lives: events of an
// out-of-process server then arrive as window messages, on this thread, when its loop pumps them.
class Apartment
{
public:
    Apartment();
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    ~Apartment();
};

} // namespace pg::host::win
