#pragma once

#include <string>

#include "core/map.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"

namespace quelt {

// Why no tile of `set` matches the cell `cell` of `map`, in the user's
// words, from the colours that the set's cells around it give its corners:
// two of them that no tile joins ("no tile joins Dirt path and Sand"), else
// the colours themselves ("no tile has Grass, Sand and Water at its
// corners"). Empty when no cell around it is in the set.
std::string WhyUnmatched(const Map& map, const TerrainSet& set, CellPlace cell);

}  // namespace quelt
