// The view at 32, 16, 8 and 4 px cells, driven through CanvasInput as the
// window forwards the wheel, the keys and the mouse: where a zoom puts the
// view, the scroll ranges, what the canvas shows, which cell a press paints,
// the wheel, Space + drag, and the minimap's rectangle.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/image_scaling.h"
#include "tests/support/click_paint.h"
#include "tests/support/fixture_tileset.h"
#include "tests/views/patterned_map.h"
#include "views/canvas_input.h"
#include "views/minimap.h"
#include "views/view_scale.h"
#include "views/whole_map.h"

namespace quelt {
namespace {

using testing::FixtureColour;
using testing::Patterned;

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr int Left = mouse_button::Left;
constexpr int Notch = 120;
const QColor Face(239, 239, 239);

ViewScale Size(int cellSize) { return *ViewScale::OfSize(cellSize); }

// The window's side as the main window does it: the scroll bars' values and
// ranges, one redraw for each move of the view.
struct Host : CanvasInputHost {
    QPoint FirstCell() const override { return first; }
    void OpenMapMenu(float, float) override {}
    void PickTile(const MapCell&) override {}
    void Redraw() override { redraw(); }
    void UpdateOverlay(const QRect&) override {}
    void MoveView(const ViewPlace& place) override {
        scale = place.scale;
        first = QPoint(place.firstColumn, place.firstRow);
        ++moves;
        redraw();
    }
    void SetPointerShape(Qt::CursorShape shape) override { pointer = shape; }

    QPoint first{0, 0};
    ViewScale scale;
    int moves = 0;
    Qt::CursorShape pointer = Qt::ArrowCursor;
    std::function<void()> redraw;
};

class ZoomTest : public ::testing::Test {
protected:
    ZoomTest() {
        state.CurrentTool = NormalPaintTool;
        state.SelTileX = 96;
        state.SelTileY = 64;
        host.redraw = [this] {
            view.SetScale(host.scale);
            view.DrawMap(host.first.x(), host.first.y());
            input.Redraw(host.first.x(), host.first.y());
        };
        host.redraw();
    }

    void ShowAt(int cellSize, int firstColumn, int firstRow) {
        host.MoveView(ViewPlace{Size(cellSize), firstColumn, firstRow});
    }
    int CellSize() const { return view.Scale().CellSize(); }
    bool Wheel(int angleX, int angleY, Qt::KeyboardModifiers keys, QPointF at = {300, 200}) {
        return input.Wheel(angleX, angleY, keys, static_cast<float>(at.x()), static_cast<float>(at.y()));
    }
    // The canvas as a full redraw at the view's present place draws it.
    QImage FullRedraw() {
        Surface fresh(canvas.Width(), canvas.Height(), Face);
        MapView other(map, state, fresh, tiles);
        other.SetScale(view.Scale());
        other.DrawMap(host.first.x(), host.first.y());
        return fresh.Image();
    }

    Map map = Patterned();
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles = testing::FixtureSurface(320, 96);
    MapView view{map, state, canvas, tiles};
    Host host;
    CanvasInput input{map, state, history, view, canvas, tiles, host};
    testing::ClickPainter painter{map, state, view, canvas};
};

TEST(ViewScaleTest, SizesRangesAndDrawnCells) {
    struct Case {
        int size;
        int smaller, larger;
        int maxColumn, maxRow;
        int drawnColumns, drawnRows;
    };
    for (const Case& c : {Case{32, 16, 32, 69, 48, 24, 17}, Case{16, 8, 32, 54, 33, 48, 34},
                          Case{8, 4, 16, 15, 1, 96, 68}, Case{4, 4, 8, 0, 0, 192, 136}}) {
        const ViewScale scale = Size(c.size);
        EXPECT_EQ(scale.CellSize(), c.size);
        EXPECT_EQ(scale.Smaller().CellSize(), c.smaller) << c.size;
        EXPECT_EQ(scale.Larger().CellSize(), c.larger) << c.size;
        EXPECT_EQ(scale.ScrollMaxColumn(93), c.maxColumn) << c.size;
        EXPECT_EQ(scale.ScrollMaxRow(65), c.maxRow) << c.size;
        EXPECT_EQ(scale.DrawnColumns(), c.drawnColumns) << c.size;
        EXPECT_EQ(scale.DrawnRows(), c.drawnRows) << c.size;
        // At the largest first column and row the map's last cell is wholly
        // in sight below 32 px (at 32 px it lies under the scroll bars).
        if (c.size != 32) {
            EXPECT_LE(scale.PixelOf(92, c.maxColumn) + c.size, ViewScale::ViewWidth) << c.size;
            EXPECT_LE(scale.PixelOf(64, c.maxRow) + c.size, ViewScale::ViewHeight) << c.size;
        }
    }
    EXPECT_EQ(ViewScale().CellSize(), 32);
    for (const int notASize : {0, 2, 12, 64, -8}) EXPECT_FALSE(ViewScale::OfSize(notASize).has_value()) << notASize;
    // The cell under a position is that of the pixel the position lies in
    // (a scaled screen gives fractional positions), snapped as SnapToGrid
    // snaps, at every size.
    EXPECT_EQ(Size(8).CellUnder(15.5f, 10), 11);  // in pixel 15, the last of view cell 1
    EXPECT_EQ(Size(8).CellUnder(15.99f, 10), 11);
    EXPECT_EQ(Size(8).CellUnder(16.0f, 10), 12);
    EXPECT_EQ(Size(4).CellUnder(-1.0f, 0), 0);
    EXPECT_EQ(Size(4).CellUnder(-0.5f, 0), 0);
    EXPECT_FALSE(Size(16).CellUnder(std::nanf(""), 0).has_value());
}

// Ctrl + wheel a notch both ways from every size, at pointer positions in
// the middle and at the edges of the part in sight: the new first column is
// the anchored cell's column minus floor(x / new size), clamped to the new
// range, and likewise for rows.
TEST_F(ZoomTest, CtrlWheelKeepsTheCellUnderThePointer) {
    const QPointF pointers[] = {{0, 0}, {623, 511}, {312, 256}, {5, 500}, {600, 7}, {100.5, 300.25}};
    for (const int size : ViewScale::Sizes) {
        for (const int angle : {-Notch, Notch}) {
            for (const QPointF at : pointers) {
                const ViewScale from = Size(size);
                ShowAt(size, from.ScrollMaxColumn(93) / 2, from.ScrollMaxRow(65) / 2);
                const int column = *from.CellUnder(static_cast<float>(at.x()), host.first.x());
                const int row = *from.CellUnder(static_cast<float>(at.y()), host.first.y());
                ASSERT_TRUE(Wheel(0, angle, Ctrl, at));
                const ViewScale to = angle < 0 ? from.Smaller() : from.Larger();
                const std::string where = std::to_string(size) + " px, angle " + std::to_string(angle) + " at (" +
                                          std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")";
                ASSERT_EQ(CellSize(), to.CellSize()) << where;
                const int s = to.CellSize();
                const int firstColumn =
                    std::clamp(column - static_cast<int>(std::floor(at.x() / s)), 0, to.ScrollMaxColumn(93));
                const int firstRow = std::clamp(row - static_cast<int>(std::floor(at.y() / s)), 0, to.ScrollMaxRow(65));
                EXPECT_EQ(host.first, QPoint(firstColumn, firstRow)) << where;
                // Where the range did not clamp, the same cell is under the pointer.
                const auto after = to.CellUnder(static_cast<float>(at.x()), host.first.x());
                if (firstColumn == column - static_cast<int>(std::floor(at.x() / s)) && at.x() == std::floor(at.x())) {
                    EXPECT_EQ(after, column) << where;
                }
                EXPECT_EQ(canvas.Image(), FullRedraw()) << where;
            }
        }
    }
}

TEST_F(ZoomTest, ZoomKeysKeepTheCellAtTheCentreOfTheView) {
    struct Step {
        int key;
        Qt::KeyboardModifiers keys;
        int size;  // the size after the key
    };
    ShowAt(32, 40, 20);
    for (const Step& step : {Step{Qt::Key_Minus, Ctrl, 16}, Step{Qt::Key_Minus, Ctrl | Qt::KeypadModifier, 8},
                             Step{Qt::Key_Plus, Ctrl | Shift, 16}, Step{Qt::Key_Equal, Ctrl, 32},
                             Step{Qt::Key_Minus, Ctrl, 16}, Step{Qt::Key_Minus, Ctrl, 8}, Step{Qt::Key_Minus, Ctrl, 4},
                             Step{Qt::Key_Minus, Ctrl, 4}, Step{Qt::Key_0, Ctrl, 32}}) {
        // The cell under the centre of the part in sight, (312, 256).
        const int column = *view.Scale().CellUnder(312, host.first.x());
        const int row = *view.Scale().CellUnder(256, host.first.y());
        ASSERT_TRUE(input.KeyPress(step.key, step.keys));
        ASSERT_EQ(CellSize(), step.size);
        const ViewScale scale = view.Scale();
        const int s = step.size;
        const QPoint expected(std::clamp(column - 312 / s, 0, scale.ScrollMaxColumn(93)),
                              std::clamp(row - 256 / s, 0, scale.ScrollMaxRow(65)));
        EXPECT_EQ(host.first, expected) << s;
        if (expected == QPoint(column - 312 / s, row - 256 / s)) {
            EXPECT_EQ(scale.CellUnder(312, host.first.x()), column) << s;
            EXPECT_EQ(scale.CellUnder(256, host.first.y()), row) << s;
        }
        EXPECT_EQ(canvas.Image(), FullRedraw()) << s;
    }
}

TEST_F(ZoomTest, AZoomAtEitherEndOfTheSizesMovesNothing) {
    ShowAt(32, 10, 10);
    const int moves = host.moves;
    EXPECT_TRUE(Wheel(0, Notch, Ctrl));
    EXPECT_TRUE(input.KeyPress(Qt::Key_Equal, Ctrl));
    EXPECT_EQ(host.moves, moves);
    ShowAt(4, 0, 0);
    EXPECT_TRUE(Wheel(0, -Notch, Ctrl));
    EXPECT_EQ(CellSize(), 4);
}

// A wheel that reports a notch in smaller turns zooms once, at the notch.
TEST_F(ZoomTest, TurnsOfLessThanANotchAddUp) {
    EXPECT_TRUE(Wheel(0, -60, Ctrl));
    EXPECT_EQ(CellSize(), 32);
    EXPECT_TRUE(Wheel(0, -60, Ctrl));
    EXPECT_EQ(CellSize(), 16);
    EXPECT_TRUE(Wheel(0, -40, None));
    EXPECT_EQ(host.first, QPoint(0, 0));
    EXPECT_TRUE(Wheel(0, -80, None));
    EXPECT_EQ(host.first, QPoint(0, 3));
}

// The plain wheel moves 3 rows a notch, Shift + wheel and the sideways wheel
// 3 columns, a notch toward the user (or to the right) showing what lies
// further down (or right), kept in the ranges at every size.
TEST_F(ZoomTest, TheWheelScrollsThreeRowsOrColumnsANotch) {
    struct Case {
        int size;
        QPoint from;
        int angleX, angleY;
        Qt::KeyboardModifiers keys;
        QPoint to;
    };
    for (const Case& c :
         {Case{32, {10, 10}, 0, -Notch, None, {10, 13}}, Case{32, {10, 10}, 0, Notch, None, {10, 7}},
          Case{32, {10, 10}, 0, -2 * Notch, None, {10, 16}}, Case{32, {10, 10}, 0, -Notch, Shift, {13, 10}},
          Case{32, {10, 10}, 0, Notch, Shift, {7, 10}}, Case{32, {10, 10}, -Notch, 0, None, {13, 10}},
          Case{32, {10, 10}, Notch, 0, None, {7, 10}},
          Case{32, {10, 10}, -Notch, 0, Shift, {13, 10}},  // a toolkit that turned Shift sideways
          Case{32, {68, 47}, -Notch, -Notch, None, {69, 48}}, Case{32, {1, 2}, Notch, Notch, None, {0, 0}},
          Case{16, {50, 30}, 0, -Notch, None, {50, 33}}, Case{16, {50, 30}, -Notch, 0, None, {53, 30}},
          Case{16, {53, 30}, -Notch, 0, None, {54, 30}}, Case{8, {0, 0}, 0, -Notch, None, {0, 1}},
          Case{8, {14, 1}, 0, -Notch, Shift, {15, 1}}, Case{4, {0, 0}, -Notch, -Notch, None, {0, 0}}}) {
        ShowAt(c.size, c.from.x(), c.from.y());
        EXPECT_TRUE(Wheel(c.angleX, c.angleY, c.keys));
        EXPECT_EQ(host.first, c.to) << c.size << " px from (" << c.from.x() << ", " << c.from.y() << ") by ("
                                    << c.angleX << ", " << c.angleY << ")";
        EXPECT_EQ(CellSize(), c.size);
    }
    EXPECT_EQ(canvas.Image(), FullRedraw());
}

// Turns as large as a wheel event can carry, twice in the same way: each
// goes as far as the ranges and the sizes allow, and what a turn leaves over
// never turns the next one around.
TEST_F(ZoomTest, ExtremeWheelTurnsGoAsFarAsTheyCan) {
    constexpr int Most = std::numeric_limits<int>::max();
    constexpr int Least = std::numeric_limits<int>::min();
    struct Case {
        int angleX, angleY;
        Qt::KeyboardModifiers keys;
        QPoint to;
        int size;
    };
    for (const Case& c :
         {Case{0, Least, None, {10, 48}, 32}, Case{0, Most, None, {10, 0}, 32}, Case{Least, 0, None, {69, 10}, 32},
          Case{Least, Least, Shift, {69, 10}, 32}, Case{Most, Most, Shift, {0, 10}, 32},
          Case{Least, Least, None, {69, 48}, 32}, Case{0, Least, Ctrl, {0, 0}, 4}, Case{0, Most, Ctrl, {10, 10}, 32}}) {
        ShowAt(32, 10, 10);
        for (int turn = 0; turn < 2; ++turn) {
            EXPECT_TRUE(Wheel(c.angleX, c.angleY, c.keys, {0, 0}));
            EXPECT_EQ(host.first, c.to) << "turn " << turn << " by (" << c.angleX << ", " << c.angleY << ")";
            EXPECT_EQ(CellSize(), c.size) << "turn " << turn << " by (" << c.angleX << ", " << c.angleY << ")";
        }
    }
}

// Space + left drag pans by whole cells: the grabbed cell follows the
// pointer; nothing is painted and the history has no step.
TEST_F(ZoomTest, SpaceDragPansAndPaintsNothing) {
    for (const int size : ViewScale::Sizes) {
        ShowAt(size, 0, 0);
        ShowAt(size, Size(size).ScrollMaxColumn(93) / 2, Size(size).ScrollMaxRow(65) / 2);
        const Map before = map;
        const QPoint first = host.first;
        const std::size_t steps = history.UndoSteps();
        EXPECT_TRUE(input.KeyPress(Qt::Key_Space, None));
        EXPECT_EQ(host.pointer, Qt::OpenHandCursor);
        const float s = static_cast<float>(size);
        input.Press(Left, 10 * s + 1, 10 * s + 1, None);
        EXPECT_EQ(host.pointer, Qt::ClosedHandCursor);
        EXPECT_TRUE(input.Panning());
        input.Move(Left, 7 * s + 1, 10 * s + 1, None);  // three cells to the left
        const int maxColumn = Size(size).ScrollMaxColumn(93);
        EXPECT_EQ(host.first, QPoint(std::min(first.x() + 3, maxColumn), first.y())) << size;
        input.Move(Left, 10 * s + 1, 9 * s + 1, None);  // back, and one cell up
        EXPECT_EQ(host.first, QPoint(first.x(), std::min(first.y() + 1, Size(size).ScrollMaxRow(65)))) << size;
        input.Release(Left, 10 * s + 1, 9 * s + 1, None);
        EXPECT_FALSE(input.Panning());
        EXPECT_EQ(host.pointer, Qt::OpenHandCursor);  // Space is still held
        EXPECT_TRUE(input.KeyRelease(Qt::Key_Space, None));
        EXPECT_EQ(host.pointer, Qt::ArrowCursor);
        EXPECT_EQ(map.Cells(), before.Cells()) << size;
        EXPECT_EQ(history.UndoSteps(), steps) << size;
        EXPECT_EQ(canvas.Image(), FullRedraw()) << size;
    }
    // With Space up again the left button paints.
    input.Press(Left, 1, 1, None);
    input.Release(Left, 1, 1, None);
    EXPECT_EQ(map.Cell(host.first.x(), host.first.y()), (MapCell{96, 64, 1}));
}

TEST_F(ZoomTest, AZoomDuringAPanGoesOnInCellsOfTheNewSize) {
    ShowAt(32, 30, 20);
    input.KeyPress(Qt::Key_Space, None);
    input.Press(Left, 100, 100, None);
    input.Move(Left, 100, 100, None);
    ASSERT_TRUE(Wheel(0, -Notch, Ctrl, {100, 100}));
    ASSERT_EQ(CellSize(), 16);
    const QPoint zoomed = host.first;
    input.Move(Left, 100 - 3 * 16, 100, None);
    EXPECT_EQ(host.first, zoomed + QPoint(3, 0));
    input.Release(Left, 52, 100, None);
}

// A pan never paints: an interrupt (another window activated, a pop-up)
// ends it, and the rest of its drag changes nothing until the left button
// is up. Space held through an interrupt is still held; only the keyboard
// going to another program forgets it.
TEST_F(ZoomTest, APanThatLosesTheFocusNeverPaints) {
    struct Case {
        const char* name;
        bool keysLost;
        Qt::CursorShape pointer;  // once the pan has ended
        bool nextPressPans;
    };
    for (const Case& c : {Case{"interrupt", false, Qt::OpenHandCursor, true},
                          Case{"keyboard to another program", true, Qt::ArrowCursor, false}}) {
        ShowAt(32, 10, 10);
        const Map before = map;
        input.KeyPress(Qt::Key_Space, None);
        input.Press(Left, 100, 100, None);
        input.Interrupt();
        if (c.keysLost) input.KeysLost();
        EXPECT_FALSE(input.Panning()) << c.name;
        EXPECT_EQ(host.pointer, c.pointer) << c.name;
        for (const float x : {50.0f, 20.0f, 300.0f}) input.Move(Left, x, 100, None);
        input.Release(Left, 300, 100, None);
        EXPECT_EQ(map.Cells(), before.Cells()) << c.name;
        EXPECT_EQ(host.first, QPoint(10, 10)) << c.name;
        // Space held through a pop-up and Escape: the next drag pans.
        input.Press(Left, 100, 100, None);
        input.Move(Left, 36, 100, None);
        input.Release(Left, 36, 100, None);
        EXPECT_EQ(host.first, c.nextPressPans ? QPoint(12, 10) : QPoint(10, 10)) << c.name;
        EXPECT_EQ(map.Cells() == before.Cells(), c.nextPressPans) << c.name;
        input.KeyRelease(Qt::Key_Space, None);
        map = before;
    }
    EXPECT_EQ(history.UndoSteps(), 1);  // the one drag that painted, with Space forgotten
}

// At every size a press paints the cell under the pointer, drawn at that
// size, and redraws only that cell; the canvas is then what a full redraw
// shows. A press past the cells that DrawMap draws (an enlarged window)
// paints nothing.
TEST_F(ZoomTest, APressPaintsTheCellUnderThePointerAtEverySize) {
    map = StandardMap();
    struct Case {
        int size;
        QPoint first;
        QPointF at;
        int column, row;  // -1: nothing
    };
    for (const Case& c :
         {Case{32, {7, 2}, {10, 10}, 7, 2}, Case{16, {54, 33}, {623, 511}, 92, 64}, Case{16, {0, 0}, {47.5, 16}, 2, 1},
          Case{16, {0, 0}, {48, 15.5}, 3, 0}, Case{8, {15, 1}, {743.0, 10}, -1, -1},
          Case{8, {15, 1}, {623, 511}, 92, 64}, Case{8, {0, 0}, {0, 0}, 0, 0}, Case{4, {0, 0}, {371, 259}, 92, 64},
          Case{4, {0, 0}, {372, 100}, -1, -1}, Case{4, {0, 0}, {100, 260}, -1, -1}}) {
        map = StandardMap();
        ShowAt(c.size, c.first.x(), c.first.y());
        const QRect drawn =
            painter.Click(static_cast<float>(c.at.x()), static_cast<float>(c.at.y()), c.first.x(), c.first.y());
        const std::string where =
            std::to_string(c.size) + " px at (" + std::to_string(c.at.x()) + ", " + std::to_string(c.at.y()) + ")";
        int used = 0;
        for (const MapCell& cell : map.Cells()) used += cell.Used;
        if (c.column < 0) {
            EXPECT_TRUE(drawn.isEmpty()) << where;
            EXPECT_EQ(used, 0) << where;
            continue;
        }
        EXPECT_EQ(used, 1) << where;
        EXPECT_EQ(map.Cell(c.column, c.row), (MapCell{96, 64, 1})) << where;
        EXPECT_EQ(drawn, QRect((c.column - c.first.x()) * c.size, (c.row - c.first.y()) * c.size, c.size, c.size))
            << where;
        EXPECT_EQ(canvas.Image(), FullRedraw()) << where;
    }
}

// A zoom or a scroll during a stroke moves the cells under the pointer: the
// stroke goes on from the cell now under the pointer, and paints none of the
// cells between it and the cell before the view moved.
TEST_F(ZoomTest, AfterAZoomMidStrokeThePathStartsFromTheCellNowUnderThePointer) {
    struct Case {
        const char* what;
        int size;  // at the press
        std::function<void()> move;
    };
    const Case cases[] = {
        {"Ctrl+minus", 32, [this] { input.KeyPress(Qt::Key_Minus, Ctrl); }},
        {"Ctrl+plus", 16, [this] { input.KeyPress(Qt::Key_Plus, Ctrl); }},
        {"Ctrl+0", 8, [this] { input.KeyPress(Qt::Key_0, Ctrl); }},
        {"the wheel", 32, [this] { Wheel(0, -120, None); }},
    };
    const MapCell painted{96, 64, 1};
    for (const Case& c : cases) {
        map = StandardMap();
        ShowAt(c.size, 0, 0);
        const float s = static_cast<float>(c.size);
        const auto cellUnder = [this](QPointF at) {
            const int size = CellSize();
            return CellPlace{host.first.x() + static_cast<int>(at.x()) / size,
                             host.first.y() + static_cast<int>(at.y()) / size};
        };
        const QPointF pressed(2.5 * s, 2.5 * s);
        const QPointF before(3.5 * s, 2.5 * s);
        input.Press(Left, static_cast<float>(pressed.x()), static_cast<float>(pressed.y()), None);
        input.Move(Left, static_cast<float>(before.x()), static_cast<float>(before.y()), None);
        std::vector<CellPlace> expected{cellUnder(pressed), cellUnder(before)};
        c.move();
        ASSERT_TRUE(CellSize() != c.size || host.first != QPoint(0, 0)) << c.what << ": the view moved";
        const QPointF after = before + QPointF(2.0 * CellSize(), CellSize());
        for (const CellPlace& cell : LineCells(cellUnder(before), cellUnder(after))) expected.push_back(cell);
        input.Move(Left, static_cast<float>(after.x()), static_cast<float>(after.y()), None);
        input.Release(Left, static_cast<float>(after.x()), static_cast<float>(after.y()), None);
        std::vector<CellPlace> holding;
        for (int r = 0; r < map.Rows(); ++r)
            for (int col = 0; col < map.Columns(); ++col)
                if (map.Cell(col, r) == painted) holding.push_back({col, r});
        EXPECT_EQ(holding.size(), expected.size()) << c.what;
        for (const CellPlace& cell : expected)
            EXPECT_EQ(map.Cell(cell.column, cell.row), painted) << c.what << " at " << cell.column << "," << cell.row;
        EXPECT_EQ(canvas.Image(), FullRedraw()) << c.what;
    }
}

// A painted cell, a line's preview and the cursor square redraw only their
// own cells, of the view's size.
TEST_F(ZoomTest, PartialRedrawsStayPartial) {
    map = StandardMap();
    std::vector<QRect> shown;
    canvas.SetShowHandler([&](const QRect& area) { shown.push_back(area); });
    for (const int size : {16, 8, 4}) {
        ShowAt(size, 0, 0);
        shown.clear();
        const float s = static_cast<float>(size);
        input.Press(Left, 2 * s + 1, 2 * s + 1, None);  // a stroke over two cells
        input.Move(Left, 3 * s + 1, 2 * s + 1, None);
        input.Release(Left, 3 * s + 1, 2 * s + 1, None);
        input.Press(Left, 2 * s + 1, 5 * s + 1, Shift);  // a line's preview, one cell longer a move
        input.Move(Left, 3 * s + 1, 5 * s + 1, Shift);
        input.Move(Left, 4 * s + 1, 5 * s + 1, Shift);
        input.Release(Left, 4 * s + 1, 5 * s + 1, Shift);
        ASSERT_EQ(shown.size(), 5u) << size;  // two painted cells, then the line's three
        for (const QRect& area : shown) EXPECT_EQ(area.size(), QSize(size, size)) << size;
        EXPECT_EQ(canvas.Image(), FullRedraw()) << size;
    }
    canvas.SetShowHandler(nullptr);
}

// In a window enlarged far beyond its designed size DrawMap draws every cell
// on the canvas, and a press paints every one of them that lies on the map.
TEST_F(ZoomTest, InAnEnlargedWindowEveryCellOnTheMapIsPainted) {
    canvas.Resize(2976, 2080);
    view.SetDrawableSize(QSize(2976, 2080));
    map = StandardMap();
    struct Case {
        int size;
        QPointF at;
        bool paints;
    };
    for (const Case& c : {Case{32, {767, 543}, true}, Case{32, {768, 10}, true}, Case{32, {10, 544}, true},
                          Case{32, {2975, 2079}, true}, Case{16, {1487, 1039}, true}, Case{16, {1488, 10}, false},
                          Case{8, {743, 519}, true}, Case{8, {744, 10}, false}, Case{4, {371, 259}, true},
                          Case{4, {372, 259}, false}, Case{4, {100, 260}, false}}) {
        ShowAt(c.size, 0, 0);
        const bool painted =
            !painter.Click(static_cast<float>(c.at.x()), static_cast<float>(c.at.y()), 0, 0).isEmpty();
        EXPECT_EQ(painted, c.paints) << c.size << " px at (" << c.at.x() << ", " << c.at.y() << ")";
    }
}

// A redraw at a smaller size is the drawing at 32 px with each block of
// pixels averaged, as `quelt-map render --cell-size` draws it too; tiles from
// a file off the reduced copy's grid or partly outside the tileset included.
TEST_F(ZoomTest, ARedrawAtASmallerSizeIsTheRedrawAt32Reduced) {
    map.Cell(1, 1) = MapCell{5, 3, 1};      // off the grid of every reduced copy
    map.Cell(2, 1) = MapCell{300, 80, 1};   // partly outside the tileset
    map.Cell(3, 1) = MapCell{-16, -16, 1};  // the same, on the other side
    map.Cell(4, 1) = MapCell{64, 32, 2};    // any positive Used is drawn
    map.Cell(5, 1) = MapCell{64, 32, 0};    // empty
    const QImage whole = DrawWholeMap(map, tiles.Image(), EmptyCells::CanvasGrey);
    for (const int size : {16, 8, 4}) {
        ShowAt(size, 0, 0);
        const int factor = 32 / size;
        const QImage reduced = ReduceImage(whole, factor);
        const int width = std::min(canvas.Width(), reduced.width());
        const int height = std::min(canvas.Height(), reduced.height());
        EXPECT_EQ(canvas.Image().copy(0, 0, width, height), reduced.copy(0, 0, width, height)) << size;
        EXPECT_EQ(DrawWholeMap(map, tiles.Image(), EmptyCells::CanvasGrey, size), reduced) << size;
    }
}

TEST(ReduceImageTest, EachPixelIsTheAverageOfTheBlockItCovers) {
    QImage image(4, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 10, 1));
    image.setPixel(0, 1, qRgb(255, 10, 2));
    image.setPixel(1, 1, qRgb(255, 11, 2));
    for (int x = 2; x < 4; ++x)
        for (int y = 0; y < 2; ++y) image.setPixel(x, y, qRgb(9, 9, 9));
    const QImage reduced = ReduceImage(image, 2);
    ASSERT_EQ(reduced.size(), QSize(2, 1));
    EXPECT_EQ(reduced.pixel(0, 0), qRgb(191, 8, 1));  // (765 + 2) / 4, (31 + 2) / 4, (5 + 2) / 4
    EXPECT_EQ(reduced.pixel(1, 0), qRgb(9, 9, 9));
    // Transparent pixels add nothing of their colour.
    QImage clear(2, 2, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    clear.setPixel(0, 0, qRgba(200, 100, 50, 255));
    EXPECT_EQ(ReduceImage(clear, 2).pixel(0, 0), qRgba(200, 100, 50, 64));
    // The whole image and a rectangle of it reduce alike.
    QImage noise(64, 48, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, 0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8));
    for (const int factor : {2, 4, 8}) {
        QImage byRect(64 / factor, 48 / factor, QImage::Format_RGB32);
        ReduceRect(byRect, 0, 0, noise, noise.rect(), factor);
        EXPECT_EQ(ReduceImage(noise, factor), byRect) << factor;
    }
    // A last partial block is left out; a factor below 1 or an image
    // smaller than a block gives nothing.
    EXPECT_EQ(ReduceImage(QImage(33, 9, QImage::Format_RGB32), 8).size(), QSize(4, 1));
    EXPECT_TRUE(ReduceImage(image, 0).isNull());
    EXPECT_TRUE(ReduceImage(image, 8).isNull());
}

// The three reductions made in one pass are ReduceImage's, pixel for pixel,
// for images of any size (last partial blocks left out at every level), and
// an image with alpha reduces as ReduceImage reduces it too.
TEST(ReduceImageTest, TheThreeReductionsInOnePassAreEachReduceImages) {
    uint32_t seed = 99;
    const auto noise = [&seed](int width, int height, QImage::Format format) {
        QImage image(width, height, format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, (seed = seed * 1103515245u + 12345u) | 0xFF000000u);
        return image;
    };
    const struct {
        int width, height;
        QImage::Format format;
    } cases[] = {{320, 288, QImage::Format_RGB32}, {37, 23, QImage::Format_RGB32}, {9, 17, QImage::Format_RGB32},
                 {1, 1, QImage::Format_RGB32},     {64, 64, QImage::Format_ARGB32}};
    for (const auto& c : cases) {
        const QImage image = noise(c.width, c.height, c.format);
        const std::array<QImage, 3> levels = ReduceByTwoFourAndEight(image);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(levels[static_cast<std::size_t>(i)], ReduceImage(image, 2 << i))
                << c.width << " x " << c.height << ", factor " << (2 << i);
    }
}

TEST(SurfaceReducedTest, CopiesAreMadeOnceAndAnewAfterAChange) {
    Surface tiles = testing::FixtureSurface(320, 96);
    const QImage& half = tiles.Reduced(2);
    ASSERT_EQ(half.size(), QSize(160, 48));
    const qint64 key = half.cacheKey();
    EXPECT_EQ(tiles.Reduced(2).cacheKey(), key);  // made once
    long long bytes = 0;
    for (const int factor : {2, 4, 8}) bytes += tiles.Reduced(factor).sizeInBytes();
    EXPECT_LE(bytes * 3, tiles.Image().sizeInBytes());  // a third of the tileset at most
    EXPECT_TRUE(tiles.Reduced(3).isNull());
    tiles.Image().setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_NE(tiles.Reduced(2).cacheKey(), key);
    EXPECT_EQ(tiles.Reduced(2), ReduceImage(tiles.Image(), 2));
}

// The minimap's rectangle shows the cells in sight, and a press on the
// minimap reaches every first column and row that the scroll bars allow.
TEST(MiniMapAtSizesTest, RectangleAndNavigation) {
    struct Case {
        int size;
        QSize rect;            // as drawn
        QPoint pressFarRight;  // where a press at (90, 64) puts the view
    };
    for (const Case& c : {Case{32, {22, 17}, {69, 48}}, Case{16, {39, 32}, {54, 33}}, Case{8, {78, 64}, {15, 1}},
                          Case{4, {93, 65}, {0, 0}}}) {
        const ViewScale scale = Size(c.size);
        EXPECT_EQ(minimap::RectBounds(QPoint(3, 4), scale, 93, 65), QRect(QPoint(3, 4), c.rect)) << c.size;
        EditorState state;
        EXPECT_TRUE(minimap::Navigate(1, 90, 64, minimap::GeometryAt(scale, 93, 65), state));
        EXPECT_EQ(QPoint(state.ScrollX, state.ScrollY), c.pressFarRight) << c.size;
        EXPECT_TRUE(minimap::Navigate(1, -5, 10, minimap::GeometryAt(scale, 93, 65), state));
        EXPECT_EQ(QPoint(state.ScrollX, state.ScrollY), QPoint(0, std::min(10, c.pressFarRight.y()))) << c.size;
    }
    const minimap::Geometry standard = minimap::GeometryAt(ViewScale(), 93, 65);
    EXPECT_EQ(standard.rectWidth, minimap::StandardGeometry.rectWidth);
    EXPECT_EQ(standard.mapWidth, minimap::StandardGeometry.mapWidth);
    EXPECT_EQ(standard.rectHeight, minimap::StandardGeometry.rectHeight);
    EXPECT_EQ(standard.mapHeight, minimap::StandardGeometry.mapHeight);
}

}  // namespace
}  // namespace quelt
