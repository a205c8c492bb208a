#include "controls/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pg::controls {

namespace {
// A usual title bar and border, for a window the window manager has not framed yet.
const QMargins assumedFrame{6, 32, 6, 6};
} // namespace

QRect WindowPlacement::availableArea(const QWidget* window)
{
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QMargins WindowPlacement::frameMargins(const QWidget* window)
{
    if (window != nullptr && window->isVisible()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        const QMargins real(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
        if (real.top() > 0) {
            return real;
        }
    }
    return assumedFrame;
}

QRect WindowPlacement::fitted(QSize wanted, QSize minimum, const QMargins& frame, const QRect& area)
{
    const int roomWidth = std::max(1, area.width() - frame.left() - frame.right());
    const int roomHeight = std::max(1, area.height() - frame.top() - frame.bottom());
    const QSize inner(std::max(std::min(wanted.width(), roomWidth), std::min(minimum.width(), roomWidth)),
                      std::max(std::min(wanted.height(), roomHeight), std::min(minimum.height(), roomHeight)));
    const int outerWidth = inner.width() + frame.left() + frame.right();
    const int outerHeight = inner.height() + frame.top() + frame.bottom();
    // Centred; never above or left of the area, so the title bar can always be grabbed.
    const int left = area.x() + std::max(0, (area.width() - outerWidth) / 2);
    const int top = area.y() + std::max(0, (area.height() - outerHeight) / 2);
    return {QPoint(left + frame.left(), top + frame.top()), inner};
}

void WindowPlacement::fitAndCentre(QWidget* window)
{
    const QRect area = availableArea(window);
    if (window == nullptr || area.isEmpty()) {
        return;
    }
    const QMargins frame = frameMargins(window);
    const QSize wanted = window->isVisible() || window->testAttribute(Qt::WA_Resized) ? window->size()
                                                                                       : window->sizeHint();
    const QRect place = fitted(wanted, window->minimumSize(), frame, area);
    // A fixed size larger than the screen gives way too: nothing may lie off-screen.
    if (window->minimumWidth() > place.width() || window->minimumHeight() > place.height()) {
        window->setMinimumSize(window->minimumSize().boundedTo(place.size()));
    }
    window->resize(place.size());
    // move() places the frame's top-left corner.
    window->move(place.topLeft() - QPoint(frame.left(), frame.top()));
}

bool WindowPlacement::sideBySide(QRect& first, QRect& second, const QRect& area)
{
    const int width = first.width() + second.width();
    if (width > area.width() || first.height() > area.height() || second.height() > area.height()) {
        return false;
    }
    const int left = area.x() + (area.width() - width) / 2;
    first.moveTo(left, area.y() + (area.height() - first.height()) / 2);
    second.moveTo(left + first.width(), area.y() + (area.height() - second.height()) / 2);
    return true;
}

QRect WindowPlacement::outerRect(const QWidget* window)
{
    return window->geometry().marginsAdded(frameMargins(window));
}

void WindowPlacement::moveOuter(QWidget* window, QPoint corner)
{
    // move() places the frame's top-left corner.
    window->move(corner);
}

} // namespace pg::controls
