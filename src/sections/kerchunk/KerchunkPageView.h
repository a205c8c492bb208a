#pragma once

#include <QString>

namespace pg::core {
class KerchunkPage;
}

// The groups of controls of the Kerchunk page that its commands and its engine show, hide,
// enable or reset together. A button's picture, frame and caption always go together.
namespace pg::kerchunk::view {

inline constexpr int saveButton = 0;
inline constexpr int cancelButton = 1;
inline constexpr int switchOnPicture = 2;
inline constexpr int switchOffPicture = 3;
inline constexpr int resetButton = 4;
inline constexpr int logButton = 5;

inline constexpr int firstDuration = 8; // durations of receives 1..3 are elements 8..10
inline constexpr int statusLine1 = 11;
inline constexpr int statusLine2 = 12;
inline constexpr int listenOnlyProgress = 17;
inline constexpr int resetProgress = 18;

void setButtonShown(core::KerchunkPage& page, int element, bool shown);
void setInputsEnabled(core::KerchunkPage& page, bool enabled);
// The sentence around the inputs and the row labels of the detection block.
void setSentenceEnabled(core::KerchunkPage& page, bool enabled);
void setDurationsIdle(core::KerchunkPage& page);
void setStatusLines(core::KerchunkPage& page, const QString& line1, const QString& line2);

} // namespace pg::kerchunk::view
