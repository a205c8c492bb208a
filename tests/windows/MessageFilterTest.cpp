// The message filter's answers, asked directly: Windows asks it about every call a busy node program
// turns away and about every call still waiting, but Wine never does, so the calls made in the
// other tests do not reach it there.
#include <windows.h>
// COM after windows.h.
#include <objbase.h>

#include "host/win/CallLimits.h"
#include "host/win/MessageFilter.h"

#include <gtest/gtest.h>

namespace pg::test::win {
namespace {

using std::chrono::milliseconds;

host::win::CallLimits shortLimits()
{
    host::win::CallLimits limits;
    limits.busyRetry = milliseconds(500);
    limits.unanswered = milliseconds(2000);
    return limits;
}

struct FilterCase
{
    DWORD elapsed;
    DWORD retry;   // RetryRejectedCall: the pause before the next try, or -1 to give up
    DWORD pending; // MessagePending
};

TEST(MessageFilterTest, RetriesARejectedCallWithinTheBusyLimitAndCancelsOnlyPastTheUnansweredOne)
{
    const FilterCase cases[] = {
        {0, 100, PENDINGMSG_WAITDEFPROCESS},
        {499, 100, PENDINGMSG_WAITDEFPROCESS},
        {500, static_cast<DWORD>(-1), PENDINGMSG_WAITDEFPROCESS},
        {1999, static_cast<DWORD>(-1), PENDINGMSG_WAITDEFPROCESS},
        {2000, static_cast<DWORD>(-1), PENDINGMSG_CANCELCALL},
        {0xFFFFFFFFul, static_cast<DWORD>(-1), PENDINGMSG_CANCELCALL},
    };
    host::win::MessageFilter filter(shortLimits());
    for (const FilterCase& c : cases) {
        for (DWORD rejectType : {static_cast<DWORD>(SERVERCALL_RETRYLATER), static_cast<DWORD>(SERVERCALL_REJECTED)}) {
            EXPECT_EQ(filter.RetryRejectedCall(nullptr, c.elapsed, rejectType), c.retry)
                << "rejected " << rejectType << ", " << c.elapsed << " ms";
        }
        EXPECT_EQ(filter.MessagePending(nullptr, c.elapsed, PENDINGTYPE_TOPLEVEL), c.pending) << c.elapsed << " ms";
    }
    // The node program's events are always taken, however long a call of ours has waited.
    EXPECT_EQ(filter.HandleInComingCall(CALLTYPE_TOPLEVEL, nullptr, 0, nullptr), static_cast<DWORD>(SERVERCALL_ISHANDLED));
    EXPECT_EQ(filter.HandleInComingCall(CALLTYPE_NESTED, nullptr, 5000, nullptr), static_cast<DWORD>(SERVERCALL_ISHANDLED));
}

// The program's own limits: half a minute of a busy program, two minutes without an answer.
TEST(MessageFilterTest, TheProgramsLimitsAreThirtySecondsBusyAndTwoMinutesUnanswered)
{
    host::win::MessageFilter filter(host::win::CallLimits{});
    EXPECT_EQ(filter.RetryRejectedCall(nullptr, 29999, SERVERCALL_RETRYLATER), 100u);
    EXPECT_EQ(filter.RetryRejectedCall(nullptr, 30000, SERVERCALL_RETRYLATER), static_cast<DWORD>(-1));
    EXPECT_EQ(filter.MessagePending(nullptr, 119999, PENDINGTYPE_TOPLEVEL), static_cast<DWORD>(PENDINGMSG_WAITDEFPROCESS));
    EXPECT_EQ(filter.MessagePending(nullptr, 120000, PENDINGTYPE_TOPLEVEL), static_cast<DWORD>(PENDINGMSG_CANCELCALL));
}

} // namespace
} // namespace pg::test::win
