#pragma once

#include "core/SystemServices.h"
#include "host/win/WinSystem.h"

namespace pg::core {

// The system services on Windows: what WinSystem does, with the program's Qt texts and paths.
// Failures are not reported: the callers skip a failed service without a message.
class WindowsSystemServices : public SystemServices
{
public:
    void terminateProcesses(const QString& executableName) override;
    void powerOff() override;
    void beep() override;
    bool openDocument(const QString& path) override;
    QString programFolder() const override;
    QString startHostProgram(const QString& path) override;
    QString registeredHostProgram() const override;
    QString startNewCopy(const QStringList& arguments) override;

private:
    host::win::WinSystem m_system;
};

} // namespace pg::core
