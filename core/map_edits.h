#pragma once

#include <vector>

#include "core/map.h"
#include "core/map_cell.h"

namespace quelt {

// Two cells match when both are empty (Used <= 0, which every view draws as
// background) or when both hold the same TileX, TileY and Used. Flood fill
// and replace-all compare cells by this rule.
inline bool CellsMatch(const MapCell& a, const MapCell& b) {
    if (a.Used <= 0 && b.Used <= 0) return true;
    return a == b;
}

// One pair of a remap: every cell that matches `from` takes `to`.
struct CellRemap {
    MapCell from;
    MapCell to;
};

// Applies all pairs at once: each cell takes the `to` of the first pair whose
// `from` it matches, as it was before any pair applied, so {A -> B, B -> A}
// swaps two tiles. Returns how many cells changed their value.
int RemapCells(Map& map, const std::vector<CellRemap>& pairs);

}  // namespace quelt
