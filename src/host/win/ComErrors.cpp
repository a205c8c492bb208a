#include "host/win/ComErrors.h"

#include "host/HostError.h"
#include "host/win/BstrText.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <string>

namespace pg::host::win {

namespace {

// A Basic program's own errors travel as 0x800Axxxx; callers test for the Basic number.
std::int32_t basicNumber(HRESULT result)
{
    const auto bits = static_cast<unsigned long>(result);
    if ((bits & 0xFFFF0000ul) == 0x800A0000ul) {
        return static_cast<std::int32_t>(bits & 0xFFFFul);
    }
    return static_cast<std::int32_t>(result);
}

// A server that has gone is reported as callers expect it from the node program: unreachable
// before the call (462) or lost during it (0x800706BE).
std::int32_t mapServerGone(HRESULT result)
{
    switch (static_cast<unsigned long>(result)) {
    case static_cast<unsigned long>(RPC_E_DISCONNECTED):
    case static_cast<unsigned long>(CO_E_OBJNOTCONNECTED):
    case static_cast<unsigned long>(RPC_E_SERVER_DIED_DNE):
    case static_cast<unsigned long>(HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)):
        return errnum::RemoteMachineUnavailable;
    case static_cast<unsigned long>(RPC_E_SERVER_DIED):
    case static_cast<unsigned long>(RPC_E_CALL_CANCELED): // given up unanswered: a hung program
    case static_cast<unsigned long>(HRESULT_FROM_WIN32(RPC_S_CALL_FAILED)):
    case static_cast<unsigned long>(HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE)):
        return errnum::RpcCallFailed;
    default:
        return basicNumber(result);
    }
}

void fillIn(EXCEPINFO* exception)
{
    if (exception != nullptr && exception->pfnDeferredFillIn != nullptr) {
        exception->pfnDeferredFillIn(exception);
        exception->pfnDeferredFillIn = nullptr;
    }
}

} // namespace

std::int32_t hostErrorNumber(HRESULT result, EXCEPINFO* exception)
{
    if (result == DISP_E_EXCEPTION && exception != nullptr) {
        fillIn(exception);
        if (exception->scode != 0) {
            return mapServerGone(exception->scode);
        }
        if (exception->wCode != 0) {
            return exception->wCode;
        }
    }
    return mapServerGone(result);
}

void check(HRESULT result, const char* operation, EXCEPINFO* exception)
{
    if (SUCCEEDED(result)) {
        return;
    }
    const std::int32_t number = hostErrorNumber(result, exception);
    std::string what = operation;
    if (result == DISP_E_EXCEPTION && exception != nullptr) {
        if (exception->bstrDescription != nullptr) {
            what += ": " + toUtf8(exception->bstrDescription);
        }
        SysFreeString(exception->bstrSource);
        SysFreeString(exception->bstrDescription);
        SysFreeString(exception->bstrHelpFile);
        *exception = EXCEPINFO{};
    }
    throw HostError(number, what);
}

} // namespace pg::host::win
