/*
 * Implements the host main object over an IDispatch. Each operation calls a server method by name
 * through m_object, which also carries the call limits. Events reach the listener through an
 * EventSink attached to the object's connection point. The constructor attaches the sink and the
 * destructor detaches it, so setListener works only between the two. Node lists and station
 * settings are wrapped with the same limits, so their calls wait as long as the main object's do.
 */
#include "host/win/ComMainObject.h"

#include "host/win/ComErrors.h"
#include "host/win/ComNodeList.h"
#include "host/win/ComStationSettings.h"
#include "host/win/EventInterface.h"
#include "host/win/EventSink.h"

#include "host/HostError.h"

#include <algorithm>
#include <utility>

namespace pg::host::win {

namespace {

// Builds argument lists in the order the server method takes its parameters, moving each Variant
// in.
std::vector<Variant> arguments(Variant first)
{
    std::vector<Variant> result;
    result.push_back(std::move(first));
    return result;
}

std::vector<Variant> arguments(Variant first, Variant second)
{
    std::vector<Variant> result = arguments(std::move(first));
    result.push_back(std::move(second));
    return result;
}

} // namespace

ComMainObject::ComMainObject(ComPtr<IDispatch> object, REFCLSID classId, const CallLimits& limits)
    : m_object(std::move(object), limits)
{
    // The event interface is found from the object and its class id, then its connection point is
    // asked for by that interface's id.
    const EventInterface events = discoverEventInterface(m_object.get(), classId);
    ComPtr<IConnectionPointContainer> container;
    check(m_object.get()->QueryInterface(IID_IConnectionPointContainer, container.putVoid()),
          "IConnectionPointContainer");
    check(container->FindConnectionPoint(events.iid, m_connectionPoint.put()), "FindConnectionPoint");
    m_sink = new EventSink(events);
    // m_cookie records this connection and is what Unadvise needs later to end it.
    const HRESULT advised = m_connectionPoint->Advise(m_sink, &m_cookie);
    if (FAILED(advised)) {
        // The constructor's reference to the sink is dropped before throwing, because the
        // destructor does not run when construction fails.
        m_sink->Release();
        check(advised, "Advise");
    }
}

ComMainObject::~ComMainObject()
{
    // Detaching first means no event arrives at a listener while the connection is being torn
    // down.
    m_sink->setListener(nullptr);
    // A server that has gone cannot be told; there is nothing else to do about it.
    m_connectionPoint->Unadvise(m_cookie);
    // Releases the sink reference taken in the constructor.
    m_sink->Release();
}

void ComMainObject::setListener(HostEvents* listener)
{
    m_sink->setListener(listener);
}

void ComMainObject::ConnectTo(const std::string& name, bool flag)
{
    m_object.call(L"ConnectTo", arguments(Variant::text(name), Variant::boolean(flag)));
}

void ComMainObject::DisconnectAll()
{
    m_object.call(L"DisconnectAll");
}

void ComMainObject::SetTransmit(bool on)
{
    m_object.call(L"SetTransmit", arguments(Variant::boolean(on)));
}

std::int32_t ComMainObject::GetConnectionCount()
{
    return m_object.call(L"GetConnectionCount").toInt32();
}

std::int32_t ComMainObject::IsConnectedTo(const std::string& name)
{
    return m_object.call(L"IsConnectedTo", arguments(Variant::text(name))).toInt32();
}

std::unique_ptr<NodeList> ComMainObject::GetNodeList()
{
    // A null dispatch returns nullptr, which the interface allows for this call.
    ComPtr<IDispatch> list = m_object.call(L"GetNodeList").toDispatch();
    if (!list) {
        return nullptr;
    }
    return std::make_unique<ComNodeList>(std::move(list), m_object.limits());
}

void ComMainObject::PlayWaveFile(const std::string& path, bool flag)
{
    // The program builds its paths with forward slashes; the node program takes Windows paths.
    std::string windowsPath = path;
    // For example "sounds/beep.wav" becomes "sounds\beep.wav".
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    m_object.call(L"PlayWaveFile", arguments(Variant::text(windowsPath), Variant::boolean(flag)));
}

std::unique_ptr<StationSettings> ComMainObject::GetStationSettings()
{
    // Unlike GetNodeList, a missing object here throws 91, since the interface promises a non-null
    // result.
    ComPtr<IDispatch> settings = m_object.call(L"GetStationSettings").toDispatch();
    if (!settings) {
        // What a Basic caller gets from using Nothing: the callers have no object to go on with.
        throw HostError(errnum::ObjectMissing, "GetStationSettings: no settings object");
    }
    return std::make_unique<ComStationSettings>(std::move(settings), m_object.limits());
}

std::int32_t ComMainObject::GetBusy()
{
    return m_object.call(L"GetBusy").toInt32();
}

void ComMainObject::SetBusy(bool on)
{
    m_object.call(L"SetBusy", arguments(Variant::boolean(on)));
}

void ComMainObject::SendChatText(const std::string& text)
{
    m_object.call(L"SendChatText", arguments(Variant::text(text)));
}

std::int16_t ComMainObject::GetListenOnly()
{
    return m_object.call(L"GetListenOnly").toInt16();
}

void ComMainObject::SetListenOnly(bool on)
{
    m_object.call(L"SetListenOnly", arguments(Variant::boolean(on)));
}

} // namespace pg::host::win
