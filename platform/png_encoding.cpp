#include "png_encoding.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>

#include "platform/png_filters.h"
#include "platform/png_palette.h"
#include "platform/run_in_bands.h"

namespace quelt {
namespace {

// The rows are deflated in this many strips, each on a thread of its own,
// and the pieces joined into one stream (each strip but the last ends on a
// byte boundary with a sync flush). A fixed count keeps the output the same
// on every machine. Each strip starts with the previous strip's last 32 KiB
// as its dictionary, so a match may reach back across the joint just as in
// a stream deflated in one piece.
constexpr int Strips = 8;
constexpr uInt Window = 32768;
constexpr qsizetype MaxPixelBytes = qsizetype(1) << 30;

// How the image's pixels become a PNG's row bytes.
struct Layout {
    uint8_t colourType = 6;  // 2 RGB, 3 palette, 6 RGBA
    int bitDepth = 8;
    int pixelBits = 32;
    std::size_t rowBytes = 0;
    const PaletteIndex* palette = nullptr;
    // zlib's level, and for palette rows a longer search than the level's.
    int level = 5;
    bool longMatches = false;
};

// The levels are those that pay on whole-map renders (bench/render_bench.py):
// truecolour rows gain 0.4 % from level 5 to 6 for a third more time, and
// less past it; palette rows gain about 10 % from level 6 to 9 but at twice
// the time, and level 7 searching up to the longest match takes most of that
// gain at level 6's time.
Layout LayoutFor(int width, const PngColours& colours, const PaletteIndex* index) {
    Layout layout;
    const std::size_t size = colours.palette.size();
    if (!size) {
        layout.colourType = colours.opaque ? 2 : 6;
        layout.pixelBits = colours.opaque ? 24 : 32;
    } else {
        layout.colourType = 3;
        layout.bitDepth = size <= 2 ? 1 : size <= 4 ? 2 : size <= 16 ? 4 : 8;
        layout.pixelBits = layout.bitDepth;
        layout.palette = index;
        layout.level = 7;
        layout.longMatches = true;
    }
    layout.rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(layout.pixelBits) + 7) / 8;
    return layout;
}

// One row's pixels as PNG stores them, before filtering.
void PutRow(const QRgb* in, int width, const Layout& layout, uint8_t* out) {
    if (layout.palette) {
        const int depth = layout.bitDepth;
        const int perByte = 8 / depth;
        for (int x = 0; x < width; x += perByte) {
            unsigned byte = 0;
            for (int i = 0; i < perByte; ++i)
                byte = (byte << depth) | (x + i < width ? static_cast<unsigned>(layout.palette->Find(in[x + i])) : 0u);
            *out++ = static_cast<uint8_t>(byte);
        }
        return;
    }
    const bool alpha = layout.colourType == 6;
    for (int x = 0; x < width; ++x) {
        *out++ = static_cast<uint8_t>(qRed(in[x]));
        *out++ = static_cast<uint8_t>(qGreen(in[x]));
        *out++ = static_cast<uint8_t>(qBlue(in[x]));
        if (alpha) *out++ = static_cast<uint8_t>(qAlpha(in[x]));
    }
}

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

// Filters the image's rows one after another, each against the one above.
class RowSource {
public:
    RowSource(const QImage& image, const Layout& layout, int first)
        : image_(image),
          layout_(layout),
          filter_(layout.rowBytes, std::max(1, layout.pixelBits / 8)),
          row_(layout.rowBytes),
          prior_(layout.rowBytes),
          next_(first) {
        if (first > 0) Put(first - 1, prior_.data());
    }
    // The next row as stored: filter type and filtered bytes, rowBytes + 1.
    const uint8_t* Next() {
        Put(next_++, row_.data());
        const uint8_t* stored = filter_.Filter(row_.data(), prior_.data());
        row_.swap(prior_);
        return stored;
    }

private:
    void Put(int y, uint8_t* out) {
        PutRow(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), image_.width(), layout_, out);
    }
    const QImage& image_;
    const Layout& layout_;
    RowFilter filter_;
    std::vector<uint8_t> row_, prior_;
    int next_;
};

struct Strip {
    // Not zero-filled: of the room for the worst case only the part that
    // deflate writes is ever touched.
    std::unique_ptr<uint8_t[]> deflated;
    std::size_t size = 0;
    uLong adler = adler32(0, nullptr, 0);
    uLong length = 0;
};

// The stored rows [first, last) that end just before `last`, at most one
// window's worth: what a decoder holds in its window when row `last` starts.
std::vector<uint8_t> WindowBefore(const QImage& image, const Layout& layout, int last) {
    const std::size_t stored = layout.rowBytes + 1;
    const int rows =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(last), (Window + stored - 1) / stored));
    RowSource source(image, layout, last - rows);
    std::vector<uint8_t> window;
    window.reserve(stored * static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const uint8_t* row = source.Next();
        window.insert(window.end(), row, row + stored);
    }
    if (window.size() > Window) window.erase(window.begin(), window.end() - Window);
    return window;
}

// Rows [first, last) as a piece of a raw deflate stream, with the Adler-32
// of their bytes. Rows are made one at a time, so no second copy of the
// image is made. Runs on a worker thread: a failure (running out of memory
// included) leaves the strip failed.
bool DeflateRows(const QImage& image, const Layout& layout, int first, int last, bool final, Strip& strip) {
    // Only a strip of an image lower than eight rows can be empty, and
    // never the last one.
    if (first == last) return true;
    RowSource source(image, layout, first);
    const std::vector<uint8_t> window = WindowBefore(image, layout, first);
    z_stream stream{};
    // Raw deflate (the zlib header and check are written around the pieces);
    // Z_FILTERED, as libpng uses on filtered rows, drops matches of five
    // bytes or fewer, which on filtered bytes cost more than their literals.
    if (deflateInit2(&stream, layout.level, Z_DEFLATED, -15, 9, Z_FILTERED) != Z_OK) return false;
    const std::size_t stored = layout.rowBytes + 1;
    strip.length = static_cast<uLong>(stored) * static_cast<uLong>(last - first);
    // Room for everything plus the sync flush's empty block.
    const uLong room = deflateBound(&stream, strip.length) + 16;
    strip.deflated.reset(new (std::nothrow) uint8_t[room]);
    // Level 7 stops at matches of 128 bytes; palette rows of tiles repeat in
    // far longer runs, and taking the longest match (258) costs no time.
    if (layout.longMatches) deflateTune(&stream, 8, 32, 258, 256);
    bool ok = strip.deflated && (window.empty() || deflateSetDictionary(&stream, window.data(),
                                                                        static_cast<uInt>(window.size())) == Z_OK);
    stream.next_out = strip.deflated.get();
    stream.avail_out = static_cast<uInt>(room);
    for (int y = first; ok && y < last; ++y) {
        const uint8_t* row = source.Next();
        strip.adler = adler32(strip.adler, row, static_cast<uInt>(stored));
        stream.next_in = const_cast<uint8_t*>(row);
        stream.avail_in = static_cast<uInt>(stored);
        const int flush = y + 1 < last ? Z_NO_FLUSH : final ? Z_FINISH : Z_SYNC_FLUSH;
        ok = deflate(&stream, flush) == (flush == Z_FINISH ? Z_STREAM_END : Z_OK) && stream.avail_in == 0;
    }
    strip.size = ok ? room - stream.avail_out : 0;
    deflateEnd(&stream);
    return ok;
}

// The zlib header's second byte: the level's class (FLEVEL) and the check
// bits that make the two bytes a multiple of 31.
uint8_t ZlibFlags(int level) {
    const int levelClass = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    const int flags = levelClass << 6;
    return static_cast<uint8_t>(flags + (31 - (0x78 * 256 + flags) % 31) % 31);
}

}  // namespace

std::vector<uint8_t> EncodePng(const QImage& image) {
    // PNG stores straight (not premultiplied) alpha.
    const QImage pixels = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull() || pixels.sizeInBytes() > MaxPixelBytes) return {};

    const PngColours colours = FindPngColours(pixels);
    const PaletteIndex index(colours.palette);
    const Layout layout = LayoutFor(pixels.width(), colours, &index);

    std::vector<Strip> strips(Strips);
    const int height = pixels.height();
    const bool deflated = RunInBands(Strips, [&](int i) {
        return DeflateRows(pixels, layout, height * i / Strips, height * (i + 1) / Strips, i == Strips - 1,
                           strips[static_cast<std::size_t>(i)]);
    });
    if (!deflated) return {};

    std::size_t deflatedSize = 0;
    for (const Strip& strip : strips) deflatedSize += strip.size;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(deflatedSize + 3 * colours.palette.size() + 128);
    std::size_t chunk = BeginChunk(png, "IHDR");
    PutBigEndian(png, static_cast<uint32_t>(pixels.width()));
    PutBigEndian(png, static_cast<uint32_t>(pixels.height()));
    // Bit depth, colour type, deflate, adaptive filtering, no interlace.
    png.insert(png.end(), {static_cast<uint8_t>(layout.bitDepth), layout.colourType, 0, 0, 0});
    EndChunk(png, chunk);

    if (layout.palette) {
        chunk = BeginChunk(png, "PLTE");
        for (QRgb colour : colours.palette)
            png.insert(png.end(), {static_cast<uint8_t>(qRed(colour)), static_cast<uint8_t>(qGreen(colour)),
                                   static_cast<uint8_t>(qBlue(colour))});
        EndChunk(png, chunk);
        // The alpha of the leading translucent entries; the rest are opaque.
        if (colours.translucent > 0) {
            chunk = BeginChunk(png, "tRNS");
            for (int i = 0; i < colours.translucent; ++i)
                png.push_back(static_cast<uint8_t>(qAlpha(colours.palette[static_cast<std::size_t>(i)])));
            EndChunk(png, chunk);
        }
    }

    // One zlib stream: header (deflate, 32 KiB window), the pieces, and the
    // Adler-32 of all the rows.
    chunk = BeginChunk(png, "IDAT");
    png.insert(png.end(), {0x78, ZlibFlags(layout.level)});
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
