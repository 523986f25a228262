#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/map.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"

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

// Paints one terrain on the corner grid, for one gesture: painted corners
// take the terrain, and each cell of the set around them whose tile no
// longer matches its corners gets a tile that matches all four. Where the
// set has no such tile, corners that were not painted, one corner around the
// painted ones at most, may take a colour that joins both sides; corners
// painted during the gesture never change. So no cell more than two cells
// away from the painted cells' bounding box changes. A tile in no set is
// never replaced unless its own cell is painted.
class TerrainPainter {
public:
    TerrainPainter(const TerrainSet& set, TerrainColour terrain);

    TerrainColour Terrain() const { return terrain_; }

    // Gives all four corners of each cell on the map the terrain.
    TerrainChange PaintCells(Map& map, const std::vector<CellPlace>& cells);

    // Gives the corners the terrain, but replaces no tile in no set.
    TerrainChange PaintCorners(Map& map, const std::vector<CornerPlace>& corners);

private:
    struct Box {
        int left, top, right, bottom;
        bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };

    void Prepare(const Map& map);
    TerrainChange Paint(Map& map, const std::vector<int>& corners, const std::vector<int>& cells);
    // The corners the cell should have now, or nothing for a cell that stays.
    std::optional<Corners> Want(const Map& map, int cell) const;
    // The same for the cell whose top-left corner is `topLeft`.
    std::optional<Corners> Want(const Map& map, int cell, int topLeft) const;
    void Evaluate(const Map& map, int cell, int topLeft);
    bool Bridge(const Map& map, int cell, const Box& free);
    int CornerOf(int cell, int which) const;
    void Touch(int cell);
    // The corners of the cell's tile as the map holds it, nothing for a tile
    // in no set; read once per call for the cells it touches.
    std::optional<Corners> View(const Map& map, int cell) const;

    const TerrainSet& set_;
    TerrainColour terrain_;
    const Map* map_ = nullptr;  // the map of the call in progress
    int columns_ = -1;
    int rows_ = -1;
    enum : uint8_t { PaintedBefore = 1, PaintedNow = 2 };
    enum : uint8_t { Untouched = 0, Touched = 1, Failing = 2 };
    std::vector<uint8_t> painted_;                    // per corner: painted in this gesture (0 if not)
    std::vector<uint8_t> forced_;                     // per cell: painted in this call
    std::vector<uint8_t> state_;                      // per cell, in this call
    std::vector<int> touched_;                        // the cells with a state, in the order found
    std::vector<Corners> views_;                      // per touched cell: View()
    std::vector<uint8_t> inSet_;                      // per touched cell: whether View() has corners
    std::vector<Corners> wants_;                      // per touched cell: Want() before any joining colour
    std::vector<uint8_t> hasWant_;                    // per touched cell: whether Want() gave corners
    std::unordered_map<int, TerrainColour> bridged_;  // corners given a joining colour in this call
};

// The terrain flood: on a cell whose four corners are one colour, gives the
// 4-connected region of corners of that colour around it the terrain, as
// TerrainPainter::PaintCorners does. A corner's colour is the one the cells
// of the set around it agree on. On a cell in no set (an empty cell too),
// the 4-connected region of cells holding its tile is painted with the
// terrain, as TerrainPainter::PaintCells paints it. On any other cell, or
// with the cell's own terrain, nothing changes.
TerrainChange FloodTerrain(Map& map, const TerrainSet& set, TerrainColour terrain, CellPlace start);

}  // namespace quelt
