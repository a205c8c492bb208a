#include "host/win/Apartment.h"

#include "host/win/ComErrors.h"

#include <objbase.h>

namespace pg::host::win {

Apartment::Apartment()
{
    // Fails with RPC_E_CHANGED_MODE on a thread already in the multithreaded apartment.
    check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "CoInitializeEx");
}

Apartment::~Apartment()
{
    CoUninitialize();
}

} // namespace pg::host::win
