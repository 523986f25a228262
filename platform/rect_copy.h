#pragma once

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

}  // namespace quelt
