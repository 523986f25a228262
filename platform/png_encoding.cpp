#include "png_encoding.h"

#include <zlib.h>

#include <memory>
#include <new>

#include "platform/run_in_bands.h"

namespace quelt {
namespace {

// Whole-map images are tiles repeated along each row. zlib's levels 1 to 3
// match greedily and lose up to 40% of size on them; level 4 is the first
// with lazy matching, within a few percent of the best, and higher levels
// add time for under one percent (see the README's benchmarks).
constexpr int CompressionLevel = 4;
// The rows are deflated in this many strips, each on a thread of its own,
// and the pieces joined into one stream (each strip but the last ends on a
// byte boundary with a sync flush). A fixed count keeps the output the same
// on every machine; each strip starts with an empty window, which costs
// about one percent of size.
constexpr int Strips = 8;
constexpr qsizetype MaxPixelBytes = qsizetype(1) << 30;

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk is its data's length, its type, the data, and the CRC-32 of type
// and data. BeginChunk writes the first two; the caller appends the data.
std::size_t BeginChunk(std::vector<uint8_t>& out, const char (&type)[5]) {
    PutBigEndian(out, 0);
    out.insert(out.end(), type, type + 4);
    return out.size() - 4;
}

void EndChunk(std::vector<uint8_t>& out, std::size_t typeAt) {
    const auto size = static_cast<uint32_t>(out.size() - typeAt - 4);
    for (int i = 0; i < 4; ++i) out[typeAt - 4 + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    PutBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, size + 4)));
}

// One row as PNG stores it: filter byte 0 (none), then R, G, B(, A).
void PutRow(const QRgb* in, int width, bool alpha, uint8_t* out) {
    *out++ = 0;
    for (int x = 0; x < width; ++x) {
        *out++ = static_cast<uint8_t>(qRed(in[x]));
        *out++ = static_cast<uint8_t>(qGreen(in[x]));
        *out++ = static_cast<uint8_t>(qBlue(in[x]));
        if (alpha) *out++ = static_cast<uint8_t>(qAlpha(in[x]));
    }
}

struct Strip {
    // Not zero-filled: of the room for the worst case only the part that
    // deflate writes is ever touched.
    std::unique_ptr<uint8_t[]> deflated;
    std::size_t size = 0;
    uLong adler = adler32(0, nullptr, 0);
    uLong length = 0;
};

// Rows [first, last) as a piece of a raw deflate stream, with the Adler-32
// of their bytes. Rows are converted one at a time into a small buffer, so
// no second copy of the image is made. Runs on a worker thread: running out
// of memory leaves the strip failed rather than throwing.
bool DeflateRows(const QImage& image, bool alpha, int first, int last, bool final, Strip& strip) {
    // Only a strip of an image lower than eight rows can be empty, and
    // never the last one.
    if (first == last) return true;
    z_stream stream{};
    if (deflateInit2(&stream, CompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    const int width = image.width();
    const std::size_t rowSize = 1 + static_cast<std::size_t>(width) * (alpha ? 4 : 3);
    const std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowSize]);
    strip.length = static_cast<uLong>(rowSize) * static_cast<uLong>(last - first);
    // Room for everything plus the sync flush's empty block.
    const uLong room = deflateBound(&stream, strip.length) + 16;
    strip.deflated.reset(new (std::nothrow) uint8_t[room]);
    bool ok = row && strip.deflated;
    if (ok) {
        stream.next_out = strip.deflated.get();
        stream.avail_out = static_cast<uInt>(room);
    }
    for (int y = first; ok && y < last; ++y) {
        PutRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, alpha, row.get());
        strip.adler = adler32(strip.adler, row.get(), static_cast<uInt>(rowSize));
        stream.next_in = row.get();
        stream.avail_in = static_cast<uInt>(rowSize);
        const int flush = y + 1 < last ? Z_NO_FLUSH : final ? Z_FINISH : Z_SYNC_FLUSH;
        ok = deflate(&stream, flush) == (flush == Z_FINISH ? Z_STREAM_END : Z_OK) && stream.avail_in == 0;
    }
    strip.size = ok ? room - stream.avail_out : 0;
    deflateEnd(&stream);
    return ok;
}

}  // namespace

std::vector<uint8_t> EncodePng(const QImage& image) {
    // PNG stores straight (not premultiplied) alpha.
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull() || pixels.sizeInBytes() > MaxPixelBytes) return {};

    std::vector<Strip> strips(Strips);
    const int height = pixels.height();
    const bool deflated = RunInBands(Strips, [&](int i) {
        return DeflateRows(pixels, alpha, height * i / Strips, height * (i + 1) / Strips, i == Strips - 1, strips[i]);
    });
    if (!deflated) return {};

    std::size_t deflatedSize = 0;
    for (const Strip& strip : strips) deflatedSize += strip.size;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(deflatedSize + 64);
    std::size_t chunk = BeginChunk(png, "IHDR");
    PutBigEndian(png, static_cast<uint32_t>(pixels.width()));
    PutBigEndian(png, static_cast<uint32_t>(pixels.height()));
    // Bit depth 8; colour type 6 (RGBA) or 2 (RGB); deflate; adaptive
    // filtering (of which every row uses "none"); no interlace.
    png.insert(png.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
    EndChunk(png, chunk);

    // One zlib stream: header (deflate, 32 KiB window, a fast level), the
    // pieces, and the Adler-32 of all the rows.
    chunk = BeginChunk(png, "IDAT");
    png.insert(png.end(), {0x78, 0x5E});
    uLong adler = adler32(0, nullptr, 0);
    for (const Strip& strip : strips) {
        png.insert(png.end(), strip.deflated.get(), strip.deflated.get() + strip.size);
        adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.length));
    }
    PutBigEndian(png, static_cast<uint32_t>(adler));
    EndChunk(png, chunk);
    EndChunk(png, BeginChunk(png, "IEND"));
    return png;
}

}  // namespace quelt
