#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace quelt {

// A PNG of `image`: 8-bit RGB, or RGBA when the image has an alpha channel,
// rows unfiltered, deflated by zlib at level 4 in eight strips at once. The
// bytes depend only on the image, not on the machine. Empty for a null image,
// one of more than a gigabyte, or when a strip runs out of memory (out of
// memory on the calling thread throws std::bad_alloc, as any allocation does).
std::vector<uint8_t> EncodePng(const QImage& image);

}  // namespace quelt
