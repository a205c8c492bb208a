// Runs the Windows tests against the stand-in loaded in this process (--activation=inproc, the
// default) or in a surrogate process (--activation=outproc).
#include "StandInClient.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--activation=outproc") == 0) {
            pg::test::win::setActivation(pg::host::ComHost::Activation::OutOfProcess);
        } else if (std::strcmp(argv[i], "--activation=inproc") != 0) {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (!pg::test::win::outOfProcess()) {
        // A server that vanishes would take this process with it.
        std::string filter = GTEST_FLAG_GET(filter);
        filter += filter.find('-') == std::string::npos ? "-" : ":";
        filter += "OutOfProcess*";
        GTEST_FLAG_SET(filter, filter);
    }
    // COM is left to the code under test: the adapter itself makes this thread an apartment.
    return RUN_ALL_TESTS();
}
