#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace quelt {

// A PNG of `image`: a palette of 1, 2, 4 or 8 bits a pixel when it has at
// most 256 colours (a tRNS chunk gives the alpha of translucent ones, such as
// the transparent empty cells of a render), else 8-bit RGB, or RGBA when some
// pixel is not opaque. Each row takes the filter that libpng's heuristic
// picks, and the rows are deflated by zlib in eight strips at once, joined
// into one stream. The bytes depend only on the image (and the zlib
// version), not on the machine or its number of cores. Empty for a null
// image, one of more than a gigabyte, or when a strip runs out of memory (out
// of memory on the calling thread throws std::bad_alloc, as any allocation
// does).
std::vector<uint8_t> EncodePng(const QImage& image);

}  // namespace quelt
