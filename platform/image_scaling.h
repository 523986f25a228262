#pragma once

#include <QImage>
#include <QRect>

#include <array>

namespace quelt {

// `image` enlarged `factor` times across and down, nearest neighbour: each
// pixel becomes a factor x factor block of the same colour, nothing is
// smoothed. The result has the image's format; a null image when memory
// runs out or the size overflows.
QImage ScaleByWholeFactor(const QImage& image, int factor);

// `image` as an opaque RGB32 image, every pixel that is not opaque drawn over
// `background` (a transparent one becomes `background` exactly). `changed`
// counts those pixels. A null image when memory runs out.
QImage FlattenOnto(const QImage& image, QRgb background, long long& changed);

// `area` of `source` reduced `factor` times across and down, written into
// `target` at (x, y): each target pixel is the average of the factor x factor
// source pixels it covers, channel by channel, rounded to the nearest value.
// Where the source has an alpha channel the colours are weighted by it, so
// a transparent pixel adds nothing of its colour. `area` must lie inside the
// source and its sides must be multiples of `factor`; the result is clipped
// at the target's edges. Both images hold 32-bit pixels (RGB32 or ARGB32).
void ReduceRect(QImage& target, int x, int y, const QImage& source, const QRect& area, int factor);

// The whole image reduced the same way: width / factor x height / factor
// pixels, rounded down (the source's last partial block is left out), as
// RGB32, or ARGB32 where the image has alpha. A null image when memory runs
// out or the factor is below 1.
QImage ReduceImage(const QImage& image, int factor);

// The image reduced 2, 4 and 8 times, each exactly as ReduceImage reduces it,
// in one pass over the image: each level's block sums are summed again for
// the next, so all three cost about what the first alone costs. An entry is
// null where ReduceImage's would be.
std::array<QImage, 3> ReduceByTwoFourAndEight(const QImage& image);

}  // namespace quelt
