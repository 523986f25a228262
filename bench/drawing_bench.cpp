// DrawMap and DrawMiniMap against the cost of writing the same pixels once:
// the designed view, and a maximized window's canvas of 1600 x 1160 pixels at
// every cell size on flat, checkered and noise tilesets and sparse, full and
// block maps, each against one memcpy of the canvas's pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/full_map.h"
#include "bench/ratio_reporter.h"
#include "bench/tile_and_map_kinds.h"
#include "platform/surface.h"
#include "views/map_view.h"
#include "views/minimap.h"

namespace quelt {
namespace {

using bench::FullMap;
using bench::Tileset;

constexpr int ViewCells = MapView::DrawnColumns * MapView::DrawnRows;  // 408
constexpr std::size_t TileBytes = 32 * 32 * sizeof(QRgb);

void DrawMap_FullView(benchmark::State& loop) {
    Map map = FullMap();
    EditorState state;
    Surface canvas(640, 528, QColor(239, 239, 239));
    const Surface tiles = Tileset();
    MapView view(map, state, canvas, tiles);
    for (auto _ : loop) {
        view.DrawMap(10, 10);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
}
BENCHMARK(DrawMap_FullView);

// The floor: one memcpy of the pixel bytes of 408 tiles.
void DrawMap_MemcpyFloor(benchmark::State& loop) {
    std::vector<char> from(ViewCells * TileBytes, 1), to(ViewCells * TileBytes);
    for (auto _ : loop) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawMap_MemcpyFloor);

constexpr int MaximizedWidth = 1600;
constexpr int MaximizedHeight = 1160;

// A full redraw of a maximized window's canvas at one cell size, the view at
// the map's top-left corner; the reduced tilesets are made beforehand, as
// the editor makes them once.
void DrawMap_Maximized(benchmark::State& loop, bench::Tiles kind, bench::Cells cells, int cellSize) {
    Map map = bench::MakeMap(cells);
    EditorState state;
    Surface canvas(MaximizedWidth, MaximizedHeight, QColor(239, 239, 239));
    const Surface tiles = bench::MakeTiles(kind);
    for (const int factor : {2, 4, 8}) benchmark::DoNotOptimize(tiles.Reduced(factor).constBits());
    MapView view(map, state, canvas, tiles);
    view.SetScale(*ViewScale::OfSize(cellSize));
    for (auto _ : loop) {
        view.DrawMap(0, 0);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
}

#define QUELT_MAXIMIZED(name, tiles, cells)                            \
    BENCHMARK_CAPTURE(DrawMap_Maximized, name##_32, tiles, cells, 32); \
    BENCHMARK_CAPTURE(DrawMap_Maximized, name##_16, tiles, cells, 16); \
    BENCHMARK_CAPTURE(DrawMap_Maximized, name##_8, tiles, cells, 8);   \
    BENCHMARK_CAPTURE(DrawMap_Maximized, name##_4, tiles, cells, 4);
QUELT_MAXIMIZED(flat_sparse, bench::Tiles::Flat, bench::Cells::Sparse)
QUELT_MAXIMIZED(flat_full, bench::Tiles::Flat, bench::Cells::Full)
QUELT_MAXIMIZED(flat_blocks, bench::Tiles::Flat, bench::Cells::Blocks)
QUELT_MAXIMIZED(checkers_sparse, bench::Tiles::Checkers, bench::Cells::Sparse)
QUELT_MAXIMIZED(checkers_full, bench::Tiles::Checkers, bench::Cells::Full)
QUELT_MAXIMIZED(checkers_blocks, bench::Tiles::Checkers, bench::Cells::Blocks)
QUELT_MAXIMIZED(noise_sparse, bench::Tiles::Noise, bench::Cells::Sparse)
QUELT_MAXIMIZED(noise_full, bench::Tiles::Noise, bench::Cells::Full)
QUELT_MAXIMIZED(noise_blocks, bench::Tiles::Noise, bench::Cells::Blocks)

// The floor: one memcpy of the maximized canvas's pixel bytes.
void DrawMap_MaximizedMemcpyFloor(benchmark::State& loop) {
    const std::size_t bytes = std::size_t{MaximizedWidth} * MaximizedHeight * sizeof(QRgb);
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : loop) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawMap_MaximizedMemcpyFloor);

void DrawMiniMap_FullMap(benchmark::State& loop) {
    const Map map = FullMap();
    EditorState state;
    Surface miniMap(minimap::Width, minimap::Height, Qt::black);
    const Surface storage = Tileset();
    for (auto _ : loop) {
        minimap::DrawMiniMap(miniMap, map, storage, state);
        benchmark::DoNotOptimize(miniMap.Image().constBits());
    }
}
BENCHMARK(DrawMiniMap_FullMap);

// The floor: writing each of the minimap's 91 x 65 pixels once, from the
// colour of the cell it shows.
void DrawMiniMap_WriteOnceFloor(benchmark::State& loop) {
    const Map map = FullMap();
    Surface miniMap(minimap::Width, minimap::Height, Qt::black);
    const Surface storage = Tileset();
    for (auto _ : loop) {
        QImage& image = miniMap.Image();
        const QImage& tiles = storage.Image();
        for (int y = 0; y < minimap::Height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < minimap::Width; ++x) {
                const MapCell& cell = map.Cells()[static_cast<std::size_t>(x + y * map.Columns())];
                line[x] = reinterpret_cast<const QRgb*>(tiles.constScanLine(cell.TileY + 2))[cell.TileX + 2];
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(DrawMiniMap_WriteOnceFloor);

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs{{"DrawMap_FullView", "DrawMap_MemcpyFloor"},
                                                           {"DrawMiniMap_FullMap", "DrawMiniMap_WriteOnceFloor"}};
    for (const char* tiles : {"flat", "checkers", "noise"})
        for (const char* cells : {"sparse", "full", "blocks"})
            for (const char* size : {"32", "16", "8", "4"})
                pairs.emplace_back(std::string("DrawMap_Maximized/") + tiles + "_" + cells + "_" + size,
                                   "DrawMap_MaximizedMemcpyFloor");
    quelt::bench::RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
