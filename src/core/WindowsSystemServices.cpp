/*
 * Carries out the system services through WinSystem, converting between Qt strings and paths and
 * the std::string it takes. The node program and new copies of this program are started with
 * QProcess, detached so that nothing waits for them. When no path is given, the node program's
 * path comes from the registry entry of its automation server.
 */
#include "core/WindowsSystemServices.h"

#include "core/HostProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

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
    // Native backslashes, as a Windows viewer expects them.
    return m_system.openDocument(QDir::toNativeSeparators(path).toStdString());
}

QString WindowsSystemServices::programFolder() const
{
    // As Qt writes paths, like the folder the program is given elsewhere.
    return QDir::fromNativeSeparators(QString::fromStdString(m_system.programFolder()));
}

} // namespace pg::core

namespace pg::core {

QString WindowsSystemServices::startHostProgram(const QString& path)
{
    // An empty path falls back to the registered server's program; there is nothing to start only
    // when both are empty.
    const QString program = path.isEmpty() ? registeredHostProgram() : path;
    if (program.isEmpty()) {
        return QStringLiteral(
            "percorso del programma EchoLink non indicato e non trovato nella sua registrazione");
    }
    // From its own folder, as a shortcut starts it: the node program looks for its files there.
    if (!QProcess::startDetached(program, {}, QFileInfo(program).absolutePath())) {
        return QStringLiteral("avvio di %1 non riuscito").arg(QDir::toNativeSeparators(program));
    }
    return {};
}

QString WindowsSystemServices::registeredHostProgram() const
{
    // NativeFormat on Windows reads the registry; "Default" names the key's unnamed default value,
    // here the server's command line.
    const QSettings server(QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\") +
                               QString::fromLatin1(hostServerClassId) + QStringLiteral("\\LocalServer32"),
                           QSettings::NativeFormat);
    return programOfServerCommand(server.value(QStringLiteral("Default")).toString());
}

QString WindowsSystemServices::startNewCopy(const QStringList& arguments)
{
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        return QStringLiteral("avvio di una nuova copia di Ponteguard non riuscito");
    }
    return {};
}

} // namespace pg::core
