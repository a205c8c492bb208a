/*
 * Helpers of Services: the local time from the injected clock, and paths under the data and
 * program folders.
 */
#include "core/Services.h"

#include "core/SystemServices.h"
#include "host/Clock.h"

#include <QDir>

namespace pg::core {

QDateTime Services::now() const
{
    // Milliseconds since the epoch, as the cache's local() takes them.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch());
    return localTime.local(ms.count());
}

QString Services::dataFile(const QString& name) const
{
    return QDir(dataDir).filePath(name);
}

QString Services::programFile(const QString& name) const
{
    // Resolved on each call from the system services, not stored.
    return QDir(system.programFolder()).filePath(name);
}

void TerminateHostProcesses(SystemServices& system)
{
    system.terminateProcesses(QString::fromLatin1(hostExecutableName));
}

} // namespace pg::core
