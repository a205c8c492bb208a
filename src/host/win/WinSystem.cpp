/*
 * Carries out the few requests the program makes of Windows directly. Each method converts its
 * UTF-8 argument to UTF-16 with toWide before calling the wide Win32 function. The Handle helper
 * closes what the Toolhelp and process calls open on every return path. The methods share no state
 * and need no order of calls.
 */
#include "host/win/WinSystem.h"

#include "host/win/BstrText.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <shellapi.h>
#include <tlhelp32.h>

#include <vector>

namespace pg::host::win {

namespace {

// Minimised, and the new window takes the focus (SW_SHOWMINNOACTIVE would leave it elsewhere).
constexpr WORD minimisedShow = SW_SHOWMINIMIZED;

// Closes a Win32 handle when it goes out of scope. It tests for both null and INVALID_HANDLE_VALUE
// because OpenProcess reports failure with the first and CreateToolhelp32Snapshot with the second.
class Handle
{
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (valid()) {
            CloseHandle(m_handle);
        }
    }
    bool valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool sameFileName(const std::wstring& a, const wchar_t* b)
{
    // A length of -1 has both strings read up to their terminating null, and TRUE makes the
    // comparison ignore case, so "APP.EXE" matches "app.exe".
    return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

} // namespace

int WinSystem::terminateProcesses(const std::string& executableName) const
{
    const std::wstring wanted = toWide(executableName);
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) {
        return 0;
    }
    const DWORD self = GetCurrentProcessId();
    int ended = 0;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize holds the structure's size before the first call.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == self || !sameFileName(wanted, entry.szExeFile)) {
            continue;
        }
        // A process that cannot be opened or ended is passed over and not counted.
        const Handle process(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        if (process.valid() && TerminateProcess(process.get(), 0)) {
            ++ended;
        }
    }
    return ended;
}

bool WinSystem::startMinimised(const std::string& commandLine) const
{
    std::wstring line = toWide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Without STARTF_USESHOWWINDOW, wShowWindow would be ignored.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = minimisedShow;
    PROCESS_INFORMATION started{};
    // The command line is searched for as the shell does; CreateProcessW may write into it.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        return false;
    }
    // Both handles are closed at once because nothing waits on the started process, which keeps
    // running.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

void WinSystem::beep() const
{
    MessageBeep(MB_OK);
}

bool WinSystem::openDocument(const std::string& path) const
{
    const std::wstring file = toWide(path);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, nullptr, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a value above 32 on success and 32 or less on failure.
    return result > 32;
}

std::string WinSystem::programFolder() const
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            std::wstring file(path.data(), length);
            // The index of the last separator is also the number of characters before it: for
            // C:\pg\app.exe it is 5, giving C:\pg. A name without a separator gives an empty
            // folder.
            const std::size_t separator = file.find_last_of(L"\\/");
            return toUtf8(file.c_str(), separator == std::wstring::npos ? 0 : separator);
        }
        // A truncated path comes back with the buffer's full size as its length, so the buffer
        // doubles, 260, 520, 1040, until the length is smaller.
        path.resize(path.size() * 2);
    }
}

} // namespace pg::host::win
