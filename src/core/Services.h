#pragma once

#include "core/LocalTimeCache.h"

#include <QDateTime>
#include <QString>

namespace pg::host {
class Clock;
class HostFactory;
} // namespace pg::host

namespace pg::core {

class Journal;
class MessageService;
class SystemServices;

// The seams every window is given: the node program, the clock, the message box, the operating
// system, the folder that holds the settings files and the log, and the journal of what happened.
struct Services
{
    host::HostFactory& host;
    host::Clock& clock;
    MessageService& messages;
    SystemServices& system;
    QString dataDir;
    Journal& journal;

    // The clock's current time as a local date and time, with its offset from UTC.
    QDateTime now() const;
    QString dataFile(const QString& name) const;
    QString programFile(const QString& name) const;

    // The timers ask for the time every second, for weeks: the zone is not looked up each time.
    mutable LocalTimeCache localTime{};
};

// Ends every process of the node program.
void TerminateHostProcesses(SystemServices& system);

} // namespace pg::core
