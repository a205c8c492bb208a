/*
 * Asks the node program for its station-settings object and returns that object's Name; it throws
 * an ObjectMissing host error when there is no such object.
 */
#include "sections/tagline/StationName.h"

#include "host/HostError.h"
#include "host/MainObject.h"

namespace pg::tagline {

QString currentStationName(host::MainObject& echoL)
{
    const auto settings = echoL.GetStationSettings();
    if (settings == nullptr) {
        throw host::HostError(host::errnum::ObjectMissing, "no station-settings object");
    }
    return QString::fromStdString(settings->GetName());
}

} // namespace pg::tagline
