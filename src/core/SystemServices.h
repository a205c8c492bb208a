#pragma once

#include <QString>
#include <QStringList>

namespace pg::core {

// What the program asks of the operating system. Tests use a recording implementation; with the
// simulated node the calls act on the simulated world, never on the real machine.
class SystemServices
{
public:
    virtual ~SystemServices() = default;
    // Ends every running process with this executable name; finding none is not an error.
    virtual void terminateProcesses(const QString& executableName) = 0;
    // Starts the fixed power-off command in a minimised window.
    virtual void powerOff() = 0;
    virtual void beep() = 0;
    // Opens a document with its associated viewer, without waiting for it. False when no viewer
    // could be started for it.
    virtual bool openDocument(const QString& path) = 0;
    // The folder of the program: voice files and the user guide live there.
    virtual QString programFolder() const = 0;
    // Starts the node program from its full path (empty: the one its automation server is
    // registered with), without waiting for it. An error text, empty when it started.
    virtual QString startHostProgram(const QString& path) = 0;
    // The node program's full path as its automation server is registered; empty when unknown.
    virtual QString registeredHostProgram() const = 0;
    // Starts a new copy of this program with these arguments, without waiting for it. An error
    // text, empty when it started.
    virtual QString startNewCopy(const QStringList& arguments) = 0;
};

// The command line of the power-off; never built from input.
inline constexpr const char* powerOffCommand = "shutdown -s -t 30 -f";
inline constexpr const char* hostExecutableName = "echolink.exe";

} // namespace pg::core
