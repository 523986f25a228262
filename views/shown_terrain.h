#pragma once

#include <optional>
#include <string>

#include "core/map_cell.h"
#include "core/terrain_set.h"

namespace quelt {

// What the tool window shows of the terrain being painted: its name, for
// the tool label, and its own tile, for the Selected Tile box.
struct ShownTerrain {
    std::string name;
    std::optional<MapCell> tile;  // none when no tile has the colour all round
};

// The colour `colour` of `set` as shown: its tile is the colour's own (its
// <wangcolor tile>), else the first of the set with that colour at every
// place (all four corners, or edges). Nothing without a set or a colour.
std::optional<ShownTerrain> ShowTerrain(const TerrainSet* set, TerrainColour colour);

}  // namespace quelt
