/*
 * Finds where the tiles of neighbouring cells give a shared corner or edge different colours.
 * FindSeams walks the map row by row and looks from a cell only at neighbours later in that order,
 * so each pair is compared once. Tables of steps and slot pairs, one for corner sets and one for
 * edge sets, tell it where to look.
 */
#include "terrain_seams.h"

#include <array>
#include <optional>

namespace quelt {
namespace {

// A neighbour later in the row-by-row order, and the places the two share:
// the slot of the first cell and the same place's slot of the neighbour.
struct Shared {
    int dx, dy;
    std::array<std::array<int, 2>, 2> slots;
    int count;
};
// The slot pairs name one place from both sides: a cell's bottom-left corner is the top-right
// corner of the cell at (-1, 1). A count of 1 keeps the {0, 0} filler from being read.
constexpr std::array<Shared, 4> CornerNeighbours{{
    {1, 0, {{{SlotTopRight, SlotTopLeft}, {SlotBottomRight, SlotBottomLeft}}}, 2},
    {-1, 1, {{{SlotBottomLeft, SlotTopRight}, {0, 0}}}, 1},
    {0, 1, {{{SlotBottomLeft, SlotTopLeft}, {SlotBottomRight, SlotTopRight}}}, 2},
    {1, 1, {{{SlotBottomRight, SlotTopLeft}, {0, 0}}}, 1},
}};
constexpr std::array<Shared, 2> EdgeNeighbours{{
    {1, 0, {{{SlotRight, SlotLeft}, {0, 0}}}, 1},
    {0, 1, {{{SlotBottom, SlotTop}, {0, 0}}}, 1},
}};

}  // namespace

std::vector<TerrainSeam> FindSeams(const Map& map, const TerrainSet& set) {
    std::vector<TerrainSeam> seams;
    if (set.Type() == WangSetType::Mixed) return seams;
    const bool edges = set.Type() == WangSetType::Edge;
    const Shared* neighbours = edges ? EdgeNeighbours.data() : CornerNeighbours.data();
    const std::size_t kinds = edges ? EdgeNeighbours.size() : CornerNeighbours.size();
    const auto idOf = [&](int column, int row) -> std::optional<WangId> {
        // Tested before indexing: with 10 columns, column -1 of row 1 would otherwise read index
        // 9, the last cell of row 0.
        if (!map.Contains(column, row)) return std::nullopt;
        const int tile = set.TileIndexOf(map.Cells()[static_cast<std::size_t>(column + row * map.Columns())]);
        if (tile < 0) return std::nullopt;
        return set.Tiles()[static_cast<std::size_t>(tile)].wangId;
    };
    for (int row = 0; row < map.Rows(); ++row)
        for (int column = 0; column < map.Columns(); ++column) {
            const std::optional<WangId> id = idOf(column, row);
            if (!id) continue;
            for (std::size_t k = 0; k < kinds; ++k) {
                const Shared& shared = neighbours[k];
                const std::optional<WangId> other = idOf(column + shared.dx, row + shared.dy);
                if (!other) continue;
                for (int i = 0; i < shared.count; ++i) {
                    const int mine = shared.slots[static_cast<std::size_t>(i)][0];
                    const int theirs = shared.slots[static_cast<std::size_t>(i)][1];
                    const TerrainColour a = (*id)[mine];
                    const TerrainColour b = (*other)[theirs];
                    if (a == NoTerrain || b == NoTerrain || a == b) continue;
                    seams.push_back({{column, row}, {column + shared.dx, row + shared.dy}, mine, a, b});
                    // One seam per pair: side-by-side cells that disagree on both corners are
                    // reported with the upper one.
                    break;
                }
            }
        }
    return seams;
}

}  // namespace quelt
