// A paint stroke through the real windows (offscreen): the cost of one mouse
// move with the left button held, from the event to the painted cell being on
// screen, with everything the program does because of it (the repaint, the
// timers' ticks, the minimap redraw). Reports the repainted area per move and
// the minimap redraws per 1,000 moves.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>

#include "bench/ratio_reporter.h"
#include "platform/locations.h"
#include "tests/support/scripted_dialogs.h"
#include "windows/picture_box.h"
#include "windows/program.h"

namespace quelt {
namespace {

// Sums the area of every repaint the canvas receives.
class RepaintCounter : public QObject {
public:
    long long pixels = 0;
    long long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += 1LL * r.width() * r.height();
        }
        return false;
    }
};

struct Editor {
    ScriptedDialogs dialogs;
    Program program{dialogs, ProgramLocations(), [](int) {}};
    RepaintCounter repaints;

    Editor() {
        if (!program.Start()) std::abort();
        program.Main().CanvasWidget()->installEventFilter(&repaints);
        Quiet();
    }

    bool Pending() { return program.Main().ChangeValue().IsPending() || program.Tools()->GetInfo().IsPending(); }
    // Runs the event loop until the repaint is done and both timers have
    // ticked and gone quiet, as between two moves of a hand-made stroke.
    void Quiet() {
        do QCoreApplication::processEvents();
        while (Pending());
    }

    void Move(QPointF position) {
        QWidget* canvas = program.Main().CanvasWidget();
        QMouseEvent event(QEvent::MouseMove, position, canvas->mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
};

// A stroke that walks the visible canvas cell by cell, row after row,
// turning at each row's end, and then the same way back: every move goes to
// a neighbouring cell (or stays at the turn), so that each paints one cell,
// whether or not the stroke fills the cells between two moves.
QPointF StrokePosition(long long move) {
    constexpr long long Cells = 19 * 16;
    const long long step = move % (2 * Cells);
    const long long cell = step < Cells ? step : 2 * Cells - 1 - step;
    const long long row = cell / 19;
    const long long column = row % 2 == 0 ? cell % 19 : 18 - cell % 19;
    return QPointF(16.0 + 32.0 * static_cast<double>(column), 16.0 + 32.0 * static_cast<double>(row));
}

void Stroke(benchmark::State& loop, bool waitForTimers) {
    static Editor* editor = new Editor;
    Editor& e = *editor;
    e.program.GetMap().Clear();
    e.program.Main().DrawMap();
    e.Quiet();
    const long long pixelsBefore = e.repaints.pixels;
    const int redrawsBefore = e.program.Tools()->MiniMapRedraws();
    long long moves = 0;
    for (auto _ : loop) {
        e.Move(StrokePosition(moves++));
        QCoreApplication::processEvents();
        if (waitForTimers) {
            // What the two 1 ms ticks after the move do, run at once rather
            // than waited for, so the figure is the work and not the wait.
            e.program.Main().ChangeValue_Timer();
            e.program.Tools()->GetInfo_Timer();
            QCoreApplication::processEvents();
        }
    }
    e.Quiet();
    loop.counters["repainted_px_per_move"] =
        benchmark::Counter(static_cast<double>(e.repaints.pixels - pixelsBefore) / static_cast<double>(moves));
    loop.counters["minimap_redraws_per_1000_moves"] =
        benchmark::Counter(1000.0 * (e.program.Tools()->MiniMapRedraws() - redrawsBefore) / static_cast<double>(moves));
    loop.counters["canvas_px"] = benchmark::Counter(640.0 * 528.0);
}

// Moves as a hand makes them, a few milliseconds apart: each one is followed
// by the timers' ticks and the minimap redraw.
void PaintStroke_HandPaced(benchmark::State& loop) { Stroke(loop, true); }
BENCHMARK(PaintStroke_HandPaced)->Unit(benchmark::kMicrosecond);

// Moves in a burst, faster than the timers tick.
void PaintStroke_Burst(benchmark::State& loop) { Stroke(loop, false); }
BENCHMARK(PaintStroke_Burst)->Unit(benchmark::kMicrosecond);

// The frame budget a move must stay well inside: one frame at 60 Hz.
void FrameAt60Hz(benchmark::State& loop) {
    for (auto _ : loop) {
        QElapsedTimer clock;
        clock.start();
        loop.SetIterationTime(1.0 / 60.0);
    }
}
BENCHMARK(FrameAt60Hz)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    quelt::bench::RatioReporter reporter({{"PaintStroke_HandPaced", "FrameAt60Hz/iterations:10/manual_time"},
                                          {"PaintStroke_Burst", "FrameAt60Hz/iterations:10/manual_time"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
