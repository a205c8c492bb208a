#pragma once

#include <QString>

namespace pg::core {

struct SharedState;

// opz.dat: four lines "1"/"0" for the Kerchunk, Sleep and Tagline switches and the minimise option.
namespace OptionsFile {

inline constexpr const char* fileName = "opz.dat";

// Reads the file into the four flags. A missing or empty file is replaced by four "0" lines and
// the flags cleared; a line other than "1" reads as 0; a missing line keeps its flag. A damaged
// file is kept as opz.dat.bak and replaced by four "0" lines; one that cannot be read is left
// as it is. Returns the notice to show when the file was not simply read, empty otherwise.
QString read(const QString& path, SharedState& state);

// Replaces the file with the four flags. Returns an error text, empty on success.
QString write(const QString& path, const SharedState& state);

} // namespace OptionsFile
} // namespace pg::core
