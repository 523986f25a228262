// The area gestures against the redraws they must stay under, on several
// kinds of tileset and map: a whole-map flood fill, from the click to the
// redrawn view and minimap, against one DrawMap plus DrawMiniMap; one mouse
// move of a line across the whole map's width, or of a rectangle over the
// whole view, against one DrawMap.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/tile_and_map_kinds.h"
#include "core/edit_history.h"
#include "core/map_edits.h"
#include "core/map_grid.h"
#include "platform/surface.h"
#include "views/map_view.h"
#include "views/minimap.h"
#include "views/paint_gestures.h"

namespace quelt {
namespace {

const QColor Face(239, 239, 239);

using bench::Cells;
using bench::Hash;
using bench::MakeMap;
using bench::MakeTiles;
using bench::TileNumber;
using bench::Tiles;

// The view, the minimap and the gestures over one map, as the editor has them.
struct Editor {
    Map map;
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles;
    Surface miniMap{minimap::Width, minimap::Height, Qt::black};
    MapView view{map, state, canvas, tiles};
    PaintGestures gestures{{map, state, history, view, canvas, [this] { view.DrawMap(firstColumn, firstRow); }}};
    int firstColumn;
    int firstRow;

    Editor(Map m, Tiles kind, int column = 35, int row = 24)
        : map(std::move(m)), tiles(MakeTiles(kind)), firstColumn(column), firstRow(row) {
        for (PaintPath* path : std::initializer_list<PaintPath*>{&gestures.flood, &gestures.line, &gestures.rectangle})
            path->Use(gestures.tile);
        view.DrawMap(firstColumn, firstRow);
    }
    void Select(const MapCell& cell) {
        state.SelTileX = cell.TileX;
        state.SelTileY = cell.TileY;
    }
    CanvasPoint ViewCell(int column, int row) const {
        return {column * 32 + 16.0f, row * 32 + 16.0f, firstColumn, firstRow};
    }
};

// The maps a Ctrl-click at view cell (5, 5) floods, with the two tiles the
// floods alternate between: the whole map of one tile (full); the empty
// background of the sparse map, nine cells in ten (sparse); a lattice of one
// tile around 8 x 8 blocks, three cells in four (blocks). No other cell
// holds either flood tile, so every flood covers the same region.
const MapCell FloodTileA{32, 0, 1};
const MapCell FloodTileB{64, 32, 1};
Map FloodMap(Cells kind) {
    Map map = StandardMap();
    if (kind == Cells::Full) {
        map.Fill(FloodTileA.TileX, FloodTileA.TileY);
        return map;
    }
    map = MakeMap(kind == Cells::Sparse ? Cells::Sparse : Cells::Blocks);
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c) {
            MapCell& cell = map.Cell(c, r);
            if (cell == FloodTileA || cell == FloodTileB) cell = TileNumber(7);
            if (kind == Cells::Blocks && (c / 8 % 2 == 0 || r / 8 % 2 == 0)) cell = FloodTileA;
        }
    return map;
}

// The floor of the flood: one full redraw of the view and the minimap, of
// the map as a flood leaves it.
void RedrawViewAndMiniMap(benchmark::State& loop, Tiles tiles, Cells cells) {
    Map flooded = FloodMap(cells);
    Flood(flooded, {35 + 5, 24 + 5}, FloodTileB);
    Editor e(std::move(flooded), tiles);
    for (auto _ : loop) {
        e.view.DrawMap(e.firstColumn, e.firstRow);
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
    }
}

// A Ctrl-click that floods most of the map, recorded as one undo step, then
// the minimap redraw that the next tick does. With `full`, the history is as
// a long session leaves it, at one of its limits, so each new step drops the
// oldest; otherwise it is as a session meets it, still filling: a fresh
// history every 400 floods, well under either limit, in fresh memory.
void FloodWholeMap(benchmark::State& loop, Tiles tiles, Cells cells, bool full) {
    Editor e(FloodMap(cells), tiles);
    bool second = false;
    const auto flood = [&] {
        e.Select(second ? FloodTileA : FloodTileB);
        second = !second;
        e.gestures.flood.Press(e.ViewCell(5, 5));
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
    };
    std::size_t steps = 0;
    if (full) do {
            steps = e.history.UndoSteps();
            for (int i = 0; i < 100; ++i) flood();
        } while (e.history.UndoSteps() > steps);
    // A new session's history grows into memory the program never touched:
    // what the history and earlier benchmarks freed goes back to the system.
    if (!full) malloc_trim(0);
    std::size_t floods = 0;
    for (auto _ : loop) {
        if (!full && ++floods % 400 == 0) {
            loop.PauseTiming();
            e.history = EditHistory();
            malloc_trim(0);
            loop.ResumeTiming();
        }
        flood();
    }
    loop.counters["undo_steps"] = benchmark::Counter(static_cast<double>(e.history.UndoSteps()));
    loop.counters["history_bytes"] = benchmark::Counter(static_cast<double>(e.history.Bytes()));
}

// The floor of a preview move: one full redraw of the view.
void DrawMapFloor(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor e(MakeMap(cells), tiles);
    for (auto _ : loop) {
        e.view.DrawMap(e.firstColumn, e.firstRow);
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
}

// A Shift-drag from the map's first column to its last (93 cells), with the
// view at the map's left edge and the pointer far right of the canvas,
// moving one row up and down: each move draws the visible cells that joined
// the line and restores those that left it.
void LineMove93(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor e(MakeMap(cells), tiles, 0, 24);
    e.Select({96, 64, 1});
    e.gestures.line.Press(e.ViewCell(0, 3));
    bool down = false;
    for (auto _ : loop) {
        e.gestures.line.Move(e.ViewCell(92, down ? 12 : 11));
        down = !down;
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
    e.gestures.line.Cancel();
}

// A Ctrl+Shift-drag over the whole view (24 x 17 cells drawn), the corner
// moving one column in and out.
void RectangleMoveWholeView(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor e(MakeMap(cells), tiles);
    e.Select({96, 64, 1});
    e.gestures.rectangle.Press(e.ViewCell(0, 0));
    bool in = false;
    for (auto _ : loop) {
        e.gestures.rectangle.Move(e.ViewCell(in ? 22 : 23, 16));
        in = !in;
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
    e.gestures.rectangle.Cancel();
}

#define QUELT_FLOOD_BENCH(name, tiles, cells)                              \
    BENCHMARK_CAPTURE(RedrawViewAndMiniMap, name, tiles, cells);           \
    BENCHMARK_CAPTURE(FloodWholeMap, name##_filling, tiles, cells, false); \
    BENCHMARK_CAPTURE(FloodWholeMap, name##_full_history, tiles, cells, true);
QUELT_FLOOD_BENCH(flat_full, Tiles::Flat, Cells::Full)
QUELT_FLOOD_BENCH(checkers_full, Tiles::Checkers, Cells::Full)
QUELT_FLOOD_BENCH(noise_full, Tiles::Noise, Cells::Full)
QUELT_FLOOD_BENCH(flat_sparse, Tiles::Flat, Cells::Sparse)
QUELT_FLOOD_BENCH(checkers_sparse, Tiles::Checkers, Cells::Sparse)
QUELT_FLOOD_BENCH(noise_sparse, Tiles::Noise, Cells::Sparse)
QUELT_FLOOD_BENCH(flat_blocks, Tiles::Flat, Cells::Blocks)
QUELT_FLOOD_BENCH(checkers_blocks, Tiles::Checkers, Cells::Blocks)
QUELT_FLOOD_BENCH(noise_blocks, Tiles::Noise, Cells::Blocks)

#define QUELT_PREVIEW_BENCH(name, tiles, cells)                                 \
    BENCHMARK_CAPTURE(DrawMapFloor, name, tiles, cells);                        \
    BENCHMARK_CAPTURE(LineMove93, name, tiles, cells);                          \
    BENCHMARK_CAPTURE(RectangleMoveWholeView, name, tiles, cells);
QUELT_PREVIEW_BENCH(flat_sparse, Tiles::Flat, Cells::Sparse)
QUELT_PREVIEW_BENCH(checkers_full, Tiles::Checkers, Cells::Full)
QUELT_PREVIEW_BENCH(noise_blocks, Tiles::Noise, Cells::Blocks)
QUELT_PREVIEW_BENCH(noise_full, Tiles::Noise, Cells::Full)

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* tiles : {"flat", "checkers", "noise"})
        for (const char* cells : {"_full", "_sparse", "_blocks"})
            for (const char* regime : {"_filling", "_full_history"})
                pairs.push_back({std::string("FloodWholeMap/") + tiles + cells + regime,
                                 std::string("RedrawViewAndMiniMap/") + tiles + cells});
    for (const char* kind : {"flat_sparse", "checkers_full", "noise_blocks", "noise_full"}) {
        pairs.push_back({std::string("LineMove93/") + kind, std::string("DrawMapFloor/") + kind});
        pairs.push_back({std::string("RectangleMoveWholeView/") + kind, std::string("DrawMapFloor/") + kind});
    }
    quelt::bench::RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
