/*
 * Checks the whole-map mend on hand-laid maps whose terrain borders are seams, over up to three
 * terrain sets. Most cases follow one path: lay a map with the fixtures, ask for a mend, apply its
 * patch to a copy, look for seams in the copy, then mend that copy again and expect an empty
 * patch. The rest pin down what the mend leaves alone, which cells it reports as unmatched and
 * why, and how seams are listed. The seam finder is both the judge of the results and a subject
 * with its own test.
 */
#include "core/terrain_mend.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/terrain_seams.h"
#include "core/terrain_solver.h"
#include "terrain_fixtures.h"
#include "terrain_mend_fixtures.h"

namespace quelt {
namespace {

using testing::BlobMap;
using testing::DefaultTilesetSet;
using testing::DesertSet;
using testing::SyntheticSet;
using testing::UniformMap;
using testing::WorkedExample;
using testing::WorkedExampleCorner;

// A tile that no set of these tests holds.
constexpr MapCell Foreign{7 * 32, 9 * 32, 1};

// The name goes into failure messages and printed counts, to tell apart runs of the same loop over
// different sets.
struct NamedSet {
    std::string name;
    TerrainSet set;
};

// The synthetic set, Tiled's desert where Tiled's examples are installed,
// and the default tileset's.
std::vector<NamedSet> Sets() {
    std::vector<NamedSet> sets{{"synthetic", SyntheticSet()}};
    // An empty examples path gives only a note, but a path that yields no usable set is a failure.
    // ADD_FAILURE does not return, so the tests still run on the sets that remain.
    if (std::optional<TerrainSet> desert = DesertSet()) sets.push_back({"desert", *desert});
    else if (std::string(QUELT_TILED_EXAMPLES).empty())
        std::cout << "[ note     ] Tiled's examples are not installed (Debian package tiled): desert cases left out\n";
    else ADD_FAILURE() << "desert.tsx in " << QUELT_TILED_EXAMPLES << " could not be read";
    // The build writes this file, so there is no excuse for its absence as there is for the desert
    // sample.
    if (std::optional<TerrainSet> standard = DefaultTilesetSet()) sets.push_back({"default", *standard});
    else ADD_FAILURE() << QUELT_TILESET_TSX_PATH << " could not be read";
    return sets;
}

// Applies the patch to a copy, so the caller still has the unmended map to compare with or to look
// patch indices up in.
Map Mended(const Map& map, const TerrainMend& mend) {
    Map after = map;
    mend.patch.ApplyTo(after);
    return after;
}

// Gives the full count but at most the first three places. Tests compare this text with "0 seams"
// instead of comparing a size, so a failure shows where the seams lie.
std::string Listed(const std::vector<TerrainSeam>& seams) {
    std::ostringstream text;
    for (std::size_t i = 0; i < seams.size() && i < 3; ++i)
        text << " (" << seams[i].cell.column << "," << seams[i].cell.row << ")-(" << seams[i].neighbour.column << ","
             << seams[i].neighbour.row << ")";
    return std::to_string(seams.size()) + " seams" + text.str();
}

TEST(TerrainMend, WorkedExampleChangesTheCellsAroundTheBlockAndTheRow) {
    // Colour 1 is the ground, so the other colours start at 2.
    for (const NamedSet& named : Sets())
        for (TerrainColour other = 2; other <= named.set.ColourCount(); ++other) {
            const std::string where = named.name + " with " + named.set.Colour(other).name;
            const Map map = WorkedExample(named.set, 1, other);
            const TerrainMend mend = MendTerrain(map, named.set);
            // 40 beside the block and its 4 corner cells; the row's 2 ends
            // and the 20 cells above and below it.
            EXPECT_EQ(mend.patch.Size(), 66u) << where;
            EXPECT_TRUE(mend.unmatched.empty()) << where;
            const Map after = Mended(map, mend);
            for (int row = 0; row < map.Rows(); ++row)
                for (int column = 0; column < map.Columns(); ++column) {
                    // The corners run clockwise from the top left. For cell (9, 12), left of the
                    // block, they are grid corners (9, 12), (10, 12), (10, 13) and (9, 13), which
                    // gives {1, other, other, 1}; the block's own corner cell (10, 10) wants {1,
                    // other, other, other}.
                    const Corners want{WorkedExampleCorner(column, row, 1, other),
                                       WorkedExampleCorner(column + 1, row, 1, other),
                                       WorkedExampleCorner(column + 1, row + 1, 1, other),
                                       WorkedExampleCorner(column, row + 1, 1, other)};
                    EXPECT_EQ(named.set.CornersOf(after.Cell(column, row)), want)
                        << where << ": cell " << column << "," << row;
                }
            EXPECT_EQ(Listed(FindSeams(after, named.set)), "0 seams") << where;
            EXPECT_TRUE(MendTerrain(after, named.set).patch.Empty()) << where << ": a second mend";
            std::cout << "[ counts   ] worked example on " << where << ": " << mend.patch.Size() << " cells changed\n";
        }
}

TEST(TerrainMend, BlobsOfEveryPairAndTripleOfTerrainsLeaveNoSeam) {
    for (const NamedSet& named : Sets()) {
        const int colours = named.set.ColourCount();
        std::vector<std::pair<TerrainColour, std::vector<TerrainColour>>> cases;
        // Each base colour is paired with every other colour, then with every two others. Starting
        // c above b keeps {b, c} and {c, b} from both being listed. Two colours give 2 cases; four
        // give 12 pairs and 12 triples, so 24 cases and 48 maps with the two seeds.
        for (int a = 1; a <= colours; ++a)
            for (int b = 1; b <= colours; ++b) {
                if (a == b) continue;
                const auto ca = static_cast<TerrainColour>(a);
                const auto cb = static_cast<TerrainColour>(b);
                cases.push_back({ca, {cb}});
                for (int c = b + 1; c <= colours; ++c)
                    if (c != a) cases.push_back({ca, {cb, static_cast<TerrainColour>(c)}});
            }
        for (const auto& [base, blobs] : cases)
            for (uint32_t seed = 1; seed <= 2; ++seed) {
                std::string where = named.name + ": " + named.set.Colour(base).name + " with";
                for (TerrainColour blob : blobs) where += " " + named.set.Colour(blob).name;
                where += ", seed " + std::to_string(seed);
                Map map = BlobMap(named.set, base, blobs, seed);
                // Tiles in no set and empty cells, in blobs and beside them.
                for (int i = 0; i < 40; ++i) {
                    // 37 shares no factor with the 93 columns, so the 40 cells fall in different
                    // columns and none is overwritten: 20 become empty and 20 Foreign. Seed 1
                    // starts at (11, 5), then (48, 28).
                    const int column = (i * 37 + static_cast<int>(seed) * 11) % map.Columns();
                    const int row = (i * 23 + static_cast<int>(seed) * 5) % map.Rows();
                    map.Cell(column, row) = i % 2 ? Foreign : EmptyCell;
                }
                const TerrainMend mend = MendTerrain(map, named.set);
                // This must hold even for colours that no single tile joins, such as Brick and
                // Cobblestone in the desert set, where the mend has to bring in a third colour.
                EXPECT_TRUE(mend.unmatched.empty()) << where << ": " << mend.unmatched.size() << " unmatched, first "
                                                    << (mend.unmatched.empty() ? "" : mend.unmatched[0].reason);
                const Map after = Mended(map, mend);
                EXPECT_EQ(Listed(FindSeams(after, named.set)), "0 seams") << where;
                // The index is looked up in the map from before the mend. The mended copy would
                // show the tile just written, and so could not reveal that a Foreign or empty cell
                // had been overwritten.
                for (const PatchCell& cell : mend.patch.Cells())
                    EXPECT_GE(named.set.TileIndexOf(map.Cells()[cell.index]), 0)
                        << where << ": a tile in no set changed";
                EXPECT_TRUE(MendTerrain(after, named.set).patch.Empty()) << where << ": a second mend";
            }
    }
}

TEST(TerrainMend, MapsWithoutASeamStayAsTheyAre) {
    for (const NamedSet& named : Sets()) {
        Map map = UniformMap(named.set, 1);
        EXPECT_TRUE(MendTerrain(map, named.set).patch.Empty()) << named.name << ": one terrain";
        // Painted terrain has no seam either.
        SolveShape(map, named.set, 2, RectangleCells({20, 20}, {30, 28})).patch.ApplyTo(map);
        // Solved on the map that already holds the rectangle, so each patch is applied before the
        // next shape is worked out.
        SolveShape(map, named.set, 2, LineCells({50, 10}, {60, 40})).patch.ApplyTo(map);
        map.Cell(5, 5) = Foreign;
        map.Cell(6, 5) = EmptyCell;
        // Guards the premise: with a seam already in the map, an empty patch would be the wrong
        // thing to expect below.
        ASSERT_EQ(Listed(FindSeams(map, named.set)), "0 seams") << named.name;
        const TerrainMend mend = MendTerrain(map, named.set);
        EXPECT_TRUE(mend.patch.Empty()) << named.name << ": painted terrain";
        EXPECT_TRUE(mend.unmatched.empty()) << named.name;
    }
}

TEST(TerrainMend, CellsNoTileMatchesKeepTheirTilesWithTheReason) {
    // Two terrains that no tile joins and no third colour to go between.
    TerrainSet set("apart", {{"A", 1}, {"B", 1}});
    // The set has just these two tiles, one plain tile for each colour, so no border between A and
    // B can be matched.
    set.AddTile({0, 0, {1, 1, 1, 1}, 1});
    set.AddTile({32, 0, {2, 2, 2, 2}, 1});
    Map map = UniformMap(set, 1);
    testing::PaintPlain(map, set, 2, RectangleCells({40, 30}, {42, 32}));
    const TerrainMend mend = MendTerrain(map, set);
    EXPECT_TRUE(mend.patch.Empty());
    // Without this stop, an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(mend.unmatched.empty());
    for (const UnmatchedCell& cell : mend.unmatched) {
        EXPECT_EQ(cell.reason, "no tile joins A and B") << cell.cell.column << "," << cell.cell.row;
        // The block covers columns 40 to 42 and rows 30 to 32, so the limits allow it and one cell
        // around it. Cells further away have no border to match and must not be reported.
        EXPECT_TRUE(cell.cell.column >= 39 && cell.cell.column <= 43 && cell.cell.row >= 29 && cell.cell.row <= 33);
    }
    // The patch was empty, so the same map goes in again and the same number of cells must come
    // back.
    EXPECT_EQ(MendTerrain(map, set).unmatched.size(), mend.unmatched.size()) << "a second mend";

    // Colours that join, but not in this arrangement.
    TerrainSet gappy("gappy", {{"Grass", 1}, {"Water", 1}});
    const TerrainSet synthetic = SyntheticSet();
    // Leaves out one of the 16 tiles, the one with Water at top left and bottom right only. Other
    // tiles still join Grass and Water, so the reason has to name the arrangement and not the pair
    // of colours.
    for (const TerrainTile& tile : synthetic.Tiles())
        if (tile.corners != Corners{2, 1, 2, 1}) gappy.AddTile(tile);
    WangId wanted;
    wanted[SlotTopLeft] = 2;
    wanted[SlotTopRight] = 1;
    wanted[SlotBottomRight] = 2;
    wanted[SlotBottomLeft] = 1;
    EXPECT_EQ(UnmatchedReason(gappy, wanted),
              "no tile has these corners: top-left Water, top-right Grass, bottom-right Water, bottom-left Grass");
}

TEST(TerrainMend, SeamsAreTheNeighbouringSetTilesThatDisagree) {
    const TerrainSet set = SyntheticSet();
    Map map = UniformMap(set, 1);
    testing::PaintPlain(map, set, 2, {{40, 30}});
    map.Cell(60, 30) = Foreign;  // a tile in no set has no seam
    const std::vector<TerrainSeam> seams = FindSeams(map, set);
    // The plain Water cell against each of its eight neighbours.
    ASSERT_EQ(seams.size(), 8u) << Listed(seams);
    // A pair is listed once, under the cell that comes first row by row. The Water cell is
    // therefore the neighbour in the first seam and the cell in the last. Both are diagonal pairs,
    // which share a single corner; a side neighbour shares two but still counts once.
    EXPECT_EQ(seams.front().cell, (CellPlace{39, 29}));
    EXPECT_EQ(seams.front().neighbour, (CellPlace{40, 30}));
    EXPECT_EQ(seams.front().slot, SlotBottomRight);
    EXPECT_EQ(seams.front().colour, 1);
    EXPECT_EQ(seams.front().neighbourColour, 2);
    EXPECT_EQ(seams.back().cell, (CellPlace{40, 30}));
    EXPECT_EQ(seams.back().neighbour, (CellPlace{41, 31}));
}

TEST(TerrainMend, EverySetInTurn) {
    // Two sets over tiles of their own: each is mended, neither touches the
    // other's cells.
    const TerrainSet first = SyntheticSet();
    TerrainSet second("Second", {{"Grass", 1}, {"Water", 1}});
    // The same corners, moved down four tile rows (128 pixels) in the tileset, so no tile belongs
    // to both sets.
    for (const TerrainTile& tile : first.Tiles())
        second.AddTile({tile.tileX, static_cast<int16_t>(tile.tileY + 4 * 32), tile.corners, tile.probability});
    Map map = UniformMap(first, 1);
    // From column 50 on, the ground is the second set's Grass. The two blocks, with the cells
    // around them, span columns 9 to 20 and 59 to 70, so each stays within its own set's part.
    for (int row = 0; row < map.Rows(); ++row)
        for (int column = 50; column < map.Columns(); ++column)
            map.Cell(column, row) = testing::PlainTile(second, 1, column, row);
    testing::PaintPlain(map, first, 2, RectangleCells({10, 10}, {19, 19}));
    testing::PaintPlain(map, second, 2, RectangleCells({60, 10}, {69, 19}));
    const TerrainMend mend = MendTerrain(map, std::vector<TerrainSet>{first, second});
    const Map after = Mended(map, mend);
    EXPECT_EQ(FindSeams(after, first).size(), 0u);
    EXPECT_EQ(FindSeams(after, second).size(), 0u);
    // For each block, the 40 cells beside it and its 4 corner cells. Any more would mean that the
    // border between the sets at column 50 had been touched.
    EXPECT_EQ(mend.patch.Size(), 44u + 44u);
    EXPECT_TRUE(MendTerrain(after, std::vector<TerrainSet>{first, second}).patch.Empty());
}

}  // namespace
}  // namespace quelt
