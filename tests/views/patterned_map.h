#pragma once

#include "core/map_grid.h"

namespace quelt::testing {

// Every cell used, each with a tile of its own place, so that any cell
// drawn in the wrong place shows.
inline Map Patterned() {
    Map map = StandardMap();
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c)
            map.Cell(c, r) = MapCell{static_cast<int16_t>((c + 2 * r) % 10 * 32), static_cast<int16_t>(r % 3 * 32), 1};
    return map;
}

}  // namespace quelt::testing
