#pragma once

#include <QByteArray>

#include "core/status.h"

namespace quelt::tiled {

// The layer data compressions Tiled writes. The result is at most `limit`
// bytes: longer output is an error, so that a small input cannot blow up.
enum class Compression { Zlib, Gzip, Zstd };
Status Decompress(Compression compression, const QByteArray& input, qsizetype limit, QByteArray& output);

}  // namespace quelt::tiled
