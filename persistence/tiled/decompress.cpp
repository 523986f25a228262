#include "decompress.h"

#include <zlib.h>
#include <zstd.h>

#include <memory>
#include <string>

namespace quelt::tiled {
namespace {

const char* TooLong = "it holds more data than the layer has cells";

// Bytes after the end of the compressed stream: a corrupt or spliced file,
// refused rather than ignored.
std::string JunkAfterEnd(std::size_t bytes) {
    return "goes on for " + std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes") + " after its end";
}

// zlib's inflate for zlib (windowBits 15) and gzip (15 + 16) streams.
Status Inflate(const QByteArray& input, int windowBits, const char* name, qsizetype limit, QByteArray& output) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) return Status::Error(std::string(name) + ": zlib failed to start");
    std::unique_ptr<z_stream, int (*)(z_stream*)> closer(&stream, inflateEnd);
    output.resize(limit + 1);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = inflate(&stream, Z_FINISH);
    const auto produced = static_cast<qsizetype>(stream.total_out);
    if (result == Z_STREAM_END) {
        if (produced > limit) return Status::Error(std::string(name) + " data: " + TooLong);
        if (stream.avail_in > 0) return Status::Error(std::string(name) + " data " + JunkAfterEnd(stream.avail_in));
        output.resize(produced);
        return Status::Ok();
    }
    if (produced > limit) return Status::Error(std::string(name) + " data: " + TooLong);
    if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0))
        return Status::Error(std::string(name) + " data is truncated");
    return Status::Error(std::string(name) + " data is corrupt" + (stream.msg ? std::string(": ") + stream.msg : ""));
}

Status InflateZstd(const QByteArray& input, qsizetype limit, QByteArray& output) {
    std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream) return Status::Error("zstd failed to start");
    output.resize(limit + 1);
    ZSTD_inBuffer in{input.constData(), static_cast<size_t>(input.size()), 0};
    ZSTD_outBuffer out{output.data(), static_cast<size_t>(output.size()), 0};
    size_t result = 1;
    while (in.pos < in.size && out.pos < out.size) {
        result = ZSTD_decompressStream(stream.get(), &out, &in);
        if (ZSTD_isError(result))
            return Status::Error(std::string("zstd data is corrupt: ") + ZSTD_getErrorName(result));
        if (result == 0) break;  // one whole frame, as Tiled writes
    }
    if (static_cast<qsizetype>(out.pos) > limit) return Status::Error(std::string("zstd data: ") + TooLong);
    if (result != 0) return Status::Error("zstd data is truncated");
    if (in.pos < in.size) return Status::Error("zstd data " + JunkAfterEnd(in.size - in.pos));
    output.resize(static_cast<qsizetype>(out.pos));
    return Status::Ok();
}

}  // namespace

Status Decompress(Compression compression, const QByteArray& input, qsizetype limit, QByteArray& output) {
    switch (compression) {
        case Compression::Zlib: return Inflate(input, 15, "zlib", limit, output);
        case Compression::Gzip: return Inflate(input, 15 + 16, "gzip", limit, output);
        case Compression::Zstd: return InflateZstd(input, limit, output);
    }
    return Status::Error("unknown compression");
}

}  // namespace quelt::tiled
