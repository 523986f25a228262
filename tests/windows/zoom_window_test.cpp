// Zoom, the wheel and Space + drag through the real windows (offscreen),
// with wheel, key and mouse events and their modifiers as the toolkit
// delivers them; every gesture at 8 px; the scroll bars, the minimap's
// rectangle, the cell coordinates and Export at the smaller sizes.
#include <QLabel>
#include <QWheelEvent>

#include <string>
#include <vector>

#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr int Notch = 120;
constexpr MapCell Selected{64, 32, 1};
constexpr MapCell Other{128, 0, 1};

class ZoomWindowTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        State().SelTileX = Selected.TileX;
        State().SelTileY = Selected.TileY;
        Settle();
    }

    QWidget* Canvas() { return Main().CanvasWidget(); }
    int CellSize() { return Main().Scale().CellSize(); }
    QPoint First() { return QPoint(Main().HScroll1()->value(), Main().VScroll1()->value()); }
    QPoint Maxima() { return QPoint(Main().HScroll1()->maximum(), Main().VScroll1()->maximum()); }

    // A wheel turn over canvas position `at`, as it reaches the main window
    // from the canvas under the pointer (the toolkit passes on only the
    // window system's own wheel events, so the test sends it there).
    void Wheel(QPoint angle, Qt::KeyboardModifiers keys, QPointF at = {312, 256}) {
        const QPointF inWindow = Canvas()->mapTo(&Main(), at);
        QWheelEvent event(inWindow, Main().mapToGlobal(inWindow), QPoint(), angle, Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Main(), &event);
    }
    // A key as the window receives it with the focus where the start puts
    // it, on the horizontal scroll bar.
    void Key(Qt::Key key, Qt::KeyboardModifiers keys) { QTest::keyClick(Main().HScroll1(), key, keys); }
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys) {
        QMouseEvent event(type, at, Canvas()->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(Canvas(), &event);
    }
    void Drag(Qt::MouseButton button, Qt::KeyboardModifiers keys, std::vector<QPointF> path) {
        Mouse(QEvent::MouseButtonPress, path.front(), button, button, keys);
        for (QPointF p : path) Mouse(QEvent::MouseMove, p, Qt::NoButton, button, keys);
        Mouse(QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton, keys);
    }
    // The middle of view cell (column, row) at 8 px.
    static QPointF At8(int column, int row) { return QPointF(column * 8 + 4.5, row * 8 + 4.5); }

    // The canvas as a full redraw at the view's place draws it.
    QImage FullRedraw() {
        Surface fresh(Main().Canvas().Width(), Main().Canvas().Height(), Main().Canvas().Background());
        EditorState state;
        MapView view(GetMap(), state, fresh, Main().Tiles());
        view.SetScale(Main().Scale());
        view.DrawMap(First().x(), First().y());
        return fresh.Image();
    }
    MapCell CellAt(int column, int row) { return GetMap().Cell(column, row); }
};

TEST_F(ZoomWindowTest, CtrlWheelZoomsOutAndInAtThePointer) {
    struct Step {
        int angle;
        int size;
        QPoint maxima;
        QPoint first;  // the anchored cell's place less floor(pointer / size), in the ranges
    };
    Main().HScroll1()->setValue(30);
    Main().VScroll1()->setValue(20);
    // Under (200, 100): cell (36, 23) at 32 and 16 px; the range clamps the
    // first row at 8 px and both at 4 px, so the cells under the pointer
    // are then (36, 13) and (50, 25).
    for (const Step& step :
         {Step{-Notch, 16, {54, 33}, {24, 17}}, Step{-Notch, 8, {15, 1}, {11, 1}}, Step{-Notch, 4, {0, 0}, {0, 0}},
          Step{-Notch, 4, {0, 0}, {0, 0}}, Step{Notch, 8, {15, 1}, {15, 1}}, Step{Notch, 16, {54, 33}, {28, 7}},
          Step{Notch, 32, {69, 48}, {34, 10}}}) {
        Wheel(QPoint(0, step.angle), Ctrl, QPointF(200, 100));
        ASSERT_EQ(CellSize(), step.size);
        EXPECT_EQ(Maxima(), step.maxima) << step.size;
        EXPECT_EQ(First(), step.first) << step.size;
        EXPECT_EQ(State().ScrollX, First().x());
        EXPECT_EQ(State().ScrollY, First().y());
        EXPECT_EQ(Main().Canvas().Image(), FullRedraw()) << step.size;
        EXPECT_EQ(Main().Shape1().Bounds().size(), QSize(step.size, step.size));
    }
}

TEST_F(ZoomWindowTest, ZoomKeysAndCtrl0) {
    Main().HScroll1()->setValue(40);
    Main().VScroll1()->setValue(20);
    Key(Qt::Key_Minus, Ctrl);
    EXPECT_EQ(CellSize(), 16);
    EXPECT_EQ(First(), QPoint(49 - 19, 28 - 16));
    Key(Qt::Key_Minus, Ctrl);
    EXPECT_EQ(CellSize(), 8);
    Key(Qt::Key_Equal, Ctrl);
    EXPECT_EQ(CellSize(), 16);
    Key(Qt::Key_Plus, CtrlShift);
    EXPECT_EQ(CellSize(), 32);
    Key(Qt::Key_Minus, Ctrl);
    Key(Qt::Key_Minus, Ctrl);
    Key(Qt::Key_0, Ctrl);
    EXPECT_EQ(CellSize(), 32);
    EXPECT_EQ(Maxima(), QPoint(69, 48));
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    // Plain minus and 0 are not zoom keys.
    Key(Qt::Key_Minus, None);
    EXPECT_EQ(CellSize(), 32);
}

TEST_F(ZoomWindowTest, TheWheelScrollsRowsAndShiftOrSidewaysColumns) {
    Main().HScroll1()->setValue(10);
    Main().VScroll1()->setValue(10);
    Wheel(QPoint(0, -Notch), None);
    EXPECT_EQ(First(), QPoint(10, 13));
    Wheel(QPoint(0, Notch), None);
    EXPECT_EQ(First(), QPoint(10, 10));
    Wheel(QPoint(0, -Notch), Shift);
    EXPECT_EQ(First(), QPoint(13, 10));
    Wheel(QPoint(-Notch, 0), None);  // sideways, to the right
    EXPECT_EQ(First(), QPoint(16, 10));
    Wheel(QPoint(Notch, 0), None);
    EXPECT_EQ(First(), QPoint(13, 10));
    for (int i = 0; i < 30; ++i) Wheel(QPoint(-Notch, -Notch), None);
    EXPECT_EQ(First(), QPoint(69, 48));  // clamped to the ranges
    EXPECT_EQ(State().ScrollX, 69);
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    Settle();
    EXPECT_EQ(Tools().Shape1Position(), QPoint(69, 48));
}

TEST_F(ZoomWindowTest, SpaceDragPansWithHandCursorsAndPaintsNothing) {
    Main().HScroll1()->setValue(20);
    Main().VScroll1()->setValue(20);
    const std::size_t steps = program->History().UndoSteps();
    QTest::keyPress(Main().HScroll1(), Qt::Key_Space);
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::OpenHandCursor);
    Mouse(QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton, Qt::LeftButton, None);
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::ClosedHandCursor);
    Mouse(QEvent::MouseMove, QPointF(200 - 3 * 32, 200), Qt::NoButton, Qt::LeftButton, None);
    EXPECT_EQ(First(), QPoint(23, 20));  // three cells left shows three columns further right
    Mouse(QEvent::MouseMove, QPointF(200 - 3 * 32, 200 + 2 * 32), Qt::NoButton, Qt::LeftButton, None);
    EXPECT_EQ(First(), QPoint(23, 18));
    Mouse(QEvent::MouseButtonRelease, QPointF(104, 264), Qt::LeftButton, Qt::NoButton, None);
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::OpenHandCursor);
    QTest::keyRelease(Main().HScroll1(), Qt::Key_Space);
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(UsedCells(), 0);
    EXPECT_EQ(program->History().UndoSteps(), steps);
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    // The same at 8 px, in cells of 8 px.
    Wheel(QPoint(0, -2 * Notch), Ctrl, QPointF(0, 0));
    ASSERT_EQ(CellSize(), 8);
    Main().HScroll1()->setValue(5);
    QTest::keyPress(Main().HScroll1(), Qt::Key_Space);
    Drag(Qt::LeftButton, None, {QPointF(300, 300), QPointF(300 - 5 * 8, 300)});
    QTest::keyRelease(Main().HScroll1(), Qt::Key_Space);
    EXPECT_EQ(First(), QPoint(10, 1));
    EXPECT_EQ(UsedCells(), 0);
}

// Each gesture at 8 px acts on the cell under the pointer and leaves the
// canvas as a full redraw at 8 px shows it.
TEST_F(ZoomWindowTest, EveryGestureAt8Px) {
    Wheel(QPoint(0, -2 * Notch), Ctrl, QPointF(0, 0));
    ASSERT_EQ(CellSize(), 8);
    ASSERT_EQ(First(), QPoint(0, 0));
    // A plain stroke.
    Drag(Qt::LeftButton, None, {At8(2, 2), At8(3, 2), At8(4, 2)});
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(CellAt(c, 2), Selected) << c;
    EXPECT_EQ(UsedCells(), 3);
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    // Shift: a line; its preview shows at 8 px while the button is held.
    Mouse(QEvent::MouseButtonPress, At8(10, 10), Qt::LeftButton, Qt::LeftButton, Shift);
    Mouse(QEvent::MouseMove, At8(70, 10), Qt::NoButton, Qt::LeftButton, Shift);
    EXPECT_EQ(Main().Canvas().Pixel(70 * 8, 10 * 8), Main().Tiles().Reduced(4).pixel(64 / 4, 32 / 4));
    EXPECT_EQ(CellAt(70, 10).Used, 0);  // a preview only
    Mouse(QEvent::MouseButtonRelease, At8(70, 10), Qt::LeftButton, Qt::NoButton, Shift);
    for (int c = 10; c <= 70; ++c) EXPECT_EQ(CellAt(c, 10), Selected) << c;
    // Ctrl+Shift: a rectangle reaching the last row, which is in range at
    // 8 px.
    Main().VScroll1()->setValue(1);
    Drag(Qt::LeftButton, CtrlShift, {At8(0, 60), At8(5, 63)});
    for (int r = 61; r <= 64; ++r)
        for (int c = 0; c <= 5; ++c) EXPECT_EQ(CellAt(c, r), Selected) << c << "," << r;
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    // Ctrl: a flood of the empty region around the clicked cell.
    State().SelTileX = Other.TileX;
    State().SelTileY = Other.TileY;
    Drag(Qt::LeftButton, Ctrl, {At8(40, 30)});
    EXPECT_EQ(CellAt(40, 31), Other);
    EXPECT_EQ(CellAt(92, 0), Other);
    EXPECT_EQ(CellAt(3, 2), Selected);
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    // Ctrl + middle: every cell like the clicked one takes the selected tile.
    State().SelTileX = 0;
    State().SelTileY = 0;
    Drag(Qt::MiddleButton, Ctrl, {At8(3, 1)});  // cell (3, 2): Selected
    EXPECT_EQ(CellAt(3, 2), (MapCell{0, 0, 1}));
    EXPECT_EQ(CellAt(40, 10), (MapCell{0, 0, 1}));
    // Middle click: a pick of the cell under the pointer.
    Drag(Qt::MiddleButton, None, {At8(40, 30)});  // cell (40, 31): Other
    EXPECT_EQ(State().SelTileX, Other.TileX);
    EXPECT_EQ(State().SelTileY, Other.TileY);
    // Middle drag: a capture of 3 x 1 cells, then a press paints the stamp.
    GetMap().Cell(50, 41) = Selected;
    Main().DrawMap();
    Drag(Qt::MiddleButton, None, {At8(50, 40), At8(52, 40)});  // cells (50, 41) to (52, 41)
    ASSERT_NE(Main().HeldStamp(), nullptr);
    // Its tiles show under the pointer at 8 px, above the canvas image.
    Mouse(QEvent::MouseMove, At8(30, 30), Qt::NoButton, Qt::NoButton, None);
    const QImage shown = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(30 * 8 + 3, 30 * 8 + 3), Main().Tiles().Reduced(4).pixel(64 / 4 + 3, 32 / 4 + 3));
    EXPECT_EQ(shown.pixel(31 * 8 + 3, 30 * 8 + 3), Main().Tiles().Reduced(4).pixel(128 / 4 + 3, 0 + 3));
    EXPECT_EQ(CellAt(30, 31), Other);  // the map is as it was
    Drag(Qt::LeftButton, None, {At8(60, 50)});
    EXPECT_EQ(CellAt(60, 51), Selected);
    EXPECT_EQ(CellAt(61, 51), Other);
    EXPECT_EQ(CellAt(62, 51), Other);
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    // The cursor square and the stamp's outline are drawn at 8 px.
    Mouse(QEvent::MouseMove, At8(20, 20), Qt::NoButton, Qt::NoButton, None);
    EXPECT_EQ(Main().Shape1().Bounds(), QRect(160, 160, 8, 8));
}

TEST_F(ZoomWindowTest, MinimapRectangleCoordinatesAndExportAt8Px) {
    GetMap().Fill(32, 0);
    Main().DrawMap();
    Wheel(QPoint(0, -2 * Notch), Ctrl, QPointF(623, 511));
    ASSERT_EQ(CellSize(), 8);
    Main().HScroll1()->setValue(15);
    Main().VScroll1()->setValue(1);
    Mouse(QEvent::MouseMove, QPointF(100, 50), Qt::NoButton, Qt::NoButton, None);
    Settle();
    EXPECT_EQ(Tools().Label1()->text(), "27");  // 100 / 8 = 12, + 15
    EXPECT_EQ(Tools().Label2()->text(), "7");   // 50 / 8 = 6, + 1
    EXPECT_EQ(Tools().Shape1Position(), QPoint(15, 1));
    // The yellow rectangle covers the 78 x 64 cells in sight.
    const QImage shown = Tools().MiniMap()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb yellow = qRgb(255, 255, 0);
    EXPECT_EQ(shown.pixel(15, 1), yellow);
    EXPECT_EQ(shown.pixel(15 + 60, 1), yellow);  // its right edge lies past the minimap's 91 pixels
    EXPECT_EQ(shown.pixel(15, 1 + 63), yellow);
    EXPECT_EQ(shown.pixel(15 + 60, 1 + 63), yellow);
    EXPECT_NE(shown.pixel(15 + 40, 1 + 30), yellow);
    // A press on the minimap moves the view in cells of this size.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 0), Tools().MiniMap()->mapToGlobal(QPointF(5, 0)),
                      Qt::LeftButton, Qt::LeftButton, None);
    QApplication::sendEvent(Tools().MiniMap(), &press);
    Settle();
    EXPECT_EQ(First(), QPoint(5, 0));
    // Export writes the view as shown, at 8 px.
    const Surface shownCanvas = Main().CanvasAsShown();
    EXPECT_EQ(shownCanvas.Image(), FullRedraw().copy(0, 0, 640, 528));
    EXPECT_EQ(shownCanvas.Pixel(4, 4), Main().Tiles().Reduced(4).pixel(32 / 4 + 4, 4));
}

}  // namespace
}  // namespace quelt
