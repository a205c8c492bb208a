#pragma once

#include <QString>

namespace pg::link {

// The salutation for an hour of the 24-hour clock: 05-13 morning, 14-18 afternoon, 19-23 evening,
// 00-04 night.
QString salutationForHour(int hour);
// The line posted on the conference chat when the link has come up.
QString greetingLine(int hour);

} // namespace pg::link
