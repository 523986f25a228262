#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/status.h"
#include "tiled_document.h"

namespace quelt::tiled {

// The layer's `count` gids as stored, flip bits included, from whichever of
// Tiled's encodings the data uses: CSV, base64 (raw, zlib, gzip or zstd:
// little-endian 32-bit numbers), XML <tile> elements or a JSON array. Too
// few or too many gids, or a number that is no gid, is an error.
Status DecodeLayerData(const LayerData& data, std::size_t count, std::vector<uint32_t>& gids);

}  // namespace quelt::tiled
