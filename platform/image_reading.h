#pragma once

#include <QImage>

#include "core/status.h"

class QIODevice;

namespace quelt {

// Refuses a BMP whose pixel data is shorter than its header says: Qt's
// reader accepts such a file and leaves the pixels it lacks as whatever
// memory held. An RLE BMP must give every pixel (no jumps, no early end),
// for the same reason. Anything else passes, for Qt's reader to judge. The
// device's position is kept.
Status CheckPixelData(QIODevice& device);

// Reads an image with Qt's reader from an open device, after the check
// above. Fails, with `image` untouched, for anything that is no readable
// image, with the reason.
Status ReadImage(QIODevice& device, QImage& image);

}  // namespace quelt
