#include "core/terrain_solver.h"

#include "core/edge_joins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/edge_joins.h"
#include "core/terrain_painting.h"
#include "terrain_fixtures.h"

namespace quelt {
namespace {

using testing::DefaultTilesetSet;
using testing::SyntheticSet;
using testing::UniformMap;

int Seams(const Map& map, const TerrainSet& set) { return static_cast<int>(testing::Seams(map, set).size()); }

// Sand (3) and Dirt path (4) join only through Grass (1) in the default
// tileset: a rectangle of Dirt path on Sand needs a ring of Grass around it,
// one cell beyond the rectangle. Large rectangles take the solver's pass over
// the whole box; every size must come out as seamless as a small one.
TEST(TerrainSolver, RectanglesOfEverySizeLeaveNoSeam) {
    const std::optional<TerrainSet> set = DefaultTilesetSet();
    ASSERT_TRUE(set) << QUELT_TILESET_TSX_PATH << " could not be read";
    struct Case {
        TerrainColour ground, paint;
    };
    const Case pairs[] = {{3, 4}, {4, 3}, {2, 4}, {1, 2}};
    for (const Case& pair : pairs)
        for (int size : {3, 10, 18, 19, 24, 40, 60}) {
            const Map map = UniformMap(*set, pair.ground);
            const CellPlace from{10, 2};
            const CellPlace to{10 + size - 1, 2 + std::min(size, 60) - 1};
            const TerrainSolution solution = SolveShape(map, *set, pair.paint, RectangleCells(from, to));
            Map after = map;
            solution.patch.ApplyTo(after);
            SCOPED_TRACE("colour " + std::to_string(pair.paint) + " on " + std::to_string(pair.ground) + ", " +
                         std::to_string(size) + " cells a side");
            EXPECT_EQ(Seams(after, *set), 0);
            EXPECT_TRUE(solution.unmatched.empty());
        }
}

// The solver reads the map and never writes it; a stroke gives the same
// patches whether its caller writes each step into the map or not, and its
// own patch is what the steps wrote.
TEST(TerrainSolver, AStrokeAnswersAlikeOnAWrittenAndAnUnwrittenMap) {
    const TerrainSet set = SyntheticSet();
    const Map start = UniformMap(set, 1);
    const std::vector<std::vector<CellPlace>> steps{{{10, 10}}, {{11, 10}, {12, 11}}, {{12, 12}}, {{11, 11}}};
    Map written = start;
    const Map unwritten = start;
    TerrainStroke onWritten(set, 2);
    TerrainStroke onUnwritten(set, 2);
    for (const std::vector<CellPlace>& step : steps) {
        const TerrainSolution a = onWritten.Paint(written, step);
        const TerrainSolution b = onUnwritten.Paint(unwritten, step);
        ASSERT_EQ(a.Changed(written), b.Changed(unwritten));
        for (std::size_t i = 0; i < a.patch.Size(); ++i)
            EXPECT_EQ(a.patch.Cells()[i].cell, b.patch.Cells()[i].cell);
        a.patch.ApplyTo(written);
    }
    EXPECT_EQ(unwritten.Cells(), start.Cells()) << "the solver wrote the map";
    Map fromPatch = start;
    onUnwritten.Patch().ApplyTo(fromPatch);
    EXPECT_EQ(fromPatch.Cells(), written.Cells());
    EXPECT_EQ(Seams(written, set), 0);
}

// A flood hands the region to the solver like any paint: the whole map of
// one colour flooded with another is that colour everywhere.
TEST(TerrainSolver, AFloodOfTheWholeMapIsTheSameAsPaintingEveryCell) {
    const TerrainSet set = SyntheticSet();
    const Map map = UniformMap(set, 1);
    const TerrainSolution flood = SolveFlood(map, set, 2, {40, 30});
    Map flooded = map;
    flood.patch.ApplyTo(flooded);
    EXPECT_EQ(flooded.Cells(), UniformMap(set, 2).Cells());
    EXPECT_TRUE(SolveFlood(map, set, 1, {40, 30}).patch.Empty()) << "a colour onto itself";
}

// Equal probabilities give equal chances however large they are: a running
// sum of 1e308s overflows.
TEST(TerrainSet, EqualProbabilitiesShareTheChoiceAtAnySize) {
    for (const double probability : {1.0, 1e300, 1e308, HUGE_VAL}) {
        TerrainSet set("S", {{"A", 1}});
        set.AddTile({0, 0, {1, 1, 1, 1}, probability});
        set.AddTile({32, 0, {1, 1, 1, 1}, probability});
        std::map<int, int> counts;
        for (int column = 0; column < 400; ++column) ++counts[set.ChooseTile({1, 1, 1, 1}, column, 7)->TileX];
        SCOPED_TRACE(probability);
        EXPECT_GT(counts[0], 140);
        EXPECT_GT(counts[32], 140);
    }
}

// Colour distances as Tiled counts transitions: through tiles holding both.
TEST(TerrainSet, ColourDistancesCountStepsThroughTiles) {
    TerrainSet set("chain", {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
    set.AddTile({0, 0, {1, 1, 1, 1}, 1});
    set.AddTile({32, 0, {1, 2, 2, 1}, 1});
    set.AddTile({64, 0, {2, 3, 3, 2}, 1});
    EXPECT_EQ(set.Distance(1, 1), 0);
    EXPECT_EQ(set.Distance(1, 2), 1);
    EXPECT_EQ(set.Distance(1, 3), 2);
    EXPECT_EQ(set.Distance(3, 1), 2);
    EXPECT_EQ(set.Distance(1, 4), NoPath);
    EXPECT_TRUE(set.Joins(2, 3));
    EXPECT_FALSE(set.Joins(1, 3));
}

// Edge and mixed sets hold their tiles by their whole WangId, slots without
// a colour included (a fence's end piece); a colour at a slot the type does
// not colour leaves the tile out. The solver paints edge sets as it paints
// corner sets, and no mixed set, which it says by leaving the cells
// unmatched.
TEST(TerrainSet, EdgeSetsKeepTheirTilesByTheirWholeId) {
    TerrainSet fence("Fence", {{"Fence", 1}}, WangSetType::Edge);
    WangId straight;
    straight[SlotLeft] = straight[SlotRight] = 1;
    fence.AddTile({0, 0, {}, 1, straight});
    WangId end;
    end[SlotLeft] = 1;
    fence.AddTile({32, 0, {}, 1, end});
    WangId withCorner = straight;
    withCorner[SlotTopLeft] = 1;
    fence.AddTile({64, 0, {}, 1, withCorner});
    ASSERT_EQ(fence.Tiles().size(), 2u);
    EXPECT_EQ(fence.TilesWithId(straight), (std::vector<int>{0}));
    EXPECT_EQ(fence.TilesWithId(end), (std::vector<int>{1}));
    EXPECT_TRUE(fence.TilesWithId(withCorner).empty());
    const Map map = UniformMap(SyntheticSet(), 1);
    // A fence over three empty cells: the middle takes the straight piece,
    // the right end the end piece, and the left end, which has no piece of
    // its own, the straight piece through the joining colour of its free
    // left edge (the empty cell beside it is in no set).
    Map empty;
    empty.Allocate(92, 64);
    const TerrainSolution solution =
        SolveTerrain(empty, fence, JoinRequest(JoinPath({{2, 3}, {3, 3}, {4, 3}}), 1, empty.Columns(), empty.Rows()));
    ASSERT_EQ(solution.patch.Size(), 3u);
    EXPECT_EQ(*solution.patch.Find(2 + 3 * 93), (MapCell{0, 0, CellUsed}));
    EXPECT_EQ(*solution.patch.Find(3 + 3 * 93), (MapCell{0, 0, CellUsed}));
    EXPECT_EQ(*solution.patch.Find(4 + 3 * 93), (MapCell{32, 0, CellUsed}));
    EXPECT_TRUE(solution.unmatched.empty());

    TerrainSet mixed("Mixed", {{"A", 1}}, WangSetType::Mixed);
    WangId all;
    for (int slot = 0; slot < WangSlots; ++slot) all[slot] = 1;
    mixed.AddTile({0, 0, {}, 1, all});
    const TerrainSolution refused = SolveShape(map, mixed, 1, {{3, 3}});
    EXPECT_TRUE(refused.patch.Empty());
    EXPECT_EQ(refused.unmatched, (std::vector<CellPlace>{{3, 3}}));
}

}  // namespace
}  // namespace quelt
