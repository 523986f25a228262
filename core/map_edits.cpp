#include "map_edits.h"

namespace quelt {

int RemapCells(Map& map, const std::vector<CellRemap>& pairs) {
    int changed = 0;
    for (MapCell& cell : map.Cells()) {
        for (const CellRemap& pair : pairs) {
            if (!CellsMatch(cell, pair.from)) continue;
            if (cell != pair.to) {
                cell = pair.to;
                ++changed;
            }
            break;
        }
    }
    return changed;
}

}  // namespace quelt
