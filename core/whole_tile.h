#pragma once

#include "core/geometry.h"
#include "core/map_cell.h"

namespace quelt {

// Whether the cell's tile position lies on the 32-pixel tile grid.
constexpr bool TileAligned(const MapCell& cell) { return cell.TileX % TileSize == 0 && cell.TileY % TileSize == 0; }

// Whether the cell's 32 x 32 tile lies wholly inside an image of that size.
constexpr bool TileInside(const MapCell& cell, int width, int height) {
    return cell.TileX >= 0 && cell.TileY >= 0 && cell.TileX + TileSize <= width && cell.TileY + TileSize <= height;
}

// Whether the cell shows one whole tile of the tileset: it is used
// (Used > 0) and names an aligned tile that lies wholly inside the tileset.
constexpr bool ShowsWholeTile(const MapCell& cell, int tilesetWidth, int tilesetHeight) {
    return cell.Used > 0 && TileAligned(cell) && TileInside(cell, tilesetWidth, tilesetHeight);
}

}  // namespace quelt
