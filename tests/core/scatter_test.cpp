/*
 * Checks how scattering picks a tile, or nothing, for each cell, and how one of several stamps is
 * chosen for a pressed cell. A ScatterSource turns weighted tickets into bands of shares, and
 * DrawAt answers from the place alone, so a repeated call gives the same cell. The tests count
 * draws over whole periods of ScatterPattern, where shares come out almost exact, or over a
 * standard map, where they need a wider tolerance. One test measures how far apart rare tiles
 * keep, against independent draws from PlaceNumber.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/geometry.h"
#include "core/place_number.h"
#include "core/scatter_pattern.h"
#include "core/scatter_source.h"
#include "core/stamp_variations.h"

namespace quelt {
namespace {

constexpr MapCell Tree{0, 96, 1};
constexpr MapCell Bush{32, 96, 1};
constexpr MapCell Rock{64, 96, 1};
constexpr MapCell Grass{0, 0, 1};

// One tree and three empty cells: trees on a quarter of the cells.
Stamp QuarterTrees() { return Stamp::OfCells(2, 2, {Tree, EmptyCell, EmptyCell, EmptyCell}); }

TEST(ScatterPattern, EveryRankOnceInAPeriodOfAtLeast32) {
    const ScatterPattern& pattern = ScatterPattern::Get();
    ASSERT_GE(ScatterPattern::Period, 32);
    // Period * Period places are counted into Cells slots, so one in each slot means the ranks are
    // 0 to Cells - 1 without gap or repeat.
    std::vector<int> count(ScatterPattern::Cells, 0);
    for (int r = 0; r < ScatterPattern::Period; ++r)
        for (int c = 0; c < ScatterPattern::Period; ++c) ++count[static_cast<std::size_t>(pattern.Rank(c, r))];
    EXPECT_TRUE(std::all_of(count.begin(), count.end(), [](int n) { return n == 1; }));
    // It tiles the plane, negative places too.
    EXPECT_EQ(pattern.Rank(-1, -1), pattern.Rank(ScatterPattern::Period - 1, ScatterPattern::Period - 1));
    EXPECT_EQ(pattern.Rank(3 + ScatterPattern::Period, 7), pattern.Rank(3, 7));
}

// Side-by-side pairs (a cell and its right or lower neighbour) of cells
// where `rare` holds, over the 15 x 16 rectangle at (column, row).
template <typename Rare>
int SideBySidePairs(int column, int row, const Rare& rare) {
    // Each pair is counted once, from its left or upper cell, and pairs that reach outside the
    // rectangle are left out. That makes 14 * 16 = 224 pairs across and 15 * 15 = 225 down.
    int pairs = 0;
    for (int r = row; r < row + 16; ++r) {
        for (int c = column; c < column + 15; ++c) {
            if (!rare(c, r)) continue;
            pairs += c + 1 < column + 15 && rare(c + 1, r);
            pairs += r + 1 < row + 16 && rare(c, r + 1);
        }
    }
    return pairs;
}

TEST(ScatterSource, AQuarterScatteredHasAtMostHalfTheSideBySidePairsOfIndependentDraws) {
    // With no probabilities given, the four cells of the stamp weigh alike, so a tree has a share
    // of 1/4, the same as the 0.25 limit of the independent draws.
    const ScatterSource source = ScatterSource::FromStamp(QuarterTrees(), {});
    const auto tree = [&source](int c, int r) { return source.DrawAt(c, r) == Tree; };
    uint64_t draw = 0;  // fresh independent draws for every rectangle
    const auto independent = [&draw](int c, int r) { return PlaceNumber(c, r, draw) < 0.25; };
    // Every place of the rectangle over one period of the pattern.
    long long scattered = 0;
    long long drawnAlone = 0;
    int worst = 0;
    int places = 0;
    for (int row = 0; row < ScatterPattern::Period; ++row) {
        for (int column = 0; column < ScatterPattern::Period; ++column) {
            const int pairs = SideBySidePairs(column, row, tree);
            worst = std::max(worst, pairs);
            scattered += pairs;
            // The lambda reads draw by reference, so it must be set before the pairs are counted.
            // Adding 1 keeps the first rectangle off draw 0, and the shift gives every rectangle a
            // number of its own.
            draw = static_cast<uint64_t>(places + 1) << 40;
            drawnAlone += SideBySidePairs(column, row, independent);
            ++places;
        }
    }
    // 449 pairs of cells, each both rare with chance 1/16: about 28.
    const double expectedAlone = (14 * 16 + 15 * 15) / 16.0;
    const double meanAlone = static_cast<double>(drawnAlone) / places;
    const double meanScattered = static_cast<double>(scattered) / places;
    std::printf("side-by-side pairs over 15 x 16 at a quarter: scattered %.2f (worst %d), independent %.2f (%.2f "
                "expected)\n",
                meanScattered, worst, meanAlone, expectedAlone);
    // This checks the yardstick itself: if the independent draws strayed from about 28 pairs, the
    // comparison below would mean little.
    EXPECT_NEAR(meanAlone, expectedAlone, 1.0);
    // The worst rectangle is held to the limit, not the mean, so nowhere in the period may trees
    // clump. Half of 28.06 is 14.03, which allows at most 14 pairs.
    EXPECT_LE(worst, expectedAlone / 2);
}

TEST(ScatterSource, EmptyTicketsLeaveTheirShareOfCellsAsTheyAre) {
    const ScatterSource source = ScatterSource::FromStamp(QuarterTrees(), {});
    int trees = 0;
    int left = 0;
    for (int r = 0; r < StandardRows; ++r) {
        for (int c = 0; c < StandardColumns; ++c) {
            const std::optional<MapCell> drawn = source.DrawAt(c, r);
            if (!drawn) ++left;
            else if (*drawn == Tree) ++trees;
        }
    }
    EXPECT_EQ(trees + left, StandardCellCount);
    // The map is not a whole number of periods, so the share is only close to a quarter; 0.01
    // allows about 60 cells either way.
    EXPECT_NEAR(static_cast<double>(trees) / StandardCellCount, 0.25, 0.01);
}

// Expected shares are a ticket's weight over the sum of the weights, after useless weights become
// 0. In the case with empty cells the sum is 0.5 + 1 + 1 + 1 = 3.5, and both empty tickets,
// whatever tile they name, add up to 2 / 3.5 of cells left alone.
TEST(ScatterSource, SharesFollowTheWeights) {
    struct Case {
        const char* name;
        std::vector<ScatterTicket> tickets;
        std::vector<std::pair<MapCell, double>> shares;  // EmptyCell: left as it is
    } cases[] = {
        {"weights 3 : 1", {{Grass, 3}, {Rock, 1}}, {{Grass, 0.75}, {Rock, 0.25}}},
        {"a tile of weight 0 is never drawn", {{Grass, 0}, {Rock, 1}}, {{Grass, 0}, {Rock, 1}}},
        {"all of weight 0 count alike", {{Grass, 0}, {Rock, 0}}, {{Grass, 0.5}, {Rock, 0.5}}},
        {"a weight of no use counts as 0", {{Grass, -2}, {Rock, 1}}, {{Grass, 0}, {Rock, 1}}},
        {"the same tile twice is two tickets", {{Grass, 1}, {Rock, 1}, {Grass, 1}}, {{Grass, 2 / 3.0}, {Rock, 1 / 3.0}}},
        {"empty cells weigh as tickets", {{Tree, 0.5}, {Bush, 1}, {EmptyCell, 1}, {{96, 0, 0}, 1}},
         {{Tree, 0.5 / 3.5}, {Bush, 1 / 3.5}, {EmptyCell, 2 / 3.5}}},
        {"three tiles", {{Grass, 6}, {Bush, 2}, {Rock, 2}}, {{Grass, 0.6}, {Bush, 0.2}, {Rock, 0.2}}},
    };
    for (const Case& c : cases) {
        const ScatterSource source(c.tickets);
        for (const auto& [cell, share] : c.shares) {
            int count = 0;
            for (int r = 0; r < ScatterPattern::Period; ++r) {
                for (int col = 0; col < ScatterPattern::Period; ++col) {
                    const std::optional<MapCell> drawn = source.DrawAt(col, r);
                    // A ticket with Used 0 is never returned as a cell but as no value, so its
                    // share is counted from the empty results.
                    count += cell.Used <= 0 ? !drawn : drawn == cell;
                }
            }
            // Over exactly one period every rank comes up once, so a share can miss only by the
            // rounding of a band's edge to a whole cell.
            EXPECT_NEAR(static_cast<double>(count) / ScatterPattern::Cells, share, 1.0 / ScatterPattern::Cells)
                << c.name << ": tile " << cell.TileX << "," << cell.TileY;
        }
    }
}

TEST(ScatterSource, TheDrawIsFixedByThePlaceAndTheSource) {
    const ScatterSource a({{Tree, 1}, {Bush, 2}, {EmptyCell, 3}});
    // The same tickets listed backwards must give the same draws, so the order in which a stamp
    // holds its tiles cannot change the result.
    const ScatterSource sameInAnotherOrder({{EmptyCell, 3}, {Bush, 2}, {Tree, 1}});
    const ScatterSource other({{Rock, 1}, {Grass, 2}, {EmptyCell, 3}});
    int differ = 0;
    int bothRare = 0;
    for (int r = 0; r < StandardRows; ++r) {
        for (int c = 0; c < StandardColumns; ++c) {
            EXPECT_EQ(a.DrawAt(c, r), a.DrawAt(c, r));
            EXPECT_EQ(a.DrawAt(c, r), sameInAnotherOrder.DrawAt(c, r));
            // The two sources share no tile, so only whether a cell is drawn or left is compared.
            // Both leave half the cells; unrelated draws would differ on about half the map, and
            // the test asks for more than a quarter.
            differ += a.DrawAt(c, r).has_value() != other.DrawAt(c, r).has_value();
            bothRare += a.DrawAt(c, r) == Tree && other.DrawAt(c, r) == Rock;
        }
    }
    // Another source lies over the pattern elsewhere: its cells are not the
    // first source's cells again (at the same place every sixth cell would
    // hold both rare tiles).
    EXPECT_GT(differ, StandardCellCount / 4);
    // Unrelated draws would put both rare tiles on about 1/36 of the cells, some 168, while draws
    // in step would give about 1007. The limit of 503 lies between.
    EXPECT_LT(bothRare, StandardCellCount / 6 / 2);
}

TEST(ScatterSource, TheSelectedTileAloneFillsEveryCell) {
    const ScatterSource source = ScatterSource::FromTile(Grass);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) ASSERT_EQ(source.DrawAt(c, r), Grass);
    // A stamp of empty cells alone draws nothing anywhere.
    const ScatterSource nothing = ScatterSource::FromStamp(Stamp::OfCells(1, 2, {EmptyCell, EmptyCell}), {});
    // Tickets that are all empty must still make a working source, one that leaves each cell as it
    // is.
    for (int c = 0; c < 20; ++c) ASSERT_EQ(nothing.DrawAt(c, 3), std::nullopt);
}

TEST(ScatterSource, AStampsTilesWeighByTheirProbability) {
    const Stamp stamp = Stamp::OfCells(3, 1, {Tree, Bush, EmptyCell});
    // The weights are Tree 3, Bush 1 and the empty cell 1, a sum of 5. Each upTo is a running
    // total: Bush ends at 1/5 = 0.2 and Tree at (1 + 3)/5 = 0.8, leaving the rest to the empty
    // cell. The bands do not follow the stamp's order.
    const ScatterSource source = ScatterSource::FromStamp(stamp, [](const MapCell& tile) { return tile == Tree ? 3.0 : 1.0; });
    ASSERT_EQ(source.Bands().size(), 3u);
    EXPECT_EQ(source.Bands()[0].cell, Bush);
    EXPECT_DOUBLE_EQ(source.Bands()[0].upTo, 0.2);
    EXPECT_EQ(source.Bands()[1].cell, Tree);
    EXPECT_DOUBLE_EQ(source.Bands()[1].upTo, 0.8);
    EXPECT_EQ(source.Bands()[2].cell, EmptyCell);
}

TEST(ChooseVariation, WeightedByProbabilityAndFixedByThePressedCell) {
    struct Case {
        std::vector<double> probabilities;
        std::vector<double> shares;
    } cases[] = {
        {{1, 1}, {0.5, 0.5}},
        {{1, 3}, {0.25, 0.75}},
        {{0, 1, 0}, {0, 1, 0}},
        {{0, 0}, {0.5, 0.5}},
        {{1}, {1}},
    };
    for (const Case& c : cases) {
        StampVariations variations;
        // The stamps are all alike because only the chosen index is checked. Probabilities that
        // are all 0 count as equal, as the {0, 0} case expects.
        for (double p : c.probabilities) variations.push_back({Stamp::OfCells(1, 1, {Tree}), p});
        std::vector<int> count(c.probabilities.size(), 0);
        for (int r = 0; r < StandardRows; ++r) {
            for (int col = 0; col < StandardColumns; ++col) {
                const std::size_t chosen = ChooseVariation(variations, {col, r});
                // This has to stop the test on failure, since chosen indexes count just below.
                ASSERT_LT(chosen, variations.size());
                EXPECT_EQ(chosen, ChooseVariation(variations, {col, r}));
                ++count[chosen];
            }
        }
        for (std::size_t i = 0; i < count.size(); ++i)
            EXPECT_NEAR(static_cast<double>(count[i]) / StandardCellCount, c.shares[i], 0.03) << "variation " << i;
    }
}

}  // namespace
}  // namespace quelt
