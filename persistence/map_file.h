#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/map_grid.h"
#include "core/status.h"

namespace quelt {

// The map file: every cell as a 6-byte record (TileX, TileY, Used, each a
// little-endian signed 16-bit number) in storage order, with no header,
// padding or trailer. The built-in 93 x 65 map is 36,270 bytes.
constexpr std::size_t CellRecordSize = 6;
constexpr std::size_t MapFileSize = static_cast<std::size_t>(StandardCellCount) * CellRecordSize;

// The file image of the map, independent of the host's byte order.
std::vector<uint8_t> EncodeMap(const Map& map);

// Overwrites the map's file image from its first byte with `size` bytes of
// `data` (a shorter input leaves the later bytes of the map as they were;
// bytes beyond the map's image are ignored). No field is validated.
void DecodeMap(Map& map, const uint8_t* data, std::size_t size);

// Reads up to the map's image size from offset 0 of an open binary stream into
// the map. A short or empty stream is no failure. A read error is: the bytes
// that arrived before it stay in the map.
Status ReadMap(Map& map, std::istream& in);

}  // namespace quelt
