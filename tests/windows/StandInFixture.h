#pragma once

#include "StandInClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace pg::test::win {

// A host over the stand-in, and the control of the stand-in server, reset.
class StandInTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // First: the adapter itself is what makes this thread an apartment.
        host = std::make_unique<host::ComHost>(activation());
        control = standInControl();
        control->Reset();
    }

    std::unique_ptr<host::ComHost> host;
    std::unique_ptr<StandInControl> control;
};

} // namespace pg::test::win
