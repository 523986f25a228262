// The view in a window enlarged beyond its designed size, driven without a
// window: how much the canvas has room for (ViewSight), what DrawMap draws,
// the scroll ranges the wheel, the pan and the zoom keep to, and the
// minimap's rectangle; at the designed size all of it as described.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/image_scaling.h"
#include "tests/support/fixture_tileset.h"
#include "tests/views/patterned_map.h"
#include "tests/views/recording_host.h"
#include "views/canvas_input.h"
#include "views/minimap.h"
#include "views/view_sight.h"
#include "views/whole_map.h"

namespace quelt {
namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr int Left = mouse_button::Left;
const QColor Face(239, 239, 239);
constexpr QSize Maximized(1600, 1160);

ViewScale Size(int cellSize) { return *ViewScale::OfSize(cellSize); }

TEST(ViewSightTest, RoomCellsDrawnAndRangesAtEverySize) {
    struct Case {
        QSize canvas;
        int size;
        QSize sight;
        int drawnColumns, drawnRows;
        int maxColumn, maxRow;
    };
    for (const Case& c : {
             // the designed size and a window made smaller: as described
             Case{{640, 528}, 32, {624, 512}, 24, 17, 69, 48},
             Case{{300, 200}, 32, {624, 512}, 24, 17, 69, 48},
             Case{{640, 528}, 16, {624, 512}, 48, 34, 54, 33},
             Case{{640, 528}, 4, {624, 512}, 192, 136, 0, 0},
             // maximized: every cell on the canvas, ranges that keep the map
             // in sight, never below 69 and 48 at 32 px
             Case{Maximized, 32, {1584, 1144}, 50, 37, 69, 48},
             Case{Maximized, 16, {1584, 1144}, 100, 73, 0, 0},
             Case{Maximized, 8, {1584, 1144}, 200, 145, 0, 0},
             Case{Maximized, 4, {1584, 1144}, 400, 290, 0, 0},
             // a little wider only: 93 - 21 columns at 32 px, rows as described
             Case{{700, 528}, 32, {684, 512}, 24, 17, 72, 48},
             Case{{700, 528}, 16, {684, 512}, 48, 34, 51, 33},
             Case{{1000, 900}, 8, {984, 884}, 125, 113, 0, 0},
         }) {
        const ViewSight sight(c.canvas);
        const ViewScale scale = Size(c.size);
        const std::string name = std::to_string(c.canvas.width()) + " x " + std::to_string(c.canvas.height()) + " at " +
                                 std::to_string(c.size) + " px";
        EXPECT_EQ(QSize(sight.Width(), sight.Height()), c.sight) << name;
        EXPECT_EQ(sight.DrawnColumns(scale), c.drawnColumns) << name;
        EXPECT_EQ(sight.DrawnRows(scale), c.drawnRows) << name;
        EXPECT_EQ(sight.ScrollMaxColumn(scale, 93), c.maxColumn) << name;
        EXPECT_EQ(sight.ScrollMaxRow(scale, 65), c.maxRow) << name;
        EXPECT_EQ(sight.Centre(), QPointF(c.sight.width() / 2.0, c.sight.height() / 2.0)) << name;
    }
    EXPECT_TRUE(ViewSight(QSize(640, 528)).IsDesigned());
    EXPECT_TRUE(ViewSight(QSize(10, 10)).IsDesigned());
    EXPECT_FALSE(ViewSight(QSize(641, 528)).IsDesigned());
    EXPECT_EQ(ViewSight(QSize(300, 200)), ViewSight());
}

class EnlargedViewTest : public ::testing::Test {
protected:
    EnlargedViewTest() {
        state.CurrentTool = NormalPaintTool;
        state.SelTileX = 96;
        state.SelTileY = 64;
        host.RedrawWith(view, input);
    }

    // The window's canvas widget became `size`.
    void Resize(QSize size) { view.FitCanvasTo(size); }
    void ShowAt(int cellSize, int column, int row) { host.MoveView(ViewPlace{Size(cellSize), column, row}); }

    Map map = testing::Patterned();
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles = testing::FixtureSurface(320, 96);
    MapView view{map, state, canvas, tiles};
    testing::RecordingHost host{state};
    CanvasInput input{map, state, history, view, canvas, tiles, host};
};

// Every cell of the maximized canvas that lies on the map shows its tile,
// at every size and wherever the view is, as the whole map drawn at that
// size shows it: none is left grey.
TEST_F(EnlargedViewTest, DrawMapFillsTheWholeCanvas) {
    Resize(Maximized);
    ASSERT_EQ(view.DrawableSize(), Maximized);
    const QImage whole = DrawWholeMap(map, tiles.Image(), EmptyCells::CanvasGrey);
    for (const int size : {32, 16, 8, 4}) {
        const ViewSight sight = view.Sight();
        const int maxColumn = sight.ScrollMaxColumn(Size(size), 93);
        const int maxRow = sight.ScrollMaxRow(Size(size), 65);
        for (const QPoint first : {QPoint(0, 0), QPoint(maxColumn, maxRow)}) {
            ShowAt(size, first.x(), first.y());
            const QImage drawn = size == 32 ? whole : ReduceImage(whole, 32 / size);
            const QRect onMap = QRect(QPoint(0, 0), drawn.size()) & QRect(first * size, Maximized);
            const QRect onCanvas = onMap.translated(-first * size);
            EXPECT_EQ(canvas.Image().copy(onCanvas), drawn.copy(onMap)) << size << " px from " << first.x();
            // Past the map's last column and row the canvas is background.
            const QRect past(onCanvas.right() + 1, 0, Maximized.width() - onCanvas.right() - 1, 10);
            if (!past.isEmpty()) EXPECT_EQ(canvas.Image().pixel(past.topLeft()), Face.rgb()) << size;
        }
    }
}

// The wheel, the pan and the zoom keys keep to the ranges of the canvas in
// sight; the zoom keys keep the cell at its centre.
TEST_F(EnlargedViewTest, TheWheelThePanAndTheZoomKeysKeepToTheSight) {
    Resize(QSize(1000, 900));  // 984 x 884 in sight
    ShowAt(32, 0, 0);
    input.Wheel(0, -120 * 40, Qt::ShiftModifier, 300, 300);
    input.Wheel(0, -120 * 40, None, 300, 300);
    EXPECT_EQ(host.first, QPoint(69, 48));  // 93 - 30 = 63 and 65 - 27 = 38 are below the maxima at 32 px
    input.KeyPress(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view.Scale().CellSize(), 16);
    // Centre (492, 442): the cell under it at 32 px was (69 + 15, 48 + 13).
    EXPECT_EQ(host.first, QPoint(std::clamp(84 - 30, 0, 93 - 61), std::clamp(61 - 27, 0, 65 - 55)));
    input.KeyPress(Qt::Key_Space, None);
    input.Press(Left, 900, 800, None);
    input.Move(Left, 10, 10, None);
    input.Release(Left, 10, 10, None);
    EXPECT_EQ(host.first, QPoint(93 - 61, 65 - 55));
    input.KeyRelease(Qt::Key_Space, None);
}

TEST_F(EnlargedViewTest, MinimapRectangleAndPressFollowTheSight) {
    struct Case {
        QSize canvas;
        int size;
        QSize rect;            // as drawn
        QPoint pressFarRight;  // where a press at (92, 64) puts the view
    };
    for (const Case& c : {Case{{640, 528}, 32, {22, 17}, {69, 48}}, Case{Maximized, 32, {49, 35}, {44, 30}},
                          Case{{700, 528}, 32, {21, 17}, {72, 48}}, Case{Maximized, 16, {93, 65}, {0, 0}},
                          Case{{1000, 900}, 8, {93, 65}, {0, 0}}}) {
        const ViewSight sight(c.canvas);
        const ViewScale scale = Size(c.size);
        EXPECT_EQ(minimap::RectBounds(QPoint(3, 4), scale, 93, 65, sight), QRect(QPoint(3, 4), c.rect)) << c.size;
        EditorState navigated;
        EXPECT_TRUE(minimap::Navigate(1, 92, 64, minimap::GeometryAt(scale, 93, 65, sight), navigated));
        EXPECT_EQ(QPoint(navigated.ScrollX, navigated.ScrollY), c.pressFarRight) << c.size;
        EXPECT_LE(navigated.ScrollX, sight.ScrollMaxColumn(scale, 93)) << c.size;
        EXPECT_LE(navigated.ScrollY, sight.ScrollMaxRow(scale, 65)) << c.size;
    }
}

}  // namespace
}  // namespace quelt
