#pragma once

#include <QByteArray>

#include "core/status.h"

namespace quelt::tiled {

// The layer data compressions Tiled writes. The result is at most `limit`
// bytes: longer output is an error, so that a small input cannot blow up.
// It goes straight into `output`, which has room for limit + 1 bytes (the
// one more tells a longer stream); `produced` is its length.
enum class Compression { Zlib, Gzip, Zstd };
Status Decompress(Compression compression, const QByteArray& input, char* output, qsizetype limit, qsizetype& produced);

}  // namespace quelt::tiled
