#pragma once

#include <string>

// Writes a PCM wave file into the temporary folder and returns its path.
std::string writeWave(const std::string& name, unsigned rate, unsigned channels, unsigned bits, unsigned dataBytes,
                      bool extraChunk = false);
