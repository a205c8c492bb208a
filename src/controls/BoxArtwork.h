#pragma once

#include <QColor>
#include <QPixmap>

namespace pg::controls {

inline constexpr int boxPictureSize = 16;

enum class BoxLook { Enabled, Disabled };

// Draws one 16 x 16 box picture of the check box: a white box with a dark frame, or a grey
// one for the disabled look, with a check mark when mark is a valid colour.
QPixmap drawBoxPicture(BoxLook look, const QColor& mark = QColor());

} // namespace pg::controls
