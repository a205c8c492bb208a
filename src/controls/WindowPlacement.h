#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace pg::controls {

// Where a top-level window goes: inside the available area of its screen (what panels and docks
// leave free), its title bar reachable, centred on that area rather than on the whole screen.
class WindowPlacement
{
public:
    // The free area of the window's screen, or of the primary screen before it has one.
    static QRect availableArea(const QWidget* window);

    // The room the window manager's frame takes; the real one once the window has been shown.
    static QMargins frameMargins(const QWidget* window);

    // The outer size the window gets and where it goes: no larger than `area`, centred on it.
    // Pure geometry, so that it can be checked for any screen.
    static QRect fitted(QSize wanted, QSize minimum, const QMargins& frame, const QRect& area);

    // Shrinks the window to its screen's available area when it does not fit, and centres it there.
    static void fitAndCentre(QWidget* window);

    // Two windows' outer rectangles put side by side, the pair centred on the area, the second
    // on the right; false, and nothing moved, when the two do not fit in the area together.
    static bool sideBySide(QRect& first, QRect& second, const QRect& area);

    // The window's outer rectangle: its frame as the window manager draws it, or as assumed.
    static QRect outerRect(const QWidget* window);
    // Moves the window so that its outer rectangle's top-left corner is `corner`.
    static void moveOuter(QWidget* window, QPoint corner);
};

} // namespace pg::controls
