#pragma once

#include <QImage>
#include <QRect>

namespace quelt {

class Surface;

// An exact pixel copy of a width x height rectangle from (srcX, srcY) in
// `source` to (destX, destY) in `dest`: no scaling, no blending. The copy is
// clipped at both surfaces' edges; any part of the rectangle that lies outside
// the source leaves the destination as it was. Coordinates may be anything
// (map files carry arbitrary tile positions). Returns the destination area
// that was written, empty when nothing was.
QRect CopyRect(Surface& dest, long long destX, long long destY, long long width, long long height,
               const Surface& source, long long srcX, long long srcY);

// The same between two images of 32-bit pixels (RGB32 or ARGB32).
QRect CopyRect(QImage& dest, long long destX, long long destY, long long width, long long height, const QImage& source,
               long long srcX, long long srcY);

// Sets every pixel of the part of `area` inside a 32-bit image to `colour`.
void FillRect(QImage& image, const QRect& area, QRgb colour);

}  // namespace quelt
