#include "core/terrain_painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/edit_history.h"
#include "terrain_fixtures.h"

namespace quelt {
namespace {

using testing::DefaultTilesetSet;
using testing::DesertSet;
using testing::SyntheticSet;
using testing::UniformMap;

// A tile that no set of these tests holds.
constexpr MapCell Foreign{7 * 32, 9 * 32, 1};

// The first place where two neighbouring cells of the set disagree on the
// corner they share, or empty when they all agree.
std::string Disagreement(const Map& map, const TerrainSet& set) {
    const std::vector<std::string> seams = testing::Seams(map, set);
    return seams.empty() ? "" : seams.front();
}

// The cells where two maps differ.
std::vector<CellPlace> Differences(const Map& a, const Map& b) {
    std::vector<CellPlace> cells;
    for (int row = 0; row < a.Rows(); ++row)
        for (int column = 0; column < a.Columns(); ++column)
            if (a.Cell(column, row) != b.Cell(column, row)) cells.push_back({column, row});
    return cells;
}

bool SameBytes(const Map& a, const Map& b) {
    return a.Cells().size() == b.Cells().size() &&
           std::memcmp(a.Cells().data(), b.Cells().data(), a.Cells().size() * sizeof(MapCell)) == 0;
}

// The sets every table runs on, each with a ground colour and a colour to
// paint on it. Desert comes from Tiled's examples and is left out (with a
// note) where they are not installed; the default tileset's comes from the
// build.
struct NamedSet {
    std::string name;
    TerrainSet set;
    TerrainColour ground;
    TerrainColour paint;
};

std::vector<NamedSet> Sets() {
    std::vector<NamedSet> sets{{"synthetic", SyntheticSet(), 1, 2}};
    if (std::optional<TerrainSet> desert = DesertSet()) {
        sets.push_back({"desert", *desert, 1, 2});
    } else if (std::string(QUELT_TILED_EXAMPLES).empty()) {
        std::cout << "[ note     ] Tiled's examples are not installed (Debian package tiled): desert cases left out\n";
    } else {
        ADD_FAILURE() << "desert.tsx in " << QUELT_TILED_EXAMPLES << " could not be read";
    }
    if (std::optional<TerrainSet> standard = DefaultTilesetSet()) sets.push_back({"default", *standard, 1, 2});
    else ADD_FAILURE() << QUELT_TILESET_TSX_PATH << " could not be read";
    return sets;
}

TEST(TerrainPainting, CellsChangedByOneGesture) {
    struct Case {
        const char* what;
        std::vector<CellPlace> cells;
        bool sameTerrain;
        std::size_t changed;
    };
    const Case cases[] = {
        {"one cell", {{40, 30}}, false, 9},
        {"a 10 x 10 rectangle", RectangleCells({20, 20}, {29, 29}), false, 144},
        {"the map's corner cell", {{0, 0}}, false, 4},
        {"the far corner cell", {{92, 64}}, false, 4},
        {"a terrain onto itself", RectangleCells({20, 20}, {29, 29}), true, 0},
    };
    for (const NamedSet& named : Sets())
        for (const Case& c : cases) {
            Map map = UniformMap(named.set, named.ground);
            const Map before = map;
            TerrainPainter painter(named.set, c.sameTerrain ? named.ground : named.paint);
            const TerrainChange change = painter.PaintCells(map, c.cells);
            EXPECT_EQ(change.changed.size(), c.changed) << named.name << ": " << c.what;
            EXPECT_TRUE(change.unmatched.empty()) << named.name << ": " << c.what;
            EXPECT_EQ(Differences(before, map), change.changed) << named.name << ": " << c.what;
            EXPECT_EQ(Disagreement(map, named.set), "") << named.name << ": " << c.what;
            for (const CellPlace& cell : c.cells) {
                const TerrainColour t = painter.Terrain();
                EXPECT_EQ(CellCorners(map, named.set, cell), (Corners{t, t, t, t})) << named.name << ": " << c.what;
            }
        }
}

TEST(TerrainPainting, ADragGivesWhatTheSameCellsPaintedOneByOneGive) {
    const std::vector<std::vector<CellPlace>> paths{
        LineCells({10, 10}, {30, 30}),  // the diagonal
        LineCells({5, 40}, {60, 22}),   // shallow, upwards
        LineCells({50, 5}, {44, 50}),   // steep
    };
    for (const NamedSet& named : Sets())
        for (const auto& path : paths) {
            Map dragged = UniformMap(named.set, named.ground);
            Map clicked = dragged;
            TerrainPainter drag(named.set, named.paint);
            for (const CellPlace& cell : path) drag.PaintCells(dragged, {cell});
            for (const CellPlace& cell : path) TerrainPainter(named.set, named.paint).PaintCells(clicked, {cell});
            EXPECT_TRUE(SameBytes(dragged, clicked))
                << named.name << " from " << path.front().column << "," << path.front().row;
            EXPECT_EQ(Disagreement(dragged, named.set), "") << named.name;
        }
}

// A gesture of a table: cells painted one call at a time with one painter
// (a drag), all at once (a rectangle), or a flood from a cell.
struct Gesture {
    const char* what;
    TerrainColour terrain;
    std::vector<std::vector<CellPlace>> steps;
    bool flood = false;
};

TEST(TerrainPainting, GesturesKeepTheSetSeamlessAndStayNearTheirBox) {
    const auto steps = [](const std::vector<CellPlace>& cells) {
        std::vector<std::vector<CellPlace>> each;
        for (const CellPlace& cell : cells) each.push_back({cell});
        return each;
    };
    for (const NamedSet& named : Sets()) {
        const TerrainColour g = named.ground;
        const TerrainColour p = named.paint;
        std::vector<Gesture> gestures{
            {"rectangle", p, {RectangleCells({10, 10}, {20, 16})}},
            {"drag across it", g, steps(LineCells({5, 12}, {25, 14}))},
            {"cells that touch at a corner", p, {{{40, 40}, {41, 41}}}},
            {"two cells one apart on a diagonal", p, {{{50, 40}, {52, 42}}}},
            {"line along the top edge", p, steps(LineCells({0, 0}, {92, 0}))},
            {"checkerboard", p, {{{60, 50}, {62, 50}, {61, 51}, {60, 52}, {62, 52}}}},
            {"ground back over part", g, {RectangleCells({8, 8}, {12, 20})}},
            {"flood the ground", p, {{{80, 60}}}, true},
            {"flood it back", g, {{{80, 60}}}, true},
        };
        if (named.name == "desert") {
            // Brick (2), Cobblestone (3) and Dirt (4) join only Desert (1).
            gestures.push_back({"cobblestone field", 3, {RectangleCells({30, 20}, {45, 35})}});
            gestures.push_back({"brick in the cobblestone", 2, {{{37, 27}}}});
            gestures.push_back({"brick drag into it", 2, steps(LineCells({20, 27}, {40, 27}))});
            gestures.push_back({"dirt beside brick", 4, {RectangleCells({25, 29}, {27, 31})}});
            gestures.push_back({"flood the cobblestone with dirt", 4, {{{31, 21}}}, true});
        }
        if (named.name == "default") {
            // Grass (1) joins Water (2), Sand (3) and Dirt path (4); Sand
            // joins Water; Dirt path joins only Grass. No tile holds three
            // colours, so the gestures keep a path off the line where sand
            // meets water.
            gestures.push_back({"sand beach", 3, {RectangleCells({30, 20}, {50, 35})}});
            gestures.push_back({"water in the sand", 2, {RectangleCells({36, 24}, {44, 30})}});
            gestures.push_back({"path across the sand", 4, steps(LineCells({25, 34}, {55, 34}))});
            gestures.push_back({"path down the beach's edge", 4, steps(LineCells({30, 18}, {30, 38}))});
            gestures.push_back({"a lake in the grass", 2, {RectangleCells({60, 40}, {80, 55})}});
            gestures.push_back({"path across the lake", 4, steps(LineCells({55, 47}, {85, 47}))});
            gestures.push_back({"a grass island in the water", 1, {RectangleCells({40, 26}, {42, 28})}});
            gestures.push_back({"flood the water with sand", 3, {{{38, 25}}}, true});
            gestures.push_back({"flood the lake with sand", 3, {{{70, 42}}}, true});
        }
        Map map = UniformMap(named.set, g);
        for (const Gesture& gesture : gestures) {
            const Map before = map;
            std::size_t unmatched = 0;
            int left = 1000, top = 1000, right = -1, bottom = -1;
            TerrainPainter painter(named.set, gesture.terrain);
            for (const auto& step : gesture.steps) {
                for (const CellPlace& cell : step) {
                    left = std::min(left, cell.column);
                    top = std::min(top, cell.row);
                    right = std::max(right, cell.column);
                    bottom = std::max(bottom, cell.row);
                }
                const TerrainChange change = gesture.flood ? FloodTerrain(map, named.set, gesture.terrain, step.front())
                                                           : painter.PaintCells(map, step);
                unmatched += change.unmatched.size();
            }
            const std::string where = named.name + ": " + gesture.what;
            EXPECT_EQ(unmatched, 0u) << where;
            EXPECT_EQ(Disagreement(map, named.set), "") << where;
            if (gesture.flood) continue;
            for (const CellPlace& cell : Differences(before, map)) {
                EXPECT_TRUE(cell.column >= left - 2 && cell.column <= right + 2 && cell.row >= top - 2 &&
                            cell.row <= bottom + 2)
                    << where << ": cell " << cell.column << "," << cell.row << " changed";
            }
        }
    }
}

// The counts of changed cells that the closing note reports, printed so
// that a run shows them.
TEST(TerrainPainting, CountsOfChangedCells) {
    for (const NamedSet& named : Sets()) {
        std::ostringstream line;
        line << named.name << ":";
        const auto count = [&](const char* what, const std::function<TerrainChange(Map&)>& gesture, Map map) {
            const TerrainChange change = gesture(map);
            line << " " << what << " " << change.changed.size();
            if (!change.unmatched.empty()) line << " (" << change.unmatched.size() << " unmatched)";
            return change.changed.size();
        };
        const Map ground = UniformMap(named.set, named.ground);
        const auto paint = [&](std::vector<CellPlace> cells, TerrainColour terrain) {
            return [&named, cells, terrain](Map& map) {
                return TerrainPainter(named.set, terrain).PaintCells(map, cells);
            };
        };
        EXPECT_EQ(count("cell", paint({{40, 30}}, named.paint), ground), 9u);
        EXPECT_EQ(count("10x10", paint(RectangleCells({20, 20}, {29, 29}), named.paint), ground), 144u);
        EXPECT_EQ(count("self", paint({{40, 30}}, named.ground), ground), 0u);
        EXPECT_EQ(count("map-corner", paint({{0, 0}}, named.paint), ground), 4u);
        EXPECT_EQ(count(
                      "flood",
                      [&](Map& map) {
                          return FloodTerrain(map, named.set, named.paint, {5, 5});
                      },
                      ground),
                  93u * 65u);
        if (named.name == "desert") {
            // Brick in Cobblestone needs a ring of Desert between them.
            const Map cobble = UniformMap(named.set, 3);
            EXPECT_EQ(count("brick-in-cobblestone", paint({{40, 30}}, 2), cobble), 25u);
            EXPECT_EQ(count("brick-10x10-in-cobblestone", paint(RectangleCells({20, 20}, {29, 29}), 2), cobble), 196u);
        }
        if (named.name == "default") {
            // Dirt path joins only Grass: next to Water or Sand it gets a
            // ring of Grass; in a pond of Grass wide enough, none is needed.
            const Map water = UniformMap(named.set, 2);
            const Map sand = UniformMap(named.set, 3);
            EXPECT_EQ(count("path-in-water", paint({{40, 30}}, 4), water), 25u);
            EXPECT_EQ(count("path-in-sand", paint({{40, 30}}, 4), sand), 25u);
            EXPECT_EQ(count("path-10x10-in-water", paint(RectangleCells({20, 20}, {29, 29}), 4), water), 196u);
            EXPECT_EQ(count("path-10x10-in-sand", paint(RectangleCells({20, 20}, {29, 29}), 4), sand), 196u);
            Map pond = water;
            TerrainPainter(named.set, 1).PaintCells(pond, RectangleCells({38, 28}, {42, 32}));
            EXPECT_EQ(count("path-in-a-grass-pond-in-water", paint({{40, 30}}, 4), pond), 9u);
        }
        std::cout << "[ counts   ] " << line.str() << "\n";
    }
}

TEST(TerrainPainting, DesertJoinsBrickAndCobblestoneWithDesert) {
    const std::optional<TerrainSet> desert = DesertSet();
    if (!desert) GTEST_SKIP() << "Tiled's desert.tsx is not installed (Debian package tiled)";
    Map map = UniformMap(*desert, 3);  // Cobblestone
    const TerrainChange change = TerrainPainter(*desert, 2).PaintCells(map, {{40, 30}});
    EXPECT_TRUE(change.unmatched.empty());
    EXPECT_EQ(Disagreement(map, *desert), "");
    EXPECT_EQ(CellCorners(map, *desert, {40, 30}), (Corners{2, 2, 2, 2}));
    // The corners around the painted cell became Desert; the ones further
    // out stayed Cobblestone.
    EXPECT_EQ(CellCorners(map, *desert, {39, 29}), (Corners{1, 1, 2, 1}));
    EXPECT_EQ(CellCorners(map, *desert, {38, 28}), (Corners{3, 3, 1, 3}));
    EXPECT_EQ(CellCorners(map, *desert, {37, 27}), (Corners{3, 3, 3, 3}));
}

TEST(TerrainPainting, CellsThatCannotBeMatchedKeepTheirTileAndAreReported) {
    // Two terrains that no tile joins and no third colour to go between.
    TerrainSet set("apart", {{"A", 1}, {"B", 1}});
    set.AddTile({0, 0, {1, 1, 1, 1}, 1});
    set.AddTile({32, 0, {2, 2, 2, 2}, 1});
    Map map = UniformMap(set, 1);
    const Map before = map;
    const TerrainChange change = TerrainPainter(set, 2).PaintCells(map, {{40, 30}});
    EXPECT_EQ(change.changed, (std::vector<CellPlace>{{40, 30}}));
    std::vector<CellPlace> ring;
    for (int row = 29; row <= 31; ++row)
        for (int column = 39; column <= 41; ++column)
            if (column != 40 || row != 30) ring.push_back({column, row});
    EXPECT_EQ(change.unmatched, ring);
    for (const CellPlace& cell : ring) EXPECT_EQ(map.Cell(cell.column, cell.row), before.Cell(cell.column, cell.row));
}

TEST(TerrainPainting, TilesInNoSetStayUnlessTheirOwnCellIsPainted) {
    for (const NamedSet& named : Sets()) {
        Map map = UniformMap(named.set, named.ground);
        map.Cell(41, 30) = Foreign;    // beside the painted cell
        map.Cell(42, 31) = Foreign;    // in the outer ring
        map.Cell(40, 30) = Foreign;    // the painted cell itself
        map.Cell(10, 10) = EmptyCell;  // an empty cell is in no set too
        TerrainPainter(named.set, named.paint).PaintCells(map, {{40, 30}, {11, 11}});
        EXPECT_EQ(map.Cell(41, 30), Foreign) << named.name;
        EXPECT_EQ(map.Cell(42, 31), Foreign) << named.name;
        EXPECT_EQ(map.Cell(10, 10), EmptyCell) << named.name;
        const TerrainColour t = named.paint;
        EXPECT_EQ(CellCorners(map, named.set, {40, 30}), (Corners{t, t, t, t})) << named.name;
        EXPECT_EQ(Disagreement(map, named.set), "") << named.name;
    }
}

TEST(TerrainFlood, FillsTheRegionOfTheClickedColourOnly) {
    const TerrainSet set = SyntheticSet();
    Map map = UniformMap(set, 1);
    // A pond, and a wall of tiles in no set, two cells thick, down column 60.
    TerrainPainter(set, 2).PaintCells(map, RectangleCells({10, 10}, {14, 14}));
    for (int row = 0; row < map.Rows(); ++row) map.Cell(60, row) = map.Cell(61, row) = Foreign;
    const Map before = map;

    EXPECT_TRUE(FloodTerrain(map, set, 2, {12, 11}).changed.empty()) << "the pond is Water already";
    EXPECT_TRUE(FloodTerrain(map, set, 1, {9, 9}).changed.empty()) << "a cell of two colours floods nothing";
    EXPECT_TRUE(SameBytes(map, before));

    // Draining the pond gives the meadow back: 7 x 7 cells change.
    TerrainChange change = FloodTerrain(map, set, 1, {12, 12});
    EXPECT_EQ(change.changed.size(), 49u);
    EXPECT_EQ(Disagreement(map, set), "");

    // Flooding the meadow left of the wall stops at the wall.
    change = FloodTerrain(map, set, 2, {3, 3});
    EXPECT_EQ(change.changed.size(), 60u * 65u);
    for (int row = 0; row < map.Rows(); ++row) {
        EXPECT_EQ(map.Cell(60, row), Foreign);
        EXPECT_EQ(CellCorners(map, set, {62, row}), (Corners{1, 1, 1, 1}));
    }
}

// A flood on a tile in no set paints the 4-connected region of cells that
// hold that tile, and the cells around it join; other cells of that tile,
// not connected, and tiles of the set inside stay.
TEST(TerrainFlood, OnATileInNoSetPaintsTheRegionOfThatTile) {
    const TerrainSet set = SyntheticSet();
    struct Case {
        const char* what;
        TerrainColour colour;
        std::size_t changed;  // the wall's cells, and the cells on both sides of it
    };
    const Case cases[] = {
        {"Water over the wall: its 130 cells and the 130 beside it", 2, 260},
        {"Grass, the colour all round: only the wall's cells", 1, 130},
    };
    for (const Case& c : cases) {
        Map map = UniformMap(set, 1);
        // A wall two cells thick down columns 60 and 61, and a stray piece of it.
        for (int row = 0; row < map.Rows(); ++row) map.Cell(60, row) = map.Cell(61, row) = Foreign;
        map.Cell(20, 20) = Foreign;
        const TerrainChange change = FloodTerrain(map, set, c.colour, {60, 3});
        EXPECT_EQ(change.changed.size(), c.changed) << c.what;
        EXPECT_TRUE(change.unmatched.empty()) << c.what;
        for (int row = 0; row < map.Rows(); ++row)
            for (int column : {60, 61})
                EXPECT_EQ(CellCorners(map, set, {column, row}), (Corners{c.colour, c.colour, c.colour, c.colour}))
                    << c.what << ", column " << column << ", row " << row;
        EXPECT_EQ(map.Cell(20, 20), Foreign) << c.what << ": not connected";
        EXPECT_EQ(Disagreement(map, set), "") << c.what;
    }
    // An empty map takes the terrain everywhere.
    Map empty;
    empty.Allocate(92, 64);
    EXPECT_EQ(FloodTerrain(empty, set, 2, {5, 5}).changed.size(), 93u * 65u);
    EXPECT_EQ(Disagreement(empty, set), "");
}

TEST(TerrainPainting, UndoRestoresTheMapByteForByte) {
    for (const NamedSet& named : Sets()) {
        Map map = UniformMap(named.set, named.ground);
        map.Cell(30, 30) = Foreign;
        const Map start = map;
        EditHistory history;
        // A drag, a rectangle and a flood, each one step.
        history.RecordCommand(map, [&] {
            TerrainPainter drag(named.set, named.paint);
            for (const CellPlace& cell : LineCells({25, 25}, {35, 33})) drag.PaintCells(map, {cell});
        });
        const Map afterDrag = map;
        history.RecordCommand(map, [&] {
            TerrainPainter(named.set, named.paint).PaintCells(map, RectangleCells({50, 10}, {60, 20}));
        });
        history.RecordCommand(map, [&] { FloodTerrain(map, named.set, named.paint, {1, 60}); });
        EXPECT_EQ(history.UndoSteps(), 3u) << named.name;
        ASSERT_TRUE(history.Undo(map));
        ASSERT_TRUE(history.Undo(map));
        EXPECT_TRUE(SameBytes(map, afterDrag)) << named.name;
        ASSERT_TRUE(history.Undo(map));
        EXPECT_TRUE(SameBytes(map, start)) << named.name;
        // A gesture that changes nothing is no step.
        history.RecordCommand(map, [&] { TerrainPainter(named.set, named.ground).PaintCells(map, {{5, 5}}); });
        EXPECT_EQ(history.UndoSteps(), 0u) << named.name;
    }
}

}  // namespace
}  // namespace quelt
