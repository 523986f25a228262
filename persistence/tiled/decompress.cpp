/*
 * Unpacks zlib, gzip or zstd data into the caller's buffer in one go. Decompress picks the
 * decoder, and both decoders follow the same rule: exactly one complete stream, no longer than the
 * limit, with nothing after it. The length is set only on success, while the buffer may already
 * hold partial output when an error is returned.
 */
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
Status Inflate(const QByteArray& input, int windowBits, const char* name, char* output, qsizetype limit,
               qsizetype& size) {
    // Zeroed so that zlib uses its default allocators.
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) return Status::Error(std::string(name) + ": zlib failed to start");
    // Made only after a successful start, so that each return below releases zlib's state exactly
    // once.
    std::unique_ptr<z_stream, int (*)(z_stream*)> closer(&stream, inflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output);
    // With a limit of 400, 401 bytes are offered: a stream of 400 ends normally, while one of 500
    // stops with 401 produced and is refused as too long.
    stream.avail_out = static_cast<uInt>(limit + 1);
    const int result = inflate(&stream, Z_FINISH);
    const auto produced = static_cast<qsizetype>(stream.total_out);
    if (result == Z_STREAM_END) {
        // Needed even at a proper end, since a stream of exactly limit + 1 bytes fits the buffer
        // and ends normally.
        if (produced > limit) return Status::Error(std::string(name) + " data: " + TooLong);
        if (stream.avail_in > 0) return Status::Error(std::string(name) + " data " + JunkAfterEnd(stream.avail_in));
        size = produced;
        return Status::Ok();
    }
    // Tested before Z_BUF_ERROR, which zlib also returns when the output is full; otherwise an
    // overlong stream would be called truncated.
    if (produced > limit) return Status::Error(std::string(name) + " data: " + TooLong);
    if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0))
        return Status::Error(std::string(name) + " data is truncated");
    return Status::Error(std::string(name) + " data is corrupt" + (stream.msg ? std::string(": ") + stream.msg : ""));
}

Status InflateZstd(const QByteArray& input, char* output, qsizetype limit, qsizetype& size) {
    std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream) return Status::Error("zstd failed to start");
    ZSTD_inBuffer in{input.constData(), static_cast<size_t>(input.size()), 0};
    ZSTD_outBuffer out{output, static_cast<size_t>(limit + 1), 0};
    // Starts non-zero so that empty input, which never enters the loop, is reported as truncated.
    size_t result = 1;
    while (in.pos < in.size && out.pos < out.size) {
        result = ZSTD_decompressStream(stream.get(), &out, &in);
        if (ZSTD_isError(result))
            return Status::Error(std::string("zstd data is corrupt: ") + ZSTD_getErrorName(result));
        if (result == 0) break;  // one whole frame, as Tiled writes
    }
    // Must come before the truncation test: a full buffer also ends the loop with a non-zero
    // result.
    if (static_cast<qsizetype>(out.pos) > limit) return Status::Error(std::string("zstd data: ") + TooLong);
    if (result != 0) return Status::Error("zstd data is truncated");
    // A second zstd frame counts as junk too, because the loop stops at the end of the first.
    if (in.pos < in.size) return Status::Error("zstd data " + JunkAfterEnd(in.size - in.pos));
    size = static_cast<qsizetype>(out.pos);
    return Status::Ok();
}

}  // namespace

Status Decompress(Compression compression, const QByteArray& input, char* output, qsizetype limit,
                  qsizetype& produced) {
    switch (compression) {
        case Compression::Zlib: return Inflate(input, 15, "zlib", output, limit, produced);
        case Compression::Gzip: return Inflate(input, 15 + 16, "gzip", output, limit, produced);
        case Compression::Zstd: return InflateZstd(input, output, limit, produced);
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return Status::Error("unknown compression");
}

}  // namespace quelt::tiled
