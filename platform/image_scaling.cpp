#include "image_scaling.h"

#include <algorithm>
#include <limits>

namespace quelt {

QImage ScaleByWholeFactor(const QImage& image, int factor) {
    if (image.isNull() || factor < 1) return {};
    if (image.width() > std::numeric_limits<int>::max() / factor ||
        image.height() > std::numeric_limits<int>::max() / factor)
        return {};
    // 32-bit pixels, so that one row is a plain array to copy from.
    const QImage source = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage scaled(source.width() * factor, source.height() * factor, source.format());
    if (source.isNull() || scaled.isNull()) return {};
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(y * factor));
        for (int x = 0; x < source.width(); ++x)
            for (int i = 0; i < factor; ++i) out[x * factor + i] = in[x];
        for (int i = 1; i < factor; ++i)
            std::copy(out, out + scaled.width(), reinterpret_cast<QRgb*>(scaled.scanLine(y * factor + i)));
    }
    return scaled;
}

QImage FlattenOnto(const QImage& image, QRgb background, long long& changed) {
    changed = 0;
    if (image.isNull()) return {};
    // Straight (not premultiplied) alpha, so each pixel is mixed as drawn.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage flat(source.width(), source.height(), QImage::Format_RGB32);
    if (source.isNull() || flat.isNull()) return {};
    const int br = qRed(background), bg = qGreen(background), bb = qBlue(background);
    const auto mix = [](int over, int under, int alpha) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = in[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 255) {
                out[x] = pixel;
                continue;
            }
            ++changed;
            out[x] = qRgb(mix(qRed(pixel), br, alpha), mix(qGreen(pixel), bg, alpha), mix(qBlue(pixel), bb, alpha));
        }
    }
    return flat;
}

}  // namespace quelt
