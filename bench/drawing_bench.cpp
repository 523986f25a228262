// DrawMap and DrawMiniMap against the cost of writing the same pixels once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/full_map.h"
#include "bench/ratio_reporter.h"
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
    quelt::bench::RatioReporter reporter(
        {{"DrawMap_FullView", "DrawMap_MemcpyFloor"}, {"DrawMiniMap_FullMap", "DrawMiniMap_WriteOnceFloor"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
