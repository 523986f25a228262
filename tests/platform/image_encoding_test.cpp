/*
 * Encodes images to PNG and BMP in memory, then reads the bytes back through Qt's reader, so a
 * decoder judges the result. Translucent supplies images with mixed alpha; Decode returns the
 * picture and, if asked, the format Qt recognised. PNG has to keep every pixel, while BMP keeps
 * the colours and loses the alpha. A refused call has to leave the output vector empty.
 */
#include "platform/image_encoding.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "tests/support/fixture_tileset.h"

namespace quelt {
namespace {

using testing::FixtureImage;

QImage Decode(const std::vector<uint8_t>& bytes, QByteArray* format = nullptr) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    // Asked before read(), while the buffer is still at its first byte: the reader was given no
    // format and recognises it from the content.
    if (format) *format = reader.format();
    return reader.read();
}

// An image with every kind of pixel a whole map has: opaque tiles, fully
// transparent cells, and (for completeness) translucent ones. Odd sizes
// check the row lengths.
QImage Translucent(int width, int height) {
    QImage image = FixtureImage(width, height).convertToFormat(QImage::Format_ARGB32);
    // Alpha wraps at 256: (1, 0) gets 7, while (36, 4) gets 252 + 4 = 256, so 0 over the colour
    // (36, 4, 7), which PNG must keep too.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + y) % 3) image.setPixel(x, y, qRgba(x & 0xFF, y & 0xFF, 7, (x * 7 + y) & 0xFF));
    image.setPixel(0, 0, 0);
    return image;
}

TEST(EncodeImage, PngReadsBackExactly) {
    struct Case {
        QImage image;
        bool alpha;
    };
    // 33 RGB888 pixels fill 99 bytes, but QImage pads the row to 100, so padding taken for pixels
    // would show.
    for (const Case& c : {Case{Translucent(2976, 2080), true}, Case{Translucent(3, 1), true},
                          Case{FixtureImage(5, 7), false}, Case{FixtureImage(640, 528), false},
                          Case{FixtureImage(33, 2).convertToFormat(QImage::Format_RGB888), false}}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeImage(c.image, "png", bytes).ok());
        QByteArray format;
        const QImage back = Decode(bytes, &format);
        EXPECT_EQ(format, "png");
        ASSERT_EQ(back.size(), c.image.size());
        EXPECT_EQ(back.hasAlphaChannel(), c.alpha);  // colour type RGBA or RGB
        // QImage's == needs like formats, and the reader picks its own.
        const auto as = c.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_EQ(back.convertToFormat(as), c.image.convertToFormat(as)) << c.image.width();
    }
}

TEST(EncodeImage, PngCompressesRepeatedTiles) {
    QImage image(2976, 2080, QImage::Format_ARGB32);
    image.fill(0);
    const QImage tile = FixtureImage(32, 32);
    // Bands start every 64 rows, the last at 2048 and ending at 2079, the image's last row; the
    // rows between stay transparent.
    for (int y = 0; y < image.height(); y += 64)
        for (int x = 0; x < image.width(); x += 32)
            for (int row = 0; row < 32; ++row)
                std::memcpy(image.scanLine(y + row) + x * 4, tile.constScanLine(row), 32 * 4);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeImage(image, "png", bytes).ok());
    EXPECT_LT(bytes.size(), image.sizeInBytes() / 20);
}

TEST(EncodeImage, BmpIs24BitAndDropsTransparency) {
    QImage image = Translucent(31, 9);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeImage(image, "bmp", bytes).ok());
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    QByteArray format;
    const QImage back = Decode(bytes, &format);
    EXPECT_EQ(format, "bmp");
    QImage opaque(image.size(), QImage::Format_RGB32);
    // The colour is kept, not blended: (1, 0) with alpha 7 comes back as plain (1, 0, 7).
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque.setPixel(x, y, image.pixel(x, y) | 0xFF000000);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), opaque);
}

TEST(EncodeImage, RefusesUnknownFormatsAndNullImages) {
    // Filled beforehand so that an empty vector proves the call cleared it.
    std::vector<uint8_t> bytes{1, 2, 3};
    for (const char* format : {"gif", "PNG", "", "jpg"}) {
        const Status status = EncodeImage(FixtureImage(4, 4), format, bytes);
        EXPECT_FALSE(status.ok()) << format;
        EXPECT_NE(status.message().find("format"), std::string::npos) << status.message();
        EXPECT_TRUE(bytes.empty());
    }
    bytes = {1};
    EXPECT_FALSE(EncodeImage(QImage(), "png", bytes).ok());
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace quelt
