#include "core/WindowsSystemServices.h"

#include <QDir>

namespace pg::core {

void WindowsSystemServices::terminateProcesses(const QString& executableName)
{
    m_system.terminateProcesses(executableName.toStdString());
}

void WindowsSystemServices::powerOff()
{
    m_system.startMinimised(powerOffCommand);
}

void WindowsSystemServices::beep()
{
    m_system.beep();
}

bool WindowsSystemServices::openDocument(const QString& path)
{
    return m_system.openDocument(QDir::toNativeSeparators(path).toStdString());
}

QString WindowsSystemServices::programFolder() const
{
    // As Qt writes paths, like the folder the program is given elsewhere.
    return QDir::fromNativeSeparators(QString::fromStdString(m_system.programFolder()));
}

} // namespace pg::core
