/*
 * Runs the thread's message loop by hand. pumpPendingMessages drains the queue. pumpMessagesUntil
 * alternates draining with checking done() and sleeping in MsgWaitForMultipleObjectsEx until input
 * arrives or the deadline passes.
 */
#include "host/win/MessagePump.h"

#include <windows.h>

namespace pg::host::win {

void pumpPendingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool pumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pumpPendingMessages();
        // Checked after each drain, so a done() made true by a message just handled ends the loop
        // at once.
        if (done()) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // MWMO_INPUTAVAILABLE also wakes for input already queued but seen before, so a queued
        // message cannot be slept over.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

} // namespace pg::host::win
