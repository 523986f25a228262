#pragma once

#include <QImage>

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

}  // namespace quelt
