/*
 * Checks that fence gestures become edge joins which change the intended cells and leave
 * neighbouring tiles in agreement. A path, rectangle border or click yields an EdgeJoin;
 * JoinRequest adds the colour and the map's size, SolveTerrain works out a patch, and the map
 * changes only when that patch is applied. FindSeams then looks for neighbours whose shared edge
 * differs. Strokes, mending and picking are tested with the same sixteen-tile set, whose tile
 * positions encode which edges are fenced.
 */
#include "core/edge_joins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/terrain_mend.h"
#include "core/terrain_seams.h"
#include "core/terrain_solver.h"

namespace quelt {
namespace {

// An edge set of two colours, 1 "Grass" and 2 "Fence": tile n (column n % 4,
// row n / 4) has Fence on the edges whose bits are set in n: 1 top, 2 right,
// 4 bottom, 8 left. Tile 0 is plain grass, 10 a fence from left to right.
TerrainSet FenceSet() {
    TerrainSet set("Fences", {{"Grass", 1}, {"Fence", 1}}, WangSetType::Edge);
    for (int n = 0; n < 16; ++n) {
        WangId id;
        // Each edge gets a colour number, 1 or 2, never the bit itself. Tile 10 is 8 + 2, so its
        // left and right edges get 2 and its top and bottom get 1.
        id[SlotTop] = n & 1 ? 2 : 1;
        id[SlotRight] = n & 2 ? 2 : 1;
        id[SlotBottom] = n & 4 ? 2 : 1;
        id[SlotLeft] = n & 8 ? 2 : 1;
        set.AddTile({static_cast<int16_t>(n % 4 * 32), static_cast<int16_t>(n / 4 * 32), {}, 1, id});
    }
    return set;
}

// These must stay the same bits that FenceSet tests, because Fence turns their sum straight into a
// tile position. Left | Right is 10, which lies at column 2, row 2, or pixel (64, 64).
enum : int { Top = 1, Right = 2, Bottom = 4, Left = 8 };
MapCell Fence(int edges) {
    return {static_cast<int16_t>(edges % 4 * 32), static_cast<int16_t>(edges / 4 * 32), CellUsed};
}

Map Meadow() {
    Map map;
    // Allocate takes the last column and row, not the counts: the map has 93 x 65 cells, the
    // numbers passed to the click joins below.
    map.Allocate(92, 64);
    // Tile (0, 0) is Fence(0), so every gesture starts from plain grass.
    map.Fill(0, 0);
    return map;
}

// The cells a gesture changes with their new tiles, as {column, row, edges}.
struct Expected {
    int column, row, edges;
};

// Returns an empty string on a match, otherwise a list of all the differences. Comparing the
// patch's size as well as looking up each expected cell catches extra changes, so a gesture that
// disturbs a neighbour fails too.
std::string Check(const Map& map, const TerrainSolution& solution, const std::vector<Expected>& expected) {
    std::string problems;
    if (!solution.unmatched.empty()) problems += std::to_string(solution.unmatched.size()) + " unmatched; ";
    if (solution.patch.Size() != expected.size())
        problems +=
            std::to_string(solution.patch.Size()) + " cells changed, not " + std::to_string(expected.size()) + "; ";
    for (const Expected& e : expected) {
        const MapCell* cell = solution.patch.Find(static_cast<std::size_t>(e.column + e.row * map.Columns()));
        if (!cell || *cell != Fence(e.edges))
            problems += "cell " + std::to_string(e.column) + "," + std::to_string(e.row) + "; ";
    }
    return problems;
}

std::vector<Expected> RowOfFence(int row, int from, int to, int first, int middle, int last) {
    std::vector<Expected> cells;
    // The first column is tested before the last, so a row of one cell would get `first`.
    for (int column = from; column <= to; ++column)
        cells.push_back({column, row, column == from ? first : column == to ? last : middle});
    return cells;
}

TEST(EdgeJoins, PathsRectanglesAndClicksFenceExactlyTheirCells) {
    const TerrainSet set = FenceSet();
    const Map map = Meadow();
    // The ring has 32 cells: two rows of 10, corners included, and two sides of 6. The side loop
    // covers rows 11..16 only, so no corner is listed twice and the size comparison in Check
    // holds.
    std::vector<Expected> ring = RowOfFence(10, 30, 39, Right | Bottom, Left | Right, Left | Bottom);
    for (const Expected& e : RowOfFence(17, 30, 39, Right | Top, Left | Right, Left | Top)) ring.push_back(e);
    for (int row = 11; row <= 16; ++row) {
        ring.push_back({30, row, Top | Bottom});
        ring.push_back({39, row, Top | Bottom});
    }
    // A join needs two cells, so a resting pointer or a one-cell rectangle changes nothing. A
    // click joins across the nearest edge that has a neighbour on the map: at (2, 28) in a
    // 32-pixel cell the left edge is 2 away and the bottom about 4, so left wins. In column 92 the
    // point (31, 14) is nearest the right edge, but nothing lies beyond it, so the top is taken.
    const struct {
        const char* what;
        EdgeJoin join;
        std::vector<Expected> changed;
    } cases[] = {
        {"a line over 10 cells", JoinPath(LineCells({5, 5}, {14, 5})), RowOfFence(5, 5, 14, Right, Left | Right, Left)},
        {"a line drawn leftwards", JoinPath(LineCells({14, 5}, {5, 5})),
         RowOfFence(5, 5, 14, Right, Left | Right, Left)},
        {"a line down", JoinPath(LineCells({3, 20}, {3, 22})), {{3, 20, Bottom}, {3, 21, Top | Bottom}, {3, 22, Top}}},
        {"a drag that turns a corner",
         JoinPath({{5, 5}, {6, 5}, {7, 5}, {7, 6}, {7, 7}}),
         {{5, 5, Right}, {6, 5, Left | Right}, {7, 5, Left | Bottom}, {7, 6, Top | Bottom}, {7, 7, Top}}},
        {"a diagonal step goes through the cell beside it",
         JoinPath({{20, 20}, {21, 21}}),
         {{20, 20, Right}, {21, 20, Left | Bottom}, {21, 21, Top}}},
        {"a fast drag that skips cells", JoinPath({{5, 5}, {9, 5}}), RowOfFence(5, 5, 9, Right, Left | Right, Left)},
        {"a pointer resting on its cell", JoinPath({{5, 5}, {5, 5}}), {}},
        {"a 10 x 8 rectangle", JoinRectangleBorder({39, 17}, {30, 10}), ring},
        {"a rectangle one cell high", JoinRectangleBorder({5, 5}, {9, 5}),
         RowOfFence(5, 5, 9, Right, Left | Right, Left)},
        {"a rectangle of one cell", JoinRectangleBorder({5, 5}, {5, 5}), {}},
        {"a click near the right edge",
         JoinToNearestNeighbour({50, 30}, 30, 16, 32, 93, 65),
         {{50, 30, Right}, {51, 30, Left}}},
        {"a click near the top edge",
         JoinToNearestNeighbour({50, 30}, 16, 1, 32, 93, 65),
         {{50, 29, Bottom}, {50, 30, Top}}},
        {"a click near the bottom-left corner, nearer the left",
         JoinToNearestNeighbour({50, 30}, 2, 28, 32, 93, 65),
         {{49, 30, Right}, {50, 30, Left}}},
        {"a click in the map's corner joins a neighbour on the map",
         JoinToNearestNeighbour({0, 0}, 0, 0, 32, 93, 65),
         {{0, 0, Right}, {1, 0, Left}}},
        {"a click at the map's right edge",
         JoinToNearestNeighbour({92, 10}, 31, 14, 32, 93, 65),
         {{92, 9, Bottom}, {92, 10, Top}}},
    };
    for (const auto& c : cases) {
        const TerrainSolution solution = SolveTerrain(map, set, JoinRequest(c.join, 2, map.Columns(), map.Rows()));
        EXPECT_EQ(Check(map, solution, c.changed), "") << c.what;
        // Each case works on its own copy, so the shared meadow stays plain for the next one.
        Map after = map;
        solution.patch.ApplyTo(after);
        EXPECT_TRUE(FindSeams(after, set).empty()) << c.what;
    }
}

// Unlike the cases above, these gestures build on one map, so their order matters: the gate needs
// the house's wall, and the click needs the zigzag. Seams are checked after every gesture, which
// names the one that broke the map.
TEST(EdgeJoins, GesturesOneAfterAnotherLeaveNoSeam) {
    const TerrainSet set = FenceSet();
    Map map = Meadow();
    const struct {
        const char* what;
        EdgeJoin join;
        TerrainColour colour;
    } gestures[] = {
        {"a house", JoinRectangleBorder({10, 10}, {19, 17}), 2},
        {"a fence through its wall", JoinPath(LineCells({5, 13}, {25, 13})), 2},
        {"a fence across it", JoinPath(LineCells({14, 5}, {14, 25})), 2},
        {"a zigzag", JoinPath({{30, 30}, {31, 31}, {32, 30}, {33, 31}, {34, 30}}), 2},
        {"a rectangle over the house's corner", JoinRectangleBorder({17, 15}, {24, 22}), 2},
        {"grass along the house's wall: a gate", JoinPath(LineCells({10, 11}, {10, 12})), 1},
        {"a click beside the zigzag", JoinToNearestNeighbour({32, 31}, 16, 2, 32, 93, 65), 2},
        {"a fence along the map's edge", JoinPath(LineCells({0, 64}, {92, 64})), 2},
        {"a fence leaving the map", JoinPath({{91, 40}, {92, 40}, {93, 40}, {94, 40}}), 2},
    };
    for (const auto& g : gestures) {
        const TerrainSolution solution =
            SolveTerrain(map, set, JoinRequest(g.join, g.colour, map.Columns(), map.Rows()));
        EXPECT_TRUE(solution.unmatched.empty()) << g.what;
        solution.patch.ApplyTo(map);
        EXPECT_TRUE(FindSeams(map, set).empty()) << g.what;
    }
    // Where the two fences cross the house's wall: four ways.
    EXPECT_EQ(map.Cell(14, 10), Fence(Top | Right | Bottom | Left));
    // Here the two fences cross each other, inside the house.
    EXPECT_EQ(map.Cell(14, 13), Fence(Top | Right | Bottom | Left));
    // The gate clears only the edge between rows 11 and 12, so this crossing keeps its top edge.
    EXPECT_EQ(map.Cell(10, 13), Fence(Top | Right | Bottom | Left));
    // The gate's posts.
    EXPECT_EQ(map.Cell(10, 11), Fence(Top));
    EXPECT_EQ(map.Cell(10, 12), Fence(Bottom));
    // The fence off the map's edge ends at the last cell with its edge fenced.
    EXPECT_EQ(map.Cell(92, 40), Fence(Left | Right));
    EXPECT_TRUE(MendTerrain(map, set).patch.Empty()) << "a map the gestures left has no seam to mend";
}

TEST(EdgeJoins, AStrokeJoinsStepByStepAsTheWholePathAtOnce) {
    const TerrainSet set = FenceSet();
    const Map map = Meadow();
    const std::vector<CellPlace> path{{5, 5}, {6, 5}, {7, 6}, {7, 7}, {8, 7}, {9, 7}};
    TerrainStroke stroke(set, 2);
    // Each step joins one pair of neighbouring path points, and `map` itself is never written. The
    // stroke must therefore remember earlier edges: (6, 5) gets its left edge in the first step
    // and its right edge in the second, and needs both at the end.
    for (std::size_t i = 1; i < path.size(); ++i)
        stroke.Step(map, JoinRequest(JoinPath({path[i - 1], path[i]}), 2, map.Columns(), map.Rows()));
    const TerrainSolution whole = SolveTerrain(map, set, JoinRequest(JoinPath(path), 2, map.Columns(), map.Rows()));
    Map stepped = map;
    stroke.Patch().ApplyTo(stepped);
    Map atOnce = map;
    whole.patch.ApplyTo(atOnce);
    EXPECT_EQ(stepped.Cells(), atOnce.Cells());
    EXPECT_EQ(stroke.Patch().Size(), 7u);  // the six cells and the one beside the diagonal step
}

TEST(EdgeJoins, TheMendJoinsAGapInAFence) {
    const TerrainSet set = FenceSet();
    Map map = Meadow();
    SolveTerrain(map, set, JoinRequest(JoinPath(LineCells({5, 5}, {14, 5})), 2, 93, 65)).patch.ApplyTo(map);
    // This leaves a seam on both sides: (8, 5) still has its right edge fenced and (10, 5) its
    // left. The mend must change the gap alone, not cut back the fence's two halves.
    map.Cell(9, 5) = Fence(0);  // plain grass in the middle of the fence
    const TerrainMend mend = MendTerrain(map, set);
    EXPECT_TRUE(mend.unmatched.empty());
    // Stops the test here if the patch isn't a single cell, before the lookup below is
    // dereferenced.
    ASSERT_EQ(mend.patch.Size(), 1u);
    EXPECT_EQ(*mend.patch.Find(9 + 5 * 93), Fence(Left | Right));
}

TEST(EdgeJoins, ThePickTakesTheNearestEdgeOrTheTilesOneColour) {
    const TerrainSet set = FenceSet();
    const struct {
        // The point is in pixels inside the 32-pixel tile, so x = 2 is next to the left edge and y
        // = 30 next to the bottom.
        int edges, x, y;
        std::optional<TerrainColour> terrain;
    } cases[] = {
        {Left | Right, 2, 16, 2},   // near the left edge: Fence
        {Left | Right, 16, 1, 1},   // near the top edge: Grass
        {Left | Right, 16, 30, 1},  // near the bottom edge: Grass
        {Top, 30, 16, 1},           // near the right edge of an end piece: Grass
        {0, 2, 16, 1},              // plain grass is Grass anywhere
        {15, 16, 16, 2},            // fenced all round is Fence anywhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(EdgeTerrainOfPick(set, Fence(c.edges), c.x, c.y), c.terrain)
            << c.edges << " at " << c.x << "," << c.y;
    // The set's tiles fill columns 0..3 and rows 0..3 of the sheet, so column 7, row 9 belongs to
    // none of them.
    EXPECT_EQ(EdgeTerrainOfPick(set, {7 * 32, 9 * 32, CellUsed}, 2, 16), std::nullopt) << "a tile in no set";
}

}  // namespace
}  // namespace quelt
