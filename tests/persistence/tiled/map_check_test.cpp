// The check rules: which cells a clean map (and a Tiled layer) can hold, and
// what --lossy makes of the others.
#include <gtest/gtest.h>

#include "persistence/tiled/map_check.h"
#include "tests/persistence/tiled/tiled_test_support.h"

namespace quelt::tiled {
namespace {

// Each row puts one cell into an otherwise empty map and gives both answers for it: the reason
// CheckCells reports and the cell RepresentableCell turns it into. The two are checked together so
// that strict and lossy handling agree on what is fine: a cell without a reason comes back
// unchanged.
TEST(MapCheckTest, ListsEveryCellThatBreaksARuleWithItsReason) {
    const struct {
        MapCell cell;
        const char* what;  // empty: the cell is fine
        MapCell lossy;
    } cases[] = {
        {{0, 0, 0}, "", {0, 0, 0}},
        {{288, 64, 1}, "", {288, 64, 1}},
        {{32, 0, 0}, "empty cell (Used 0) that names tile (32, 0)", {0, 0, 0}},
        {{32, 0, 2}, "Used is 2, not 0 or 1", {32, 0, 1}},
        {{32, 0, -1}, "Used is -1, not 0 or 1", {0, 0, 0}},
        {{33, 0, 1}, "tile (33, 0) is not on the 32-pixel grid", {0, 0, 0}},
        {{0, -32, 1}, "tile (0, -32) lies outside the 320 x 96 tileset", {0, 0, 0}},
        {{320, 0, 1}, "tile (320, 0) lies outside the 320 x 96 tileset", {0, 0, 0}},
        {{0, 96, 1}, "tile (0, 96) lies outside the 320 x 96 tileset", {0, 0, 0}},
        {{32736, 0, 1}, "tile (32736, 0) lies outside the 320 x 96 tileset", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Map map = test::EmptyMap();
        map.Cell(17, 40) = c.cell;
        const std::vector<CellProblem> problems = CheckCells(map, 320, 96);
        if (*c.what == '\0') {
            // The message after << is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front().what;
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_EQ(problems[0].column, 17);
            EXPECT_EQ(problems[0].row, 40);
            EXPECT_EQ(problems[0].what, c.what);
        }
        // A positive Used on a good tile is kept as 1, while -1 or a bad tile position empties the
        // cell.
        EXPECT_EQ(RepresentableCell(c.cell, 320, 96), c.lossy) << c.what;
    }
}

// What counts is the tile's far edge, not its origin. At 330 pixels wide, 288 + 32 = 320 fits, but
// 320 + 32 = 352 does not, although 320 itself is less than 330.
TEST(MapCheckTest, TheLastTileOfAnUnevenTilesetIsWhole) {
    Map map = test::EmptyMap();
    map.Cell(0, 0) = MapCell{288, 64, 1};  // fits 330 x 100 (the extra pixels hold no tile)
    map.Cell(1, 0) = MapCell{320, 0, 1};   // would need 352 pixels
    const std::vector<CellProblem> problems = CheckCells(map, 330, 100);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].column, 1);
}

TEST(MapCheckTest, LossyCountsTheCellsItChanges) {
    Map map = test::RandomMap(3, test::Tileset(10, 3));
    map.Cell(0, 0) = MapCell{64, 32, 5};  // becomes Used 1
    map.Cell(1, 0) = MapCell{64, 32, 0};  // becomes all zero
    map.Cell(2, 0) = MapCell{640, 0, 1};  // becomes empty
    map.Cell(3, 0) = MapCell{0, 0, 0};    // already empty
    int changed = 0;
    const Map kept = RepresentableMap(map, 320, 96, changed);
    // Three rather than four, since the cell that was already empty is not counted. The count also
    // holds only while RandomMap fills the other cells with tiles that need no change.
    EXPECT_EQ(changed, 3);
    EXPECT_TRUE(CheckCells(kept, 320, 96).empty());
    EXPECT_EQ(kept.Cell(0, 0), (MapCell{64, 32, 1}));
    EXPECT_EQ(kept.Cell(4, 0), map.Cell(4, 0));
}

}  // namespace
}  // namespace quelt::tiled
