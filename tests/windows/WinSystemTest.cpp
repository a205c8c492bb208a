// The Windows system services, on processes and files of this test's own: under Wine, only
// processes of the test prefix exist for them. The power-off command itself is never run.
#include "host/win/BstrText.h"
#include "host/win/WinSystem.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace pg::test::win {
namespace {

using host::win::toUtf8;
using host::win::toWide;
using host::win::WinSystem;

// The folder of the running test executable, with no trailing backslash; the probe is expected to
// sit next to it.
std::wstring folderOfThisProgram()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file(path, length);
    return file.substr(0, file.find_last_of(L'\\'));
}

// Keeps a path that contains spaces, such as the test folder with " città", together as a single
// command-line argument.
std::wstring quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

// Owns a started process and can only be moved. Its destructor ends and closes the process, so a
// failed test does not leave probes running after it.
class ProcessHandle
{
public:
    explicit ProcessHandle(HANDLE handle) : m_handle(handle) {}
    ProcessHandle(ProcessHandle&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    ~ProcessHandle()
    {
        if (m_handle != nullptr) {
            TerminateProcess(m_handle, 0); // ours, should a test have left it running
            CloseHandle(m_handle);
        }
    }
    // With 0 it only polls: the answer is true only if the process has already ended.
    bool endsWithin(DWORD milliseconds) const { return WaitForSingleObject(m_handle, milliseconds) == WAIT_OBJECT_0; }

private:
    HANDLE m_handle;
};

// A folder of this test's own, with the probe and what it reports.
class SystemServiceTest : public testing::Test
{
protected:
    // The folder name joins this process's id and a counter that rises with each test, so tests
    // get distinct folders. Its non-ASCII part, with a space before it, makes every path the
    // services receive a wide, quoted one. The base of the event names is made unique the same
    // way.
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"pgwin-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                   std::to_wstring(++m_counter) + L" città";
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
        m_eventName = L"pgprobe-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(m_counter);
    }

    // Deletes only the files registered through file(), then the folder; RemoveDirectoryW fails if
    // anything else was left in it.
    void TearDown() override
    {
        for (const std::wstring& file : m_files) {
            DeleteFileW(file.c_str());
        }
        RemoveDirectoryW(m_folder.c_str());
    }

    // Only reserves the path and records it for TearDown; nothing is created on disk.
    std::wstring file(const std::wstring& name)
    {
        m_files.push_back(m_folder + L"\\" + name);
        return m_files.back();
    }

    std::wstring probe() const { return folderOfThisProgram() + L"\\pgprobe.exe"; }

    // The probe under another name, as a program of that name.
    std::wstring probeNamed(const std::wstring& name)
    {
        const std::wstring copy = file(name);
        EXPECT_TRUE(CopyFileW(probe().c_str(), copy.c_str(), FALSE));
        return copy;
    }

    // CreateProcessW may write into the command-line buffer, so it gets the non-const data() of a
    // local copy. The thread handle is closed at once, and only the process handle is kept to wait
    // on or end.
    ProcessHandle start(const std::wstring& program)
    {
        std::wstring line = quoted(program) + L" wait";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        EXPECT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &started));
        CloseHandle(started.hThread);
        return ProcessHandle(started.hProcess);
    }

    // The arguments that make the probe report to reportFile.
    std::wstring reportArguments(const std::wstring& reportFile) const
    {
        return L"report " + quoted(reportFile) + L" " + m_eventName;
    }

    // Waits for the probe's report, releases the probe, and reads what it wrote.
    std::vector<std::string> reportOfProbe(const std::wstring& reportFile)
    {
        // A handshake on three named manual-reset events: wait up to ten seconds for the probe to
        // report, release it, then wait for it to finish before reading the file. If either wait
        // times out, no lines are returned, and the expected report cannot match.
        HANDLE reported = CreateEventW(nullptr, TRUE, FALSE, (m_eventName + L"-reported").c_str());
        HANDLE release = CreateEventW(nullptr, TRUE, FALSE, (m_eventName + L"-release").c_str());
        HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, (m_eventName + L"-finished").c_str());
        std::vector<std::string> lines;
        if (WaitForSingleObject(reported, 10000) == WAIT_OBJECT_0) {
            SetEvent(release);
            if (WaitForSingleObject(finished, 10000) == WAIT_OBJECT_0) {
                // Opened in binary mode, so the lines come back as the bytes the probe wrote, with
                // no text-mode translation.
                std::ifstream in(reportFile.c_str(), std::ios::binary);
                for (std::string line; std::getline(in, line);) {
                    lines.push_back(line);
                }
            }
        }
        CloseHandle(reported);
        CloseHandle(release);
        CloseHandle(finished);
        return lines;
    }

    // The events must exist before the probe looks for them.
    void prepareEvents()
    {
        for (const wchar_t* suffix : {L"-reported", L"-release", L"-finished"}) {
            // The handles are kept in m_events until the fixture is destroyed, so the events stay
            // alive until the probe starts; reportOfProbe's CreateEventW then opens these same
            // events.
            m_events.push_back(CreateEventW(nullptr, TRUE, FALSE, (m_eventName + suffix).c_str()));
        }
    }

    ~SystemServiceTest() override
    {
        for (HANDLE event : m_events) {
            CloseHandle(event);
        }
    }

    WinSystem system;

private:
    // Static, so the count goes on rising across every test in the process.
    static inline int m_counter = 0;
    std::wstring m_folder;
    std::wstring m_eventName;
    std::vector<std::wstring> m_files;
    std::vector<HANDLE> m_events;
};

TEST_F(SystemServiceTest, EndsEveryProcessOfTheNameWhateverItsCaseAndNoOther)
{
    const std::wstring node = probeNamed(L"EchoLink.exe");
    const std::wstring other = probeNamed(L"pgbystander.exe");
    const ProcessHandle first = start(node);
    const ProcessHandle second = start(node);
    const ProcessHandle bystander = start(other);

    // The name is given in lower case while both copies run as EchoLink.exe, so matching must
    // ignore case; the count returned must be exactly the two copies.
    EXPECT_EQ(system.terminateProcesses("echolink.exe"), 2);

    EXPECT_TRUE(first.endsWithin(10000));
    EXPECT_TRUE(second.endsWithin(10000));
    // A zero wait checks that the bystander, whose name differs, is still running.
    EXPECT_FALSE(bystander.endsWithin(0));
}

TEST_F(SystemServiceTest, NoProcessOfTheNameIsNotAnError)
{
    EXPECT_EQ(system.terminateProcesses("pg-nobody-runs-this.exe"), 0);
}

TEST_F(SystemServiceTest, StartsACommandMinimisedWithItsArgumentsAndDoesNotWait)
{
    const std::wstring report = file(L"minimised.txt");
    prepareEvents();
    // After the probe's report arguments come two more; the second is quoted and holds a space and
    // a character outside the BMP, to check both the UTF-8 conversion and how the arguments are
    // split.
    const std::wstring command = quoted(probe()) + L" " + reportArguments(report) + L" Città \"☎ 📻\"";

    ASSERT_TRUE(system.startMinimised(toUtf8(command.c_str(), command.size())));

    // SW_SHOWMINIMIZED: minimised, and the window takes the focus.
    EXPECT_EQ(reportOfProbe(report),
              (std::vector<std::string>{"show=2 flags=1", "arg=Città", "arg=☎ 📻", "released"}));
}

TEST_F(SystemServiceTest, ACommandThatCannotStartIsReported)
{
    EXPECT_FALSE(system.startMinimised("pg-no-such-command-here -s"));
}

TEST_F(SystemServiceTest, OpensADocumentWithItsAssociatedProgramAndDoesNotWait)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); // the shell wants COM on its caller's thread
    const std::wstring report = file(L"opened.txt");
    const std::wstring document = file(L"Guida à ☎.pgprobedoc");
    std::ofstream(document.c_str()) << "guida";
    // Under the classes root: Wine looks for associations there, not under the user's classes.
    const std::wstring kind = L"Ponteguard.ProbeDocument";
    const std::wstring command = quoted(probe()) + L" " + reportArguments(report) + L" \"%1\"";
    // REG_SZ sizes are in bytes and include the terminating null, hence (size + 1) *
    // sizeof(wchar_t).
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, L".pgprobedoc", nullptr, REG_SZ, kind.c_str(),
                              static_cast<DWORD>((kind.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, (kind + L"\\shell\\open\\command").c_str(), nullptr,
                              REG_SZ, command.c_str(), static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    prepareEvents();

    // The open command passes the document path in place of "%1", so the probe reports it back as
    // its last argument.
    const bool opened = system.openDocument(toUtf8(document.c_str(), document.size()));
    const std::vector<std::string> lines = reportOfProbe(report);

    // The registry keys and COM are cleaned up before the expectations, so a failed expectation
    // still leaves no association behind.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".pgprobedoc");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kind.c_str());
    CoUninitialize();
    EXPECT_TRUE(opened);
    EXPECT_EQ(lines, (std::vector<std::string>{"show=1 flags=1", "arg=" + toUtf8(document.c_str(), document.size()),
                                               "released"}));
}

TEST_F(SystemServiceTest, TheProgramFolderHoldsThisProgram)
{
    // The folder must be non-empty, must have no trailing backslash, and must contain
    // pg_wintests.exe.
    const std::string folder = system.programFolder();

    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    const std::wstring self = toWide(folder) + L"\\pg_wintests.exe";
    EXPECT_NE(GetFileAttributesW(self.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace pg::test::win
