#include "core/Services.h"

#include "core/SystemServices.h"

#include <QDir>

namespace pg::core {

QString Services::dataFile(const QString& name) const
{
    return QDir(dataDir).filePath(name);
}

QString Services::programFile(const QString& name) const
{
    return QDir(system.programFolder()).filePath(name);
}

void TerminateHostProcesses(SystemServices& system)
{
    system.terminateProcesses(QString::fromLatin1(hostExecutableName));
}

} // namespace pg::core
