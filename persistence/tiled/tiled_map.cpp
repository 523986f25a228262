/*
 * Converts between map cells, which name a tile by its pixel position, and the row-by-row tile
 * numbers of a Tiled layer. CellOfTile undoes GidOfCell once the 1 that gids add is taken off.
 */
#include "tiled_map.h"

#include "core/geometry.h"
#include "core/grid_math.h"

namespace quelt::tiled {

uint32_t GidOfCell(const MapCell& cell, int tilesetColumns) {
    if (cell.Used == 0) return 0;
    const auto column = static_cast<uint32_t>(cell.TileX / TileSize);
    const auto row = static_cast<uint32_t>(cell.TileY / TileSize);
    return 1 + row * static_cast<uint32_t>(tilesetColumns) + column;
}

Gids GidsOfMap(const Map& map, int tilesetColumns) {
    Gids gids;
    gids.reserve(map.Cells().size());
    for (const MapCell& cell : map.Cells()) gids.push_back(GidOfCell(cell, tilesetColumns));
    return gids;
}

std::optional<MapCell> CellOfTile(long long index, long long tilesetColumns) {
    // With 8 columns, index 10 gives x = 2 * 32 = 64 and y = 1 * 32 = 32.
    const long long x = index % tilesetColumns * TileSize, y = index / tilesetColumns * TileSize;
    if (!FitsInt16(static_cast<double>(x)) || !FitsInt16(static_cast<double>(y))) return std::nullopt;
    return MapCell{static_cast<int16_t>(x), static_cast<int16_t>(y), CellUsed};
}

}  // namespace quelt::tiled
