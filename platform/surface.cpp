/*
 * Keeps one RGB32 image as the drawing target and replaces it whole on a load or a change of size.
 * Changing pixels notifies nobody: the handler hears of an area only through Show. Both ways of
 * loading end in Take, which fixes the pixel format that the 32-bit fill and copy code needs.
 * Reduced copies are made on demand and kept until the image changes.
 */
#include "surface.h"

#include <algorithm>

#include <QBuffer>
#include <QPainter>

#include "platform/file_system.h"
#include "platform/image_encoding.h"
#include "platform/image_reading.h"
#include "platform/image_scaling.h"
#include "platform/rect_copy.h"

namespace quelt {

Surface::Surface(int width, int height, QColor background)
    : image_(width, height, QImage::Format_RGB32),
      background_(background) {
    image_.fill(background_);
}

void Surface::Resize(int width, int height) {
    if (width == Width() && height == Height()) return;
    QImage resized(width, height, QImage::Format_RGB32);
    if (resized.isNull()) return;  // out of memory (or no size): keep the old image
    resized.fill(background_);
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The old image keeps its top-left corner: growing from 100 to 150 wide leaves 50 columns of
    // background at the right, and shrinking crops.
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = std::move(resized);
}

void Surface::Clear() { image_.fill(background_); }

void Surface::Fill(const QRect& area) { FillRect(image_, area, background_.rgb()); }

void Surface::Show() { Show(image_.rect()); }

void Surface::Show(const QRect& area) {
    if (showHandler_ && !area.isEmpty()) showHandler_(area);
}

Status Surface::Load(const std::string& path) {
    QImage loaded;
    // A failed read returns before Take, so the surface keeps its old image.
    if (Status read = ReadImageFile(path, loaded); !read) return read;
    Take(loaded);
    return Status::Ok();
}

Status Surface::LoadFromMemory(const uint8_t* data, std::size_t size) {
    // The byte array refers to the caller's memory without copying it, which is enough because the
    // buffer is read only during this call.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TakeImage(buffer);
}

Status Surface::TakeImage(QIODevice& device) {
    QImage loaded;
    if (Status read = ReadImage(device, loaded); !read) return read;
    Take(loaded);
    return Status::Ok();
}

void Surface::Take(const QImage& image) { image_ = image.convertToFormat(QImage::Format_RGB32); }

const QImage& Surface::Reduced(int factor) const {
    // The function returns a reference, so the null image for a factor other than 2, 4 or 8 has to
    // outlive the call.
    static const QImage none;
    const int index = factor == 2 ? 0 : factor == 4 ? 1 : factor == 8 ? 2 : -1;
    if (index < 0) return none;
    // QImage's cache key changes with every change of its pixels, so copies
    // made from an older image are never used. One pass over the image
    // makes all three, for about what the first alone costs.
    if (!reducedMade_ || reducedKey_ != image_.cacheKey()) {
        reduced_ = ReduceByTwoFourAndEight(image_);
        reducedKey_ = image_.cacheKey();
        reducedMade_ = true;
    }
    // The reference is to the stored copy, which a later call overwrites once the image has
    // changed.
    return reduced_[static_cast<std::size_t>(index)];
}

Status Surface::SaveBmp(const std::string& path) const {
    std::vector<uint8_t> bytes;
    // Encoding goes to memory first, so a failure here leaves any file at the path untouched.
    if (!EncodeImage(image_, "bmp", bytes)) return Status::Error("the image could not be encoded");
    return WriteFileAtomically(path, bytes);
}

}  // namespace quelt
