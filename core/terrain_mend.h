#pragma once

#include <string>
#include <vector>

#include "core/cell_patch.h"
#include "core/map.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"

namespace quelt {

// A cell of a set that no tile matches, and why, in the user's words
// ("no tile joins Dirt path and Water").
struct UnmatchedCell {
    CellPlace cell;
    std::string reason;
};

// What mending the whole map's terrain does: the cells that take new tiles,
// and the cells of a set that keep theirs because no tile matches, row by row.
struct TerrainMend {
    CellPatch patch;
    std::vector<UnmatchedCell> unmatched;
};

// Mends the terrain of the whole map for one corner or edge set, without
// writing the map. Each place (a corner, or an edge for an edge set) takes
// the colour that most of the set's tiles around it give; a tie goes to the
// colour that fewer places of the map have by a majority, so that a one-cell
// river or path survives. Each cell whose tile no longer matches its places
// gets one that does, from the one terrain solver: chosen as painting
// chooses, with its joining colours where no tile joins. A cell still
// unmatched keeps its tile. Tiles in no set never change, and a map without
// a seam is left as it is, so a second mend changes nothing.
TerrainMend MendTerrain(const Map& map, const TerrainSet& set);

// The same for every set in turn, each on the map as the sets before it
// left it: what Ctrl+T and `quelt-map terrain fix` do. Mixed sets are
// skipped.
TerrainMend MendTerrain(const Map& map, const std::vector<TerrainSet>& sets);

// Why no tile of `set` has the colours `wanted` at the places of its type:
// two colours that no tile joins when there are such ("no tile joins Dirt
// path and Sand", `first` named first when it is one of them, else the
// lower number first), else the colours themselves.
std::string UnmatchedReason(const TerrainSet& set, const WangId& wanted, TerrainColour first = NoTerrain);

}  // namespace quelt
