#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace quelt {

// A PNG of `image`: 8-bit RGB, or RGBA when the image has an alpha channel,
// unfiltered rows compressed by libdeflate at a low level. Whole-map images
// are mostly repeated tiles, which deflate finds at any level; the low level
// keeps a 2,976 x 2,080 map well under a tenth of a second. Empty for a null
// image or one too large for PNG.
std::vector<uint8_t> EncodePng(const QImage& image);

}  // namespace quelt
