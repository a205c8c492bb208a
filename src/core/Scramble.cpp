/*
 * Turns texts stored as hexadecimal pairs back into characters, and the reverse. The title and
 * credit line are kept this way and unscrambled on request.
 */
#include "core/Scramble.h"

namespace pg::core {

namespace {
constexpr int offsets[2] = {17, 29};
// Kept enciphered so that a look at the executable does not show them.
constexpr char16_t scrambledTitle[] = u"3F525D57544A64446147";
constexpr char16_t scrambledCredit[] =
    u"32525C53504A5D520F4464575E50505758465E035F4861033B4C5D4E0F35504758520F480F355853545758575E555803344657523B4C5D4E";
} // namespace

QString UnscrambleText(const QString& input)
{
    QString output;
    int pair = 0;
    // A trailing odd character is ignored, since a pair needs two digits.
    for (qsizetype i = 0; i + 1 < input.size(); i += 2) {
        bool ok = false;
        const int value = input.mid(i, 2).toInt(&ok, 16);
        if (ok) {
            // Example: pair "41" is 65; as the first pair it adds 17, giving 82.
            output.append(QChar(value + offsets[pair % 2]));
        }
        // Counted even for a skipped pair, so the offsets stay tied to pair position.
        ++pair;
    }
    return output;
}

QString ScrambleText(const QString& plain)
{
    QString output;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const int value = plain.at(i).unicode() - offsets[i % 2];
        // Masked to one byte and zero-padded, so each character always gives exactly two
        // upper-case digits.
        output.append(QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
    }
    return output;
}

QString programTitleText()
{
    return UnscrambleText(QString::fromUtf16(scrambledTitle)) + QStringLiteral(" v1.2.2022");
}

QString creditLineText()
{
    return UnscrambleText(QString::fromUtf16(scrambledCredit));
}

} // namespace pg::core
