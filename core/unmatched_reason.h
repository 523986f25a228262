#pragma once

#include <string>

#include "core/map.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"

namespace quelt {

// Why no tile of `set` matches the cell `cell` of `map`, in the user's
// words (UnmatchedReason), from the colours that the set's cells around it
// give its places (corners, or edges for an edge set): two of them that no
// tile joins ("no tile joins Dirt path and Sand", `first` named first when
// it is one of them), else the colours place by place. Empty when no cell
// around it is in the set.
std::string WhyUnmatched(const Map& map, const TerrainSet& set, CellPlace cell, TerrainColour first = NoTerrain);

}  // namespace quelt
