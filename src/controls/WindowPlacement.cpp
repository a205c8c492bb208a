#include "controls/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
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

QRect WindowPlacement::keptOn(const QRect& saved, QSize minimum, const QMargins& frame, const QRect& area)
{
    // The size as it was, no larger than the area allows.
    const QRect fittedHere = fitted(saved.size(), minimum, frame, area);
    const QSize outer = fittedHere.size().grownBy(frame);
    QPoint corner = saved.topLeft() - QPoint(frame.left(), frame.top());
    // Moved onto the area as little as needed; the title bar wins over the lower edge.
    corner.setX(std::max(area.left(), std::min(corner.x(), area.left() + area.width() - outer.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.top() + area.height() - outer.height())));
    return {corner + QPoint(frame.left(), frame.top()), fittedHere.size()};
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

namespace {

// Watches a shown window until its frame is known, then fits it once.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget* window) : QObject(window), m_window(window)
    {
        // The window manager frames the window in its own time and Qt hears of it without an
        // event to the widget: looked at a few times a second, for a few seconds at most.
        m_look.setInterval(lookMs);
        connect(&m_look, &QTimer::timeout, this, &FrameWatch::check);
        m_look.start();
        QTimer::singleShot(0, this, &FrameWatch::check);
    }

private:
    static constexpr int lookMs = 50;
    static constexpr int looks = 100;

    void check()
    {
        if (++m_looked > looks) {
            deleteLater();
            return;
        }
        if (!m_window->isVisible() || m_window->isMinimized() || m_window->isMaximized()) {
            return;
        }
        const QRect outer = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        if (outer.top() >= inner.top()) {
            return; // not framed yet
        }
        const QRect area = WindowPlacement::availableArea(m_window);
        if (!area.isEmpty() && !area.contains(outer)) {
            const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
            const QRect place = WindowPlacement::keptOn(inner, m_window->minimumSize(), frame, area);
            if (m_window->minimumWidth() > place.width() || m_window->minimumHeight() > place.height()) {
                m_window->setMinimumSize(m_window->minimumSize().boundedTo(place.size()));
            }
            m_window->resize(place.size());
            m_window->move(place.topLeft() - QPoint(frame.left(), frame.top()));
        }
        m_look.stop();
        deleteLater();
    }

    QWidget* m_window;
    QTimer m_look;
    int m_looked = 0;
};

} // namespace

void WindowPlacement::fitOnceFramed(QWidget* window)
{
    if (window != nullptr) {
        new FrameWatch(window);
    }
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

bool WindowPlacement::sideBySideShrinking(QRect& first, QSize firstMinimum, QRect& second,
                                          QSize secondMinimum, const QRect& area)
{
    if (firstMinimum.width() + secondMinimum.width() > area.width() ||
        firstMinimum.height() > area.height() || secondMinimum.height() > area.height()) {
        return false;
    }
    QRect a = first;
    QRect b = second;
    int excess = a.width() + b.width() - area.width();
    if (excess > 0) {
        const int given = std::min(excess, std::max(0, b.width() - secondMinimum.width()));
        b.setWidth(b.width() - given);
        excess -= given;
    }
    if (excess > 0) {
        a.setWidth(a.width() - excess);
    }
    a.setHeight(std::min(a.height(), area.height()));
    b.setHeight(std::min(b.height(), area.height()));
    if (!sideBySide(a, b, area)) {
        return false;
    }
    first = a;
    second = b;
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
