#pragma once

#include <QtGlobal>

#include <functional>

#ifdef Q_OS_UNIX
namespace pg::test {

// How a child process ran: its exit code, or minus the signal that ended it.
struct ChildEnd
{
    int code = 0;
    bool timedOut() const;
};

struct ChildLimits
{
    // Largest file the child may write (RLIMIT_FSIZE): a write past it fails as on a full disk.
    long long fileSizeLimit = -1;
    // A child still running after this many seconds is ended, so a call that blocks fails the
    // test instead of hanging it; a passing test never waits this long.
    unsigned guardSeconds = 20;
};

// Runs body in a forked child and returns how it ended; body's result is the exit code.
ChildEnd runInChild(const std::function<int()>& body, const ChildLimits& limits = {});

} // namespace pg::test
#endif
