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

    // The contents' geometry for a window put back where it was (`saved`, its contents' geometry
    // then): as it was where that still lies whole on `area`, otherwise shrunk to the area and
    // moved onto it as little as needed. Pure geometry.
    static QRect keptOn(const QRect& saved, QSize minimum, const QMargins& frame, const QRect& area);

    // Shrinks the window to its screen's available area when it does not fit, and centres it there.
    static void fitAndCentre(QWidget* window);

    // Where the window manager frames a window only after it is shown (X11), the frame's real
    // size is known late: once it is, the window is moved, and shrunk if need be, so that its
    // frame, title bar included, lies on the available area. Checked until the first frame is seen.
    static void fitOnceFramed(QWidget* window);

    // Two windows' outer rectangles put side by side, the pair centred on the area, the second
    // on the right; false, and nothing moved, when the two do not fit in the area together.
    static bool sideBySide(QRect& first, QRect& second, const QRect& area);
    // The same, giving up width where the pair is too wide: the second window first, then the
    // first, each no narrower than its minimum (outer sizes); both no taller than the area.
    static bool sideBySideShrinking(QRect& first, QSize firstMinimum, QRect& second, QSize secondMinimum,
                                    const QRect& area);

    // The window's outer rectangle: its frame as the window manager draws it, or as assumed.
    static QRect outerRect(const QWidget* window);
    // Moves the window so that its outer rectangle's top-left corner is `corner`.
    static void moveOuter(QWidget* window, QPoint corner);
};

} // namespace pg::controls
