// Writes the program's logo as a Windows icon file (the Windows program's icon), one PNG image per
// size, as icon files hold them since Windows Vista; and, when asked, the installer's two pictures
// (the welcome page's side picture and the pages' header) as the 24-bit BMP files NSIS takes.
#include "core/Logo.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

namespace {

void append16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void append32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    pg::core::Logo::paint(painter, QRectF(0, 0, side, side));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The logo on white, on the right or in the middle of a picture of the given size.
bool writePicture(const QString& path, QSize size, Qt::Alignment where)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int side = std::min(size.width(), size.height()) - 8;
    const int left = where & Qt::AlignRight ? size.width() - side - 4 : (size.width() - side) / 2;
    const int top = where & Qt::AlignTop ? 24 : (size.height() - side) / 2;
    pg::core::Logo::paint(painter, QRectF(left, top, side, side));
    painter.end();
    return image.save(path, "BMP");
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico [WELCOME.bmp HEADER.bmp]\n");
        return 2;
    }
    // The sizes the installer's pages show them at: 164x314 beside the welcome and finish
    // texts, 150x57 at the right of each page's header.
    if (argc == 4 &&
        (!writePicture(QString::fromLocal8Bit(argv[2]), QSize(164, 314), Qt::AlignTop | Qt::AlignHCenter) ||
         !writePicture(QString::fromLocal8Bit(argv[3]), QSize(150, 57), Qt::AlignRight))) {
        std::fprintf(stderr, "make_icon: cannot write the installer's pictures\n");
        return 1;
    }
    const auto& sides = pg::core::Logo::iconSides;
    constexpr int count = static_cast<int>(std::size(sides));
    QByteArray header;
    QByteArray images;
    append16(header, 0);
    append16(header, 1); // an icon
    append16(header, count);
    quint32 offset = 6 + 16 * count;
    for (const int side : sides) {
        const QByteArray image = png(side);
        header.append(static_cast<char>(side == 256 ? 0 : side)); // 0 stands for 256
        header.append(static_cast<char>(side == 256 ? 0 : side));
        header.append('\0'); // no palette
        header.append('\0');
        append16(header, 1);  // planes
        append16(header, 32); // bits per pixel
        append32(header, static_cast<quint32>(image.size()));
        append32(header, offset);
        offset += static_cast<quint32>(image.size());
        images += image;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(header + images) != header.size() + images.size() ||
        !file.flush()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
