/*
 * Builds small RIFF/WAVE files byte by byte in the temporary folder and checks what readWaveInfo
 * makes of them. The cases cover which formats count as the node format, durations read from the
 * data chunk after another chunk, missing, foreign and empty files, and a data size larger than
 * the file holds. writeWave is also the helper other tests reach through WaveFixture.h.
 */
#include "sim/WaveFile.h"

#include "WaveFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace pg::sim;

namespace {

// Writes the low byte first, as RIFF fields are little-endian.
void put16(std::vector<char>& out, unsigned v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8 & 0xFF));
}
// Low 16 bits first, then the high 16.
void put32(std::vector<char>& out, unsigned v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

// Writes a PCM wave file with the given format and number of data bytes.
std::string writeWave(const std::string& name, unsigned rate, unsigned channels, unsigned bits,
                      unsigned dataBytes, bool extraChunk)
{
    std::vector<char> out;
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // Zero for now; patched into bytes 4–7 once the total length is known.
    put32(out, 0); // size filled in below
    tag("WAVE");
    if (extraChunk) {
        tag("LIST");
        // A 3-byte chunk followed by one pad byte, as RIFF chunks are padded to an even size; the
        // reader must skip both.
        put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0}); // odd size, padded
    }
    tag("fmt ");
    // fmt body of 16 bytes: format tag 1 (PCM), channels, sample rate, bytes per second, bytes per
    // frame and bits per sample.
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * bits / 8);
    put16(out, channels * bits / 8);
    put16(out, bits);
    tag("data");
    put32(out, dataBytes);
    // 0x80 is the silent midpoint of unsigned 8-bit samples.
    out.insert(out.end(), dataBytes, char(0x80));
    // RIFF size covers everything after the "RIFF" tag and its own 4-byte field.
    const unsigned riffSize = unsigned(out.size() - 8);
    out[4] = char(riffSize & 0xFF);
    out[5] = char(riffSize >> 8 & 0xFF);
    out[6] = char(riffSize >> 16 & 0xFF);
    out[7] = char(riffSize >> 24 & 0xFF);
    // One file per name, so cases with different names do not overwrite each other.
    const auto path = std::filesystem::temp_directory_path() / ("pg-wave-" + name + ".wav");
    std::ofstream(path, std::ios::binary).write(out.data(), std::streamsize(out.size()));
    return path.string();
}

TEST(WaveFile, OnlyPcmEightKilohertzEightBitMonoIsTheNodeFormat)
{
    struct Case
    {
        const char* name;
        unsigned rate, channels, bits;
        bool accepted;
    };
    const Case cases[] = {
        {"ok", 8000, 1, 8, true},        {"rate", 16000, 1, 8, false}, {"stereo", 8000, 2, 8, false},
        {"sixteen", 8000, 1, 16, false}, {"cd", 44100, 2, 16, false},
    };
    for (const Case& c : cases) {
        // 800 data bytes is enough for each case; only the format fields differ between them.
        const WaveInfo info = readWaveInfo(writeWave(c.name, c.rate, c.channels, c.bits, 800));
        EXPECT_EQ(info.isNodeFormat(), c.accepted) << c.name;
    }
}

TEST(WaveFile, DurationComesFromTheDataChunkEvenAfterOtherChunks)
{
    const WaveInfo info = readWaveInfo(writeWave("long", 8000, 1, 8, 12000, true));
    EXPECT_TRUE(info.isNodeFormat());
    // 12000 bytes at 8000 one-byte samples per second is 1500 ms.
    EXPECT_EQ(info.durationMs(), 1500);
}

TEST(WaveFile, MissingTruncatedOrForeignFilesAreNotAccepted)
{
    EXPECT_FALSE(readWaveInfo("/nonexistent/file.wav").readable);

    const auto text = std::filesystem::temp_directory_path() / "pg-wave-text.wav";
    std::ofstream(text) << "this is not a wave file at all";
    const WaveInfo foreign = readWaveInfo(text.string());
    // A file that opens is readable even when its content is no wave at all.
    EXPECT_TRUE(foreign.readable);
    EXPECT_FALSE(foreign.isNodeFormat());

    const auto empty = std::filesystem::temp_directory_path() / "pg-wave-empty.wav";
    std::ofstream(empty).flush();
    EXPECT_FALSE(readWaveInfo(empty.string()).isNodeFormat());
}

TEST(WaveFile, AHeaderClaimingMoreSoundThanTheFileHoldsIsCut)
{
    const std::string path = writeWave("short", 8000, 1, 8, 800);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // With no extra chunk, the data size sits at byte 40: a 12-byte RIFF header, 8 + 16 bytes of
    // fmt, then the 4-byte "data" tag.
    f.seekp(40);
    const char huge[4] = {char(0xFF), char(0xFF), char(0xFF), char(0x7F)};
    f.write(huge, 4);
    f.close();
    // The header claims about two gigabytes, but only 800 bytes follow, and 800 bytes at 8000 per
    // second is 100 ms.
    EXPECT_EQ(readWaveInfo(path).durationMs(), 100);
}
