#include "controls/BoxArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace pg::controls {

QPixmap drawBoxPicture(BoxLook look, const QColor& mark)
{
    const bool enabled = look == BoxLook::Enabled;
    QPixmap picture(boxPictureSize, boxPictureSize);
    picture.fill(Qt::transparent);

    QPainter painter(&picture);
    // Half-pixel coordinates keep the one-pixel frame sharp.
    const QRectF box(1.5, 1.5, 13, 13);
    painter.fillRect(QRect(2, 2, 12, 12), enabled ? QColor(Qt::white) : QColor(0xE4, 0xE4, 0xE4));
    if (enabled) {
        // A light inner shadow along the top and left edges makes the box read as sunken.
        painter.setPen(QColor(0xCC, 0xCC, 0xCC));
        painter.drawLine(QPointF(2.5, 2.5), QPointF(13.5, 2.5));
        painter.drawLine(QPointF(2.5, 2.5), QPointF(2.5, 13.5));
    }
    painter.setPen(QPen(enabled ? QColor(0x33, 0x33, 0x33) : QColor(0xA0, 0xA0, 0xA0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);

    if (mark.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath check;
        check.moveTo(4.5, 8.0);
        check.lineTo(7.0, 10.5);
        check.lineTo(11.5, 5.0);
        painter.setPen(QPen(mark, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
    }
    return picture;
}

} // namespace pg::controls
