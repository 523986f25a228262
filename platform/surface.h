#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QIODevice;

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/status.h"

namespace quelt {

// A pixel surface with a persistent backing image: drawing goes into the
// image, and whatever displays the surface repaints from it, so a drawing
// survives being covered. Pixels are 32-bit RGB.
class Surface {
public:
    Surface(int width, int height, QColor background);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    QColor Background() const { return background_; }

    // Grows or shrinks the image; pixels in the overlap keep their colour,
    // new ones take the background colour. When the new image cannot be
    // allocated, the image stays as it was (Width() and Height() tell).
    void Resize(int width, int height);

    // Fills the whole image, or the part of `area` inside it, with the
    // background colour (not shown yet).
    void Clear();
    void Fill(const QRect& area);

    // Asks whatever displays the surface to repaint all of it, or one area.
    void Show();
    void Show(const QRect& area);
    void SetShowHandler(std::function<void(const QRect&)> handler) { showHandler_ = std::move(handler); }

    // Loads an image file and sizes the surface to it. Fails, leaving the
    // surface as it was, when the file is missing, unreadable or no image.
    Status Load(const std::string& path);
    // The same from an image file's bytes in memory.
    Status LoadFromMemory(const uint8_t* data, std::size_t size);
    // The same from an image already decoded: the surface takes it as its
    // 32-bit RGB pixels (sharing them until either side is drawn on).
    void Take(const QImage& image);

    // Writes the image as a 24-bit BMP, replacing the whole file under the
    // safe-save rules of platform/file_system.h.
    Status SaveBmp(const std::string& path) const;

    // The image reduced `factor` times across and down (2, 4 or 8), each
    // pixel the average of the pixels it covers (ReduceImage). The copies
    // are made together on the first use of any and kept while the image
    // stays as it is; any change of the image makes them anew on the next
    // use. Null for a factor that is not 2, 4 or 8, for an image smaller
    // than one block, and when memory runs out. Like the rest of a surface,
    // for one thread.
    const QImage& Reduced(int factor) const;

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    QRgb Pixel(int x, int y) const { return image_.pixel(x, y); }

private:
    Status TakeImage(QIODevice& device);

    QImage image_;
    QColor background_;
    std::function<void(const QRect&)> showHandler_;

    // The reduced copies by factor 2, 4 and 8, and the cache key of the
    // image they were made from.
    mutable std::array<QImage, 3> reduced_;
    mutable qint64 reducedKey_ = 0;
    mutable bool reducedMade_ = false;
};

}  // namespace quelt
