#pragma once

#include "StandInClient.h"
#include "host/win/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace pg::test::win {

// A host over the stand-in, and the control of the stand-in server, reset.
class StandInTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // First: the adapter itself is what makes this thread an apartment.
        host = std::make_unique<host::ComHost>(activation(), limits());
        control = standInControl();
        control->Reset();
    }

    // How long the adapter waits on a busy or silent server; a test that wants it short says so.
    virtual host::win::CallLimits limits() const { return {}; }

    void TearDown() override
    {
        // Events still under way call into this apartment, and release what they hold of it:
        // they finish before the objects and the apartment go.
        // A server that has gone has none.
        for (int attempt = 0; attempt < 2000; ++attempt) {
            LONG pending = -1;
            if (FAILED(control->PendingEvents(&pending)) || pending == 0) {
                return;
            }
            host::win::pumpMessagesUntil([] { return false; }, std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "events of the stand-in still under way";
    }

    std::unique_ptr<host::ComHost> host;
    std::unique_ptr<StandInControl> control;
};

} // namespace pg::test::win
