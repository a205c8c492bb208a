// A stand-in process for the system-service tests.
//   pgprobe wait                      stays for a minute (until someone ends it)
//   pgprobe report FILE NAME ARGS...  writes how it was started and its arguments to FILE (UTF-8),
//                                     signals NAME-reported, waits for NAME-release (20 s at most),
//                                     writes "released" or "timeout", and signals NAME-finished
#include <windows.h>

#include <string>

namespace {

void writeLine(HANDLE file, const std::wstring& line)
{
    const std::wstring text = line + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

HANDLE event(const std::wstring& name)
{
    return CreateEventW(nullptr, TRUE, FALSE, name.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && std::wstring(argv[1]) == L"wait") {
        Sleep(60000);
        return 0;
    }
    if (argc < 4 || std::wstring(argv[1]) != L"report") {
        return 2;
    }
    HANDLE file = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    const std::wstring name = argv[3];
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    writeLine(file, L"show=" + std::to_wstring(startup.wShowWindow) +
                        L" flags=" + std::to_wstring((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? 1 : 0));
    for (int i = 4; i < argc; ++i) {
        writeLine(file, std::wstring(L"arg=") + argv[i]);
    }
    HANDLE reported = event(name + L"-reported");
    HANDLE release = event(name + L"-release");
    HANDLE finished = event(name + L"-finished");
    SetEvent(reported);
    writeLine(file, WaitForSingleObject(release, 20000) == WAIT_OBJECT_0 ? L"released" : L"timeout");
    CloseHandle(file);
    SetEvent(finished);
    CloseHandle(reported);
    CloseHandle(release);
    CloseHandle(finished);
    return 0;
}
