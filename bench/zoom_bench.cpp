// The zoomed view against the view at 32 px, on several kinds of tileset and
// map: a full DrawMap at 16, 8 and 4 px against a full DrawMap at 32 px of
// the same canvas; one zoom step (the new place, the redrawn view and
// minimap) against one DrawMap plus DrawMiniMap at 32 px; making the three
// reduced tilesets from the default Tiles.bmp against one DrawMap, with
// their memory against the tileset's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/tile_and_map_kinds.h"
#include "core/edit_history.h"
#include "core/map_grid.h"
#include "platform/locations.h"
#include "platform/surface.h"
#include "views/canvas_input.h"
#include "views/map_view.h"
#include "views/minimap.h"
#include "views/view_scale.h"

namespace quelt {
namespace {

using bench::Cells;
using bench::MakeMap;
using bench::MakeTiles;
using bench::TileNumber;
using bench::Tiles;

const QColor Face(239, 239, 239);

// The view and the minimap over one map, as the editor has them, with the
// reduced tilesets already made (they are made once, on first use).
struct Editor {
    Map map;
    EditorState state;
    Surface canvas{640, 528, Face};
    Surface tiles;
    Surface miniMap{minimap::Width, minimap::Height, Qt::black};
    MapView view{map, state, canvas, tiles};
    ViewPlace place;

    Editor(Map m, Tiles kind) : map(std::move(m)), tiles(MakeTiles(kind)) {
        for (const int factor : {2, 4, 8}) benchmark::DoNotOptimize(tiles.Reduced(factor).constBits());
    }
    void ShowAt(int cellSize) {
        place = ViewPlace{*ViewScale::OfSize(cellSize), 0, 0};
        view.SetScale(place.scale);
        view.DrawMap(0, 0);
    }
};

// A full redraw of the canvas at one cell size, the view at the map's
// top-left corner (at 4 px the whole map is in sight).
void DrawMapAt(benchmark::State& loop, Tiles tiles, Cells cells, int cellSize) {
    Editor e(MakeMap(cells), tiles);
    e.ShowAt(cellSize);
    for (auto _ : loop) {
        e.view.DrawMap(0, 0);
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
}

// The floor of a zoom step: one DrawMap and one DrawMiniMap at 32 px.
void RedrawAt32(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor e(MakeMap(cells), tiles);
    e.ShowAt(32);
    for (auto _ : loop) {
        e.view.DrawMap(35, 24);
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
    }
}

// The window's side of a zoom, as the main window does it: the view takes
// the new place and is drawn once.
struct ZoomHost : CanvasInputHost {
    Editor& e;
    CanvasInput* input = nullptr;
    explicit ZoomHost(Editor& editor) : e(editor) {}
    QPoint FirstCell() const override { return {e.place.firstColumn, e.place.firstRow}; }
    void OpenMapMenu(float, float) override {}
    void PickTile(const MapCell&) override {}
    void Redraw() override {}
    void UpdateOverlay(const QRect&) override {}
    void MoveView(const ViewPlace& place) override {
        e.place = place;
        e.view.SetScale(place.scale);
        e.view.DrawMap(place.firstColumn, place.firstRow);
        input->Redraw(place.firstColumn, place.firstRow);
    }
    void SetPointerShape(Qt::CursorShape) override {}
};

// One zoom step, from the Ctrl + wheel notch over the canvas to the view
// redrawn at the new size and the minimap redrawn (the main window does the
// same, and repaints): down from 32 to 4 px and back up again in turn.
void ZoomStep(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor e(MakeMap(cells), tiles);
    EditHistory history;
    ZoomHost host(e);
    CanvasInput input(e.map, e.state, history, e.view, e.canvas, e.tiles, host);
    host.input = &input;
    e.state.CurrentTool = NormalPaintTool;
    e.ShowAt(32);
    e.place.firstColumn = 35;
    e.place.firstRow = 24;
    int angle = -120;  // toward the user: smaller
    for (auto _ : loop) {
        const ViewScale before = e.place.scale;
        input.Wheel(0, angle, Qt::ControlModifier, 312, 256);
        if (e.place.scale == before) {  // at either end: back the other way
            angle = -angle;
            input.Wheel(0, angle, Qt::ControlModifier, 312, 256);
        }
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
    }
}

}  // namespace

Surface DefaultTileset() {
    Surface tiles(1, 1, Qt::black);
    if (!tiles.Load(TilesetPath(ProgramLocations()))) {
        std::fprintf(stderr, "the default Tiles.bmp beside the benchmark could not be loaded\n");
        std::exit(1);
    }
    return tiles;
}

namespace {

// The three reduced copies of the default tileset, made anew each time, and
// their pixel bytes against the tileset's.
void MakeReducedTilesets(benchmark::State& loop) {
    const Surface loaded = DefaultTileset();
    double bytes = 0;
    for (auto _ : loop) {
        loop.PauseTiming();
        const Surface tiles = loaded;  // no copies made yet
        loop.ResumeTiming();
        bytes = 0;
        for (const int factor : {2, 4, 8}) {
            const QImage& reduced = tiles.Reduced(factor);
            bytes += static_cast<double>(reduced.sizeInBytes());
            benchmark::DoNotOptimize(reduced.constBits());
        }
    }
    loop.counters["reduced_bytes"] = bytes;
}

// The floor: one full DrawMap at 32 px from the default tileset.
void DrawMapDefaultTileset(benchmark::State& loop) {
    Map map = StandardMap();
    int n = 0;
    for (MapCell& cell : map.Cells()) cell = TileNumber(static_cast<uint32_t>(n++));
    EditorState state;
    Surface canvas(640, 528, Face);
    const Surface tiles = DefaultTileset();
    MapView view(map, state, canvas, tiles);
    for (auto _ : loop) {
        view.DrawMap(35, 24);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
}

#define QUELT_ZOOM_BENCH(name, tiles, cells)                   \
    BENCHMARK_CAPTURE(DrawMapAt, name##_32, tiles, cells, 32); \
    BENCHMARK_CAPTURE(DrawMapAt, name##_16, tiles, cells, 16); \
    BENCHMARK_CAPTURE(DrawMapAt, name##_8, tiles, cells, 8);   \
    BENCHMARK_CAPTURE(DrawMapAt, name##_4, tiles, cells, 4);   \
    BENCHMARK_CAPTURE(RedrawAt32, name, tiles, cells);         \
    BENCHMARK_CAPTURE(ZoomStep, name, tiles, cells);
QUELT_ZOOM_BENCH(flat_sparse, Tiles::Flat, Cells::Sparse)
QUELT_ZOOM_BENCH(flat_full, Tiles::Flat, Cells::Full)
QUELT_ZOOM_BENCH(flat_blocks, Tiles::Flat, Cells::Blocks)
QUELT_ZOOM_BENCH(checkers_sparse, Tiles::Checkers, Cells::Sparse)
QUELT_ZOOM_BENCH(checkers_full, Tiles::Checkers, Cells::Full)
QUELT_ZOOM_BENCH(checkers_blocks, Tiles::Checkers, Cells::Blocks)
QUELT_ZOOM_BENCH(noise_sparse, Tiles::Noise, Cells::Sparse)
QUELT_ZOOM_BENCH(noise_full, Tiles::Noise, Cells::Full)
QUELT_ZOOM_BENCH(noise_blocks, Tiles::Noise, Cells::Blocks)
BENCHMARK(MakeReducedTilesets);
BENCHMARK(DrawMapDefaultTileset);

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);  // for the program's directory
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* tiles : {"flat", "checkers", "noise"})
        for (const char* cells : {"_sparse", "_full", "_blocks"}) {
            const std::string kind = std::string(tiles) + cells;
            for (const char* size : {"_16", "_8", "_4"})
                pairs.push_back({"DrawMapAt/" + kind + size, "DrawMapAt/" + kind + "_32"});
            pairs.push_back({"ZoomStep/" + kind, "RedrawAt32/" + kind});
        }
    pairs.push_back({"MakeReducedTilesets", "DrawMapDefaultTileset"});
    quelt::bench::RatioReporter reporter(pairs);
    // The copies may take a third of the tileset's own bytes.
    const double tilesetBytes = static_cast<double>(quelt::DefaultTileset().Image().sizeInBytes());
    reporter.AddLimit({"MakeReducedTilesets", "reduced_bytes", tilesetBytes / 3});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
