#pragma once

#include <string>

namespace pg::host::win {

// What the program asks of Windows itself, without Qt. Texts and paths are UTF-8.
class WinSystem
{
public:
    // Ends every process whose executable has this name, compared as Windows compares file names
    // (ignoring case); this process is spared. Returns how many were ended; none is not an error.
    int terminateProcesses(const std::string& executableName) const;

    // Starts a command line in a minimised window that takes the focus, as a Basic program's
    // Shell with vbMinimizedFocus does, and does not wait for it. False when it could not start.
    bool startMinimised(const std::string& commandLine) const;

    // The system's default beep.
    void beep() const;

    // Opens a document with the viewer the shell associates with it, without waiting.
    bool openDocument(const std::string& path) const;

    // The folder of this program's executable, without a trailing separator.
    std::string programFolder() const;
};

} // namespace pg::host::win
