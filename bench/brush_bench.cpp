// The brushes against the redraws they must stay under, on several kinds of
// tileset and map: a Random-painting rectangle over the whole map, from the
// press to the written patch and the redrawn minimap, against one DrawMap
// plus DrawMiniMap; one step of a stroke with a 16-cell brush (a move to the
// next cell, painting the cells the square newly reaches and drawing them),
// against one DrawMap.
#include <benchmark/benchmark.h>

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
using bench::MakeMap;
using bench::MakeTiles;
using bench::TileNumber;
using bench::Tiles;

// The view, the minimap and the gestures over one map, as the editor has
// them, with the view at the map's top-left.
struct Editor {
    Map map;
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles;
    Surface miniMap{minimap::Width, minimap::Height, Qt::black};
    MapView view{map, state, canvas, tiles};
    PaintGestures gestures{{map, state, history, view, canvas, [this] { view.DrawMap(0, 0); }}};

    Editor(Map m, Tiles kind) : map(std::move(m)), tiles(MakeTiles(kind)) { view.DrawMap(0, 0); }
    static CanvasPoint ViewCell(int column, int row) { return {column * 32 + 16.0f, row * 32 + 16.0f, 0, 0}; }
};

// A forest as a stamp: three kinds of tree and five empty cells, so the
// trees cover three cells in eight.
Stamp Forest(int kind) {
    const MapCell tree = TileNumber(static_cast<uint32_t>(20 + kind));
    const MapCell bush = TileNumber(static_cast<uint32_t>(23 + kind));
    return Stamp::OfCells(4, 2, {tree, EmptyCell, bush, EmptyCell, EmptyCell, TileNumber(26), EmptyCell, EmptyCell});
}

// The floor of the rectangle: one full redraw of the view and the minimap,
// of the map as a rectangle leaves it.
void RedrawViewAndMiniMap(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor e(MakeMap(cells), tiles);
    e.gestures.rectangle.Use(e.gestures.random);
    e.gestures.stamp.Hold(Forest(0));
    e.gestures.rectangle.Press(Editor::ViewCell(0, 0));
    e.gestures.rectangle.Release({5000.0f, 5000.0f, 0, 0});
    for (auto _ : loop) {
        e.view.DrawMap(0, 0);
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
    }
}

// A Ctrl+Shift-drag in Random painting from the map's first cell to a
// pointer far beyond its last (the rectangle is the whole map): the press's
// preview, the move's, the release that writes the patch as one step, and
// the minimap redraw of the next tick. The map is put back (outside the
// timing) after each, and the history is a fresh session's every 400.
void RandomRectangleWholeMap(benchmark::State& loop, Tiles tiles, Cells cells) {
    const Map start = MakeMap(cells);
    Editor e(start, tiles);
    e.gestures.rectangle.Use(e.gestures.random);
    e.gestures.stamp.Hold(Forest(0));
    long long rectangles = 0;
    for (auto _ : loop) {
        if (rectangles++ > 0) {
            loop.PauseTiming();
            e.map = start;
            if (rectangles % 400 == 0) e.history = EditHistory();
            e.view.DrawMap(0, 0);
            loop.ResumeTiming();
        }
        e.gestures.rectangle.Press(Editor::ViewCell(0, 0));
        e.gestures.rectangle.Move({5000.0f, 5000.0f, 0, 0});
        e.gestures.rectangle.Release({5000.0f, 5000.0f, 0, 0});
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
    }
}

// The floor of a stroke step: one full redraw of the view.
void DrawMapFloor(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor e(MakeMap(cells), tiles);
    for (auto _ : loop) {
        e.view.DrawMap(0, 0);
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
}

// A stroke with a 16-cell brush across the view, one cell to the right (and
// down a row at the end of one) a step, in Normal painting: each step paints
// the column of 16 cells the square newly reaches. The map and the stroke
// start over (outside the timing) once the stroke has crossed the view.
void BrushStrokeStep16(benchmark::State& loop, Tiles tiles, Cells cells) {
    const Map start = MakeMap(cells);
    Editor e(start, tiles);
    e.gestures.stroke.Use(e.gestures.tile);
    e.gestures.stroke.SetBrushSize(16);
    e.state.SelTileX = 96;
    e.state.SelTileY = 64;
    long long step = 0;
    for (auto _ : loop) {
        const long long cell = step++ % (18 * 8);
        if (cell == 0) {
            loop.PauseTiming();
            e.gestures.stroke.Release(Editor::ViewCell(0, 0));
            e.map = start;
            e.history = EditHistory();
            e.view.DrawMap(0, 0);
            e.gestures.stroke.Press(Editor::ViewCell(1, 8));
            loop.ResumeTiming();
        }
        e.gestures.stroke.Move(Editor::ViewCell(static_cast<int>(1 + cell % 18), static_cast<int>(8 + cell / 18)));
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
    e.gestures.stroke.Release(Editor::ViewCell(0, 0));
    // The cells the last crossing painted: 16 a step after the first.
    long long painted = 0;
    for (const MapCell& cell : e.map.Cells()) painted += cell == MapCell{96, 64, 1};
    loop.counters["painted_cells"] = benchmark::Counter(static_cast<double>(painted));
}

#define QUELT_BRUSH_BENCH(name, tiles, cells)                       \
    BENCHMARK_CAPTURE(RedrawViewAndMiniMap, name, tiles, cells);    \
    BENCHMARK_CAPTURE(RandomRectangleWholeMap, name, tiles, cells); \
    BENCHMARK_CAPTURE(DrawMapFloor, name, tiles, cells);            \
    BENCHMARK_CAPTURE(BrushStrokeStep16, name, tiles, cells);
QUELT_BRUSH_BENCH(flat_sparse, Tiles::Flat, Cells::Sparse)
QUELT_BRUSH_BENCH(flat_full, Tiles::Flat, Cells::Full)
QUELT_BRUSH_BENCH(checkers_blocks, Tiles::Checkers, Cells::Blocks)
QUELT_BRUSH_BENCH(checkers_full, Tiles::Checkers, Cells::Full)
QUELT_BRUSH_BENCH(noise_sparse, Tiles::Noise, Cells::Sparse)
QUELT_BRUSH_BENCH(noise_blocks, Tiles::Noise, Cells::Blocks)

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* kind :
         {"flat_sparse", "flat_full", "checkers_blocks", "checkers_full", "noise_sparse", "noise_blocks"}) {
        pairs.push_back({std::string("RandomRectangleWholeMap/") + kind, std::string("RedrawViewAndMiniMap/") + kind});
        pairs.push_back({std::string("BrushStrokeStep16/") + kind, std::string("DrawMapFloor/") + kind});
    }
    quelt::bench::RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
