// Our PNGs read two ways: by Qt's reader, and by a plain decoder here that
// checks every chunk, inflates the IDAT data with zlib as one stream and
// undoes the row filters itself. Both must give back the image pixel for
// pixel, in every colour type the encoder chooses.
#include "platform/png_encoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>
#include <cstring>
#include <string>

namespace quelt {
namespace {

uint32_t BigEndian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

struct Png {
    int width = 0, height = 0, bitDepth = 0, colourType = 0;
    std::vector<QRgb> palette;
    std::vector<uint8_t> paletteAlpha;
    std::vector<uint8_t> idat;  // every IDAT chunk's data, in order
    std::string chunks;         // the chunk types in order, e.g. "IHDR PLTE IDAT IEND "
    int filterUses[5] = {};     // how many rows take each filter type
};

// Walks the chunks, checking each length and CRC-32.
bool ParsePng(const std::vector<uint8_t>& bytes, Png& png) {
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
    for (std::size_t at = 8; at < bytes.size();) {
        if (bytes.size() - at < 12) return false;
        const uint32_t length = BigEndian(&bytes[at]);
        if (bytes.size() - at - 12 < length) return false;
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = type + 4;
        if (crc32(0, type, length + 4) != BigEndian(data + length)) return false;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        png.chunks += name + " ";
        if (name == "IHDR") {
            png.width = static_cast<int>(BigEndian(data));
            png.height = static_cast<int>(BigEndian(data + 4));
            png.bitDepth = data[8];
            png.colourType = data[9];
        } else if (name == "PLTE") {
            for (uint32_t i = 0; i + 3 <= length; i += 3)
                png.palette.push_back(qRgb(data[i], data[i + 1], data[i + 2]));
        } else if (name == "tRNS") {
            png.paletteAlpha.assign(data, data + length);
        } else if (name == "IDAT") {
            png.idat.insert(png.idat.end(), data, data + length);
        }
        at += 12 + length;
    }
    return true;
}

// The IDAT data as one zlib stream: header, deflate data and Adler-32 all
// checked by zlib, ending exactly where the data ends.
bool Inflate(const std::vector<uint8_t>& stream, std::size_t expected, std::vector<uint8_t>& out) {
    out.assign(expected + 1, 0);  // one spare byte shows data past the end
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<uint8_t*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.avail_in == 0 && z.total_out == expected;
    inflateEnd(&z);
    out.resize(expected);
    return whole;
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the row filters and unpacks the pixels, as the PNG format defines
// them, into straight-alpha ARGB.
bool DecodeWithZlib(const std::vector<uint8_t>& bytes, QImage& image, Png& png) {
    if (!ParsePng(bytes, png)) return false;
    const int channels = png.colourType == 6 ? 4 : png.colourType == 2 ? 3 : 1;
    const int bits = channels * png.bitDepth;
    const std::size_t rowBytes = (static_cast<std::size_t>(png.width) * bits + 7) / 8;
    const std::size_t step = std::max(1, bits / 8);
    std::vector<uint8_t> data;
    if (!Inflate(png.idat, (rowBytes + 1) * static_cast<std::size_t>(png.height), data)) return false;
    image = QImage(png.width, png.height, QImage::Format_ARGB32);
    std::vector<uint8_t> prior(rowBytes, 0), row(rowBytes);
    for (int y = 0; y < png.height; ++y) {
        const uint8_t* in = &data[static_cast<std::size_t>(y) * (rowBytes + 1)];
        const int filter = in[0];
        if (filter > 4) return false;
        ++png.filterUses[filter];
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= step ? row[i - step] : 0, b = prior[i], c = i >= step ? prior[i - step] : 0;
            const int predictor[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
            row[i] = static_cast<uint8_t>(in[1 + i] + predictor[filter]);
        }
        for (int x = 0; x < png.width; ++x) {
            QRgb pixel = 0;
            if (channels == 1) {
                const int perByte = 8 / png.bitDepth;
                const int index =
                    (row[x / perByte] >> (8 - png.bitDepth * (x % perByte + 1))) & ((1 << png.bitDepth) - 1);
                if (static_cast<std::size_t>(index) >= png.palette.size()) return false;
                const int alpha =
                    static_cast<std::size_t>(index) < png.paletteAlpha.size() ? png.paletteAlpha[index] : 255;
                pixel = (png.palette[index] & 0xFFFFFF) | uint32_t(alpha) << 24;
            } else {
                const uint8_t* p = &row[static_cast<std::size_t>(x) * channels];
                pixel = qRgba(p[0], p[1], p[2], channels == 4 ? p[3] : 255);
            }
            image.setPixel(x, y, pixel);
        }
        prior.swap(row);
    }
    return true;
}

QImage DecodeWithQt(const std::vector<uint8_t>& bytes) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// A picture like a whole-map render: cells of 32 x 32 pixels, each a tile
// drawn from `colours` distinct colours, with every `emptyEvery`th cell left
// transparent (0: none). The pattern varies along rows and columns so that
// every filter has work to do.
QImage Tiles(int width, int height, int colours, int emptyEvery, QImage::Format format) {
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int cell = x / 32 + y / 32 * 93;
            const bool empty = emptyEvery && cell % emptyEvery == 0;
            const int index = ((x % 32) * 7 + (y % 32) * 3 + cell * 5 + (x % 32) * (y % 32)) % colours;
            const QRgb colour = qRgb(index * 37 & 0xFF, index * 11 & 0xFF, index / 2 & 0xFF);
            image.setPixel(x, y, empty ? 0 : colour);
        }
    return image;
}

TEST(EncodePng, ReadsBackExactlyByQtAndByZlib) {
    const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
    QImage translucent = Tiles(70, 40, 5, 3, QImage::Format_ARGB32);
    translucent.setPixel(3, 3, qRgba(200, 100, 50, 128));
    QImage manyTranslucent = Tiles(96, 40, 300, 0, QImage::Format_ARGB32);
    manyTranslucent.setPixel(1, 1, qRgba(9, 8, 7, 99));
    struct Case {
        const char* name;
        QImage image;
        int colourType, bitDepth;
        int translucent;  // tRNS entries of a palette
    };
    const Case cases[] = {
        {"whole map, 16 colours and empty cells", Tiles(2976, 2080, 16, 3, premultiplied), 3, 8, 1},
        {"whole map, 16 colours, full", Tiles(2976, 2080, 16, 0, premultiplied), 3, 4, 0},
        {"whole map, photographic", Tiles(2976, 2080, 4000, 4, premultiplied), 6, 8, 0},
        {"whole map, photographic, full", Tiles(2976, 2080, 4000, 0, QImage::Format_RGB32), 2, 8, 0},
        {"two colours, odd width", Tiles(37, 9, 2, 0, QImage::Format_RGB32), 3, 1, 0},
        {"one colour and empty cells", Tiles(65, 33, 1, 2, premultiplied), 3, 1, 1},
        {"four colours", Tiles(35, 11, 4, 0, QImage::Format_RGB888), 3, 2, 0},
        {"256 colours", Tiles(300, 40, 256, 0, QImage::Format_RGB32), 3, 8, 0},
        {"257 colours", Tiles(300, 40, 256, 2, premultiplied), 6, 8, 0},
        {"translucent palette entries", translucent, 3, 4, 2},
        {"translucent truecolour", manyTranslucent, 6, 8, 0},
        {"one row", Tiles(33, 1, 3, 0, QImage::Format_RGB32), 3, 2, 0},
        {"fewer rows than strips", Tiles(5, 7, 300, 0, QImage::Format_RGB32), 3, 8, 0},
        {"fewer rows than strips, truecolour", Tiles(300, 3, 4000, 0, QImage::Format_RGB32), 2, 8, 0},
    };
    int filterUses[5] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = EncodePng(c.image);
        ASSERT_FALSE(bytes.empty());
        const QImage expected = c.image.convertToFormat(QImage::Format_ARGB32);
        QImage ours;
        Png png;
        ASSERT_TRUE(DecodeWithZlib(bytes, ours, png));
        EXPECT_EQ(png.colourType, c.colourType);
        EXPECT_EQ(png.bitDepth, c.bitDepth);
        EXPECT_EQ(static_cast<int>(png.paletteAlpha.size()), c.translucent);
        const std::string layout = c.colourType != 3 ? "IHDR IDAT IEND "
                                   : c.translucent   ? "IHDR PLTE tRNS IDAT IEND "
                                                     : "IHDR PLTE IDAT IEND ";
        EXPECT_EQ(png.chunks, layout);
        EXPECT_EQ(ours, expected);
        EXPECT_EQ(DecodeWithQt(bytes), expected);
        for (int type = 0; type < 5; ++type) filterUses[type] += png.filterUses[type];
    }
    // The images make the encoder choose every filter somewhere.
    for (int type = 0; type < 5; ++type) EXPECT_GT(filterUses[type], 0) << "filter " << type;
}

// The strips, deflated apart, are one stream: a decoder that knows nothing
// of them inflates it in one go, and the same image gives the same bytes.
TEST(EncodePng, StripsJoinIntoOneStreamAndTheBytesRepeat) {
    for (const QImage& image : {Tiles(2976, 2080, 16, 3, QImage::Format_ARGB32_Premultiplied),
                                Tiles(2976, 2080, 4000, 0, QImage::Format_RGB32)}) {
        const std::vector<uint8_t> bytes = EncodePng(image);
        Png png;
        ASSERT_TRUE(ParsePng(bytes, png));
        const int bits = png.colourType == 2 ? 24 : png.bitDepth;
        std::vector<uint8_t> data;
        EXPECT_TRUE(Inflate(png.idat, (2976u * bits / 8 + 1) * 2080u, data));
        EXPECT_EQ(EncodePng(image), bytes);
        // Repeated tiles must cost far less than their pixels.
        EXPECT_LT(bytes.size(), data.size() / 4);
    }
}

}  // namespace
}  // namespace quelt
