#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "core/terrain_mend.h"
#include "core/terrain_seams.h"
#include "core/terrain_set.h"
#include "persistence/tiled/map_check.h"

namespace quelt::cli {

// The .tsx named after the tileset image, in its folder: Tiles.bmp ->
// Tiles.tsx.
std::string TerrainPathOf(const std::string& tilesPath);

// The usable terrain sets of the tileset at `tilesPath` (already read into
// `tiles`), from the .tsx named after it. Prints why a set is left out; when
// there is no .tsx or no usable set, prints the reason and returns
// InputProblem.
int LoadTerrainSets(const std::string& tilesPath, const QImage& tiles, std::vector<TerrainSet>& sets);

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
