#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"

namespace quelt {

// Encodes an image as "bmp" (24-bit, as the editor's export writes it; any
// transparency is dropped) or "png" (8-bit RGB, or RGBA when the image has an
// alpha channel), replacing `bytes`. Fails for another format name or an
// image that cannot be encoded (running out of memory included), leaving
// `bytes` empty.
Status EncodeImage(const QImage& image, const std::string& format, std::vector<uint8_t>& bytes);

}  // namespace quelt
