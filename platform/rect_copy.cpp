#include "rect_copy.h"

#include <algorithm>
#include <cstring>

#include "platform/surface.h"

namespace quelt {

QRect CopyRect(Surface& dest, long long destX, long long destY, long long width, long long height,
               const Surface& source, long long srcX, long long srcY) {
    return CopyRect(dest.Image(), destX, destY, width, height, source.Image(), srcX, srcY);
}

QRect CopyRect(QImage& to, long long destX, long long destY, long long width, long long height, const QImage& from,
               long long srcX, long long srcY) {
    if (width <= 0 || height <= 0) return {};
    // Clip in source space and destination space at once: [x0, x1) is the
    // horizontal range of the rectangle, relative to its top-left corner,
    // that lies inside both images.
    const long long x0 = std::max({0LL, -srcX, -destX});
    const long long y0 = std::max({0LL, -srcY, -destY});
    const long long x1 = std::min({width, from.width() - srcX, to.width() - destX});
    const long long y1 = std::min({height, from.height() - srcY, to.height() - destY});
    if (x0 >= x1 || y0 >= y1) return {};

    const auto bytes = static_cast<std::size_t>(x1 - x0) * sizeof(QRgb);
    const qsizetype fromStride = from.bytesPerLine();
    const qsizetype toStride = to.bytesPerLine();
    const uchar* in = from.constBits() + (srcY + y0) * fromStride + (srcX + x0) * sizeof(QRgb);
    uchar* out = to.bits() + (destY + y0) * toStride + (destX + x0) * sizeof(QRgb);
    for (long long y = y0; y < y1; ++y, in += fromStride, out += toStride) std::memmove(out, in, bytes);
    return QRect(static_cast<int>(destX + x0), static_cast<int>(destY + y0), static_cast<int>(x1 - x0),
                 static_cast<int>(y1 - y0));
}

void FillRect(QImage& image, const QRect& area, QRgb colour) {
    const QRect inside = area & image.rect();
    if (inside.isEmpty()) return;
    // One row is filled pixel by pixel and copied to the others: a block
    // copy per row costs the same in a normal build, and in a sanitizer
    // build it is checked once per row rather than once per pixel.
    QRgb* first = reinterpret_cast<QRgb*>(image.scanLine(inside.top())) + inside.left();
    std::fill(first, first + inside.width(), colour);
    const auto bytes = static_cast<std::size_t>(inside.width()) * sizeof(QRgb);
    for (int y = inside.top() + 1; y <= inside.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(y)) + inside.left(), first, bytes);
}

}  // namespace quelt
