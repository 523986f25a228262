#pragma once

#include <optional>
#include <vector>

#include "core/map.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"
#include "core/terrain_solver.h"

namespace quelt {

// A corner of the map's corner grid: corner (x, y) is the top-left corner of
// cell (x, y), so a map of C x R cells has (C + 1) x (R + 1) corners.
struct CornerPlace {
    int x = 0;
    int y = 0;
    friend bool operator==(CornerPlace a, CornerPlace b) { return a.x == b.x && a.y == b.y; }
};

// What a terrain paint did: the cells that got a new tile, and those whose
// corners no tile of the set matches, which kept their tile. Both row by row.
struct TerrainChange {
    std::vector<CellPlace> changed;
    std::vector<CellPlace> unmatched;
};

// The corners of a map cell as its tile gives them through the set; nothing
// for an empty cell, a cell off the map or a tile in no set.
std::optional<Corners> CellCorners(const Map& map, const TerrainSet& set, CellPlace cell);

// The solver's answer written into the map: what it changed.
TerrainChange ApplySolution(Map& map, const TerrainSolution& solution);

// Paints one terrain for one gesture, writing the map as it goes: the
// terrain solver's stroke (TerrainStroke) with each step's patch applied.
// Painted corners take the terrain, and each cell of the set around them
// whose tile no longer matches its corners gets a tile that matches all
// four. Where the set has no such tile, corners that were not painted, one
// corner around the painted ones at most, may take a colour that joins both
// sides; corners painted during the gesture never change. A tile in no set
// is never replaced unless its own cell is painted.
class TerrainPainter {
public:
    TerrainPainter(const TerrainSet& set, TerrainColour terrain) : stroke_(set, terrain) {}

    TerrainColour Terrain() const { return stroke_.Colour(); }

    // Gives all four corners of each cell on the map the terrain.
    TerrainChange PaintCells(Map& map, const std::vector<CellPlace>& cells);

    // Gives the corners the terrain, but replaces no tile in no set.
    TerrainChange PaintCorners(Map& map, const std::vector<CornerPlace>& corners);

private:
    TerrainStroke stroke_;
};

// The terrain flood (SolveFlood) written into the map.
TerrainChange FloodTerrain(Map& map, const TerrainSet& set, TerrainColour terrain, CellPlace start);

}  // namespace quelt
