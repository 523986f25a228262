#pragma once

// Maps for the whole-map mend: plain tiles of one terrain with blobs of
// others, and the worked example of a block and a one-cell row.

#include <cstdint>
#include <vector>

#include "core/map.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"
#include "terrain_fixtures.h"

namespace quelt::testing {

// The tile the set chooses at the cell for `colour` all round: a plain
// tile, as Normal Paint leaves them.
inline MapCell PlainTile(const TerrainSet& set, TerrainColour colour, int column, int row) {
    return *set.ChooseTile({colour, colour, colour, colour}, column, row);
}

inline void PaintPlain(Map& map, const TerrainSet& set, TerrainColour colour, const std::vector<CellPlace>& cells) {
    for (const CellPlace& cell : cells)
        if (map.Contains(cell.column, cell.row))
            map.Cell(cell.column, cell.row) = PlainTile(set, colour, cell.column, cell.row);
}

// `base` everywhere, then a dozen discs of the `blobs` colours in turn, of
// radius 2 to 7 cells, placed by a generator that `seed` starts. Every cell
// holds a plain tile, so every border between terrains is a seam.
inline Map BlobMap(const TerrainSet& set, TerrainColour base, const std::vector<TerrainColour>& blobs, uint32_t seed) {
    Map map = UniformMap(set, base);
    uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state](uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % below);
    };
    for (int i = 0; i < 12; ++i) {
        const int cx = next(93);
        const int cy = next(65);
        const int radius = 2 + next(6);
        std::vector<CellPlace> disc;
        for (int row = cy - radius; row <= cy + radius; ++row)
            for (int column = cx - radius; column <= cx + radius; ++column)
                if ((column - cx) * (column - cx) + (row - cy) * (row - cy) <= radius * radius)
                    disc.push_back({column, row});
        PaintPlain(map, set, blobs[static_cast<std::size_t>(i) % blobs.size()], disc);
    }
    return map;
}

// The worked example: `ground` everywhere, a 10 x 10 block of plain `other`
// tiles with its top-left cell at (10, 10) and a one-cell row of ten at
// (40, 30) to (49, 30).
inline Map WorkedExample(const TerrainSet& set, TerrainColour ground, TerrainColour other) {
    Map map = UniformMap(set, ground);
    PaintPlain(map, set, other, RectangleCells({10, 10}, {19, 19}));
    PaintPlain(map, set, other, RectangleCells({40, 30}, {49, 30}));
    return map;
}

// The corners the mended worked example has, on the corner grid (corner
// (x, y) is the top-left of cell (x, y)): `other` on the block's corners but
// its four outer ones, and on the nine inner corners above and below the
// row; `ground` everywhere else.
inline TerrainColour WorkedExampleCorner(int x, int y, TerrainColour ground, TerrainColour other) {
    const bool blockCorner = (x == 10 || x == 20) && (y == 10 || y == 20);
    if (x >= 10 && x <= 20 && y >= 10 && y <= 20 && !blockCorner) return other;
    if (x >= 41 && x <= 49 && (y == 30 || y == 31)) return other;
    return ground;
}

}  // namespace quelt::testing
