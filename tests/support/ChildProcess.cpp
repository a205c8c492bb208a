/*
 * Runs a test body in a forked child under optional limits, giving a file size cap and an alarm,
 * and reports how it ended. A normal exit gives the body's exit status, and death by a signal
 * gives minus that signal. The alarm's SIGALRM therefore reads as a time-out.
 */
#include "ChildProcess.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pg::test {

bool ChildEnd::timedOut() const
{
    return code == -SIGALRM;
}

ChildEnd runInChild(const std::function<int()>& body, const ChildLimits& limits)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A negative limit means no cap on file size.
        if (limits.fileSizeLimit >= 0) {
            // The write then fails with EFBIG instead of the process being killed.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::alarm(limits.guardSeconds);
        // _Exit skips atexit handlers, static destructors and stdio flushing, so the child does
        // not tear down state it shares with the parent's copy.
        std::_Exit(body());
    }
    if (pid < 0) {
        return {-1};
    }
    int status = 0;
    pid_t waited = 0;
    // Retried when a signal interrupts the wait, so a stray signal to the parent is not taken for
    // a failure.
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        return {-1};
    }
    if (WIFEXITED(status)) {
        return {WEXITSTATUS(status)};
    }
    // Neither exited nor signalled: reported as -1, the same as a failed fork or wait.
    return {WIFSIGNALED(status) ? -WTERMSIG(status) : -1};
}

} // namespace pg::test
#endif
