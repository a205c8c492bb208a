#pragma once

#include "host/win/EventInterface.h"

#include <oaidl.h>

namespace pg::host {
class HostEvents;
}

namespace pg::host::win {

// Receives the server's events and hands them to the listener, converted. It answers the
// discovered event interface, since a server may refuse a sink that does not.
class EventSink final : public IDispatch
{
public:
    explicit EventSink(EventInterface eventInterface);
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    void setListener(HostEvents* listener) { m_listener = listener; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;

private:
    ~EventSink() = default;

    EventInterface m_interface;
    HostEvents* m_listener = nullptr;
    LONG m_references = 1;
};

} // namespace pg::host::win
