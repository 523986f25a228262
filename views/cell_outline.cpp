/*
 * Draws the frame as nested one-pixel square rings written straight into the image's scan lines,
 * after one bounds check that covers them all.
 */
#include "cell_outline.h"

#include "core/geometry.h"

namespace quelt {
namespace {

constexpr int RingWidth = 2;

// The ring `inset` pixels inside the square at (left, top) of side `size`.
void Ring(QImage& image, int left, int top, int size, int inset, QRgb colour) {
    const int first = inset, last = size - 1 - inset;
    for (int y = first; y <= last; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
        if (y == first || y == last) {
            for (int x = first; x <= last; ++x) line[x] = colour;
        } else {
            line[first] = line[last] = colour;
        }
    }
}

}  // namespace

void OutlineCell(QImage& image, int column, int row) {
    const int left = column * TileSize, top = row * TileSize;
    // A cell not wholly inside the image gets no frame, because Ring writes through raw pointers
    // without clipping.
    if (left < 0 || top < 0 || left + TileSize > image.width() || top + TileSize > image.height()) return;
    // Insets 0 and 1 are black, 2 and 3 white.
    for (int i = 0; i < 2 * RingWidth; ++i)
        Ring(image, left, top, TileSize, i, i < RingWidth ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

}  // namespace quelt
