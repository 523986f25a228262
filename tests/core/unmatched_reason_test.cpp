// Why a cell has no matching tile, from the colours its neighbours give its
// places, on the default tileset's ground set (Grass 1, Water 2, Sand 3,
// Dirt path 4, every pair but Dirt path with Water or Sand joined) and its
// fence, an edge set.
#include "core/unmatched_reason.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/terrain_fixtures.h"

namespace quelt {
namespace {

using testing::DefaultTilesetSet;

TEST(UnmatchedReason, NamesTwoColoursThatNoTileJoinsElseTheColoursWanted) {
    const std::optional<TerrainSet> set = DefaultTilesetSet();
    ASSERT_TRUE(set) << QUELT_TILESET_TSX_PATH << " could not be read";
    constexpr TerrainColour Grass = 1, Water = 2, Sand = 3, Path = 4;
    constexpr MapCell Foreign{9 * 32, 2 * 32, 1};  // metal grate: in no set
    struct Neighbour {
        CellPlace at;
        Corners corners;  // top-left, top-right, bottom-right, bottom-left
    };
    struct Case {
        const char* what;
        CellPlace cell;
        std::vector<Neighbour> neighbours;  // on a map of grate tiles
        std::string reason;
    };
    const Case cases[] = {
        {"sand on the left, a path on the right",
         {5, 5},
         {{{4, 5}, {Sand, Sand, Sand, Sand}}, {{6, 5}, {Path, Path, Path, Path}}},
         "no tile joins Sand and Dirt path"},
        {"three colours that join two by two, but no tile has all three",
         {5, 5},
         {{{4, 5}, {Water, Water, Water, Water}}, {{6, 5}, {Sand, Sand, Grass, Grass}}},
         "no tile has these corners: top-left Water, top-right Sand, bottom-right Grass, bottom-left Water"},
        {"at the map's corner, corners off the map count for nothing",
         {0, 0},
         {{{1, 0}, {Path, Path, Path, Path}}, {{0, 1}, {Sand, Sand, Sand, Sand}}},
         "no tile joins Sand and Dirt path"},
        {"the neighbour across a corner counts too",
         {5, 5},
         {{{4, 4}, {Water, Water, Water, Water}}, {{6, 6}, {Path, Path, Path, Path}}},
         "no tile joins Water and Dirt path"},
        {"no neighbour in the set", {5, 5}, {}, ""},
    };
    for (const Case& c : cases) {
        Map map;
        map.Allocate(92, 64);
        for (MapCell& cell : map.Cells()) cell = Foreign;
        for (const Neighbour& n : c.neighbours) {
            const std::optional<MapCell> tile = set->ChooseTile(n.corners, n.at.column, n.at.row);
            ASSERT_TRUE(tile) << c.what;
            map.Cell(n.at.column, n.at.row) = *tile;
        }
        EXPECT_EQ(WhyUnmatched(map, *set, c.cell), c.reason) << c.what;
    }
}

// The painted colour is named first; an edge set's cell reads the edges its
// neighbours give it.
TEST(UnmatchedReason, NamesThePaintedColourFirstAndReadsEdges) {
    const std::optional<TerrainSet> ground = DefaultTilesetSet();
    ASSERT_TRUE(ground);
    Map map = testing::UniformMap(*ground, 1);
    map.Cell(4, 5) = *ground->ChooseTile({3, 3, 3, 3}, 4, 5);  // Sand
    map.Cell(6, 5) = *ground->ChooseTile({4, 4, 4, 4}, 6, 5);  // Dirt path
    EXPECT_EQ(WhyUnmatched(map, *ground, {5, 5}, 4), "no tile joins Dirt path and Sand");

    // An edge set of Grass and Fence with no tile fenced on two opposite
    // edges: a cell between two fenced neighbours has none.
    TerrainSet fence("Wooden fence", {{"Grass", 1.0}, {"Fence", 1.0}}, WangSetType::Edge);
    for (int mask = 0; mask < 16; ++mask) {
        if (mask == 0b0101 || mask == 0b1010) continue;
        TerrainTile tile;
        tile.tileX = static_cast<int16_t>(mask * 32);
        for (int edge = 0; edge < 4; ++edge) tile.wangId[edge * 2] = (mask >> edge & 1) ? 2 : 1;
        fence.AddTile(tile);
    }
    const auto tileWith = [](int mask) { return MapCell{static_cast<int16_t>(mask * 32), 0, 1}; };
    Map fenced;
    fenced.Allocate(92, 64);
    for (MapCell& cell : fenced.Cells()) cell = tileWith(0);
    fenced.Cell(4, 5) = tileWith(0b0010);  // fenced at its right edge
    fenced.Cell(6, 5) = tileWith(0b1000);  // fenced at its left edge
    EXPECT_EQ(WhyUnmatched(fenced, fence, {5, 5}, 2),
              "no tile has these edges: top Grass, right Fence, bottom Grass, left Fence");
}

}  // namespace
}  // namespace quelt
