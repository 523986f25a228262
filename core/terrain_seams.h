#pragma once

#include <vector>

#include "core/map.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"

namespace quelt {

// Two neighbouring cells of a set whose tiles disagree on a place they
// share: a corner (the cells side by side, one above the other or
// diagonal) or, for an edge set, an edge.
struct TerrainSeam {
    CellPlace cell;                             // the first of the two, row by row
    CellPlace neighbour;                        // right of it, below it, or below it diagonally
    int slot = 0;                               // the first shared place they disagree on, as a slot of `cell`
    TerrainColour colour = NoTerrain;           // what `cell`'s tile gives that place
    TerrainColour neighbourColour = NoTerrain;  // what `neighbour`'s tile gives it
};

// Every seam of the set on the map, row by row; a place that a tile leaves
// without a colour agrees with any. Empty for a mixed set.
std::vector<TerrainSeam> FindSeams(const Map& map, const TerrainSet& set);

}  // namespace quelt
