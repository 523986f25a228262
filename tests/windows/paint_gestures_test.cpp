// The canvas's gestures through real mouse and key events with modifier
// keys, as the window forwards them to CanvasInput (the gestures themselves
// are tested in tests/views/canvas_input_test.cpp): the modifiers of the
// press, Escape and the undo keys, the pop-up, the palette and the focus.
#include <QLabel>
#include <QMenu>
#include <QStyleHints>
#include <QTimer>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;

constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr MapCell Selected{64, 32, 1};  // the tile every test paints with
constexpr MapCell Other{128, 0, 1};

class PaintGesturesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        State().SelTileX = Selected.TileX;
        State().SelTileY = Selected.TileY;
    }

    QWidget* Canvas() { return Main().CanvasWidget(); }
    EditHistory& History() { return program->History(); }

    // The middle of view cell (column, row).
    static QPointF At(int column, int row) { return QPointF(column * 32 + 16.5, row * 32 + 16.5); }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys) {
        QMouseEvent event(type, at, Canvas()->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(Canvas(), &event);
    }
    // A press, moves through `path` with the button held, and the release at
    // the path's end, all with `keys` held.
    void Drag(Qt::MouseButton button, Qt::KeyboardModifiers keys, std::vector<QPointF> path, bool release = true) {
        Mouse(QEvent::MouseButtonPress, path.front(), button, button, keys);
        for (QPointF p : path) Mouse(QEvent::MouseMove, p, Qt::NoButton, button, keys);
        if (release) Mouse(QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton, keys);
    }
    void Click(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPointF at) { Drag(button, keys, {at}); }
    void Escape() {
        QApplication::setActiveWindow(&Main());
        QTest::keyClick(&Main(), Qt::Key_Escape);
    }
    void Undo() {
        QApplication::setActiveWindow(&Main());
        QTest::keyClick(&Main(), Qt::Key_Z, Qt::ControlModifier);
    }

    // Whether the canvas shows `cell` in view cell (column, row).
    bool Shows(int column, int row, const MapCell& cell) {
        const Surface& canvas = Main().Canvas();
        const QRgb want = cell.Used > 0 ? FixtureColour(cell.TileX + 3, cell.TileY + 5)
                                        : QApplication::palette().color(QPalette::Window).rgb();
        return canvas.Pixel(column * 32 + 3, row * 32 + 5) == want;
    }
    // The map cells that hold `cell`.
    std::set<std::pair<int, int>> CellsHolding(const MapCell& cell) {
        std::set<std::pair<int, int>> cells;
        for (int r = 0; r <= GetMap().UpperBoundRow(); ++r)
            for (int c = 0; c <= GetMap().UpperBoundColumn(); ++c)
                if (GetMap().Cell(c, r) == cell) cells.insert({c, r});
        return cells;
    }
};

TEST_F(PaintGesturesTest, TheGestureIsTheOnePressedWhateverTheModifiersDoAfterwards) {
    Mouse(QEvent::MouseButtonPress, At(1, 1), Qt::LeftButton, Qt::LeftButton, Shift);
    Mouse(QEvent::MouseMove, At(3, 1), Qt::NoButton, Qt::LeftButton, CtrlShift);       // Ctrl joins
    Mouse(QEvent::MouseMove, At(4, 3), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);  // both go
    Mouse(QEvent::MouseButtonRelease, At(4, 3), Qt::LeftButton, Qt::NoButton, Ctrl);
    EXPECT_EQ(CellsHolding(Selected), (std::set<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 2}, {4, 3}}));

    // A plain press that Shift joins goes on painting the cells along its path.
    GetMap().Clear();
    Mouse(QEvent::MouseButtonPress, At(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    Mouse(QEvent::MouseMove, At(5, 5), Qt::NoButton, Qt::LeftButton, Shift);
    Mouse(QEvent::MouseButtonRelease, At(5, 5), Qt::LeftButton, Qt::NoButton, Shift);
    EXPECT_EQ(CellsHolding(Selected), (std::set<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
}

// Escape, and Ctrl+Z (which must not leave a preview over the undone map).
TEST_F(PaintGesturesTest, EscapeOrUndoCancelsALineOrRectangleAndTheRestOfTheDragDoesNothing) {
    GetMap().Cell(2, 2) = Other;
    Main().DrawMap();
    const QImage before = Main().Canvas().Image();
    for (auto [keys, cancel] : {std::pair{Shift, 0}, {CtrlShift, 0}, {Shift, 1}, {CtrlShift, 1}}) {
        const std::size_t steps = History().UndoSteps();
        Drag(Qt::LeftButton, keys, {At(0, 0), At(4, 4)}, false);
        EXPECT_TRUE(Shows(2, 2, Selected));
        if (cancel == 0) Escape();
        else Undo();
        EXPECT_EQ(Main().Canvas().Image(), before) << "the preview is gone";
        Mouse(QEvent::MouseMove, At(6, 6), Qt::NoButton, Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, At(6, 6), Qt::LeftButton, Qt::NoButton, keys);
        EXPECT_EQ(Main().Canvas().Image(), before);
        EXPECT_EQ(CellsHolding(Selected).size(), 0u);
        EXPECT_EQ(GetMap().Cell(2, 2), Other);
        EXPECT_EQ(History().UndoSteps(), steps);
    }
}

TEST_F(PaintGesturesTest, AMiddleDragCapturesAStampThatLeftPressesAndDragsPaint) {
    GetMap().Cell(1, 1) = Other;
    GetMap().Cell(2, 2) = Selected;  // (2, 1) and (1, 2) stay empty
    GetMap().Fill(0, 0);
    GetMap().Cell(1, 1) = Other;
    GetMap().Cell(2, 1) = EmptyCell;
    GetMap().Cell(1, 2) = EmptyCell;
    GetMap().Cell(2, 2) = Selected;
    Main().DrawMap();
    const MapCell ground{0, 0, 1};

    Drag(Qt::MiddleButton, Qt::NoModifier, {At(1, 1), At(2, 2)});
    ASSERT_NE(Main().HeldStamp(), nullptr);
    EXPECT_EQ(Main().HeldStamp()->Columns(), 2);
    EXPECT_EQ(State().SelTileX, Other.TileX);  // the press picked, as a middle click does

    // One press and drag: the stamp at (6, 6), then at (7, 6); empty cells of
    // the stamp leave the ground.
    Drag(Qt::LeftButton, Qt::NoModifier, {At(6, 6), At(6, 6), At(7, 6)});
    EXPECT_EQ(GetMap().Cell(6, 6), Other);
    EXPECT_EQ(GetMap().Cell(7, 6), Other);
    EXPECT_EQ(GetMap().Cell(8, 6), ground);
    EXPECT_EQ(GetMap().Cell(6, 7), ground);
    EXPECT_EQ(GetMap().Cell(7, 7), Selected);
    EXPECT_EQ(GetMap().Cell(8, 7), Selected);
    EXPECT_TRUE(Shows(8, 7, Selected));
    EXPECT_EQ(History().UndoSteps(), 1u);
    // Cut at the map's edge: the view's corner is map cell (0, 0).
    Click(Qt::LeftButton, Qt::NoModifier, At(0, 0));
    EXPECT_EQ(GetMap().Cell(0, 0), Other);
    Undo();
    EXPECT_EQ(GetMap().Cell(0, 0), ground);
    Undo();
    EXPECT_EQ(GetMap().Cell(6, 6), ground);

    // Escape, a palette pick and a map pick each go back to the single tile.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Escape", [&] { Escape(); }},
        {"palette pick", [&] { Press(Tools().picDisplay(), QPointF(40, 40)); }},
        {"map pick", [&] { Click(Qt::MiddleButton, Qt::NoModifier, At(1, 1)); }},
    };
    for (const auto& [name, drop] : ways) {
        Drag(Qt::MiddleButton, Qt::NoModifier, {At(1, 1), At(2, 2)});
        ASSERT_NE(Main().HeldStamp(), nullptr) << name;
        drop();
        EXPECT_EQ(Main().HeldStamp(), nullptr) << name;
        GetMap().Cell(10, 10) = EmptyCell;
        Click(Qt::LeftButton, Qt::NoModifier, At(10, 10));
        EXPECT_EQ(GetMap().Cell(11, 11), ground) << name;
        EXPECT_EQ(GetMap().Cell(10, 10), (MapCell{State().SelTileX, State().SelTileY, 1})) << name;
    }
}

TEST_F(PaintGesturesTest, PlainButtonsKeepTheirMeaning) {
    // A plain press paints one cell; the middle click picks; "Normal Paint" shows.
    GetMap().Cell(4, 4) = Other;
    Main().DrawMap();
    Click(Qt::LeftButton, Qt::NoModifier, At(1, 1));
    EXPECT_EQ(CellsHolding(Selected), (std::set<std::pair<int, int>>{{1, 1}}));
    Click(Qt::MiddleButton, Qt::NoModifier, At(4, 4));
    EXPECT_EQ(State().SelTileX, Other.TileX);
    EXPECT_EQ(Main().HeldStamp(), nullptr);
    Settle();
    EXPECT_EQ(Tools().LabelSelectedTool()->text(), "Normal Paint");
    EXPECT_EQ(State().CurrentTool, "Normal Paint");

    // The right click opens the Map pop-up, during a line as well; the line
    // is dropped, since its release cannot come while the pop-up is open.
    bool menuWasOpen = false;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menuWasOpen = popup == Main().MapMenu();
        if (popup) popup->close();
    });
    const QImage before = Main().Canvas().Image();
    Drag(Qt::LeftButton, Shift, {At(6, 6), At(9, 9)}, false);
    Mouse(QEvent::MouseButtonPress, At(9, 9), Qt::RightButton, Qt::LeftButton | Qt::RightButton, Shift);
    EXPECT_TRUE(menuWasOpen);
    EXPECT_EQ(Main().Canvas().Image(), before);
    EXPECT_EQ(Main().Shape1().Colour(), QColor(0, 0, 255));
    EXPECT_EQ(CellsHolding(Selected), (std::set<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(CellsHolding(Other), (std::set<std::pair<int, int>>{{4, 4}}));
}

// Escape reaches the canvas with the gesture's keys still held, from the
// widget that has the focus: it cancels a line, a rectangle and a capture
// and drops a held stamp.
TEST_F(PaintGesturesTest, EscapeWithAnyModifiersHeldCancelsTheGestureAndDropsTheStamp) {
    GetMap().Cell(1, 1) = Other;
    GetMap().Cell(2, 1) = Other;
    Main().DrawMap();
    const QImage before = Main().Canvas().Image();
    struct Held {
        const char* name;
        Qt::MouseButton button;  // the button still held at the Escape; none for a stamp
        Qt::KeyboardModifiers keys;
    };
    const std::vector<Held> held{
        {"line", Qt::LeftButton, Shift},
        {"rectangle", Qt::LeftButton, CtrlShift},
        {"capture", Qt::MiddleButton, Qt::NoModifier},
        {"stamp", Qt::NoButton, Qt::NoModifier},
    };
    for (const Qt::KeyboardModifiers escapeKeys : {Shift, Ctrl, CtrlShift, Qt::AltModifier | Shift})
        for (const Held& h : held) {
            const std::string name = std::string(h.name) + " with modifiers " + std::to_string(escapeKeys.toInt());
            const std::vector<QPointF> path =
                h.button == Qt::LeftButton ? std::vector{At(4, 4), At(8, 6)} : std::vector{At(1, 1), At(2, 1)};
            Drag(h.button == Qt::NoButton ? Qt::MiddleButton : h.button, h.keys, path, h.button == Qt::NoButton);
            ASSERT_TRUE(h.button != Qt::NoButton || Main().HeldStamp()) << name;
            QApplication::setActiveWindow(&Main());
            QTest::keyClick(Main().HScroll1(), Qt::Key_Escape, escapeKeys);
            if (h.button != Qt::NoButton)
                Mouse(QEvent::MouseButtonRelease, path.back(), h.button, Qt::NoButton, h.keys);
            EXPECT_EQ(Main().HeldStamp(), nullptr) << name;
            EXPECT_EQ(Main().Canvas().Image(), before) << name;
            EXPECT_EQ(History().UndoSteps(), 0u) << name;
            Click(Qt::LeftButton, Qt::NoModifier, At(10, 10));  // the single tile again
            EXPECT_EQ(GetMap().Cell(11, 10), EmptyCell) << name;
            Undo();
        }
}

// A fast stamp stroke leaves no gaps; off the canvas it paints nothing.
TEST_F(PaintGesturesTest, AStampStrokePaintsAtEveryCellAlongThePathWhereAPressCouldPaint) {
    GetMap().Cell(1, 1) = Other;  // the stamp: Other, then an empty cell
    Main().DrawMap();
    Drag(Qt::MiddleButton, Qt::NoModifier, {At(1, 1), At(2, 1)});
    ASSERT_NE(Main().HeldStamp(), nullptr);
    std::set<std::pair<int, int>> expected{{1, 1}};
    Drag(Qt::LeftButton, Qt::NoModifier, {At(3, 8), At(9, 8)});
    for (int c = 3; c <= 9; ++c) expected.insert({c, 8});
    Drag(Qt::LeftButton, Qt::NoModifier, {At(3, 10), At(7, 14)});
    for (int i = 0; i <= 4; ++i) expected.insert({3 + i, 10 + i});
    // View column 20 starts at the canvas's right edge (x = 640), which a
    // press still paints; column 21 lies beyond it.
    Drag(Qt::LeftButton, Qt::NoModifier, {At(17, 3), At(30, 3)});
    for (int c = 17; c <= 20; ++c) expected.insert({c, 3});
    EXPECT_EQ(CellsHolding(Other), expected);
    EXPECT_EQ(History().UndoSteps(), 3u);
}

// A click whose press and release lie within the desktop's drag distance is
// a click, even across a cell's border: a pick, or one paint of the stamp.
TEST_F(PaintGesturesTest, WithinTheDragDistanceAMiddleClickOnlyPicksAndAStampIsPaintedOnce) {
    GetMap().Cell(1, 1) = Other;
    GetMap().Cell(2, 1) = Other;
    Main().DrawMap();
    QStyleHints* hints = QGuiApplication::styleHints();
    const int standard = hints->startDragDistance();
    const QPointF border(2 * 32 - 1.5, 40);  // just left of the border of view cells 1 and 2
    struct Case {
        int distance;  // the desktop's setting
        double moved;  // from the press to the release, across the border
        bool captures;
    };
    for (const Case& c : {Case{standard, 4, false}, Case{standard, standard - 1.0, false},
                          Case{standard, double(standard), true}, Case{30, 20, false}, Case{30, 30, true}}) {
        hints->setStartDragDistance(c.distance);
        State().SelTileX = Selected.TileX;
        Drag(Qt::MiddleButton, Qt::NoModifier, {border, border + QPointF(c.moved, 0)});
        EXPECT_EQ(State().SelTileX, Other.TileX) << c.distance << " " << c.moved << ": the press picks";
        EXPECT_EQ(Main().HeldStamp() != nullptr, c.captures) << c.distance << " " << c.moved;
        Main().DropStamp();
    }
    hints->setStartDragDistance(standard);

    // A stamp pressed at a border and jittered across it is painted once;
    // the drag begins once the pointer has moved the drag distance.
    Drag(Qt::MiddleButton, Qt::NoModifier, {At(1, 1), At(2, 1)});
    ASSERT_NE(Main().HeldStamp(), nullptr);
    const QPointF press(7 * 32 - 1.5, 8 * 32 + 16);
    Drag(Qt::LeftButton, Qt::NoModifier,
         {press, press + QPointF(3, 0), press + QPointF(-2, 1), press + QPointF(standard - 1.0, 0)}, false);
    EXPECT_EQ(CellsHolding(Other), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {6, 8}, {7, 8}}));
    Mouse(QEvent::MouseMove, press + QPointF(standard, 0), Qt::NoButton, Qt::LeftButton, {});
    Mouse(QEvent::MouseButtonRelease, press + QPointF(standard, 0), Qt::LeftButton, Qt::NoButton, {});
    EXPECT_EQ(CellsHolding(Other), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {6, 8}, {7, 8}, {8, 8}}));
}

// The stamp's tiles show under the pointer above the canvas image; the
// canvas, what Export writes and the map stay as they were.
TEST_F(PaintGesturesTest, AHeldStampShowsItsTilesUnderThePointerOnTheOverlayOnly) {
    const MapCell ground{0, 64, 1};
    GetMap().Cell(1, 1) = Other;  // the stamp: Other, empty / Selected, Other
    GetMap().Cell(1, 2) = Selected;
    GetMap().Cell(2, 2) = Other;
    GetMap().Cell(8, 5) = ground;  // under the stamp's empty cell
    Main().DrawMap();
    Drag(Qt::MiddleButton, Qt::NoModifier, {At(1, 1), At(2, 2)});
    ASSERT_NE(Main().HeldStamp(), nullptr);
    const QImage canvas = Main().Canvas().Image();
    const QImage exported = Main().CanvasAsShown().Image();
    const std::vector<MapCell> map = GetMap().Cells();

    Mouse(QEvent::MouseMove, At(7, 5), Qt::NoButton, Qt::NoButton, {});
    const auto onScreen = [&](int column, int row) {
        const QImage screen = Main().CanvasWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return screen.pixel(column * 32 + 5, row * 32 + 7);
    };
    const QRgb face = QApplication::palette().color(QPalette::Window).rgb();
    struct Shown {
        int column, row;
        QRgb colour;
    };
    for (const Shown& s : {Shown{7, 5, FixtureColour(Other.TileX + 5, Other.TileY + 7)},
                           Shown{8, 5, FixtureColour(ground.TileX + 5, ground.TileY + 7)},
                           Shown{7, 6, FixtureColour(Selected.TileX + 5, Selected.TileY + 7)},
                           Shown{8, 6, FixtureColour(Other.TileX + 5, Other.TileY + 7)}, Shown{9, 6, face}})
        EXPECT_EQ(onScreen(s.column, s.row), s.colour) << s.column << "," << s.row;
    EXPECT_EQ(Main().Canvas().Image(), canvas);
    EXPECT_EQ(Main().CanvasAsShown().Image(), exported);
    EXPECT_EQ(GetMap().Cells(), map);

    Escape();
    EXPECT_EQ(onScreen(7, 5), face);
}

// A left press, then a pop-up or a window that takes the focus: the release
// never reaches the canvas, and the stroke ends all the same.
TEST_F(PaintGesturesTest, AStrokeEndsWhenAPopUpOrAnotherWindowTakesTheMouse) {
    const std::vector<std::pair<const char*, std::function<void()>>> interruptions{
        {"pop-up",
         [&] {
             QTimer::singleShot(0, [] {
                 if (auto* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
             });
             Mouse(QEvent::MouseButtonPress, At(2, 2), Qt::RightButton, Qt::LeftButton | Qt::RightButton, {});
         }},
        {"focus to the tool window",
         [&] {
             QApplication::setActiveWindow(&Main());
             QApplication::setActiveWindow(&Tools());
         }},
        {"a prompt",
         [&] {
             QApplication::setActiveWindow(&Main());
             QTest::keyClick(&Main(), Qt::Key_S, Qt::ControlModifier);  // the prompt is answered with a cancel
         }},
    };
    for (const auto& [name, interrupt] : interruptions) {
        GetMap().Clear();
        Main().DrawMap();
        const std::size_t steps = History().UndoSteps();
        Mouse(QEvent::MouseButtonPress, At(1, 1), Qt::LeftButton, Qt::LeftButton, {});
        interrupt();
        EXPECT_EQ(Main().Shape1().Colour(), QColor(0, 0, 255)) << name;
        Click(Qt::LeftButton, Qt::NoModifier, At(5, 5));
        EXPECT_EQ(History().UndoSteps(), steps + 2) << name;
        Undo();
        EXPECT_EQ(CellsHolding(Selected), (std::set<std::pair<int, int>>{{1, 1}})) << name;
        Undo();
        EXPECT_EQ(UsedCells(), 0) << name;
    }
}

}  // namespace
}  // namespace quelt
