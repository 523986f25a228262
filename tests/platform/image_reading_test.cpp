// Tilesets whose pixel data falls short of their header: Qt's BMP reader
// takes them and leaves the missing pixels as whatever memory held, so they
// are refused before it runs, from a file and from memory alike.
#include "platform/image_reading.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>

#include "platform/surface.h"
#include "tests/support/files.h"
#include "tests/support/fixture_tileset.h"
#include "tests/support/temp_dir.h"

namespace quelt {
namespace {

std::string Bmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes.toStdString();
}

void PutLittle(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// An 8-bit run-length BMP of 4 x 2 pixels in grey levels, from its data.
std::string Rle8(const std::string& data) {
    std::string bytes = "BM";
    const uint32_t offset = 14 + 40 + 256 * 4;
    PutLittle(bytes, offset + static_cast<uint32_t>(data.size()), 4);
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, offset, 4);
    for (const uint32_t field : {40u, 4u, 2u}) PutLittle(bytes, field, 4);
    PutLittle(bytes, 1, 2);  // planes
    PutLittle(bytes, 8, 2);  // bits
    PutLittle(bytes, 1, 4);  // RLE8
    for (const uint32_t field : {uint32_t(data.size()), 2835u, 2835u, 256u, 0u}) PutLittle(bytes, field, 4);
    for (uint32_t grey = 0; grey < 256; ++grey) PutLittle(bytes, grey * 0x010101u, 4);
    return bytes + data;
}

std::string Cut(std::string bytes, std::size_t drop) { return bytes.substr(0, bytes.size() - drop); }

TEST(ReadImage, RefusesBmpPixelDataShorterThanItsHeader) {
    const QImage tiles = testing::FixtureImage(320, 96);
    QImage grey(64, 32, QImage::Format_Indexed8);
    grey.setColorCount(256);
    for (int i = 0; i < 256; ++i) grey.setColor(i, qRgb(i, i, i));
    grey.fill(7);
    using namespace std::string_literals;
    // Two rows of 4: a run of 4, end of line, 3 literal pixels (and a pad
    // byte) and a run of 1, end of bitmap.
    const std::string rows = "\x04\x05\x00\x00\x00\x03\x09\x0A\x0B\x00\x01\x0C\x00\x01"s;
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"24-bit, whole", Bmp(tiles), true},
        {"24-bit, one byte short", Cut(Bmp(tiles), 1), false},
        {"24-bit, only 1,000 bytes of pixels", Bmp(tiles).substr(0, 54 + 1000), false},
        {"24-bit, no pixels", Bmp(tiles).substr(0, 54), false},
        {"8-bit, whole", Bmp(grey), true},
        {"8-bit, a row short", Cut(Bmp(grey), 64), false},
        {"RLE8, whole", Rle8(rows), true},
        {"RLE8, without its end", Rle8(rows.substr(0, 12)), false},
        {"RLE8, literal pixels cut", Rle8(rows.substr(0, 8)), false},
        {"RLE8, ends after one row", Rle8("\x04\x05\x00\x00\x00\x01"s), false},
        {"RLE8, a short row", Rle8("\x03\x05\x00\x00\x04\x05\x00\x01"s), false},
        {"RLE8, a jump over pixels", Rle8("\x04\x05\x00\x02\x01\x00\x03\x05\x00\x01"s), false},
    };
    const testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteAll(dir / "Tiles.bmp", c.bytes);
        Surface fromFile(1, 1, Qt::black);
        const Status loaded = fromFile.Load((dir / "Tiles.bmp").string());
        Surface fromMemory(1, 1, Qt::black);
        const Status read = fromMemory.LoadFromMemory(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(loaded.ok(), c.accepted) << loaded.message();
        EXPECT_EQ(read.ok(), c.accepted) << read.message();
        if (!c.accepted) {
            EXPECT_EQ(fromFile.Width(), 1);  // unchanged
            EXPECT_NE(loaded.message().find("pixel"), std::string::npos) << loaded.message();
        }
    }
    // What a whole run-length file gives.
    Surface surface(1, 1, Qt::black);
    const std::string whole = Rle8(rows);
    ASSERT_TRUE(surface.LoadFromMemory(reinterpret_cast<const uint8_t*>(whole.data()), whole.size()).ok());
    EXPECT_EQ(surface.Pixel(0, 1), qRgb(5, 5, 5));  // the first row stored is the bottom one
    EXPECT_EQ(surface.Pixel(1, 0), qRgb(10, 10, 10));
    EXPECT_EQ(surface.Pixel(3, 0), qRgb(12, 12, 12));
}

}  // namespace
}  // namespace quelt
