#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/map_grid.h"

namespace quelt::tiled {

// What Tiled is told about the one tileset: the image as a path relative to
// the map file's folder (with '/' as Tiled writes it), its size in pixels and
// the name shown in Tiled's tileset list.
struct TilesetImage {
    std::string source;
    std::string name;
    int width = 0;
    int height = 0;

    int Columns() const { return width / TileSize; }
    int Rows() const { return height / TileSize; }
};

// One gid per cell in storage order (row by row, column fastest), as a tile
// layer holds them: 0 for an empty cell, else 1 + the tile's index in the
// tileset counted row by row.
using Gids = std::vector<uint32_t>;

// Gid of a cell that Tiled can hold (see map_check.h): the caller has checked
// that the cell is empty or names a whole, aligned tile inside the tileset.
uint32_t GidOfCell(const MapCell& cell, int tilesetColumns);
Gids GidsOfMap(const Map& map, int tilesetColumns);

// The used cell naming tile `index` (counted row by row from 0) of a tileset
// with that many columns, or nothing when the tile's position does not fit
// the map file's 16-bit coordinates.
std::optional<MapCell> CellOfTile(long long index, long long tilesetColumns);

}  // namespace quelt::tiled
