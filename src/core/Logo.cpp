/*
 * Draws the logo into a 100-unit square scaled to any area. The widget paints it centred in its
 * largest square; the icon engine paints each requested size on demand instead of holding
 * pictures. Both go through the static paint, which leaves the painter's state as it found it.
 */
#include "core/Logo.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPainterPath>

namespace pg::core {

Logo::Logo(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(64, 64);
}

void Logo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The square's side is the smaller dimension: 200×120 gives side 120 at x 40, y 0.
    const qreal side = std::min(width(), height());
    paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side));
}

namespace {

// Draws the logo at the size asked for, when asked: pictures kept at every size a desktop may ask
// for would hold a third of a megabyte for the few moments the window system takes them.
class LogoIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal side = std::min(rect.width(), rect.height());
        // The same centring as the widget, offset by the rect's own origin.
        Logo::paint(*painter, QRectF(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2,
                                     side, side));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap image(size);
        // A transparent fill keeps the corners outside the circle see-through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return image;
    }

    // Only these square sides are offered, though paint works at any size.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : Logo::iconSides) {
            sizes.append(QSize(side, side));
        }
        return sizes;
    }

    // The engine holds no state, so a fresh one is an equal copy.
    QIconEngine* clone() const override { return new LogoIconEngine; }
    QString key() const override { return QStringLiteral("PonteguardLogo"); }
};

} // namespace

QIcon Logo::icon()
{
    return QIcon(new LogoIconEngine);
}

void Logo::paint(QPainter& painter, const QRectF& area)
{
    // save and restore keep the translation, scale, pens and brushes from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.topLeft());
    // The drawing is designed in 100 units: a 48 px area scales by 0.48.
    painter.scale(area.width() / 100.0, area.height() / 100.0);

    QRadialGradient sky(50, 40, 60);
    sky.setColorAt(0, QColor(0xE8, 0xF1, 0xFF));
    sky.setColorAt(1, QColor(0x9F, 0xC0, 0xF0));
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x78), 2));
    painter.setBrush(sky);
    painter.drawEllipse(QRectF(3, 3, 94, 94));

    // The bridge ("ponte") the link makes.
    QPainterPath arch;
    arch.moveTo(12, 78);
    arch.quadTo(50, 52, 88, 78);
    painter.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arch);
    painter.drawLine(QPointF(10, 80), QPointF(90, 80));

    // The mast.
    painter.setPen(QPen(QColor(0xB0, 0x10, 0x10), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(50, 68), QPointF(50, 22));
    painter.drawLine(QPointF(50, 68), QPointF(40, 80));
    painter.drawLine(QPointF(50, 68), QPointF(60, 80));
    painter.setBrush(QColor(0xB0, 0x10, 0x10));
    painter.drawEllipse(QPointF(50, 20), 3.5, 3.5);

    // Waves on both sides.
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        const qreal r = 7.0 * i;
        // The arcs have radius 7, 14 and 21, fading with alpha 205, 155 and 105.
        painter.setPen(QPen(QColor(0x10, 0x50, 0xB0, 255 - 50 * i), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in sixteenths of a degree: from −40° to +40° on the right, then 140° to
        // 220° on the left, all centred on the mast top at (50, 20).
        painter.drawArc(QRectF(50 - r, 20 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
        painter.drawArc(QRectF(50 - r, 20 - r, 2 * r, 2 * r), 140 * 16, 80 * 16);
    }
    painter.restore();
}

} // namespace pg::core
