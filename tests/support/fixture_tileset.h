#pragma once

#include <QImage>

#include "platform/surface.h"

namespace quelt::testing {

// A tileset whose every pixel has its own colour, so a test can tell from a
// pixel exactly where in the tileset it came from.
inline QRgb FixtureColour(int x, int y) {
    return qRgb(x & 0xFF, y & 0xFF, 0x80 | ((x >> 8) & 0x7) << 4 | ((y >> 8) & 0xF));
}

inline QImage FixtureImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, FixtureColour(x, y));
    return image;
}

inline Surface FixtureSurface(int width, int height) {
    Surface surface(width, height, Qt::black);
    surface.Image() = FixtureImage(width, height);
    return surface;
}

}  // namespace quelt::testing
