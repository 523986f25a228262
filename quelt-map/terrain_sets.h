#pragma once

#include <string>
#include <vector>

#include "core/terrain_mend.h"
#include "core/terrain_seams.h"
#include "core/terrain_set.h"
#include "core/tileset.h"
#include "persistence/tiled/map_check.h"

namespace quelt::cli {

// The .tsx named after the tileset image, in its folder: Tiles.bmp ->
// Tiles.tsx. It is an input of the commands that read terrain.
std::string TerrainPathOf(const std::string& tilesPath);

// The terrain sets of the tileset loaded from `tilesPath`, as the editor
// has them. Prints why a set is left out; when there is no .tsx or no
// usable set, prints the reason and returns InputProblem.
int UsableTerrainSets(const std::string& tilesPath, const Tileset& tileset);

// A slot as messages name it: "top-left corner", "right edge".
std::string PlaceName(int slot);

// A seam with the set it is in.
struct SetSeam {
    const TerrainSet* set;
    TerrainSeam seam;
};

// The seams of every set, set by set.
std::vector<SetSeam> FindSeams(const Map& map, const std::vector<TerrainSet>& sets);

// The seams as messages give them, one per seam, at its first cell.
std::vector<tiled::CellProblem> SeamProblems(const std::vector<SetSeam>& seams);

// The cells no tile matches, as messages give them.
std::vector<tiled::CellProblem> UnmatchedProblems(const std::vector<UnmatchedCell>& cells);

}  // namespace quelt::cli
