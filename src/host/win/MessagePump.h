#pragma once

#include <chrono>
#include <functional>

namespace pg::host::win {

// The message loop of a thread that has none of its own (the program's event loop does this
// otherwise). Incoming calls of an out-of-process server, events among them, are messages.
void pumpPendingMessages();

// Pumps until done() holds or the limit has passed; tells whether done() held.
bool pumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

} // namespace pg::host::win
