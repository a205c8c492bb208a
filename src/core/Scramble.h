#pragma once

#include <QString>

namespace pg::core {

// Turns a text of hexadecimal digit pairs back into plain text: each pair plus an offset that
// alternates between two values is one character. A pair that is not hexadecimal is skipped.
QString UnscrambleText(const QString& input);

// The inverse, for texts the program stores enciphered.
QString ScrambleText(const QString& plain);

// The title of the program, for window captions, and the credit line of the start-up window.
QString programTitleText();
QString creditLineText();

} // namespace pg::core
