/*
 * Checks a standard map's size, storage order, bounds checks and filling, along with the scroll
 * ranges and the editor state's start values. Each test builds its own map or state, so none
 * depends on another. Cells are written by column and row through Cell and read back through
 * Cells, which shows where each one lies in storage.
 */
#include "core/editor_state.h"
#include "core/geometry.h"
#include "core/map_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quelt {
namespace {

TEST(Geometry, BuiltInMapAndScrollRanges) {
    EXPECT_EQ(HighestColumn(4), 92);
    EXPECT_EQ(HighestRow(4), 64);
    EXPECT_EQ(ScrollMaxX(4), 69);
    EXPECT_EQ(ScrollMaxY(4), 48);
    EXPECT_EQ(StandardHighestColumn, 92);
    EXPECT_EQ(StandardHighestRow, 64);
    EXPECT_EQ(StandardCellCount, 93 * 65);
}

TEST(Map, FreshMapHas6045EmptyCells) {
    const Map map = StandardMap();
    EXPECT_EQ(map.UpperBoundColumn(), 92);
    EXPECT_EQ(map.UpperBoundRow(), 64);
    ASSERT_EQ(map.Cells().size(), 6045u);
    for (const MapCell& cell : map.Cells()) EXPECT_EQ(cell, EmptyCell);
}

// A cell lies at column + row * 93: (0, 1) is at index 93, and (92, 64) at 92 + 64 * 93 = 6044,
// the last of 6045.
TEST(Map, LastCellIsLastInStorageOrderAndBoundsAreChecked) {
    Map map = StandardMap();
    map.Cell(92, 64).Used = 1;
    map.Cell(1, 0).TileX = 7;
    EXPECT_EQ(map.Cells().back().Used, 1);
    EXPECT_EQ(map.Cells()[1].TileX, 7);  // column varies fastest
    map.Cell(0, 1).TileY = 9;
    EXPECT_EQ(map.Cells()[93].TileY, 9);

    const std::vector<MapCell> before = map.Cells();
    // Each axis needs its own check: (93, 0) would give index 93, which belongs to cell (0, 1),
    // and 1 << 30 rows times 93 would overflow an int.
    for (auto [c, r] : {std::pair{93, 0}, {0, 65}, {-1, 0}, {0, -1}, {93, 64}, {1 << 30, 1 << 30}}) {
        EXPECT_THROW(map.Cell(c, r), std::out_of_range) << c << "," << r;
        EXPECT_THROW(static_cast<const Map&>(map).Cell(c, r), std::out_of_range);
    }
    EXPECT_EQ(map.Cells(), before);
}

TEST(Map, UnallocatedMapHasNoCells) {
    Map map;
    EXPECT_EQ(map.UpperBoundColumn(), -1);
    EXPECT_THROW(map.Cell(0, 0), std::out_of_range);
}

TEST(Map, FillThenClear) {
    Map map = StandardMap();
    // Tile (0, 0) is a tile like the others, so filling with it must still set Used to 1.
    map.Fill(0, 0);
    for (const MapCell& cell : map.Cells()) EXPECT_EQ(cell, (MapCell{0, 0, 1}));
    map.Fill(96, 64);
    for (const MapCell& cell : map.Cells()) EXPECT_EQ(cell, (MapCell{96, 64, 1}));
    map.Clear();
    for (const MapCell& cell : map.Cells()) EXPECT_EQ(cell, EmptyCell);
}

TEST(EditorState, StartValues) {
    const EditorState state;
    EXPECT_EQ(state.ScrollX, 0);
    EXPECT_EQ(state.ScrollY, 0);
    EXPECT_EQ(state.SelTileX, 0);
    EXPECT_EQ(state.SelTileY, 0);
    EXPECT_EQ(state.MouseX, 0.0f);
    EXPECT_EQ(state.MiniMapDirty, FalseFlag);
    EXPECT_FALSE(state.IsMiniMapDirty());
}

}  // namespace
}  // namespace quelt
