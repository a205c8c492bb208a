/*
 * Chooses an Italian salutation by hour and builds the greeting line posted on the chat.
 */
#include "link/Greeting.h"

namespace pg::link {

QString salutationForHour(int hour)
{
    QString salutation;
    // The ranges do not overlap, so at most one assignment happens; an hour outside 0 to 23 leaves
    // the salutation empty.
    if (hour > 4 && hour <= 13) {
        salutation = QStringLiteral("Buongiorno");
    }
    if (hour > 13 && hour <= 18) {
        salutation = QStringLiteral("Buon pomeriggio");
    }
    if (hour > 18 && hour <= 23) {
        salutation = QStringLiteral("Buonasera");
    }
    if (hour >= 0 && hour <= 4) {
        salutation = QStringLiteral("Buonanotte");
    }
    return salutation;
}

QString greetingLine(int hour)
{
    return salutationForHour(hour) + QStringLiteral(" a tutti - Link Radio attivo e connesso.");
}

} // namespace pg::link
