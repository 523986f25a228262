#include "tiled_map.h"

#include "core/geometry.h"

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

MapCell CellOfGid(uint32_t gid, int tilesetColumns) {
    if (gid == 0) return EmptyCell;
    const uint32_t index = gid - 1;
    const auto columns = static_cast<uint32_t>(tilesetColumns);
    return MapCell{static_cast<int16_t>(index % columns * TileSize), static_cast<int16_t>(index / columns * TileSize),
                   1};
}

}  // namespace quelt::tiled
