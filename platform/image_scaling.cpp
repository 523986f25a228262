#include "image_scaling.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace quelt {
namespace {

// log2 of factor x factor for the factors whose blocks the lanes below can
// sum (2, 4, 8 and 16: at most 256 x 255 in 16 bits); 0 for the others.
int BlockShift(int factor) {
    switch (factor) {
        case 2: return 2;
        case 4: return 4;
        case 8: return 6;
        case 16: return 8;
        default: return 0;
    }
}

// The average of one factor x factor block whose top row is `row`, rows
// `stride` bytes apart, each channel rounded to the nearest value.
QRgb AverageOpaque(const uchar* row, qsizetype stride, int factor) {
    if (const int shift = BlockShift(factor)) {
        // Two channels at a time in the 16-bit halves of one number: red and
        // blue, then alpha and green.
        constexpr uint32_t Lanes = 0x00FF00FFu;
        uint32_t redBlue = 0, alphaGreen = 0;
        for (int dy = 0; dy < factor; ++dy, row += stride) {
            const auto* pixels = reinterpret_cast<const QRgb*>(row);
            for (int dx = 0; dx < factor; ++dx) {
                redBlue += pixels[dx] & Lanes;
                alphaGreen += (pixels[dx] >> 8) & Lanes;
            }
        }
        const uint32_t half = (1u << (shift - 1)) * 0x00010001u;
        redBlue = ((redBlue + half) >> shift) & Lanes;
        alphaGreen = ((alphaGreen + half) >> shift) & Lanes;
        return 0xFF000000u | (alphaGreen << 8) | redBlue;
    }
    unsigned red = 0, green = 0, blue = 0;
    for (int dy = 0; dy < factor; ++dy, row += stride) {
        const auto* pixels = reinterpret_cast<const QRgb*>(row);
        for (int dx = 0; dx < factor; ++dx) {
            red += qRed(pixels[dx]);
            green += qGreen(pixels[dx]);
            blue += qBlue(pixels[dx]);
        }
    }
    const unsigned count = static_cast<unsigned>(factor * factor);
    const unsigned half = count / 2;
    return qRgb(static_cast<int>((red + half) / count), static_cast<int>((green + half) / count),
                static_cast<int>((blue + half) / count));
}

// The same for straight-alpha pixels: the alpha is averaged, the colours
// are weighted by each pixel's alpha.
QRgb AverageWithAlpha(const uchar* row, qsizetype stride, int factor) {
    unsigned alpha = 0, red = 0, green = 0, blue = 0;
    for (int dy = 0; dy < factor; ++dy, row += stride) {
        const auto* pixels = reinterpret_cast<const QRgb*>(row);
        for (int dx = 0; dx < factor; ++dx) {
            const unsigned a = static_cast<unsigned>(qAlpha(pixels[dx]));
            alpha += a;
            red += a * static_cast<unsigned>(qRed(pixels[dx]));
            green += a * static_cast<unsigned>(qGreen(pixels[dx]));
            blue += a * static_cast<unsigned>(qBlue(pixels[dx]));
        }
    }
    if (alpha == 0) return qRgba(0, 0, 0, 0);
    const unsigned count = static_cast<unsigned>(factor * factor);
    const unsigned half = alpha / 2;
    return qRgba(static_cast<int>((red + half) / alpha), static_cast<int>((green + half) / alpha),
                 static_cast<int>((blue + half) / alpha), static_cast<int>((alpha + count / 2) / count));
}

// `source` (opaque 32-bit pixels) reduced `Factor` times into `reduced`,
// whose size is the source's divided by Factor. The same averages as
// AverageOpaque, found a row at a time: each source row adds its pixels'
// channels to the sums of the reduced row it falls in, in loops that the
// compiler turns into vector code.
template <int Factor>
void ReduceOpaqueImage(const QImage& source, QImage& reduced) {
    constexpr uint32_t Lanes = 0x00FF00FFu;
    constexpr int Shift = Factor == 2 ? 2 : Factor == 4 ? 4 : Factor == 8 ? 6 : 8;
    constexpr uint32_t Half = (1u << (Shift - 1)) * 0x00010001u;
    const int width = reduced.width();
    std::vector<uint32_t> redBlue(static_cast<std::size_t>(width));
    std::vector<uint32_t> alphaGreen(static_cast<std::size_t>(width));
    for (int y = 0; y < reduced.height(); ++y) {
        std::fill(redBlue.begin(), redBlue.end(), 0u);
        std::fill(alphaGreen.begin(), alphaGreen.end(), 0u);
        for (int dy = 0; dy < Factor; ++dy) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y * Factor + dy));
            for (int x = 0; x < width; ++x) {
                uint32_t rb = 0, ag = 0;
                for (int dx = 0; dx < Factor; ++dx) {
                    rb += in[x * Factor + dx] & Lanes;
                    ag += (in[x * Factor + dx] >> 8) & Lanes;
                }
                redBlue[static_cast<std::size_t>(x)] += rb;
                alphaGreen[static_cast<std::size_t>(x)] += ag;
            }
        }
        auto* out = reinterpret_cast<QRgb*>(reduced.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint32_t rb = ((redBlue[static_cast<std::size_t>(x)] + Half) >> Shift) & Lanes;
            const uint32_t ag = ((alphaGreen[static_cast<std::size_t>(x)] + Half) >> Shift) & Lanes;
            out[x] = 0xFF000000u | (ag << 8) | rb;
        }
    }
}

// One row of 2 x 2 block sums from two rows of `width` x 2 lanes below it:
// the pixels' channels (`shift` 8 for alpha and green, 0 for red and blue,
// `lanes` the mask) or a finer level's sums (`lanes` all ones, no shift).
// Red and blue, and alpha and green, share one number in 16-bit halves,
// which hold the sum of up to 8 x 8 channels. The rows never overlap, which
// lets the compiler turn the loop into vector code.
void SumRow(const uint32_t* __restrict top, const uint32_t* __restrict bottom, uint32_t* __restrict sums, int width,
            int shift, uint32_t lanes) {
    for (int x = 0; x < width; ++x)
        sums[x] = ((top[2 * x] >> shift) & lanes) + ((top[2 * x + 1] >> shift) & lanes) +
                  ((bottom[2 * x] >> shift) & lanes) + ((bottom[2 * x + 1] >> shift) & lanes);
}

// One row of averages of blocks of 2^`shift` pixels from their sums,
// rounded to the nearest value as AverageOpaque rounds them.
void AverageRow(const uint32_t* __restrict redBlue, const uint32_t* __restrict alphaGreen, uint32_t* __restrict out,
                int width, int shift) {
    constexpr uint32_t Lanes = 0x00FF00FFu;
    const uint32_t half = (1u << (shift - 1)) * 0x00010001u;
    for (int x = 0; x < width; ++x)
        out[x] =
            0xFF000000u | ((((alphaGreen[x] + half) >> shift) & Lanes) << 8) | (((redBlue[x] + half) >> shift) & Lanes);
}

// The block sums of one row of a reduction level, its two channel pairs.
struct SumsRow {
    std::vector<uint32_t> redBlue, alphaGreen;
    explicit SumsRow(int width) : redBlue(static_cast<std::size_t>(width)), alphaGreen(redBlue.size()) {}
};

void SumSums(const SumsRow& top, const SumsRow& bottom, SumsRow& sums, int width) {
    SumRow(top.redBlue.data(), bottom.redBlue.data(), sums.redBlue.data(), width, 0, ~0u);
    SumRow(top.alphaGreen.data(), bottom.alphaGreen.data(), sums.alphaGreen.data(), width, 0, ~0u);
}

uint32_t* Row(QImage& image, int y) { return reinterpret_cast<uint32_t*>(image.scanLine(y)); }

}  // namespace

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

void ReduceRect(QImage& target, int x, int y, const QImage& source, const QRect& area, int factor) {
    if (factor < 1 || area.isEmpty() || !source.rect().contains(area)) return;
    if (area.width() % factor != 0 || area.height() % factor != 0) return;
    const QRect reduced(x, y, area.width() / factor, area.height() / factor);
    const QRect inside = reduced & target.rect();
    if (inside.isEmpty()) return;
    const bool alpha = source.hasAlphaChannel();
    const qsizetype stride = source.bytesPerLine();
    const uchar* bits = source.constBits();
    for (int ty = inside.top(); ty <= inside.bottom(); ++ty) {
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(ty));
        const int sy = area.y() + (ty - y) * factor;
        for (int tx = inside.left(); tx <= inside.right(); ++tx) {
            const int sx = area.x() + (tx - x) * factor;
            const uchar* block = bits + sy * stride + static_cast<qsizetype>(sx) * sizeof(QRgb);
            out[tx] = alpha ? AverageWithAlpha(block, stride, factor) : AverageOpaque(block, stride, factor);
        }
    }
}

QImage ReduceImage(const QImage& image, int factor) {
    if (image.isNull() || factor < 1) return {};
    const QImage source = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (source.isNull()) return {};
    const int width = source.width() / factor;
    const int height = source.height() / factor;
    if (width == 0 || height == 0) return {};
    QImage reduced(width, height, source.format());
    if (reduced.isNull()) return {};
    if (!source.hasAlphaChannel()) {
        switch (factor) {
            case 2: ReduceOpaqueImage<2>(source, reduced); return reduced;
            case 4: ReduceOpaqueImage<4>(source, reduced); return reduced;
            case 8: ReduceOpaqueImage<8>(source, reduced); return reduced;
            default: break;
        }
    }
    ReduceRect(reduced, 0, 0, source, QRect(0, 0, width * factor, height * factor), factor);
    return reduced;
}

std::array<QImage, 3> ReduceByTwoFourAndEight(const QImage& image) {
    if (image.isNull() || image.hasAlphaChannel())
        return {ReduceImage(image, 2), ReduceImage(image, 4), ReduceImage(image, 8)};
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    if (source.isNull()) return {};
    const int width2 = source.width() / 2, width4 = width2 / 2, width8 = width4 / 2;
    const int height2 = source.height() / 2;
    const auto level = [](int width, int height) {
        return width > 0 && height > 0 ? QImage(width, height, QImage::Format_RGB32) : QImage();
    };
    std::array<QImage, 3> levels = {level(width2, height2), level(width4, height2 / 2), level(width8, height2 / 4)};
    if (levels[0].isNull()) return {};
    // Row by row, each level's sums are summed again for the next as soon as
    // two of its rows are there: the source is read once, and the sums stay
    // a few rows long.
    try {
        std::array<SumsRow, 2> sums2 = {SumsRow(width2), SumsRow(width2)};
        std::array<SumsRow, 2> sums4 = {SumsRow(width4), SumsRow(width4)};
        SumsRow sums8(width8);
        constexpr uint32_t Lanes = 0x00FF00FFu;
        for (int y2 = 0; y2 < height2; ++y2) {
            const auto* top = reinterpret_cast<const uint32_t*>(source.constScanLine(2 * y2));
            const auto* bottom = reinterpret_cast<const uint32_t*>(source.constScanLine(2 * y2 + 1));
            SumsRow& row2 = sums2[static_cast<std::size_t>(y2 % 2)];
            SumRow(top, bottom, row2.redBlue.data(), width2, 0, Lanes);
            SumRow(top, bottom, row2.alphaGreen.data(), width2, 8, Lanes);
            AverageRow(row2.redBlue.data(), row2.alphaGreen.data(), Row(levels[0], y2), width2, 2);
            if (y2 % 2 == 0 || levels[1].isNull()) continue;
            const int y4 = y2 / 2;
            SumsRow& row4 = sums4[static_cast<std::size_t>(y4 % 2)];
            SumSums(sums2[0], sums2[1], row4, width4);
            AverageRow(row4.redBlue.data(), row4.alphaGreen.data(), Row(levels[1], y4), width4, 4);
            if (y4 % 2 == 0 || levels[2].isNull()) continue;
            SumSums(sums4[0], sums4[1], sums8, width8);
            AverageRow(sums8.redBlue.data(), sums8.alphaGreen.data(), Row(levels[2], y4 / 2), width8, 6);
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    return levels;
}

}  // namespace quelt
