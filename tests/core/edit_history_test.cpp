#include "core/edit_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/map_edits.h"
#include "core/map_grid.h"

namespace quelt {
namespace {

// A map as a file can leave it: raw values a painter never writes.
Map RawMap() {
    Map map = StandardMap();
    int n = 0;
    for (MapCell& cell : map.Cells()) {
        cell = MapCell{static_cast<int16_t>(n * 7 - 300), static_cast<int16_t>(n % 5), static_cast<int16_t>(n % 4)};
        ++n;
    }
    map.Cell(0, 0) = MapCell{33, 17, 2};  // unaligned, Used = 2
    map.Cell(92, 64) = MapCell{-32, 32767, -1};
    return map;
}

// A history over a map of raw values, and the map as it was at the start.
struct EditHistoryTest : ::testing::Test {
    // One step of a stroke: the cell at (column, row) takes `cell`.
    void Paint(int column, int row, const MapCell& cell) { history.PaintStroke(map, Patch({{column, row, cell}})); }

    struct Write {
        int column, row;
        MapCell cell;
    };
    CellPatch Patch(const std::vector<Write>& writes) const {
        CellPatch patch;
        for (const Write& w : writes) patch.Set(static_cast<std::size_t>(w.column + w.row * map.Columns()), w.cell);
        return patch;
    }

    Map map = RawMap();
    const std::vector<MapCell> start = map.Cells();
    EditHistory history;
};

TEST_F(EditHistoryTest, AStrokeThatRecrossesCellsUndoesInOneStepToTheExactOldCells) {
    Paint(0, 0, MapCell{32, 0, 1});
    EXPECT_TRUE(history.InStroke());
    EXPECT_EQ(map.Cell(0, 0), (MapCell{32, 0, 1})) << "each step is written at once";
    // Every paint of the stroke is a step of the same stroke.
    history.PaintStroke(map, Patch({{1, 0, {32, 0, 1}}, {0, 0, {64, 32, 1}}}));  // crossed again with another tile
    Paint(0, 0, MapCell{64, 32, 1});
    Paint(92, 64, MapCell{64, 32, 1});
    history.EndStroke(map);
    const std::vector<MapCell> after = map.Cells();

    EXPECT_EQ(history.UndoSteps(), 1u);
    EXPECT_FALSE(history.InStroke());
    ASSERT_TRUE(history.Undo(map));
    EXPECT_EQ(map.Cells(), start);
    EXPECT_EQ(map.Cell(0, 0), (MapCell{33, 17, 2}));
    EXPECT_FALSE(history.Undo(map));
    ASSERT_TRUE(history.Redo(map));
    EXPECT_EQ(map.Cells(), after);
    EXPECT_FALSE(history.Redo(map));
}

TEST_F(EditHistoryTest, WhatChangedNothingIsNoStep) {
    history.EndStroke(map);  // no stroke open
    const MapCell old = map.Cell(3, 3);
    Paint(3, 3, MapCell{0, 0, 1});
    Paint(3, 3, old);  // painted back to what it was
    history.EndStroke(map);
    EXPECT_FALSE(history.Commit(map, CellPatch()));
    EXPECT_FALSE(history.Commit(map, Patch({{5, 5, map.Cell(5, 5)}})));
    EXPECT_FALSE(history.RecordCommand(map, [] {}));
    EXPECT_FALSE(history.RecordCommand(map, [&] { map.Cell(5, 5) = map.Cell(5, 5); }));
    EXPECT_EQ(history.UndoSteps(), 0u);
    EXPECT_EQ(history.Bytes(), 0u);
    EXPECT_FALSE(history.Undo(map));
}

// A committed patch: the cells it writes that change are one step, undone
// and redone exactly; cells written with their own value, or a patch that
// changes nothing, make no step. An open stroke ends first.
TEST_F(EditHistoryTest, ACommittedPatchKeepsTheCellsThatChanged) {
    Paint(1, 1, MapCell{96, 0, 1});
    EXPECT_FALSE(history.Commit(map, Patch({{7, 7, map.Cell(7, 7)}})));
    EXPECT_FALSE(history.InStroke());
    EXPECT_EQ(history.UndoSteps(), 1u) << "the stroke, ended";
    const std::vector<MapCell> before = map.Cells();
    EXPECT_TRUE(history.Commit(map, Patch({{92, 64, {0, 0, 1}}, {0, 0, {64, 32, 1}}, {5, 5, map.Cell(5, 5)}})));
    EXPECT_EQ(map.Cell(92, 64), (MapCell{0, 0, 1}));
    EXPECT_EQ(map.Cell(0, 0), (MapCell{64, 32, 1}));
    const std::vector<MapCell> after = map.Cells();
    EXPECT_EQ(history.UndoSteps(), 2u);
    ASSERT_TRUE(history.Undo(map));
    EXPECT_EQ(map.Cells(), before);
    ASSERT_TRUE(history.Redo(map));
    EXPECT_EQ(map.Cells(), after);
    ASSERT_TRUE(history.Undo(map));
    ASSERT_TRUE(history.Undo(map));
    EXPECT_EQ(map.Cells(), start);
}

TEST(EditHistory, WholeMapCommandsUndoAndRedoToRawValues) {
    struct Case {
        const char* name;
        std::function<void(Map&)> command;
    };
    const std::vector<Case> cases{
        {"Clear", [](Map& map) { map.Clear(); }},
        {"Fill", [](Map& map) { map.Fill(96, 64); }},
        {"Load of a whole file",
         [](Map& map) {
             map = RawMap();
             map.Cells()[0].Used = 9;
         }},
        {"Load of a short file",
         [](Map& map) {
             map.Clear();
             map.Cells()[0] = MapCell{1, 2, 3};
         }},
    };
    for (const Case& c : cases) {
        Map map = RawMap();
        map.Cell(10, 10) = MapCell{5, 5, 1};
        const std::vector<MapCell> before = map.Cells();
        EditHistory history;
        EXPECT_TRUE(history.RecordCommand(map, [&] { c.command(map); })) << c.name;
        const std::vector<MapCell> after = map.Cells();
        ASSERT_TRUE(history.Undo(map)) << c.name;
        EXPECT_EQ(map.Cells(), before) << c.name;
        ASSERT_TRUE(history.Redo(map)) << c.name;
        EXPECT_EQ(map.Cells(), after) << c.name;
        EXPECT_LE(history.Bytes(), 2 * sizeof(MapCell) * map.Cells().size() + 256) << c.name;
    }
}

TEST_F(EditHistoryTest, ANewEditDropsTheRedoStepsAndCommandsEndAStroke) {
    history.RecordCommand(map, [&] { map.Fill(32, 0); });
    Paint(4, 4, MapCell{64, 0, 1});
    history.RecordCommand(map, [&] { map.Cell(6, 6) = MapCell{0, 32, 1}; });  // ends the stroke first
    EXPECT_EQ(history.UndoSteps(), 3u);
    EXPECT_FALSE(history.InStroke());

    history.Undo(map);
    history.Undo(map);
    EXPECT_EQ(history.RedoSteps(), 2u);
    const std::size_t bytes = history.Bytes();
    Paint(7, 7, MapCell{96, 0, 1});
    history.EndStroke(map);
    EXPECT_EQ(history.RedoSteps(), 0u);
    EXPECT_FALSE(history.Redo(map));
    EXPECT_LT(history.Bytes(), bytes);  // the dropped steps' memory is gone
    EXPECT_EQ(map.Cell(4, 4), (MapCell{32, 0, 1}));
    history.Undo(map);
    history.Undo(map);
    EXPECT_EQ(map.Cells(), start);
}

TEST_F(EditHistoryTest, UndoAndRedoDuringAStrokeEndItFirst) {
    Paint(2, 2, MapCell{0, 0, 1});
    ASSERT_TRUE(history.Undo(map));  // takes back the stroke that was held
    EXPECT_FALSE(history.InStroke());
    EXPECT_EQ(map.Cells(), start);
    Paint(3, 2, MapCell{0, 0, 1});  // the drag goes on: a stroke of its own
    EXPECT_FALSE(history.Redo(map));  // that stroke was a new edit
    EXPECT_EQ(history.UndoSteps(), 1u);
    EXPECT_EQ(map.Cell(2, 2), start[2 + 2 * 93]);
}

// Whole-map steps that no runs of equal cells shrink (every cell differs
// from its neighbours, before and after) still hold the memory bound.
TEST_F(EditHistoryTest, ALongSeriesOfWholeMapLoadsKeepsTheNewestStepsWithin64MiB) {
    const auto load = [&](int n) {
        for (MapCell& cell : map.Cells()) cell.TileX = static_cast<int16_t>(cell.TileX + 1 + n % 2);
    };
    history.RecordCommand(map, [&] { load(0); });
    const std::size_t stepBytes = history.Bytes();
    EXPECT_LT(stepBytes, 2 * sizeof(MapCell) * 6045 + 256);  // two maps, not a list of 6,045 changes
    constexpr int Loads = 1200;
    for (int n = 1; n < Loads; ++n) history.RecordCommand(map, [&] { load(n); });

    const std::size_t limit = EditHistory::DefaultMaxBytes;
    const std::size_t kept = limit / stepBytes;  // fewer than 1,000: the memory bound comes first
    ASSERT_LT(kept, 1000u);
    EXPECT_EQ(history.UndoSteps(), kept);
    EXPECT_LE(history.Bytes(), limit);
    EXPECT_GT(history.Bytes(), limit - stepBytes);
    const MapCell first = start[50 + 50 * 93];
    while (history.Undo(map)) {}
    // Loads 0 .. Loads-1 add 1, 2, 1, 2, ...: what the oldest kept step undoes to.
    const int dropped = Loads - static_cast<int>(kept);
    EXPECT_EQ(map.Cell(50, 50).TileX, static_cast<int16_t>(first.TileX + dropped + dropped / 2));
}

// A Fill of a map of one tile is two runs: the step limit comes first.
TEST_F(EditHistoryTest, ALongSeriesOfFillsKeepsTheNewest1000InLittleMemory) {
    for (int n = 0; n < 1200; ++n) history.RecordCommand(map, [&] { map.Fill(static_cast<int16_t>(n), 0); });
    EXPECT_EQ(history.UndoSteps(), 1000u);
    EXPECT_LT(history.Bytes(), 2 * sizeof(MapCell) * 6045 + 1000 * 256);
    while (history.Undo(map)) {}
    EXPECT_EQ(map.Cell(50, 50), (MapCell{199, 0, 1}));
}

// Every form a step can take, back and forth, to the exact raw values.
TEST(EditHistory, EveryFormOfStepRoundTripsExactly) {
    struct Case {
        const char* name;
        std::function<void(Map&)> before;
        std::function<void(Map&)> command;
    };
    const auto stripes = [](Map& map) {  // runs of 7 cells, raw values
        int n = 0;
        for (MapCell& cell : map.Cells()) cell = MapCell{static_cast<int16_t>(n++ / 7 * 3 - 40), -1, 2};
    };
    const std::vector<Case> cases{
        {"runs to runs", [](Map& map) { map.Fill(32, 0); }, [](Map& map) { map.Fill(64, 32); }},
        {"raw to runs", [](Map& map) { map = RawMap(); }, [](Map& map) { map.Clear(); }},
        {"runs to raw", [](Map& map) { map.Clear(); }, [](Map& map) { map = RawMap(); }},
        {"raw to raw", [](Map& map) { map = RawMap(); },
         [](Map& map) {
             for (MapCell& cell : map.Cells()) cell.Used = static_cast<int16_t>(cell.Used + 1);
         }},
        {"short runs to one run", stripes, [](Map& map) { map.Fill(0, 0); }},
        {"runs that end at the last cell", stripes,
         [](Map& map) {
             map.Cells().back() = MapCell{1, 1, 1};
         }},
        {"a few cells of many", [](Map& map) { map = RawMap(); },
         [](Map& map) {
             map.Cells().front() = MapCell{};
             map.Cells()[3000] = MapCell{-5, 7, 0};
         }},
        {"half the map", stripes,
         [](Map& map) {
             for (std::size_t i = 0; i < map.Cells().size(); i += 2) map.Cells()[i] = MapCell{9, 9, 9};
         }},
    };
    for (const Case& c : cases) {
        Map map = StandardMap();
        c.before(map);
        const std::vector<MapCell> before = map.Cells();
        EditHistory history;
        ASSERT_TRUE(history.RecordCommand(map, [&] { c.command(map); })) << c.name;
        const std::vector<MapCell> after = map.Cells();
        for (int trip = 0; trip < 2; ++trip) {
            ASSERT_TRUE(history.Undo(map)) << c.name;
            EXPECT_EQ(map.Cells(), before) << c.name;
            ASSERT_TRUE(history.Redo(map)) << c.name;
            EXPECT_EQ(map.Cells(), after) << c.name;
        }
        EXPECT_LE(history.Bytes(), 2 * sizeof(MapCell) * map.Cells().size() + 256) << c.name;
    }
}

// A fill of known spans undoes and redoes to the exact raw values, as
// RecordCommand of the same writes would; what changes nothing is no step.
TEST(EditHistory, AFillOfSpansRoundTripsExactly) {
    const MapCell wall{32, 0, 1};
    struct Case {
        const char* name;
        std::vector<CellSpan> spans;
        bool changes;
    };
    const std::vector<Case> cases{
        {"raw cells in spans out of order", {{3000, 7}, {0, 5}, {6040, 5}}, true},
        {"spans that follow each other", {{93, 93}, {186, 93}}, true},
        {"spans that follow each other, the later first", {{186, 93}, {93, 93}, {80, 13}, {0, 5}}, true},
        {"the wall cells only", {{10, 4}}, false},
        {"a span off the map", {{6040, 6}}, false},
        {"no spans", {}, false},
    };
    for (const Case& c : cases) {
        Map map = RawMap();
        for (int i = 10; i < 14; ++i) map.Cells()[i] = wall;
        const std::vector<MapCell> before = map.Cells();
        std::vector<MapCell> after = before;
        if (c.changes)
            for (const CellSpan& span : c.spans) std::fill_n(after.begin() + span.first, span.count, wall);
        EditHistory history;
        // A fill ends an open stroke first (this one writes a cell's own value).
        history.PaintStroke(map, [&] {
            CellPatch patch;
            patch.Set(0, map.Cells()[0]);
            return patch;
        }());
        EXPECT_EQ(history.RecordFill(map, [&] { return FillSpans(map, c.spans, wall); }), c.changes) << c.name;
        EXPECT_FALSE(history.InStroke()) << c.name;
        EXPECT_EQ(map.Cells(), after) << c.name;
        EXPECT_EQ(history.UndoSteps(), c.changes ? 1u : 0u) << c.name;
        if (!c.changes) continue;
        for (int trip = 0; trip < 2; ++trip) {
            ASSERT_TRUE(history.Undo(map)) << c.name;
            EXPECT_EQ(map.Cells(), before) << c.name;
            ASSERT_TRUE(history.Redo(map)) << c.name;
            EXPECT_EQ(map.Cells(), after) << c.name;
        }
    }
}

TEST_F(EditHistoryTest, ALongSeriesOfStrokesKeepsTheNewest1000) {
    for (int n = 0; n < 1500; ++n) {
        Paint(n % 93, n / 93, MapCell{32, 32, 1});
        history.EndStroke(map);
    }
    EXPECT_EQ(history.UndoSteps(), 1000u);
    EXPECT_LT(history.Bytes(), std::size_t{1} << 20);
    while (history.Undo(map)) {}
    EXPECT_EQ(map.Cells()[499], (MapCell{32, 32, 1}));
    EXPECT_EQ(map.Cells()[500], start[500]);
}

// The change count (and its callback) that the recovery snapshots follow:
// one per change of the map, none for what changed nothing, and a stroke
// counts when it ends, not per cell.
TEST_F(EditHistoryTest, EveryChangeCountsOnceAndNothingElseCounts) {
    int calls = 0;
    history.SetOnChange([&] { ++calls; });
    const auto paint = [&](int cell, MapCell value) { Paint(cell, 0, value); };
    struct Case {
        const char* what;
        std::function<void()> act;
        int counted;
    };
    const Case cases[] = {
        {"a stroke, before its end",
         [&] {
             paint(1, {32, 0, 1}), paint(2, {32, 0, 1});
         },
         0},
        {"the stroke's end", [&] { history.EndStroke(map); }, 1},
        {"a stroke that changed nothing",
         [&] {
             paint(1, {32, 0, 1}), history.EndStroke(map);
         },
         0},
        {"a command that changed the map", [&] { history.RecordCommand(map, [&] { map.Clear(); }); }, 1},
        {"a command that changed nothing", [&] { history.RecordCommand(map, [&] { map.Clear(); }); }, 0},
        {"undo", [&] { history.Undo(map); }, 1},
        {"redo", [&] { history.Redo(map); }, 1},
        {"redo with nothing to redo", [&] { history.Redo(map); }, 0},
        {"undo ending an open stroke",
         [&] {
             paint(3, {0, 32, 1}), history.Undo(map);
         },
         2},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = history.ChangeCount();
        const int callsBefore = calls;
        c.act();
        EXPECT_EQ(history.ChangeCount() - before, static_cast<std::uint64_t>(c.counted)) << c.what;
        EXPECT_EQ(calls - callsBefore, c.counted) << c.what;
    }
}

}  // namespace
}  // namespace quelt
