#include "image_reading.h"

#include <QFile>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input_file.h"

namespace quelt {
namespace {

constexpr int FileHeaderSize = 14;

uint32_t Little(const QByteArray& bytes, int at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The bytes of a device in blocks, so that a file of any size is walked in
// little memory.
class ByteReader {
public:
    explicit ByteReader(QIODevice& device) : device_(device) {}
    bool Next(uint8_t& byte) {
        if (at_ == block_.size()) {
            block_ = device_.read(64 * 1024);
            at_ = 0;
            if (block_.isEmpty()) return false;
        }
        byte = static_cast<uint8_t>(block_[at_++]);
        return true;
    }

private:
    QIODevice& device_;
    QByteArray block_;
    qsizetype at_ = 0;
};

// Walks RLE4 or RLE8 data (pairs of a count and a value, with escapes for
// the end of a line, the end of the bitmap, a jump and literal pixels) and
// says whether it gives every pixel of the bitmap.
Status CheckRunLengths(ByteReader& data, int64_t width, int64_t height, bool fourBits) {
    const Status leftOut = Status::Error("its run-length pixel data leaves pixels out");
    int64_t x = 0, y = 0;
    uint8_t count = 0, value = 0;
    while (data.Next(count) && data.Next(value)) {
        if (count > 0) {
            x = std::min(width, x + count);
        } else if (value == 0) {  // end of a line
            if (x < width) return leftOut;
            x = 0;
            ++y;
        } else if (value == 1) {  // end of the bitmap
            return y >= height || (y == height - 1 && x == width) ? Status::Ok() : leftOut;
        } else if (value == 2) {  // a jump over pixels
            return leftOut;
        } else {  // `value` literal pixels, padded to a 16-bit boundary
            const int bytes = fourBits ? (value + 1) / 2 : value;
            uint8_t skipped = 0;
            bool whole = true;
            for (int i = 0; i < bytes + (bytes & 1) && whole; ++i) whole = data.Next(skipped);
            if (!whole) break;
            x = std::min(width, x + value);
        }
        if (y >= height) return Status::Ok();
    }
    return Status::Error("its run-length pixel data ends before the last pixel");
}

// Skips a chain of GIF data sub-blocks (a length byte, that many bytes),
// up to and with the empty block that ends it.
bool SkipSubBlocks(ByteReader& data) {
    uint8_t length = 0;
    uint8_t skipped = 0;
    while (data.Next(length)) {
        if (length == 0) return true;
        for (int i = 0; i < length; ++i)
            if (!data.Next(skipped)) return false;
    }
    return false;
}

bool Skip(ByteReader& data, int count) {
    uint8_t skipped = 0;
    for (int i = 0; i < count; ++i)
        if (!data.Next(skipped)) return false;
    return true;
}

// Walks a GIF's blocks up to the end of its first image's data, the image
// that Qt's reader gives. Qt takes a GIF cut short and leaves the pixels it
// lacks as the background.
Status CheckGifBlocks(ByteReader& data) {
    const Status cut = Status::Error("its GIF image data ends before the image does");
    uint8_t packed = 0;
    if (!Skip(data, 10) || !data.Next(packed) || !Skip(data, 2)) return cut;  // header, screen descriptor
    if (packed & 0x80 && !Skip(data, 3 << ((packed & 7) + 1))) return cut;    // the global colour table
    uint8_t block = 0;
    while (data.Next(block)) {
        if (block == 0x21) {  // an extension: its label, then sub-blocks
            if (!Skip(data, 1) || !SkipSubBlocks(data)) return cut;
        } else if (block == 0x2C) {  // an image: its descriptor, colours, code size and data
            if (!Skip(data, 8) || !data.Next(packed)) return cut;
            if (packed & 0x80 && !Skip(data, 3 << ((packed & 7) + 1))) return cut;
            if (!Skip(data, 1) || !SkipSubBlocks(data)) return cut;
            return Status::Ok();
        } else if (block == 0x3B) {  // the trailer, before any image
            return Status::Ok();     // Qt refuses it
        } else {
            return Status::Ok();  // no GIF block: Qt decides
        }
    }
    return cut;
}

Status CheckGif(QIODevice& device) {
    const qint64 start = device.pos();
    ByteReader data(device);
    const Status complete = CheckGifBlocks(data);
    if (!device.seek(start)) return Status::Error("it cannot be read");
    return complete;
}

std::string Thousands(long long count) {
    std::string digits = std::to_string(count);
    for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace

Status CheckPixelData(QIODevice& device) {
    if (device.isSequential()) return Status::Ok();
    const QByteArray header = device.peek(FileHeaderSize + 40);
    if (header.startsWith("GIF87a") || header.startsWith("GIF89a")) return CheckGif(device);
    if (header.size() < FileHeaderSize + 16 || !header.startsWith("BM")) return Status::Ok();  // Qt decides
    const uint32_t offset = Little(header, 10, 4);
    const uint32_t infoSize = Little(header, 14, 4);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    if (infoSize == 12) {  // OS/2 core header: 16-bit sizes
        width = Little(header, 18, 2);
        height = Little(header, 20, 2);
        bits = Little(header, 24, 2);
    } else if (header.size() >= FileHeaderSize + 20) {
        width = static_cast<int32_t>(Little(header, 18, 4));
        height = static_cast<int32_t>(Little(header, 22, 4));
        bits = Little(header, 28, 2);
        compression = Little(header, 30, 4);
    }
    height = std::abs(height);                                        // negative: stored top row first
    if (width <= 0 || height == 0 || bits == 0) return Status::Ok();  // Qt refuses these itself
    const int64_t available = device.size() - device.pos() - offset;
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (compression == 1 || compression == 2) {
        if (available <= 0) return Status::Error("its run-length pixel data is missing");
        const qint64 start = device.pos();
        if (!device.seek(start + offset)) return Status::Error("it cannot be read");
        ByteReader data(device);
        const Status complete = CheckRunLengths(data, width, height, compression == 2);
        if (!device.seek(start)) return Status::Error("it cannot be read");
        return complete;
    }
    if (compression != 0 && compression != 3 && compression != 6) return Status::Ok();
    // Compared by division: a hostile header's product need not fit.
    const int64_t stride = (width * bits + 31) / 32 * 4;
    if (available < 0 || available / height < stride) {
        const std::string needed = height <= INT64_MAX / stride ? std::to_string(stride * height) : "far more";
        return Status::Error("its pixel data is " + std::to_string(std::max<int64_t>(available, 0)) +
                             " bytes, shorter than the " + needed + " bytes that its " + size + " header needs");
    }
    return Status::Ok();
}

Status ReadImage(QIODevice& device, QImage& image, const ImageSizeCheck& fits) {
    if (Status complete = CheckPixelData(device); !complete) return complete;
    QImageReader reader(&device);
    // The header's size, judged before a pixel is decoded.
    if (const QSize size = reader.size(); fits && size.isValid())
        if (Status status = fits(size); !status) return status;
    QImage read;
    if (!reader.read(&read)) return Status::Error(reader.errorString().toStdString());
    if (fits)
        if (Status status = fits(read.size()); !status) return status;
    image = std::move(read);
    return Status::Ok();
}

Status ReadImageFile(const std::string& path, QImage& image, const ImageSizeCheck& fits) {
    QFile file;
    if (Status status = OpenInputFile(path, file); !status) return status;
    return ReadImage(file, image, fits);
}

long long MaxTilesetPixels() {
    const long long megabytes = QImageReader::allocationLimit();
    return megabytes > 0 ? (megabytes << 20) / 4 : 0;
}

Status CheckTilesetPixels(QSize size) {
    const long long most = MaxTilesetPixels();
    const long long pixels = static_cast<long long>(size.width()) * size.height();
    if (most == 0 || pixels <= most) return Status::Ok();
    return Status::Error("it is " + Thousands(size.width()) + " x " + Thousands(size.height()) +
                         " pixels, more than the " + Thousands(most) + " pixels (" +
                         std::to_string(QImageReader::allocationLimit()) +
                         " MiB of 32-bit pixels) of the largest image that the editor loads");
}

Status ReadTilesetImage(const std::string& path, QImage& tileset) {
    return ReadImageFile(path, tileset, CheckTilesetPixels);
}

}  // namespace quelt
