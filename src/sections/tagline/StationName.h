#pragma once

#include <QString>

namespace pg::host {
class MainObject;
}

namespace pg::tagline {

// The station's Name as the node program reports it now (GetStationSettings, then GetName).
QString currentStationName(host::MainObject& echoL);

} // namespace pg::tagline
