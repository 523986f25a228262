#include "core/map_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/map_grid.h"

namespace quelt {
namespace {

constexpr MapCell Wall{32, 0, 1};
constexpr MapCell Grass{64, 32, 1};
constexpr MapCell Odd{64, 32, 2};  // only a map file can hold Used 2

// A map drawn as text, one character a cell from (0, 0): '#' Wall, 'g' Grass,
// '2' Odd, 'e' an empty cell that names a tile, anything else EmptyCell.
Map Drawn(const std::vector<std::string>& rows) {
    Map map = StandardMap();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const char ch = rows[r][c];
            map.Cell(c, r) = ch == '#' ? Wall : ch == 'g' ? Grass : ch == '2' ? Odd : ch == 'e' ? MapCell{96, 0, 0}
                                                                                                : EmptyCell;
        }
    return map;
}

std::vector<CellPlace> Places(std::initializer_list<std::pair<int, int>> list) {
    std::vector<CellPlace> places;
    for (auto [c, r] : list) places.push_back({c, r});
    return places;
}

TEST(LineCells, EveryOctantAndTheSingleCell) {
    EXPECT_EQ(LineCells({5, 5}, {5, 5}), Places({{5, 5}}));
    // The nearest cells to the exact line y = x / 3 (no ties), turned into
    // each of the eight octants by swapping and mirroring the axes.
    const std::vector<std::pair<int, int>> shallow{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    for (const bool swap : {false, true})
        for (const int sx : {1, -1})
            for (const int sy : {1, -1}) {
                std::vector<CellPlace> expected;
                for (auto [a, b] : shallow) {
                    const int dx = swap ? b : a, dy = swap ? a : b;
                    expected.push_back({20 + sx * dx, 20 + sy * dy});
                }
                const auto cells = LineCells(expected.front(), expected.back());
                EXPECT_EQ(cells, expected) << "swap " << swap << " sx " << sx << " sy " << sy;
            }
    EXPECT_EQ(LineCells({2, 2}, {5, 5}), Places({{2, 2}, {3, 3}, {4, 4}, {5, 5}}));  // the diagonal
    EXPECT_EQ(LineCells({92, 0}, {92, 2}), Places({{92, 0}, {92, 1}, {92, 2}}));    // vertical
    EXPECT_EQ(LineCells({0, 10}, {92, 10}).size(), 93u);                            // the map's width
}

TEST(RectangleCells, CornersInAnyOrderGiveTheSameFilledRectangle) {
    const auto expected = Places({{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}});
    for (auto [a, b] : {std::pair{CellPlace{2, 3}, CellPlace{4, 4}}, {CellPlace{4, 4}, CellPlace{2, 3}},
                        {CellPlace{4, 3}, CellPlace{2, 4}}, {CellPlace{2, 4}, CellPlace{4, 3}}})
        EXPECT_EQ(RectangleCells(a, b), expected) << a.column << "," << a.row;
    EXPECT_EQ(RectangleCells({7, 7}, {7, 7}), Places({{7, 7}}));
}

TEST(Flood, RegionsByTheMatchingRule) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        CellPlace start;
        std::vector<std::string> after;  // the rows drawn, with 'g' for the filled cells
    };
    const std::vector<Case> cases{
        {"through a one-cell gap",
         {"..#..", "..#..", ".....", "..#..", "..#.."}, {0, 0},
         {"gg#gg", "gg#gg", "ggggg", "gg#gg", "gg#gg"}},
        {"blocked diagonally",
         {".#...", "#....", "....."}, {0, 0},
         {"g#...", "#....", "....."}},
        {"empty cells match whatever tile they name",
         {"e.e#", "###."}, {1, 0},
         {"ggg#", "###."}},
        {"used cells match only the same tile and Used",
         {"##2#", "#..."}, {0, 0},
         {"gg2#", "g..."}},
        {"a cell with Used 2 floods its own kind",
         {"22#", "2#2"}, {0, 0},
         {"gg#", "g#2"}},
    };
    for (const Case& c : cases) {
        Map map = Drawn(c.before);
        const Map expected = Drawn(c.after);
        // Cells past the drawn rows: the first case's region reaches them.
        Map got = map;
        EXPECT_TRUE(Flood(got, c.start, Grass)) << c.name;
        // FloodSpans holds the region the fill changed, each cell once.
        std::vector<int> fromSpans, filled;
        for (const CellSpan& span : FloodSpans(map, c.start))
            for (uint32_t i = 0; i < span.count; ++i) fromSpans.push_back(static_cast<int>(span.first + i));
        std::sort(fromSpans.begin(), fromSpans.end());
        for (std::size_t i = 0; i < map.Cells().size(); ++i)
            if (got.Cells()[i] != map.Cells()[i]) filled.push_back(static_cast<int>(i));
        EXPECT_EQ(fromSpans, filled) << c.name;
        for (int r = 0; r < static_cast<int>(c.after.size()); ++r)
            for (int col = 0; col < static_cast<int>(c.after[r].size()); ++col)
                EXPECT_EQ(got.Cell(col, r), expected.Cell(col, r)) << c.name << " at " << col << "," << r;
    }
}

TEST(Flood, TheWholeEmptyMapAndAFillWithTheRegionsOwnTile) {
    Map map = StandardMap();
    std::size_t spanned = 0;
    for (const CellSpan& span : FloodSpans(map, {40, 30})) spanned += span.count;
    EXPECT_EQ(spanned, 6045u);
    EXPECT_TRUE(Flood(map, {40, 30}, Grass));
    for (const MapCell& cell : map.Cells()) EXPECT_EQ(cell, Grass);
    EXPECT_FALSE(Flood(map, {0, 0}, Grass));
    EXPECT_FALSE(Flood(map, {93, 0}, Wall));  // off the map: nothing
    EXPECT_TRUE(FloodSpans(map, {-1, 0}).empty());
    for (const MapCell& cell : map.Cells()) EXPECT_EQ(cell, Grass);
}

// The region, cell by cell, as the matching rule defines it: every cell
// that a path of matching neighbours (left, right, up, down) joins to the
// start.
std::vector<int> RegionCellByCell(const Map& map, CellPlace start) {
    const MapCell seed = map.Cell(start.column, start.row);
    std::vector<char> in(map.Cells().size(), 0);
    std::vector<CellPlace> todo{start};
    in[static_cast<std::size_t>(start.column + start.row * map.Columns())] = 1;
    while (!todo.empty()) {
        const CellPlace at = todo.back();
        todo.pop_back();
        for (const CellPlace next : {CellPlace{at.column - 1, at.row}, CellPlace{at.column + 1, at.row},
                                     CellPlace{at.column, at.row - 1}, CellPlace{at.column, at.row + 1}}) {
            if (!map.Contains(next.column, next.row)) continue;
            const std::size_t index = static_cast<std::size_t>(next.column + next.row * map.Columns());
            if (in[index] || !CellsMatch(map.Cells()[index], seed)) continue;
            in[index] = 1;
            todo.push_back(next);
        }
    }
    std::vector<int> cells;
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i]) cells.push_back(static_cast<int>(i));
    return cells;
}

// Maps whose rows take one, two and four words of 64 cells, with runs that
// cross a word's edge, and a winding corridor that turns back down the map
// again and again: the spans hold exactly the region, each cell once, in
// storage order.
TEST(Flood, SpansHoldTheRegionOnMapsOfEveryWidthAndOnWindingCorridors) {
    struct Case {
        const char* name;
        int columns, rows;
        CellPlace start;
        bool (*wall)(int column, int row);
    };
    const Case cases[] = {
        {"scattered walls, 93 columns", 93, 65, {40, 30}, [](int c, int r) { return (c * 7 + r * 13) % 5 == 0; }},
        {"scattered walls, 64 columns", 64, 20, {0, 0}, [](int c, int r) { return (c * 3 + r * 11) % 4 == 0; }},
        {"runs across the edge of a word", 200, 9, {130, 4},
         [](int c, int r) { return r % 2 == 1 && c != (r * 61) % 200; }},
        {"one column", 1, 30, {0, 12}, [](int, int r) { return r == 3; }},
        {"a corridor winding down and up", 93, 65, {0, 0},
         [](int c, int r) { return c % 2 == 1 && (c % 4 == 1 ? r != 64 : r != 0); }},
        {"a corridor winding across", 93, 65, {92, 64},
         [](int c, int r) { return r % 2 == 1 && (r % 4 == 1 ? c != 92 : c != 0); }},
    };
    for (const Case& c : cases) {
        Map map;
        map.Allocate(c.columns - 1, c.rows - 1);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col)
                if (c.wall(col, r)) map.Cell(col, r) = Wall;
        std::vector<int> fromSpans;
        for (const CellSpan& span : FloodSpans(map, c.start))
            for (uint32_t i = 0; i < span.count; ++i) fromSpans.push_back(static_cast<int>(span.first + i));
        EXPECT_TRUE(std::is_sorted(fromSpans.begin(), fromSpans.end())) << c.name;
        EXPECT_EQ(fromSpans, RegionCellByCell(map, c.start)) << c.name;
    }
}

TEST(RemapCells, ReplaceWhereNoCellMatchesChangesNothing) {
    Map map = Drawn({"#g2", "e.."});
    const std::vector<MapCell> before = map.Cells();
    EXPECT_EQ(RemapCells(map, {{MapCell{128, 64, 1}, Wall}}), 0);
    EXPECT_EQ(RemapCells(map, {{MapCell{64, 32, 3}, Wall}}), 0);  // Used differs from the Odd cell
    EXPECT_EQ(map.Cells(), before);
    // Empty matches empty wherever it lies: every one of the 6,041 others.
    EXPECT_EQ(RemapCells(map, {{EmptyCell, Wall}}), 6045 - 3);
}

TEST(Stamp, CapturedCellsPaintedWithEmptyCellsLeftAndEdgesCut) {
    const Map source = Drawn({"#g", ".2"});
    const Stamp stamp = Stamp::Capture(source, {1, 1}, {0, 0});
    ASSERT_EQ(stamp.Columns(), 2);
    ASSERT_EQ(stamp.Rows(), 2);
    EXPECT_EQ(stamp.At(1, 1), Odd);

    struct Case {
        const char* name;
        CellPlace at;
        std::vector<std::pair<CellPlace, MapCell>> written;
    };
    const std::vector<Case> cases{
        {"inside", {10, 10}, {{{10, 10}, Wall}, {{11, 10}, Grass}, {{11, 11}, Odd}}},
        {"cut at the left edge", {-1, 10}, {{{0, 10}, Grass}, {{0, 11}, Odd}}},
        {"cut at the top edge", {10, -1}, {{{11, 0}, Odd}}},
        {"cut at the right edge", {92, 10}, {{{92, 10}, Wall}}},
        {"cut at the bottom edge", {10, 64}, {{{10, 64}, Wall}, {{11, 64}, Grass}}},
        {"wholly off the map", {93, 65}, {}},
    };
    for (const Case& c : cases) {
        Map map = StandardMap();
        map.Fill(96, 64);  // the stamp's empty cell must leave this tile
        Map expected = map;
        for (const auto& [place, cell] : c.written) expected.Cell(place.column, place.row) = cell;
        EXPECT_EQ(PaintStamp(map, stamp, c.at), static_cast<int>(c.written.size())) << c.name;
        EXPECT_EQ(map.Cells(), expected.Cells()) << c.name;
    }
    // A capture reaching off the map keeps only the map's part.
    const Stamp cut = Stamp::Capture(source, {-3, -3}, {0, 1});
    EXPECT_EQ(cut.Columns(), 1);
    EXPECT_EQ(cut.Rows(), 2);
    EXPECT_TRUE(Stamp::Capture(source, {100, 0}, {120, 3}).IsEmpty());
}

// The tileset's tiles as a stamp: each a used cell at its pixel place, the
// corners in either order, and nothing a 16-bit cell cannot name.
TEST(Stamp, OfTilesHoldsTheTilesBetweenTheCorners) {
    struct Case {
        CellPlace a, b;
        int columns, rows;
        MapCell first, last;
    };
    for (const Case& c :
         {Case{{1, 2}, {2, 4}, 2, 3, {32, 64, 1}, {64, 128, 1}}, Case{{2, 4}, {1, 2}, 2, 3, {32, 64, 1}, {64, 128, 1}},
          Case{{-3, 0}, {0, 0}, 1, 1, {0, 0, 1}, {0, 0, 1}},
          Case{{1022, 1023}, {1030, 2000}, 2, 1, {32704, 32736, 1}, {32736, 32736, 1}}}) {
        const Stamp stamp = Stamp::OfTiles(c.a, c.b);
        ASSERT_EQ(stamp.Columns(), c.columns) << c.a.column;
        ASSERT_EQ(stamp.Rows(), c.rows) << c.a.column;
        EXPECT_EQ(stamp.At(0, 0), c.first) << c.a.column;
        EXPECT_EQ(stamp.At(c.columns - 1, c.rows - 1), c.last) << c.a.column;
    }
    EXPECT_TRUE(Stamp::OfTiles({-5, 0}, {-1, 3}).IsEmpty());
    EXPECT_TRUE(Stamp::OfTiles({1024, 0}, {1100, 0}).IsEmpty());
}

TEST(PaintCells, OnlyPlacesOnTheMapAreWrittenAndChangesCounted) {
    Map map = StandardMap();
    map.Cell(1, 1) = Wall;
    EXPECT_EQ(PaintCells(map, LineCells({-2, -2}, {2, 2}), Wall), 2);  // (0,0), (2,2); (1,1) already Wall
    EXPECT_EQ(map.Cell(0, 0), Wall);
    EXPECT_EQ(map.Cell(2, 2), Wall);
}

}  // namespace
}  // namespace quelt
