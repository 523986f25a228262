#pragma once

#include <string>
#include <vector>

#include "core/map_grid.h"

namespace quelt::tiled {

// A cell that neither the editor's painting nor Tiled would produce.
struct CellProblem {
    int column = 0;
    int row = 0;
    std::string what;  // e.g. "Used is 2, not 0 or 1"
};

// The rules a clean map keeps, and that a Tiled tile layer can express: every
// cell is empty (all three fields 0) or used (Used = 1) with TileX and TileY
// multiples of 32 naming a tile that lies whole inside the tileset of the
// given size. Returns the cells that break them, in storage order.
std::vector<CellProblem> CheckCells(const Map& map, int tilesetWidth, int tilesetHeight);

// The cell as Tiled can hold it: a cell with Used > 0 whose tile is whole,
// aligned and inside the tileset becomes that tile with Used = 1, every other
// cell becomes empty.
MapCell RepresentableCell(const MapCell& cell, int tilesetWidth, int tilesetHeight);

// The map with every cell made representable; `changed` counts the cells
// that differ from the original.
Map RepresentableMap(const Map& map, int tilesetWidth, int tilesetHeight, int& changed);

}  // namespace quelt::tiled
