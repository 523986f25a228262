// Undo and redo of a full-map Fill, with the redraw of the view and the
// minimap that each brings, against one DrawMap plus DrawMiniMap; and the
// heap memory that 1,000 recorded single-cell strokes or whole-map Fills take.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <chrono>
#include <cstdlib>
#include <new>

#include "bench/full_map.h"
#include "bench/ratio_reporter.h"
#include "core/edit_history.h"
#include "views/map_view.h"
#include "views/minimap.h"

// Live heap bytes of the whole program: usable size plus the allocator's
// header per block.
namespace {
long long liveHeapBytes = 0;
constexpr long long BlockHeader = sizeof(std::size_t);
}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    liveHeapBytes += static_cast<long long>(malloc_usable_size(block)) + BlockHeader;
    return block;
}
void operator delete(void* block) noexcept {
    if (!block) return;
    liveHeapBytes -= static_cast<long long>(malloc_usable_size(block)) + BlockHeader;
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace quelt {
namespace {

struct Editor {
    Map map = bench::FullMap();
    EditorState state;
    Surface canvas{640, 528, QColor(239, 239, 239)};
    Surface tiles = bench::Tileset();
    Surface miniMap{minimap::Width, minimap::Height, Qt::black};
    MapView view{map, state, canvas, tiles};
    EditHistory history;

    Editor() {
        history.RecordCommand(map, [this] { map.Fill(64, 32); });
    }

    // What the windows do after an undo or redo: DrawMap at once, the
    // minimap on the next tick.
    void Redraw() {
        view.DrawMap(10, 10);
        minimap::DrawMiniMap(miniMap, map, tiles, state);
        benchmark::DoNotOptimize(canvas.Image().constBits());
        benchmark::DoNotOptimize(miniMap.Image().constBits());
    }
};

void DrawMapAndMiniMap_Floor(benchmark::State& loop) {
    Editor e;
    for (auto _ : loop) e.Redraw();
}
BENCHMARK(DrawMapAndMiniMap_Floor)->Unit(benchmark::kMicrosecond);

// Times `measured` with its redraw; `back` returns to the start untimed.
template <typename Measured, typename Back>
void TimeStep(benchmark::State& loop, Editor& e, Measured measured, Back back) {
    for (auto _ : loop) {
        const auto start = std::chrono::steady_clock::now();
        if (!measured()) loop.SkipWithError("nothing to take back");
        e.Redraw();
        loop.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        back();
    }
}

void Undo_FullMapFill(benchmark::State& loop) {
    Editor e;
    TimeStep(
        loop, e, [&] { return e.history.Undo(e.map); }, [&] { e.history.Redo(e.map); });
}
BENCHMARK(Undo_FullMapFill)->UseManualTime()->Unit(benchmark::kMicrosecond);

void Redo_FullMapFill(benchmark::State& loop) {
    Editor e;
    e.history.Undo(e.map);
    TimeStep(
        loop, e, [&] { return e.history.Redo(e.map); }, [&] { e.history.Undo(e.map); });
}
BENCHMARK(Redo_FullMapFill)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The heap that 1,000 strokes of one cell each hold once recorded, the
// history's own buffers included.
void History_1000SingleCellStrokes(benchmark::State& loop) {
    Map map = bench::FullMap();
    long long heap = 0;
    std::size_t counted = 0;
    for (auto _ : loop) {
        const long long before = liveHeapBytes;
        {
            EditHistory history;
            for (std::size_t n = 0; n < 1000; ++n) {
                CellPatch cell;
                MapCell painted = map.Cells()[n];
                painted.TileX = static_cast<int16_t>(painted.TileX ^ 32);
                cell.Set(n, painted);
                history.PaintStroke(map, cell);
                history.EndStroke(map);
            }
            heap = liveHeapBytes - before;
            counted = history.Bytes();
        }
    }
    loop.counters["heap_bytes"] = benchmark::Counter(static_cast<double>(heap));
    loop.counters["counted_bytes"] = benchmark::Counter(static_cast<double>(counted));
}
BENCHMARK(History_1000SingleCellStrokes)->Unit(benchmark::kMicrosecond);

// The heap that 1,000 whole-map Fills hold once recorded, each over the one
// before with another tile, the first over a map of many tiles.
void History_1000WholeMapFills(benchmark::State& loop) {
    long long heap = 0;
    std::size_t counted = 0;
    for (auto _ : loop) {
        Map map = bench::FullMap();
        const long long before = liveHeapBytes;
        {
            EditHistory history;
            for (int n = 0; n < 1000; ++n)
                history.RecordCommand(map, [&] { map.Fill(static_cast<int16_t>(n % 10 * 32), 32); });
            heap = liveHeapBytes - before;
            counted = history.Bytes();
        }
    }
    loop.counters["heap_bytes"] = benchmark::Counter(static_cast<double>(heap));
    loop.counters["counted_bytes"] = benchmark::Counter(static_cast<double>(counted));
}
BENCHMARK(History_1000WholeMapFills)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    quelt::bench::RatioReporter reporter({{"Undo_FullMapFill/manual_time", "DrawMapAndMiniMap_Floor"},
                                          {"Redo_FullMapFill/manual_time", "DrawMapAndMiniMap_Floor"}});
    reporter.AddLimit({"History_1000SingleCellStrokes", "heap_bytes", 1024.0 * 1024.0});
    reporter.AddLimit({"History_1000WholeMapFills", "heap_bytes", 1024.0 * 1024.0});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
