#include "png_encoding.h"

#include <libdeflate.h>

#include <array>
#include <memory>

namespace quelt {
namespace {

// libdeflate's level 1: see the measurements in the README's benchmarks.
constexpr int CompressionLevel = 1;

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk: length, type, data, and the CRC-32 of type and data.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, std::size_t size) {
    PutBigEndian(out, static_cast<uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

// The rows as PNG filters them: each row is a filter byte (0, none) and its
// pixels' channels in R, G, B(, A) order.
std::vector<uint8_t> FilteredRows(const QImage& image, bool alpha) {
    const int channels = alpha ? 4 : 3;
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(image.width()) * channels;
    std::vector<uint8_t> rows(rowBytes * image.height());
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* out = rows.data() + y * rowBytes;
        *out++ = 0;
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            *out++ = static_cast<uint8_t>(qRed(in[x]));
            *out++ = static_cast<uint8_t>(qGreen(in[x]));
            *out++ = static_cast<uint8_t>(qBlue(in[x]));
            if (alpha) *out++ = static_cast<uint8_t>(qAlpha(in[x]));
        }
    }
    return rows;
}

}  // namespace

std::vector<uint8_t> EncodePng(const QImage& image) {
    // PNG stores straight (not premultiplied) alpha.
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull() || pixels.width() > 0x7FFFFFFF / 4 || pixels.height() > 0x7FFFFFFF / 4) return {};
    const std::vector<uint8_t> rows = FilteredRows(pixels, alpha);

    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(CompressionLevel), &libdeflate_free_compressor);
    if (!compressor) return {};
    std::vector<uint8_t> compressed(libdeflate_zlib_compress_bound(compressor.get(), rows.size()));
    compressed.resize(
        libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), compressed.data(), compressed.size()));
    if (compressed.empty() || compressed.size() > 0x7FFFFFFF) return {};

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(compressed.size() + 64);
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(pixels.width()));
    PutBigEndian(header, static_cast<uint32_t>(pixels.height()));
    // Bit depth 8; colour type 6 (RGBA) or 2 (RGB); deflate; adaptive
    // filtering (of which we use "none"); no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", compressed.data(), compressed.size());
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace quelt
