/*
 * Opens a file, checks its 12-byte RIFF/WAVE header, then walks chunks that each begin with an
 * 8-byte header (a four-letter tag and a little-endian size). The format fields come from the "fmt
 * " chunk, and the sound's length comes from the "data" chunk, limited to the bytes the file
 * really holds. WaveInfo's flags show how far the walk got: readable once the file opens, and
 * wellFormed only when a data chunk follows a format chunk.
 */
#include "sim/WaveFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace pg::sim {

namespace {
// Reads four bytes as a little-endian unsigned number, the byte order RIFF uses.
std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}
} // namespace

bool WaveInfo::isNodeFormat() const
{
    return wellFormed && audioFormat == 1 && channels == 1 && sampleRate == 8000 && bitsPerSample == 8;
}

std::int64_t WaveInfo::durationMs() const
{
    // Bytes per sample round up to whole bytes. For example, 8000 Hz mono at 8 bits is 8000 bytes
    // a second, so 16000 data bytes last 2000 ms.
    const std::int64_t bytesPerSecond = std::int64_t(sampleRate) * channels * ((bitsPerSample + 7) / 8);
    // A zero rate or channel count, as when no format was read, gives 0 instead of a division by
    // zero.
    return bytesPerSecond > 0 ? std::int64_t(dataBytes) * 1000 / bytesPerSecond : 0;
}

WaveInfo readWaveInfo(const std::string& path)
{
    WaveInfo info;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return info;
    }
    info.readable = true;
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return info;
    }
    bool haveFormat = false;
    // Walk the chunks; a bounded count keeps a corrupt file from looping for long.
    for (int chunk = 0; chunk < 64; ++chunk) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
            return info;
        }
        const std::uint32_t size = le32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            if (size < 16) {
                return info;
            }
            std::array<unsigned char, 16> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) {
                return info;
            }
            info.audioFormat = le16(fmt.data());
            info.channels = le16(fmt.data() + 2);
            info.sampleRate = le32(fmt.data() + 4);
            info.bitsPerSample = le16(fmt.data() + 14);
            haveFormat = true;
            // Skips the format chunk's bytes past its first 16, plus one pad byte when its size is
            // odd, because chunks begin on even offsets.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // A header may claim more sound than the file holds; the file decides how long it plays.
            const std::streamoff here = in.tellg();
            in.seekg(0, std::ios::end);
            const std::streamoff remaining = in.tellg() - here;
            info.dataBytes = std::uint32_t(std::min<std::streamoff>(size, std::max<std::streamoff>(0, remaining)));
            // A data chunk met before any format chunk leaves wellFormed false, but dataBytes is
            // still filled in.
            info.wellFormed = haveFormat;
            return info;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
        if (!in) {
            return info;
        }
    }
    // If no data chunk turns up within 64 chunks, the file stays not well formed.
    return info;
}

} // namespace pg::sim
