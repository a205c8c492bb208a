/*
 * Creates the node program's main object and station settings through COM, wrapping each IDispatch
 * in a class that implements the host interface. The apartment and message filter members are
 * declared in that order, so the thread is already an apartment when the filter is built. On
 * destruction the filter goes before the apartment is left. The activation choice and call limits
 * are kept for every object made later.
 */
#include "host/ComHost.h"

#include "host/win/Apartment.h"
#include "host/win/ComErrors.h"
#include "host/win/ComMainObject.h"
#include "host/win/ComStationSettings.h"
#include "host/win/MessageFilter.h"

#include <objbase.h>

namespace pg::host {

namespace {

// The classes the node program registers for its main object and its station settings.
constexpr CLSID mainObjectClass = {
    0xD1FB3C9A, 0xBB2D, 0x446A, {0xA7, 0x4A, 0xE7, 0x71, 0xF1, 0x34, 0xED, 0x56}};
constexpr CLSID stationSettingsClass = {
    0xFDC565D6, 0xF9EC, 0x4679, {0xAD, 0x62, 0xB7, 0x7B, 0x21, 0x6A, 0xF0, 0x11}};

// Any allows both kinds of server, so either an in-process or a separate-process server may
// answer.
DWORD classContext(ComHost::Activation activation)
{
    switch (activation) {
    case ComHost::Activation::InProcess:
        return CLSCTX_INPROC_SERVER;
    case ComHost::Activation::OutOfProcess:
        return CLSCTX_LOCAL_SERVER;
    case ComHost::Activation::Any:
        break;
    }
    return CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;
}

// Asks for IDispatch directly, since every later call goes by name; a failed creation throws
// HostError.
win::ComPtr<IDispatch> create(REFCLSID classId, ComHost::Activation activation)
{
    win::ComPtr<IDispatch> object;
    win::check(CoCreateInstance(classId, nullptr, classContext(activation), IID_IDispatch, object.putVoid()),
               "CoCreateInstance");
    return object;
}

} // namespace

ComHost::ComHost(Activation activation, const win::CallLimits& limits)
    : m_apartment(std::make_unique<win::Apartment>()),
      m_filter(std::make_unique<win::MessageFilter>(limits)),
      m_activation(activation),
      m_limits(limits)
{
}

ComHost::~ComHost() = default;

std::unique_ptr<MainObject> ComHost::createMainObject()
{
    // The class id travels with the object, so the wrapper can look up the event interface of that
    // class.
    return std::make_unique<win::ComMainObject>(create(mainObjectClass, m_activation), mainObjectClass, m_limits);
}

std::unique_ptr<StationSettings> ComHost::createStationSettings()
{
    return std::make_unique<win::ComStationSettings>(create(stationSettingsClass, m_activation), m_limits);
}

} // namespace pg::host
