#pragma once

// The map grid's chief header: the cell record, the grid, and the built-in
// map size with a helper that allocates a map of that size.
#include "geometry.h"
#include "map.h"
#include "map_cell.h"

namespace quelt {

// A map of the built-in size (columns 0..92, rows 0..64), every cell empty.
inline Map StandardMap() {
    Map map;
    map.Allocate(StandardHighestColumn, StandardHighestRow);
    return map;
}

}  // namespace quelt
