#pragma once

#include <string>

#include "core/map_grid.h"

namespace quelt::cli {

// A cell as one short token, the same in show and diff:
//   .          an empty cell (all three fields 0)
//   X,Y        a used cell (Used = 1) holding the tile at X, Y
//   [X,Y,U]    anything else, all three raw values
// No token holds a space, and the three forms cannot be taken for one another.
std::string CellToken(const MapCell& cell);

// One row of the map as text: the row number (two places wide), then the
// row's cells as tokens, each after one space.
std::string RowText(const Map& map, int row);

}  // namespace quelt::cli
