#include "host/win/MessageFilter.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>

namespace pg::host::win {

namespace {

// How long to wait before a rejected call is tried again.
constexpr DWORD retryPause = 100;

DWORD milliseconds(std::chrono::milliseconds duration)
{
    return static_cast<DWORD>(std::clamp<long long>(duration.count(), 0, 0x7FFFFFFF));
}

VOID CALLBACK wakeUp(void* thread, BOOLEAN)
{
    PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(thread)), WM_NULL, 0, 0);
}

} // namespace

MessageFilter::MessageFilter(const CallLimits& limits) : m_limits(limits)
{
    // Fails only in a multithreaded apartment, which has no filter; this thread is in a single one.
    m_registered = SUCCEEDED(CoRegisterMessageFilter(this, &m_previous));
}

MessageFilter::~MessageFilter()
{
    if (m_registered) {
        IMessageFilter* ours = nullptr;
        CoRegisterMessageFilter(m_previous, &ours);
    }
    if (m_previous != nullptr) {
        m_previous->Release();
    }
}

HRESULT MessageFilter::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMessageFilter)) {
        *object = static_cast<IMessageFilter*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Owned by its creator, which outlives the registration.
ULONG MessageFilter::AddRef()
{
    return 2;
}

ULONG MessageFilter::Release()
{
    return 1;
}

DWORD MessageFilter::HandleInComingCall(DWORD, HTASK, DWORD, INTERFACEINFO*)
{
    return SERVERCALL_ISHANDLED; // the node program's events are always taken
}

DWORD MessageFilter::RetryRejectedCall(HTASK, DWORD elapsed, DWORD)
{
    // A value below 100 would retry at once; -1 gives up, and the call fails as rejected.
    return elapsed < milliseconds(m_limits.busyRetry) ? retryPause : static_cast<DWORD>(-1);
}

DWORD MessageFilter::MessagePending(HTASK, DWORD elapsed, DWORD)
{
    return elapsed >= milliseconds(m_limits.unanswered) ? PENDINGMSG_CANCELCALL : PENDINGMSG_WAITDEFPROCESS;
}

CallWakeUps::CallWakeUps(const CallLimits& limits)
{
    const DWORD period = std::clamp<DWORD>(milliseconds(limits.unanswered) / 8, 20, 1000);
    void* thread = reinterpret_cast<void*>(static_cast<UINT_PTR>(GetCurrentThreadId()));
    if (!CreateTimerQueueTimer(&m_timer, nullptr, wakeUp, thread, period, period, WT_EXECUTEDEFAULT)) {
        m_timer = nullptr;
    }
}

CallWakeUps::~CallWakeUps()
{
    if (m_timer != nullptr) {
        // Waits for a wake-up under way, so that none comes after the call.
        DeleteTimerQueueTimer(nullptr, m_timer, INVALID_HANDLE_VALUE);
    }
}

bool isBusyRejection(HRESULT result)
{
    return result == RPC_E_CALL_REJECTED || result == RPC_E_SERVERCALL_RETRYLATER;
}

bool pauseBeforeRetry(const CallLimits& limits, ULONGLONG start)
{
    const ULONGLONG elapsed = GetTickCount64() - start;
    const ULONGLONG limit = milliseconds(limits.busyRetry);
    if (elapsed >= limit) {
        return false;
    }
    // Waiting as a COM call does: the program's calls to this apartment still come in.
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (never == nullptr) {
        Sleep(retryPause);
        return true;
    }
    DWORD index = 0;
    CoWaitForMultipleHandles(0, static_cast<DWORD>(std::min<ULONGLONG>(retryPause, limit - elapsed)), 1, &never,
                             &index);
    CloseHandle(never);
    return true;
}

} // namespace pg::host::win
