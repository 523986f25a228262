/*
 * Checks a square brush of 1 to 16 cells: where its square lies around a centre cell, which of its
 * cells remain after clipping, and which cells a dragged stroke adds. The clipping and stroke
 * tests build on the square's placement, so a wrong top-left shows up in all three. Rectangles are
 * half-open: start plus size is the first column or row outside.
 */
#include "core/brush_square.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/geometry.h"

namespace quelt {
namespace {

const CellRect WholeMap{0, 0, StandardColumns, StandardRows};

// The top-left is the centre minus (size - 1) / 2 in whole numbers, so an even brush reaches one
// cell further right and down. Size 4 at 5 gives 5 - 1 = 4 and covers 4..7; size 16 gives 5 - 7 =
// -2, since nothing is clipped at this stage.
TEST(BrushSquare, TopLeftLiesHalfTheSizeLessOneUpAndLeft) {
    struct Case {
        int size;
        CellRect square;
    } cases[] = {
        {1, {5, 5, 1, 1}},   {2, {5, 5, 2, 2}},   {3, {4, 4, 3, 3}},     {4, {4, 4, 4, 4}},
        {5, {3, 3, 5, 5}},   {16, {-2, -2, 16, 16}},
        {0, {5, 5, 1, 1}},   // below the smallest: one cell
        {17, {-2, -2, 16, 16}},  // above the largest: sixteen
    };
    for (const Case& c : cases) EXPECT_EQ(BrushSquare({5, 5}, c.size), c.square) << "size " << c.size;
}

TEST(BrushSquare, CellsAreCutAtTheMapsAndTheDrawnCellsEdges) {
    struct Case {
        CellPlace centre;
        int size;
        // The clip may be smaller than the map: {10, 5, 23, 16} ends at column 32 and row 20, so a
        // 5-cell brush at (32, 20), spanning 30..34 and 18..22, keeps 3 x 3 cells.
        CellRect within;
        CellRect expected;  // the cells' bounds; empty for none
    } cases[] = {
        {{0, 0}, 3, WholeMap, {0, 0, 2, 2}},
        {{92, 64}, 4, WholeMap, {91, 63, 2, 2}},
        {{92, 0}, 16, WholeMap, {85, 0, 8, 9}},
        {{46, 32}, 16, WholeMap, {39, 25, 16, 16}},
        {{-5, -5}, 3, WholeMap, {}},
        {{10, 5}, 3, {10, 5, 23, 16}, {10, 5, 2, 2}},  // the first cell a view draws
        {{32, 20}, 5, {10, 5, 23, 16}, {30, 18, 3, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<CellPlace> cells = BrushCells(c.centre, c.size, c.within);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.expected.Empty() ? 0 : c.expected.columns * c.expected.rows))
            << c.centre.column << "," << c.centre.row << " size " << c.size;
        for (const CellPlace& cell : cells) EXPECT_TRUE(c.expected.Contains(cell));
    }
}

TEST(BrushSquare, APathGetsTheSquareAtEveryCellEachCellOnce) {
    // A stroke with a 3-cell brush from (3, 12) to (8, 12) paints columns
    // 2..9 of rows 11..13.
    std::vector<char> seen;
    std::vector<CellPlace> cells;
    AddBrushPath(LineCells({3, 12}, {8, 12}), 3, WholeMap, seen, cells);
    EXPECT_EQ(cells.size(), 8u * 3u);
    for (const CellPlace& cell : cells) EXPECT_TRUE((CellRect{2, 11, 8, 3}.Contains(cell)));

    // The next step of the same stroke adds only the cells it newly reaches.
    std::vector<CellPlace> more;
    // The shared `seen` is what links the steps. The square at (9, 13) spans columns 8..10 of rows
    // 12..14; its part in columns 8..9 of rows 12..13 is already marked, which leaves five cells.
    AddBrushPath(LineCells({8, 12}, {9, 13}), 3, WholeMap, seen, more);
    // Sorted by row, then column, so the check doesn't depend on the order in which cells are
    // added.
    std::sort(more.begin(), more.end(), [](CellPlace a, CellPlace b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    const std::vector<CellPlace> expected{{10, 12}, {10, 13}, {8, 14}, {9, 14}, {10, 14}};
    EXPECT_EQ(more, expected);
}

TEST(BrushSquare, IntersectionOfRectangles) {
    EXPECT_EQ(Intersection({0, 0, 4, 4}, {2, 2, 4, 4}), (CellRect{2, 2, 2, 2}));
    // Rectangles that only touch share no cell: the first ends before column 4, where the second
    // begins.
    EXPECT_TRUE(Intersection({0, 0, 4, 4}, {4, 0, 4, 4}).Empty());
    EXPECT_TRUE(Intersection({0, 0, 0, 4}, {0, 0, 4, 4}).Empty());
}

}  // namespace
}  // namespace quelt
