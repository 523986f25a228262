// One zoom step through the real windows (offscreen), from the Ctrl + wheel
// event to the view and the minimap redrawn and repainted, against one
// scroll step at 32 px through the scroll bar (one DrawMap, one DrawMiniMap
// and their repaints), on flat, checkered and noise tilesets and sparse,
// full and block maps.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/tile_and_map_kinds.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"
#include "windows/picture_box.h"
#include "windows/program.h"

namespace quelt {
namespace {

using bench::Cells;
using bench::Tiles;

// The editor started from a folder of its own, whose Tiles.bmp is the kind
// of tileset asked for, with the kind of map asked for.
struct Editor {
    testing::TempDir folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<Program> program;

    Editor(Tiles tiles, Cells cells) {
        if (!bench::MakeTiles(tiles).Image().save(QString::fromStdString((folder / "Tiles.bmp").string()), "BMP"))
            std::abort();
        program = std::make_unique<Program>(dialogs, folder.path().string(), [](int) {});
        if (!program->Start()) std::abort();
        program->GetMap() = bench::MakeMap(cells);
        program->Main().HScroll1()->setValue(35);
        program->Main().VScroll1()->setValue(24);
        program->Main().DrawMap();
        Quiet();
    }

    // What the event leads to, run at once: the repaint, then the two
    // timers' ticks (the minimap redraw) and the minimap's repaint.
    void Finish() {
        QCoreApplication::processEvents();
        program->Main().ChangeValue_Timer();
        program->Tools()->GetInfo_Timer();
        QCoreApplication::processEvents();
    }
    void Quiet() {
        do QCoreApplication::processEvents();
        while (program->Main().ChangeValue().IsPending() || program->Tools()->GetInfo().IsPending());
    }
    void CtrlWheel(int angle) {
        MainWindow& main = program->Main();
        const QPointF at = main.CanvasWidget()->mapTo(&main, QPointF(312, 256));
        QWheelEvent event(at, main.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&main, &event);
    }
};

// One editor for each kind, shared by both benchmarks and kept to the end
// (its windows must not outlive the application object at exit).
Editor& EditorFor(Tiles tiles, Cells cells) {
    static auto* editors = new std::map<std::pair<Tiles, Cells>, Editor*>;
    Editor*& editor = (*editors)[{tiles, cells}];
    if (!editor) editor = new Editor(tiles, cells);
    return *editor;
}

// Down from 32 to 4 px a notch at a time, and back up again in turn.
void ZoomStepWindow(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor& e = EditorFor(tiles, cells);
    int angle = -120;
    for (auto _ : loop) {
        const int before = e.program->Main().Scale().CellSize();
        e.CtrlWheel(angle);
        if (e.program->Main().Scale().CellSize() == before) {
            angle = -angle;
            e.CtrlWheel(angle);
        }
        e.Finish();
    }
    e.CtrlWheel(1200);  // back to 32 px for the next benchmark
    e.Quiet();
}

// The floor: one scroll step at 32 px, a column right and back in turn.
void ScrollStepAt32(benchmark::State& loop, Tiles tiles, Cells cells) {
    Editor& e = EditorFor(tiles, cells);
    QScrollBar* bar = e.program->Main().HScroll1();
    int step = 1;
    for (auto _ : loop) {
        bar->setValue(bar->value() + step);
        step = -step;
        e.Finish();
    }
}

#define QUELT_ZOOM_WINDOW_BENCH(name, tiles, cells)                                       \
    BENCHMARK_CAPTURE(ScrollStepAt32, name, tiles, cells)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(ZoomStepWindow, name, tiles, cells)->Unit(benchmark::kMicrosecond);
QUELT_ZOOM_WINDOW_BENCH(flat_sparse, Tiles::Flat, Cells::Sparse)
QUELT_ZOOM_WINDOW_BENCH(flat_full, Tiles::Flat, Cells::Full)
QUELT_ZOOM_WINDOW_BENCH(flat_blocks, Tiles::Flat, Cells::Blocks)
QUELT_ZOOM_WINDOW_BENCH(checkers_sparse, Tiles::Checkers, Cells::Sparse)
QUELT_ZOOM_WINDOW_BENCH(checkers_full, Tiles::Checkers, Cells::Full)
QUELT_ZOOM_WINDOW_BENCH(checkers_blocks, Tiles::Checkers, Cells::Blocks)
QUELT_ZOOM_WINDOW_BENCH(noise_sparse, Tiles::Noise, Cells::Sparse)
QUELT_ZOOM_WINDOW_BENCH(noise_full, Tiles::Noise, Cells::Full)
QUELT_ZOOM_WINDOW_BENCH(noise_blocks, Tiles::Noise, Cells::Blocks)

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* tiles : {"flat", "checkers", "noise"})
        for (const char* cells : {"_sparse", "_full", "_blocks"}) {
            const std::string kind = std::string(tiles) + cells;
            pairs.push_back({"ZoomStepWindow/" + kind, "ScrollStepAt32/" + kind});
        }
    quelt::bench::RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
