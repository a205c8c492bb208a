#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace pg::text {

// Windows-1252, the 8-bit code page of the program's files, from a table of our own: Qt reaches
// this code page only through ICU, which Qt builds for Windows usually lack (their encoder then
// writes nothing at all).
//
// Decoding maps every byte to one character; the five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same value, as Windows does.
QString fromWindows1252(QByteArrayView bytes);

// Encoding writes the code page's substitute 0x1A for every character it cannot hold (one per
// character, a surrogate pair counting as one), and leaves out the invisible format characters
// (zero-width spaces and joiners, direction marks, variation selectors, the byte-order mark):
// the same bytes ICU's converter writes.
QByteArray toWindows1252(QStringView text);

} // namespace pg::text
