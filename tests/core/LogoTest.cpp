#include "core/Logo.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using pg::core::Logo;

// The windows' icon comes at every size a desktop asks for, up to 256 px, each drawn at its own
// size rather than scaled from a small one.
TEST(Logo, TheWindowIconIsDrawnAtEverySizeUpTo256Pixels)
{
    const QIcon icon = Logo::icon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
        const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage();
        EXPECT_EQ(image.size(), QSize(side, side)) << side;
        // Drawn, not empty: the centre of the logo is opaque.
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
    }
}
