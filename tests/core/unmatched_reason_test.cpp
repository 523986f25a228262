// Why a cell has no matching tile, from the colours its neighbours give its
// corners, on the default tileset's ground set: Grass 1, Water 2, Sand 3,
// Dirt path 4, every pair but Dirt path with Water or Sand joined.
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
         "no tile has Water, Sand and Grass at its corners"},
        {"at the map's corner, corners off the map count for nothing",
         {0, 0},
         {{{1, 0}, {Path, Path, Path, Path}}, {{0, 1}, {Sand, Sand, Sand, Sand}}},
         "no tile joins Dirt path and Sand"},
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

}  // namespace
}  // namespace quelt
