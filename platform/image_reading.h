#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <string>

#include "core/status.h"

class QIODevice;

namespace quelt {

// Refuses an image file whose pixel data is shorter than its header says,
// which Qt's readers take and fill with whatever they like: a BMP whose
// pixel data falls short (Qt leaves the missing pixels as whatever memory
// held; an RLE BMP must give every pixel, with no jumps and no early end),
// and a GIF whose first image's data is cut short. Anything else passes, for
// Qt's reader to judge. The device's position is kept.
Status CheckPixelData(QIODevice& device);

// Judges an image's size in pixels, before it is decoded.
using ImageSizeCheck = std::function<Status(QSize)>;

// Reads an image with Qt's reader from an open device, after the check
// above, and after `fits` (when given) has taken the size the header gives.
// Fails, with `image` untouched, for anything that is no readable image,
// with the reason.
Status ReadImage(QIODevice& device, QImage& image, const ImageSizeCheck& fits = {});

// The same from the file at `path`, opened as every input is
// (platform/input_file.h): the one way an image file is read.
Status ReadImageFile(const std::string& path, QImage& image, const ImageSizeCheck& fits = {});

// The most pixels of a tileset that the editor loads: Qt's readers refuse
// an image of more than QImageReader::allocationLimit() megabytes, and a
// tileset is read as 32-bit pixels. 0 when Qt sets no limit.
long long MaxTilesetPixels();
// Refuses a tileset image larger than that, saying how large it is.
Status CheckTilesetPixels(QSize size);

// The tileset loader of the editor and of every quelt-map command: the
// image file at `path`, refused before decoding when the editor could not
// hold it.
Status ReadTilesetImage(const std::string& path, QImage& tileset);

}  // namespace quelt
