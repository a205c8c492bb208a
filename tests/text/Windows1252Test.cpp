/*
 * Tests the Windows-1252 converter of text/Windows1252.h byte by byte and code point by code
 * point. Every byte decodes to one character and back, chosen characters map to known bytes, and
 * characters the code page cannot hold become 0x1A or nothing. The encoding of all code points is
 * checked against a recorded hash and, where this Qt has one, against Qt's own windows-1252
 * converter. allCodePoints builds the whole Unicode range without surrogates, so that a QString
 * can hold it.
 */
#include "text/Windows1252.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pg::text;

namespace {

QString fromCodePoints(const std::vector<char32_t>& codePoints)
{
    // fromUcs4 turns each code point into one or two UTF-16 units.
    return QString::fromUcs4(codePoints.data(), static_cast<qsizetype>(codePoints.size()));
}

// Every code point but the surrogates, in order.
QString allCodePoints(char32_t from = 0, char32_t to = 0x10FFFF)
{
    std::vector<char32_t> all;
    for (char32_t c = from; c <= to; ++c) {
        // Surrogates U+D800 to U+DFFF are skipped, which leaves 0x110000 − 0x800 = 0x10F800 code
        // points for the full range.
        if (c < 0xD800 || c > 0xDFFF) {
            all.push_back(c);
        }
    }
    return fromCodePoints(all);
}

std::string hex(const QByteArray& bytes)
{
    // The bytes as spaced hex, so a failed comparison shows which byte differs.
    return bytes.toHex(' ').toStdString();
}

} // namespace

TEST(Windows1252, EveryByteIsOneCharacterAndComesBackUnchanged)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.append(static_cast<char>(b));
    }
    const QString text = fromWindows1252(bytes);
    // 256 characters for 256 bytes: no byte is dropped or joined to a neighbour, the unassigned
    // ones included.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(hex(toWindows1252(text)), hex(bytes));
}

TEST(Windows1252, CharactersAndTheirBytes)
{
    struct Case
    {
        char32_t character;
        unsigned char byte;
    };
    // Every byte from 0x80 to 0x9F is listed, including 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which map
    // to the code point of the same value; the other pairs check the range ends and Latin-1
    // samples.
    const Case cases[] = {
        {0x0000, 0x00}, {0x000D, 0x0D}, {0x007F, 0x7F}, {0x20AC, 0x80}, {0x0081, 0x81}, {0x201A, 0x82},
        {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88},
        {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x008D, 0x8D}, {0x017D, 0x8E},
        {0x008F, 0x8F}, {0x0090, 0x90}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94},
        {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A},
        {0x203A, 0x9B}, {0x0153, 0x9C}, {0x009D, 0x9D}, {0x017E, 0x9E}, {0x0178, 0x9F}, {0x00A0, 0xA0},
        {0x00AD, 0xAD}, {0x00B0, 0xB0}, {0x00E0, 0xE0}, {0x00E9, 0xE9}, {0x00FF, 0xFF},
    };
    for (const Case& c : cases) {
        const QString text = fromCodePoints({c.character});
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(hex(toWindows1252(text)), hex(byte)) << "U+" << std::hex << static_cast<unsigned>(c.character);
        // Both directions are checked for each pair, so these values map one to one.
        EXPECT_EQ(fromWindows1252(byte), text) << "byte " << std::hex << static_cast<unsigned>(c.byte);
    }
}

TEST(Windows1252, WhatTheCodePageCannotHold)
{
    struct Case
    {
        const char* what;
        std::vector<char16_t> text;
        QByteArray bytes;
    };
    // A character the code page cannot hold becomes one 0x1A, even a surrogate pair or a lone
    // surrogate, while zero-width and other invisible format characters, a tag character above
    // U+FFFF included, give no byte. C1 controls from U+0080 to U+009F become 0x1A, except the
    // five that the unassigned bytes decode to.
    const std::vector<Case> cases = {
        {"C1 controls other than the five unassigned bytes", {u'a', 0x0080, 0x0085, 0x009F, u'b'}, "a\x1A\x1A\x1A" "b"},
        {"letters beyond Latin-1", {0x0100, 0x0131, 0x4E2D, 0x20AD}, "\x1A\x1A\x1A\x1A"},
        {"a surrogate pair is one character", {u'x', 0xD83D, 0xDE00, u'y'}, "x\x1Ay"},
        {"lone surrogates", {0xD800, u'a', 0xDC00, 0xDBFF}, "\x1A" "a\x1A\x1A"},
        {"invisible format characters are left out", {u'a', 0x200B, 0x200D, 0x200E, 0x202E, 0x2060, 0xFEFF, 0xFE0F, u'b'}, "ab"},
        {"a tag character beyond the first plane is left out", {u'a', 0xDB40, 0xDC01, u'b'}, "ab"},
        {"the soft hyphen is printable here", {u'a', 0x00AD, u'b'}, "a\xAD" "b"},
        {"a private-use character", {0xE000}, "\x1A"},
        {"the replacement character", {0xFFFD}, "\x1A"},
    };
    for (const Case& c : cases) {
        // The UTF-16 units go in as they are, so lone surrogates reach the encoder unpaired.
        const QString text(reinterpret_cast<const QChar*>(c.text.data()), static_cast<qsizetype>(c.text.size()));
        EXPECT_EQ(hex(toWindows1252(text)), hex(c.bytes)) << c.what;
    }
}

// The bytes for every code point at once, the same on every platform: this fingerprint was taken
// from ICU's converter, which the next test compares against wherever Qt has it.
TEST(Windows1252, EveryCodePointEncodesAsRecorded)
{
    // allCodePoints yields 0x10F800 code points, and the expected byte count is measured against
    // that total.
    const QByteArray bytes = toWindows1252(allCodePoints());
    EXPECT_EQ(bytes.size(), 0x10F800 - 4173);
    // A change in any code point's bytes changes the SHA-256, so this one check covers every code
    // point at once.
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              "c782f595d803bb67e6ed020f49ebb990333323ac494c05bcb8a6a4520708234b");
}

TEST(Windows1252, MatchesIcuWhereQtHasIt)
{
    // A probe encoder tells whether this Qt offers windows-1252; without one the test is skipped
    // instead of failing.
    QStringEncoder probe("windows-1252");
    if (!probe.isValid()) {
        GTEST_SKIP() << "this Qt has no Windows-1252 converter of its own";
    }
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.append(static_cast<char>(b));
    }
    QStringDecoder decoder("windows-1252");
    // Decoding all 256 bytes must give the same text as Qt's own decoder.
    EXPECT_EQ(fromWindows1252(bytes), decoder(bytes));
    // In blocks, so that a difference is found near where it is.
    constexpr char32_t block = 0x1000;
    for (char32_t from = 0; from < 0x110000; from += block) {
        const QString text = allCodePoints(from, from + block - 1);
        // A fresh encoder for each block, so nothing carried over from the previous block can
        // change the comparison.
        QStringEncoder encoder("windows-1252");
        const QByteArray icu = encoder(text);
        // ASSERT stops at the first block that differs and names where that block starts.
        ASSERT_EQ(hex(toWindows1252(text)), hex(icu)) << "block from U+" << std::hex << static_cast<unsigned>(from);
    }
}
