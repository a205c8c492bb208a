/*
 * Checks that UnscrambleText decodes pairs of hex digits, in either case, with alternating offsets
 * added. Also checks that it undoes ScrambleText on the program's own texts, and that the title
 * and credit line decode.
 */
#include "core/Scramble.h"

#include <gtest/gtest.h>

using namespace pg::core;

TEST(UnscrambleText, PairsPlusAlternatingOffsets)
{
    // Offsets 17 and 29: 0x3F + 17 = 'P', 0x52 + 29 = 'o'.
    EXPECT_EQ(UnscrambleText(QStringLiteral("3F52")), QStringLiteral("Po"));
    // An empty input yields an empty result, not a null or error text.
    EXPECT_EQ(UnscrambleText(QString()), QString());
    EXPECT_EQ(UnscrambleText(QStringLiteral("3F5")), QStringLiteral("P")) << "a lone last digit is ignored";
    EXPECT_EQ(UnscrambleText(QStringLiteral("3f52")), QStringLiteral("Po")) << "lower-case digits";
}

TEST(UnscrambleText, InvertsScrambleForTheProgramsTexts)
{
    // The accented letters and degree sign check that the round trip holds beyond ASCII, as well
    // as for plain letters and punctuation.
    for (const QString& plain : {QStringLiteral("Ponteguard"), QStringLiteral("*ITALINK*"), QStringLiteral("àèé °")}) {
        EXPECT_EQ(UnscrambleText(ScrambleText(plain)), plain);
    }
}

TEST(UnscrambleText, TitleAndCreditLine)
{
    EXPECT_EQ(programTitleText(), QStringLiteral("Ponteguard v1.2.2022"));
    EXPECT_FALSE(creditLineText().isEmpty());
}
