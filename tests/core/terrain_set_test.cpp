#include "core/terrain_set.h"
#include "core/tile_chooser.h"

#include <gtest/gtest.h>

#include <map>

#include "terrain_fixtures.h"

namespace quelt {
namespace {

using testing::DesertSet;
using testing::SyntheticSet;

TEST(CellOfTileId, MapsIdsAsTiledCutsTheImage) {
    struct Case {
        TileGrid grid;
        long long id;
        int x, y;
    };
    const TileGrid desert{32, 32, 8, 1, 1};  // tmw_desert_spacing.png
    const TileGrid packed{32, 32, 8, 0, 0};  // the same tiles in the editor's tileset
    const Case cases[] = {
        {desert, 0, 1, 1},   {desert, 9, 34, 34},    {desert, 47, 232, 166},          {packed, 0, 0, 0},
        {packed, 9, 32, 32}, {packed, 47, 224, 160}, {{32, 32, 3, 32, 0}, 4, 64, 64},  // a margin of one tile
    };
    for (const Case& c : cases) {
        const std::optional<MapCell> cell = CellOfTileId(c.grid, c.id);
        ASSERT_TRUE(cell) << c.id;
        EXPECT_EQ(*cell, (MapCell{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), CellUsed})) << c.id;
    }
    EXPECT_FALSE(CellOfTileId(packed, -1));
    EXPECT_FALSE(CellOfTileId(packed, 8LL * 1024 * 1024));  // beyond 16-bit pixels
    EXPECT_FALSE(CellOfTileId({32, 32, 0, 0, 0}, 1));
}

TEST(TerrainSet, KeepsOnlyTilesWithAColourAtEveryCorner) {
    TerrainSet set("S", {{"A", 1}, {"B", 1}});
    set.AddTile({0, 0, {1, 1, 1, 1}, 1});
    set.AddTile({32, 0, {1, 0, 1, 1}, 1});  // a corner of no colour
    set.AddTile({64, 0, {1, 3, 1, 1}, 1});  // a colour the set does not have
    EXPECT_EQ(set.Tiles().size(), 1u);
    EXPECT_TRUE(set.CornersOf({0, 0, 1}));
    EXPECT_FALSE(set.CornersOf({0, 0, 0})) << "an empty cell is in no set";
    EXPECT_FALSE(set.CornersOf({32, 0, 1}));
    set.AddTile({0, 0, {2, 2, 2, 2}, 1});  // the same tile again takes the new corners
    EXPECT_EQ(set.Tiles().size(), 1u);
    EXPECT_EQ(*set.CornersOf({0, 0, 1}), (Corners{2, 2, 2, 2}));
    EXPECT_FALSE(set.HasTileWith({1, 1, 1, 1}));
}

TEST(TerrainSet, DesertColoursJoinAsTheSampleDrawsThem) {
    const std::optional<TerrainSet> desert = DesertSet();
    if (!desert) GTEST_SKIP() << "Tiled's desert.tsx is not installed (Debian package tiled)";
    // Desert joins every colour; Brick, Cobblestone and Dirt join only Desert.
    for (TerrainColour colour = 1; colour <= 4; ++colour) {
        EXPECT_TRUE(desert->Joins(1, colour));
        EXPECT_TRUE(desert->Joins(colour, colour));
    }
    EXPECT_FALSE(desert->Joins(2, 3));
    EXPECT_FALSE(desert->Joins(3, 4));
    EXPECT_FALSE(desert->Joins(2, 4));
    // Tile 0 of the sample has Brick at its bottom-right corner only, read
    // from the wangid's fourth entry.
    EXPECT_EQ(*desert->CornersOf({0, 0, 1}), (Corners{1, 1, 2, 1}));
    EXPECT_EQ(desert->TilesWith({1, 1, 1, 1}).size(), 9u);
}

TEST(TerrainSet, ChoiceIsWeightedAndFixedByTheCell) {
    const std::optional<TerrainSet> desert = DesertSet();
    if (!desert) GTEST_SKIP() << "Tiled's desert.tsx is not installed (Debian package tiled)";
    // Nine plain desert tiles: tile 29 of probability 1, tile 45 of 0 and
    // seven of 0.01 each, so about 93% of cells take tile 29.
    std::map<std::pair<int, int>, int> counts;
    for (int row = 0; row < 65; ++row)
        for (int column = 0; column < 93; ++column) {
            const MapCell tile = *desert->ChooseTile({1, 1, 1, 1}, column, row);
            EXPECT_EQ(tile, *desert->ChooseTile({1, 1, 1, 1}, column, row));
            ++counts[{tile.TileX, tile.TileY}];
        }
    const int cells = 93 * 65;
    EXPECT_EQ(counts.count({5 * 32, 5 * 32}), 0u) << "tile 45 has probability 0";
    const int plain = counts[{5 * 32, 3 * 32}];  // tile 29
    EXPECT_GT(plain, cells * 88 / 100);
    EXPECT_LT(plain, cells * 98 / 100);
    EXPECT_EQ(counts.size(), 8u) << "every tile of probability above 0 is chosen somewhere";
}

TEST(TerrainSet, TilesOfProbabilityZeroServeWhenNoneElseMatches) {
    TerrainSet set("S", {{"A", 1}});
    set.AddTile({0, 0, {1, 1, 1, 1}, 0});
    set.AddTile({32, 0, {1, 1, 1, 1}, 0});
    std::map<int, int> counts;
    for (int column = 0; column < 200; ++column) ++counts[set.ChooseTile({1, 1, 1, 1}, column, 3)->TileX];
    EXPECT_EQ(counts.size(), 2u);
}

// The chooser for many cells gives every cell the tile the set's own choice
// gives it, however the shares fall on the buckets of place numbers.
TEST(TileChooser, ChoosesAsTheSetDoesForEveryCell) {
    struct Case {
        const char* name;
        std::vector<double> probabilities;
    };
    std::vector<double> many;
    for (int i = 0; i < 40; ++i) many.push_back(i % 7 == 0 ? 0.0 : 0.05 * (i % 5 + 1));
    const std::vector<Case> cases{
        {"one tile", {1}},
        {"a common tile and four rare ones", {1, 0.15, 0.15, 0.15, 0.15}},
        {"shares of zero, tiny and large", {0, 1e-3, 3.5, 1, 0}},
        {"every tile of probability zero", {0, 0, 0}},
        {"shares whose sum overflows", {1e308, 1e308, 1}},
        {"forty tiles", many},
    };
    for (const Case& c : cases) {
        TerrainSet set("S", {{"A", 1}});
        for (std::size_t i = 0; i < c.probabilities.size(); ++i)
            set.AddTile({static_cast<int16_t>(i % 16 * 32), static_cast<int16_t>(i / 16 * 32), {1, 1, 1, 1},
                         c.probabilities[i]});
        const std::vector<int>& candidates = set.TilesWith({1, 1, 1, 1});
        ASSERT_EQ(candidates.size(), c.probabilities.size()) << c.name;
        const TileChooser chooser(set, candidates);
        for (int row = 0; row < 200; ++row)
            for (int column = 0; column < 93; ++column) {
                const MapCell expected = set.ChooseAmong(candidates, column, row);
                ASSERT_EQ(chooser.At(column, row), expected) << c.name << " at " << column << ", " << row;
                ASSERT_EQ(chooser.At(column, row, TileChooser::BucketOf(column, row)), expected) << c.name;
            }
    }
}

TEST(TerrainOfPick, OneColourOrTheCornerOfThePickedQuarter) {
    const TerrainSet set = SyntheticSet();
    struct Case {
        int tile;  // of the synthetic set: bit n set = Water at corner n
        int x, y;
        std::optional<TerrainColour> terrain;
    };
    const Case cases[] = {
        {0, 3, 3, 1},   {0, 30, 30, 1}, {15, 0, 31, 2},                  // all one colour
        {1, 5, 5, 2},   {1, 20, 5, 1},  {1, 5, 20, 1},  {1, 20, 20, 1},  // Water top-left
        {4, 16, 16, 2}, {4, 15, 16, 1}, {4, 16, 15, 1},                  // Water bottom-right
        {10, 31, 0, 2}, {10, 0, 31, 2}, {10, 0, 0, 1},                   // the saddle
    };
    for (const Case& c : cases) {
        const MapCell cell{static_cast<int16_t>(c.tile % 4 * 32), static_cast<int16_t>(c.tile / 4 * 32), 1};
        EXPECT_EQ(TerrainOfPick(set, cell, c.x, c.y), c.terrain) << "tile " << c.tile << " at " << c.x << "," << c.y;
    }
    EXPECT_FALSE(TerrainOfPick(set, {0, 128, 1}, 3, 3)) << "a tile in no set chooses no terrain";
}

}  // namespace
}  // namespace quelt
