/*
 * Converts between the code page's bytes and Qt text through one 256-entry table built at compile
 * time. Decoding looks each byte up, so the text has exactly as many characters as there were
 * bytes. Encoding joins each surrogate pair into one code point, drops what invisibleFormat
 * matches, and finds the byte by a reverse search in byteOf, writing the substitute when the
 * search fails. Both directions read upperControls, so a change there changes decoding and
 * encoding together.
 */
#include "text/Windows1252.h"

#include <array>

namespace pg::text {

namespace {

constexpr char substitute = '\x1A';

// The characters of bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> upperControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

constexpr std::array<char16_t, 256> makeTable()
{
    // Every byte first maps to the code point of the same value; the second loop then overwrites
    // 0x80 to 0x9F, byte 0x80 + i taking entry i.
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = static_cast<char16_t>(byte);
    }
    for (int i = 0; i < 32; ++i) {
        table[0x80 + i] = upperControls[i];
    }
    return table;
}

constexpr std::array<char16_t, 256> table = makeTable();

// Characters that render as nothing; a converter leaves them out rather than writing a visible
// substitute for them.
constexpr bool invisibleFormat(char32_t c)
{
    return c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5)
        || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF
        || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3)
        || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

int byteOf(char32_t c)
{
    // Outside 0x80 to 0x9F the byte equals the code point. A code point in 0x80 to 0x9F falls
    // through to the search and is found only where upperControls holds it unchanged, so U+0081
    // gives 0x81 again and every decoded byte encodes back to itself.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (int i = 0; i < 32; ++i) {
        if (upperControls[i] == c) {
            return 0x80 + i;
        }
    }
    // No byte holds this character; toWindows1252 writes the substitute for it.
    return -1;
}

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast to unsigned char keeps bytes 0x80 and above from indexing the table with a negative
    // value where char is signed.
    for (const char byte : bytes) {
        *out++ = QChar(table[static_cast<unsigned char>(byte)]);
    }
    return text;
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray bytes;
    // At most one byte per UTF-16 unit: a pair gives one byte and a dropped character gives none.
    bytes.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        // A lone surrogate, or a high one at the end, stays a single unit, finds no byte and
        // becomes one substitute.
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        // Dropped before byteOf is asked, so these characters never turn into substitute bytes.
        if (invisibleFormat(c)) {
            continue;
        }
        const int byte = byteOf(c);
        bytes.append(byte < 0 ? substitute : static_cast<char>(byte));
    }
    return bytes;
}

} // namespace pg::text
