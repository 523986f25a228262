// The tile picker (P) driven through CanvasInput as the window forwards the
// keys and the mouse: the size per tile for tilesets and canvases of every
// shape, what it draws above the dimmed canvas, a click that picks, a drag
// that takes a stamp, the ways it closes with nothing changed, and the
// wheel over a tileset too large to fit.
#include <gtest/gtest.h>

#include <QPainter>

#include <string>

#include "platform/image_scaling.h"
#include "tests/support/fixture_tileset.h"
#include "tests/views/recording_host.h"
#include "views/canvas_input.h"
#include "views/tile_picker.h"

namespace quelt {
namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr int Left = mouse_button::Left;
const QColor Face(239, 239, 239);

TEST(TilePickerTest, TheLargestSizeAtWhichTheWholeTilesetFits) {
    struct Case {
        QSize tileset;
        QSize sight;
        int size;
        QPoint lastFirst;  // the first tile column and row after scrolling to the far end
    };
    for (const Case& c : {Case{{320, 96}, {624, 512}, 32, {0, 0}},          // the default's shape
                          Case{{320, 288}, {624, 512}, 32, {0, 0}},         // the built tileset
                          Case{{256, 1280}, {624, 512}, 8, {0, 0}},         // 8 x 40 tiles
                          Case{{256, 1280}, {1584, 1144}, 16, {0, 0}},      // the same, maximized
                          Case{{1280, 1280}, {624, 512}, 8, {0, 0}},        // 40 x 40
                          Case{{2560, 2560}, {624, 512}, 4, {0, 0}},        // 80 x 80
                          Case{{8192, 64}, {624, 512}, 4, {256 - 156, 0}},  // too wide even at 4 px
                          Case{{64, 8192}, {624, 512}, 4, {0, 256 - 128}},  // too high
                          Case{{8192, 64}, {1584, 1144}, 4, {0, 0}},        // fits maximized
                          Case{{20, 20}, {624, 512}, 32, {0, 0}}}) {        // not one whole tile
        Surface tiles = testing::FixtureSurface(c.tileset.width(), c.tileset.height());
        TilePicker picker;
        picker.Open(tiles, c.sight);
        const std::string name = std::to_string(c.tileset.width()) + " x " + std::to_string(c.tileset.height());
        EXPECT_EQ(picker.ShownSize(), c.size) << name;
        EXPECT_EQ(picker.Columns(), c.tileset.width() / 32) << name;
        EXPECT_EQ(picker.Rows(), c.tileset.height() / 32) << name;
        picker.Scroll(100000, 100000);
        EXPECT_EQ(picker.First(), c.lastFirst) << name;
        picker.Scroll(-100000, -100000);
        EXPECT_EQ(picker.First(), QPoint(0, 0)) << name;
    }
}

class TilePickerInputTest : public ::testing::Test {
protected:
    TilePickerInputTest() {
        state.CurrentTool = NormalPaintTool;
        host.RedrawWith(view, input);
        map.Cell(3, 3) = MapCell{0, 32, 1};
        host.redraw();
        before = map;
        image = canvas.Image();
    }

    void Click(QPointF at) {
        input.Press(Left, static_cast<float>(at.x()), static_cast<float>(at.y()), None);
        input.Move(Left, static_cast<float>(at.x()), static_cast<float>(at.y()), None);
        input.Release(Left, static_cast<float>(at.x()), static_cast<float>(at.y()), None);
    }
    void Drag(QPointF from, QPointF to) {
        input.Press(Left, static_cast<float>(from.x()), static_cast<float>(from.y()), None);
        input.Move(Left, static_cast<float>(to.x()), static_cast<float>(to.y()), None);
        input.Release(Left, static_cast<float>(to.x()), static_cast<float>(to.y()), None);
    }
    // The canvas as the window shows it: the image with the overlay above.
    QImage Shown() {
        QImage shown = canvas.Image().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&shown);
        input.DrawOverlay(painter);
        return shown;
    }
    void ExpectNothingChanged(const char* name) {
        EXPECT_EQ(map.Cells(), before.Cells()) << name;
        EXPECT_EQ(history.UndoSteps(), 0u) << name;
        EXPECT_FALSE(input.Picker().IsOpen()) << name;
        EXPECT_EQ(canvas.Image(), image) << name;
    }

    Map map = StandardMap();
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles = testing::FixtureSurface(256, 1280);  // 8 x 40 tiles: 8 px each at the designed size
    MapView view{map, state, canvas, tiles};
    testing::RecordingHost host{state};
    CanvasInput input{map, state, history, view, canvas, tiles, host};
    Map before;
    QImage image;
};

TEST_F(TilePickerInputTest, PDrawsTheWholeTilesetOverTheDimmedCanvas) {
    ASSERT_TRUE(input.KeyPress(Qt::Key_P, None));
    ASSERT_TRUE(input.Picker().IsOpen());
    ASSERT_EQ(input.Picker().ShownSize(), 8);
    EXPECT_EQ(canvas.Image(), image);  // drawn above the canvas, never into it
    const QImage shown = Shown();
    const QImage reduced = ReduceImage(tiles.Image(), 4);
    EXPECT_EQ(shown.copy(0, 0, 64, 320), reduced.convertToFormat(QImage::Format_RGB32).copy(0, 0, 64, 320));
    // The map beside the tiles is dimmed, not hidden.
    const QRgb dimmed = shown.pixel(400, 100);
    EXPECT_LT(qGray(dimmed), qGray(Face.rgb()));
    EXPECT_GT(qGray(dimmed), 0);
    EXPECT_TRUE(host.overlay.contains(QRect(0, 0, 640, 528)));
}

TEST_F(TilePickerInputTest, AClickPicksADragTakesAStampAndBothClose) {
    input.KeyPress(Qt::Key_P, None);
    Click(QPointF(3 * 8 + 6, 5 * 8 + 2));  // tile (3, 5), 6 and 2 px inside it
    ASSERT_EQ(host.selected.size(), 1u);
    EXPECT_EQ(host.selected[0].tile, (CellPlace{3, 5}));
    EXPECT_EQ(host.selected[0].inTile, QPoint(24, 8));  // in the tile's own 32 pixels
    EXPECT_EQ(QPoint(state.SelTileX, state.SelTileY), QPoint(96, 160));
    EXPECT_EQ(input.HeldStamp(), nullptr);
    ExpectNothingChanged("click");

    input.KeyPress(Qt::Key_P, None);
    Drag(QPointF(1 * 8 + 1, 2 * 8 + 1), QPointF(2 * 8 + 7, 4 * 8 + 1));
    ASSERT_EQ(host.selected.size(), 2u);
    EXPECT_EQ(host.selected[1].tile, (CellPlace{1, 2}));  // the press picks, as a capture from the map
    const Stamp* stamp = input.HeldStamp();
    ASSERT_NE(stamp, nullptr);
    ASSERT_EQ(stamp->Columns(), 2);
    ASSERT_EQ(stamp->Rows(), 3);
    EXPECT_EQ(stamp->At(0, 0), (MapCell{32, 64, 1}));
    EXPECT_EQ(stamp->At(1, 2), (MapCell{64, 128, 1}));
    ExpectNothingChanged("drag");

    // A drag that leaves the tiles takes them as far as the tileset's edge.
    input.KeyPress(Qt::Key_P, None);
    Drag(QPointF(6 * 8 + 1, 1), QPointF(600, 4));
    ASSERT_NE(input.HeldStamp(), nullptr);
    EXPECT_EQ(input.HeldStamp()->Columns(), 2);
    EXPECT_EQ(input.HeldStamp()->Rows(), 1);
    ExpectNothingChanged("drag off the tiles");

    // The stamp paints once the picker is gone.
    input.Press(Left, 100, 100, None);
    input.Release(Left, 100, 100, None);
    EXPECT_EQ(map.Cell(3, 3), (MapCell{48 * 4, 0, 1}));
}

TEST_F(TilePickerInputTest, EscapePAndPressesOffTheTilesCloseWithNothingChanged) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const std::vector<Case> cases{
        {"P", [&] { input.KeyPress(Qt::Key_P, None); }},
        {"Escape", [&] { input.Escape(); }},
        {"a left press off the tiles, then a drag",
         [&] {
             input.Press(Left, 300, 300, None);
             input.Move(Left, 20, 20, None);
             input.Move(Left, 300, 40, None);
             input.Release(Left, 300, 40, None);
         }},
        {"a right press",
         [&] {
             input.Press(mouse_button::Right, 20, 20, None);
             input.Release(mouse_button::Right, 20, 20, None);
         }},
        {"a middle click on a tile", [&] { input.Press(mouse_button::Middle, 20, 20, None); }},
    };
    for (const Case& c : cases) {
        input.KeyPress(Qt::Key_P, None);
        ASSERT_TRUE(input.Picker().IsOpen()) << c.name;
        c.close();
        ExpectNothingChanged(c.name);
        EXPECT_TRUE(host.selected.empty()) << c.name;
        EXPECT_EQ(host.menus, 0) << c.name;
    }
}

// A Ctrl+P is no P; a drag held as P opens ends there, and its moves paint
// nothing.
TEST_F(TilePickerInputTest, OpeningEndsTheDragInProgressWhichPaintsNoMore) {
    EXPECT_FALSE(input.KeyPress(Qt::Key_P, Qt::ControlModifier));
    EXPECT_FALSE(input.Picker().IsOpen());
    input.Press(Left, 100, 100, None);
    input.KeyPress(Qt::Key_P, None);
    const Map painted = map;
    for (const float x : {120.0f, 200.0f, 300.0f}) input.Move(Left, x, 100, None);
    input.Release(Left, 300, 100, None);
    EXPECT_EQ(map.Cells(), painted.Cells());
    EXPECT_TRUE(host.selected.empty());
    input.Escape();
    EXPECT_EQ(history.UndoSteps(), 1u);  // the stroke before the picker opened
}

// A press whose release will not come (a pop-up took the mouse) chooses
// nothing, and the picker stays open.
TEST_F(TilePickerInputTest, AnInterruptedPressChoosesNothing) {
    input.KeyPress(Qt::Key_P, None);
    input.Press(Left, 20, 20, None);
    input.Move(Left, 40, 40, None);
    input.Interrupt();
    input.Release(Left, 40, 40, None);
    EXPECT_TRUE(host.selected.empty());
    EXPECT_EQ(input.HeldStamp(), nullptr);
    EXPECT_TRUE(input.Picker().IsOpen());
    input.KeyPress(Qt::Key_P, None);
    ExpectNothingChanged("interrupted");
}

TEST_F(TilePickerInputTest, TheWheelScrollsATilesetTooLargeToFit) {
    Surface huge = testing::FixtureSurface(64, 8192);  // 256 rows: 128 in sight at 4 px
    CanvasInput other{map, state, history, view, canvas, huge, host};
    other.KeyPress(Qt::Key_P, None);
    ASSERT_EQ(other.Picker().ShownSize(), 4);
    EXPECT_TRUE(other.Wheel(0, -120, None, 10, 10));
    EXPECT_EQ(other.Picker().First(), QPoint(0, 3));
    EXPECT_TRUE(other.Wheel(0, -120 * 100, None, 10, 10));
    EXPECT_EQ(other.Picker().First(), QPoint(0, 128));
    EXPECT_TRUE(other.Wheel(0, 120 * 42, None, 10, 10));
    EXPECT_EQ(other.Picker().First(), QPoint(0, 2));
    EXPECT_TRUE(other.Wheel(0, -120, Qt::ControlModifier, 10, 10));  // no zoom under the picker
    EXPECT_EQ(view.Scale().CellSize(), 32);
    other.Press(Left, 1, 1, None);
    other.Release(Left, 1, 1, None);
    ASSERT_EQ(host.selected.size(), 1u);
    EXPECT_EQ(host.selected[0].tile, (CellPlace{0, 2}));
}

}  // namespace
}  // namespace quelt
