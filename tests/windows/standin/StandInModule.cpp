// The stand-in's DLL entry points: class objects and self-registration. Registered, its classes
// load in the tests' process or, through the system's DLL surrogate or the stand-in's own
// echolink.exe, in a process of their own, as the node program's classes do.
#include "StandIn.h"
#include "StandInIds.h"
#include "StandInObjects.h"
#include "StandInState.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const GUID applicationId = {0x2B434240, 0x59C7, 0x48CC, {0xA2, 0xA0, 0x0F, 0x47, 0x11, 0x9C, 0x49, 0x38}};

using Creator = HRESULT (*)(REFIID, void**);

class ClassFactory final : public IClassFactory
{
public:
    explicit ClassFactory(Creator creator) : m_creator(creator) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Static objects: the DLL is never unloaded while the tests run.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer != nullptr) {
            *object = nullptr;
            return CLASS_E_NOAGGREGATION;
        }
        return m_creator(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    Creator m_creator;
};

ClassFactory nodeMainFactory(standin::createNodeMain);
ClassFactory stationSettingsFactory(standin::createStationSettings);
ClassFactory controlFactory(standin::createControl);

std::wstring text(REFGUID guid)
{
    wchar_t buffer[40];
    StringFromGUID2(guid, buffer, 40);
    return buffer;
}

std::wstring modulePath()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(standin::module, path, MAX_PATH);
    return path;
}

HRESULT setValue(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    const LSTATUS status =
        RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    return HRESULT_FROM_WIN32(status);
}

HRESULT registerClass(REFCLSID classId, const wchar_t* description)
{
    const std::wstring key = L"CLSID\\" + text(classId);
    HRESULT result = setValue(key, nullptr, description);
    if (SUCCEEDED(result)) {
        result = setValue(key, L"AppID", text(applicationId));
    }
    if (SUCCEEDED(result)) {
        result = setValue(key + L"\\InprocServer32", nullptr, modulePath());
    }
    if (SUCCEEDED(result)) {
        result = setValue(key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    }
    return result;
}

// Wine's surrogate registers the class it was started for to serve one activation only, so every
// new object would get a process of its own. The node program serves all its clients from one
// process; so does the stand-in: loaded in a surrogate, it offers all its classes from there.
std::vector<DWORD> servedClasses;

void serveEveryClientFromThisProcess()
{
    static bool registered = false;
    if (registered || !standin::inServerProcess()) {
        return;
    }
    registered = true;
    const std::pair<const CLSID*, ClassFactory*> classes[] = {
        {&CLSID_NodeMain, &nodeMainFactory},
        {&CLSID_StationSettings, &stationSettingsFactory},
        {&CLSID_StandInControl, &controlFactory},
    };
    for (const auto& [classId, factory] : classes) {
        DWORD cookie = 0;
        if (SUCCEEDED(CoRegisterClassObject(*classId, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie))) {
            servedClasses.push_back(cookie);
        }
    }
}

} // namespace

namespace standin {

void withdrawClasses()
{
    for (const DWORD cookie : servedClasses) {
        CoRevokeClassObject(cookie);
    }
    servedClasses.clear();
}

} // namespace standin

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        standin::module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** object)
{
    serveEveryClientFromThisProcess();
    if (IsEqualCLSID(classId, CLSID_NodeMain)) {
        return nodeMainFactory.QueryInterface(iid, object);
    }
    if (IsEqualCLSID(classId, CLSID_StationSettings)) {
        return stationSettingsFactory.QueryInterface(iid, object);
    }
    if (IsEqualCLSID(classId, CLSID_StandInControl)) {
        return controlFactory.QueryInterface(iid, object);
    }
    *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Called once by the stand-in's echolink.exe before its message loop. Started by COM (-Embedding),
// it is ready at once, as the tests expect; started from its path, as a person or Ponteguard
// starts the node program, it runs but is not logged in to the EchoLink server until a test says
// so (pgstandinctl fail GetNodeList 0 result). "told Started" tells which start it was.
extern "C" HRESULT STDAPICALLTYPE StandInServe(BOOL startedByCom)
{
    standin::markOwnServerProgram();
    standin::State& state = standin::State::instance();
    state.logOccurrence(L"Started", startedByCom ? L"Started(com)" : L"Started(path)");
    if (!startedByCom) {
        constexpr long notLoggedIn = static_cast<long>(0x80040F14u);
        state.setFailure(L"GetNodeList", notLoggedIn, SI_FAIL_ALWAYS);
    }
    serveEveryClientFromThisProcess();
    return servedClasses.size() == 3 ? S_OK : E_FAIL;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    HRESULT result = registerClass(CLSID_NodeMain, L"Ponteguard test stand-in: main object");
    if (SUCCEEDED(result)) {
        result = registerClass(CLSID_StationSettings, L"Ponteguard test stand-in: station settings");
    }
    if (SUCCEEDED(result)) {
        result = registerClass(CLSID_StandInControl, L"Ponteguard test stand-in: control");
    }
    if (SUCCEEDED(result)) {
        // The surrogate by its full path: an empty value does not start it everywhere.
        wchar_t system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        const std::wstring key = L"AppID\\" + text(applicationId);
        result = setValue(key, nullptr, L"Ponteguard test stand-in");
        if (SUCCEEDED(result)) {
            result = setValue(key, L"DllSurrogate", std::wstring(system) + L"\\dllhost.exe");
        }
    }
    if (SUCCEEDED(result)) {
        ITypeLib* library = standin::State::instance().typeLibrary();
        const std::wstring path = modulePath();
        result = library == nullptr ? TYPE_E_CANTLOADLIBRARY
                                    : RegisterTypeLib(library, const_cast<wchar_t*>(path.c_str()), nullptr);
    }
    return result;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + text(CLSID_NodeMain)).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + text(CLSID_StationSettings)).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + text(CLSID_StandInControl)).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"AppID\\" + text(applicationId)).c_str());
    // By the library's own attributes: Debian's widl writes a library id into the type library
    // that differs from the IDL's in its last byte.
    if (ITypeLib* library = standin::State::instance().typeLibrary()) {
        TLIBATTR* attributes = nullptr;
        if (SUCCEEDED(library->GetLibAttr(&attributes))) {
            UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, LOCALE_NEUTRAL,
                              attributes->syskind);
            library->ReleaseTLibAttr(attributes);
        }
    }
    return S_OK;
}
