// echolink.exe of the program tests: the stand-in node program as a program of its own, which
// can be started from its path as the node program is. It loads the stand-in beside it, offers
// its classes to every client and runs until it is ended. COM starts it with -Embedding.
#include <cwctype>
#include <objbase.h>
#include <string>
#include <windows.h>

namespace {

using Serve = HRESULT(STDAPICALLTYPE*)(BOOL);

bool startedByCom(std::wstring line)
{
    for (wchar_t& c : line) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return line.find(L"-embedding") != std::wstring::npos || line.find(L"/embedding") != std::wstring::npos;
}

std::wstring besideThisProgram(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + name;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t* commandLine, int)
{
    // One apartment with a message loop, as the node program's: calls and timed events arrive
    // through it.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 1;
    }
    const HMODULE standIn = LoadLibraryW(besideThisProgram(L"pgstandin.dll").c_str());
    const auto serve =
        standIn == nullptr
            ? nullptr
            : reinterpret_cast<Serve>(reinterpret_cast<void*>(GetProcAddress(standIn, "StandInServe")));
    if (serve == nullptr ||
        FAILED(serve(startedByCom(commandLine != nullptr ? commandLine : L"") ? TRUE : FALSE))) {
        CoUninitialize();
        return 2;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}
