#pragma once

#include "host/win/CallLimits.h"

#include <windows.h>
// After windows.h, as every COM header.
#include <objidl.h>

namespace pg::host::win {

// The apartment's answer to a node program that turns calls away or does not answer them:
// rejected calls are tried again within the busy limit, and a call still unanswered after the
// unanswered limit is cancelled. Registered for the calling thread while it lives.
class MessageFilter final : public IMessageFilter
{
public:
    explicit MessageFilter(const CallLimits& limits);
    MessageFilter(const MessageFilter&) = delete;
    MessageFilter& operator=(const MessageFilter&) = delete;
    ~MessageFilter();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD callType, HTASK caller, DWORD elapsed,
                                               INTERFACEINFO* call) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK callee, DWORD elapsed, DWORD rejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK callee, DWORD elapsed, DWORD pendingType) override;

private:
    CallLimits m_limits;
    IMessageFilter* m_previous = nullptr;
    bool m_registered = false;
};

// While a call waits, wakes the calling thread now and then, so that the message filter is asked
// about it even when nothing else arrives (Wine asks only when a message comes in).
class CallWakeUps
{
public:
    explicit CallWakeUps(const CallLimits& limits);
    CallWakeUps(const CallWakeUps&) = delete;
    CallWakeUps& operator=(const CallWakeUps&) = delete;
    ~CallWakeUps();

private:
    HANDLE m_timer = nullptr;
};

// Runs a call again while the program turns it away, within the busy limit; returns its last
// result. Waits between tries as a COM call does, letting the program's calls to this apartment
// (its events) in.
template <class Call> HRESULT retryWhileBusy(const CallLimits& limits, Call call);

bool isBusyRejection(HRESULT result);
// Waits the pause before the next try; false when the busy limit has passed since "start".
bool pauseBeforeRetry(const CallLimits& limits, ULONGLONG start);

template <class Call> HRESULT retryWhileBusy(const CallLimits& limits, Call call)
{
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        const HRESULT result = call();
        if (!isBusyRejection(result) || !pauseBeforeRetry(limits, start)) {
            return result;
        }
    }
}

} // namespace pg::host::win
