/*
 * Checks the salutation at each edge of its hour bands (0–4, 5–13, 14–18, 19–23) and the full
 * greeting line for 14.
 */
#include "link/Greeting.h"

#include <gtest/gtest.h>

using namespace pg::link;

TEST(Greeting, SalutationByHourAtTheBoundaries)
{
    struct Case
    {
        int hour;
        const char* salutation;
    };
    const Case cases[] = {{0, "Buonanotte"},      {4, "Buonanotte"},      {5, "Buongiorno"}, {13, "Buongiorno"},
                          {14, "Buon pomeriggio"}, {18, "Buon pomeriggio"}, {19, "Buonasera"},  {23, "Buonasera"}};
    for (const Case& c : cases) {
        EXPECT_EQ(salutationForHour(c.hour), QString::fromLatin1(c.salutation)) << c.hour;
    }
    EXPECT_EQ(greetingLine(14), QStringLiteral("Buon pomeriggio a tutti - Link Radio attivo e connesso."));
}
