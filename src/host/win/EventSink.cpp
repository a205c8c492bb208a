/*
 * Implements the event sink's IDispatch. Invoke maps the dispatch id through the discovered
 * EventInterface, lines the DISPPARAMS up into at most three slots in declared order, and converts
 * them to strings or a flag before calling the matching HostEvents method. Unknown ids, and events
 * arriving while no listener is set, are answered with S_OK. Type information and name lookup are
 * not offered. The sink counts its own references and deletes itself when the count reaches zero.
 */
#include "host/win/EventSink.h"

#include "host/HostError.h"
#include "host/HostEvents.h"
#include "host/win/Variant.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <array>
#include <utility>

namespace pg::host::win {

namespace {

// Connected takes three arguments, Closing none, and every other event one; the slot array has
// room for three.
constexpr std::size_t parameterCount(HostEvent event)
{
    switch (event) {
    case HostEvent::Closing:
        return 0;
    case HostEvent::Connected:
        return 3;
    default:
        return 1;
    }
}

// The arguments in their declared order, named ones placed by their position.
bool arrange(const DISPPARAMS& parameters, std::size_t count, std::array<const VARIANT*, 3>& slots)
{
    // A call with fewer arguments than the event declares is refused.
    if (parameters.cArgs < count) {
        return false;
    }
    // Positional arguments are taken from the end of rgvarg, where DISPPARAMS keeps the first one.
    UINT next = parameters.cArgs;
    // Named arguments fill the first cNamedArgs entries of rgvarg, and each goes to its declared
    // position. Positions outside the event's range are ignored.
    for (UINT i = 0; i < parameters.cNamedArgs; ++i) {
        const DISPID position = parameters.rgdispidNamedArgs[i];
        if (position >= 0 && static_cast<std::size_t>(position) < count) {
            slots[static_cast<std::size_t>(position)] = &parameters.rgvarg[i];
        }
    }
    for (std::size_t slot = 0; slot < count; ++slot) {
        if (slots[slot] == nullptr) {
            // The positional part is used up, so a slot would stay empty. For example, cArgs 3
            // with none named and count 3 fills slots 0, 1 and 2 from rgvarg[2], [1] and [0].
            if (next <= parameters.cNamedArgs) {
                return false;
            }
            slots[slot] = &parameters.rgvarg[--next];
        }
    }
    return true;
}

// The arguments of one event, converted before the listener runs so that a bad argument
// fails the delivery as a whole.
struct Arguments
{
    std::array<std::string, 3> texts;
    bool flag = false;
};

Variant argument(const VARIANT* value)
{
    Variant copy;
    // VariantCopyInd follows a by-reference argument to its value, so the conversion reads what
    // the caller points at.
    if (FAILED(VariantCopyInd(copy.get(), const_cast<VARIANT*>(value)))) {
        // Any copy failure is reported as a type mismatch.
        throw HostError(static_cast<std::int32_t>(DISP_E_TYPEMISMATCH));
    }
    return copy;
}

Arguments convert(HostEvent event, const std::array<const VARIANT*, 3>& slots)
{
    Arguments result;
    switch (event) {
    case HostEvent::Closing:
        break;
    case HostEvent::Disconnected:
    case HostEvent::Connected:
    case HostEvent::ChatTextReceived:
        for (std::size_t i = 0; i < parameterCount(event); ++i) {
            // A HostError thrown here is turned into DISP_E_TYPEMISMATCH by Invoke.
            result.texts[i] = argument(slots[i]).toText();
        }
        break;
    case HostEvent::RX:
    case HostEvent::PTT:
    case HostEvent::TX:
    case HostEvent::CarrierDetect:
        result.flag = argument(slots[0]).toBool();
        break;
    }
    return result;
}

void deliver(HostEvents& listener, HostEvent event, const Arguments& a)
{
    switch (event) {
    case HostEvent::Closing:
        listener.Closing();
        break;
    case HostEvent::Disconnected:
        listener.Disconnected(a.texts[0]);
        break;
    case HostEvent::Connected:
        listener.Connected(a.texts[0], a.texts[1], a.texts[2]);
        break;
    case HostEvent::RX:
        listener.RX(a.flag);
        break;
    case HostEvent::PTT:
        listener.PTT(a.flag);
        break;
    case HostEvent::TX:
        listener.TX(a.flag);
        break;
    case HostEvent::CarrierDetect:
        listener.CarrierDetect(a.flag);
        break;
    case HostEvent::ChatTextReceived:
        listener.ChatTextReceived(a.texts[0]);
        break;
    }
}

} // namespace

EventSink::EventSink(EventInterface eventInterface) : m_interface(std::move(eventInterface)) {}

// Answers IUnknown, IDispatch and the discovered event iid, all with the same IDispatch pointer.
HRESULT EventSink::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, m_interface.iid)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG EventSink::AddRef()
{
    // Interlocked, so concurrent AddRef and Release calls keep the count exact.
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

ULONG EventSink::Release()
{
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) {
        // The count starts at 1 for the creator, so the creator's own Release is needed to free
        // the sink; the private destructor forces this path.
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT EventSink::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                          UINT*)
{
    // The result is initialized first, so the caller gets an empty VARIANT on every path.
    if (result != nullptr) {
        VariantInit(result);
    }
    const auto found = m_interface.events.find(id);
    if (found == m_interface.events.end()) {
        return S_OK; // an event this program does not follow
    }
    const HostEvent event = found->second;
    std::array<const VARIANT*, 3> slots{};
    // A null DISPPARAMS is read as zero arguments, so only Closing can arrive without one.
    static const DISPPARAMS none{};
    if (!arrange(parameters != nullptr ? *parameters : none, parameterCount(event), slots)) {
        // The count is checked before the listener, so a wrong argument count is reported even
        // when nobody listens.
        return DISP_E_BADPARAMCOUNT;
    }
    // Read once, so the same listener is both tested and called.
    HostEvents* listener = m_listener;
    if (listener == nullptr) {
        return S_OK;
    }
    Arguments arguments;
    try {
        // Conversion finishes before any listener call, so a bad argument delivers nothing.
        arguments = convert(event, slots);
    } catch (const HostError&) {
        return DISP_E_TYPEMISMATCH;
    }
    // Nothing may unwind into the server.
    try {
        deliver(*listener, event, arguments);
    } catch (...) {
        // Any exception from the listener becomes E_UNEXPECTED.
        return E_UNEXPECTED;
    }
    return S_OK;
}

} // namespace pg::host::win
