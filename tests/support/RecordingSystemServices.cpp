/*
 * Records each termination request, then lets an optional test hook react to it.
 */
#include "RecordingSystemServices.h"

namespace pg::test {

void RecordingSystemServices::terminateProcesses(const QString& executableName)
{
    terminated.append(executableName);
    if (onTerminate) {
        onTerminate(executableName);
    }
}

} // namespace pg::test
