#pragma once

#include <cstdint>
#include <string>

namespace pg::sim {

struct WaveInfo
{
    bool readable = false; // the file exists and could be read
    bool wellFormed = false; // a RIFF/WAVE file with a format chunk and a data chunk
    std::uint16_t audioFormat = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;

    // What the node program can send: plain PCM, 8 kHz, 8 bit, mono.
    bool isNodeFormat() const;
    // Length of the sound in milliseconds (0 when unknown).
    std::int64_t durationMs() const;
};

WaveInfo readWaveInfo(const std::string& path);

} // namespace pg::sim
