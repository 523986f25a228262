/*
 * Drives the editor's main window with mouse, key, menu and resize events and compares the map,
 * the shared state, the canvas pixels and the tool window with exact values. A canvas position
 * becomes a map cell by dividing by 32, dropping the fraction and adding the scroll value of that
 * axis, and the expected cells below follow from this. Writes to the map alone do not reach the
 * canvas, so pixel checks come after a draw, a scroll or a command. Resizing, docking and scroll
 * requests made through the state need Settle() before they can be checked. The last fixture
 * starts the program itself, because there the start has to fail.
 */
#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

#include <fstream>

#include "core/map_edits.h"
#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;

class MainWindowTest : public EditorTest {
protected:
    QWidget* Canvas() { return Main().CanvasWidget(); }
    // Looks the action up by object name, not by caption. An unknown name gives null.
    QAction* Action(const char* name) { return Main().findChild<QAction*>(name); }

    // The canvas shows tileset pixel (tx, ty) at the top-left of the cell at
    // view position (vc, vr), and its far corner.
    void ExpectTileInView(int vc, int vr, int tx, int ty) {
        // Reads the canvas surface, not the screen, so view column 19 (x 608 to 639) can be
        // checked although the vertical scroll bar covers it from x 624. For view cell (3, 1) and
        // tile (64, 32), pixel (96, 32) must equal tileset pixel (64, 32), and pixel (127, 63)
        // must equal (95, 63).
        const Surface& canvas = Main().Canvas();
        EXPECT_EQ(canvas.Pixel(vc * 32, vr * 32), FixtureColour(tx, ty));
        EXPECT_EQ(canvas.Pixel(vc * 32 + 31, vr * 32 + 31), FixtureColour(tx + 31, ty + 31));
    }
};

TEST_F(MainWindowTest, StartState) {
    EXPECT_FALSE(endStatus.has_value());
    EXPECT_EQ(GetMap().Columns(), 93);
    EXPECT_EQ(GetMap().Rows(), 65);
    EXPECT_EQ(UsedCells(), 0);
    // At the maximum, view column 23 is the map's last: 69 + 23 = 92. The starting canvas is 20
    // columns wide and reaches only column 69 + 19 = 88, so the columns after that need a wider
    // window.
    EXPECT_EQ(Main().HScroll1()->maximum(), 69);
    // 48 + 16 = 64, the map's last row. View row 16 starts at y 512, so a canvas 528 high holds
    // just its upper half.
    EXPECT_EQ(Main().VScroll1()->maximum(), 48);
    EXPECT_EQ(Main().HScroll1()->value(), 0);
    EXPECT_EQ(Main().VScroll1()->value(), 0);
    EXPECT_EQ(State().CurrentTool, "Normal Paint");
    EXPECT_EQ(State().SelTileX, 0);
    EXPECT_EQ(Main().windowTitle(), "Quelt Map Editor 2.0");
    EXPECT_EQ(Tools().windowTitle(), "Tools");
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(Tools().isVisible());
    EXPECT_EQ(Main().frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Tools().frameGeometry().topLeft(), QPoint(Main().frameGeometry().width(), 0));
    EXPECT_EQ(Canvas()->size(), QSize(640, 528));
    EXPECT_EQ(Main().Canvas().Width(), 640);
    // The bars are 17 thick but start 16 before the canvas edge, so they reach one pixel past it:
    // 512 + 17 = 529 and 624 + 17 = 641. They also share a pixel line with the corner box.
    EXPECT_EQ(Main().HScroll1()->geometry(), QRect(0, 512, 625, 17));
    EXPECT_EQ(Main().VScroll1()->geometry(), QRect(624, 0, 17, 513));
    EXPECT_EQ(Main().Picture1()->geometry(), QRect(624, 512, 17, 17));
    EXPECT_EQ(Main().Shape1().Bounds(), QRect(136, 8, 32, 32));
    EXPECT_EQ(Main().Shape1().Colour(), QColor(0, 0, 255));
    // The keyboard tests rely on this starting focus: Tab must lead from here to the vertical bar.
    EXPECT_EQ(Main().focusWidget(), Main().HScroll1());
    // Without tracking, Qt reports moves only while a button is held, and the square could not
    // follow a free pointer.
    EXPECT_TRUE(Canvas()->hasMouseTracking());
    EXPECT_FALSE(Main().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Main().windowFlags() & Qt::WindowMinimizeButtonHint);
    // The canvas starts as plain background; nothing is drawn at start.
    EXPECT_EQ(Main().Canvas().Pixel(300, 300), QApplication::palette().color(QPalette::Window).rgb());
}

TEST_F(MainWindowTest, MenusCaptionsAndShortcuts) {
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    for (const Item& item : {Item{"save", "&Save", "Ctrl+S"}, Item{"load", "&Load", "Ctrl+L"},
                             Item{"export", "&Export to BMP", "Ctrl+E"}, Item{"mexit", "E&xit", "Ctrl+X"},
                             Item{"clear", "Clear Sc&reen", "Ctrl+R"},
                             Item{"fillscreen", "&Fill Screen w/Selected Tile", "Ctrl+F"},
                             Item{"normal", "&Normal Paint", "Ctrl+N"}, Item{"mcascade", "&Cascade", "Ctrl+C"}}) {
        QAction* action = Action(item.name);
        // Stops the test here, since the lines below use the pointer.
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), item.caption);
        EXPECT_EQ(action->shortcut(), QKeySequence(item.shortcut)) << item.name;
    }
    QStringList menus;
    for (QAction* menu : Main().menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Map", "&Tools", "&Windows"}));
    EXPECT_TRUE(Action("normal")->isChecked());
    Action("normal")->trigger();
    EXPECT_TRUE(Action("normal")->isChecked());  // the check mark never changes
    EXPECT_EQ(State().CurrentTool, "Normal Paint");
}

TEST_F(MainWindowTest, LeftPressPaintsAtTheScrollOffsetAndTheSquareFollowsTheButton) {
    Main().HScroll1()->setValue(3);
    Main().VScroll1()->setValue(2);
    State().SelTileX = 64;
    State().SelTileY = 32;
    // 100.25 / 32 gives view column 3 and 40.5 / 32 gives view row 1. With the scroll at (3, 2)
    // that is map cell (6, 3), while the tile still appears in view cell (3, 1).
    Press(Canvas(), QPointF(100.25, 40.5));
    EXPECT_EQ(GetMap().Cell(3 + 3, 2 + 1), (MapCell{64, 32, 1}));
    EXPECT_EQ(UsedCells(), 1);
    ExpectTileInView(3, 1, 64, 32);
    EXPECT_EQ(Main().Shape1().Colour(), QColor(255, 255, 255));
    Release(Canvas(), QPointF(100, 40));
    EXPECT_EQ(Main().Shape1().Colour(), QColor(0, 0, 255));
    EXPECT_EQ(State().MiniMapDirty, TrueFlag);
}

// Between two reported positions the stroke paints the straight line of
// cells, so that a fast drag leaves no gaps.
TEST_F(MainWindowTest, DragPaintsEveryCellAlongThePath) {
    Press(Canvas(), QPointF(10, 10));
    // The positions fall in view cells (1, 0), (4, 0) and (4, 2). The second move skips columns 2
    // and 3 and the third skips row 1, so those cells are painted only if the stroke fills in the
    // line.
    for (QPointF p : {QPointF(40, 10), QPointF(140, 10), QPointF(150, 75)}) Move(Canvas(), p, Qt::LeftButton);
    Release(Canvas(), QPointF(150, 75));
    EXPECT_EQ(UsedCells(), 7);
    for (auto [c, r] : {std::pair{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}})
        EXPECT_EQ(GetMap().Cell(c, r).Used, 1) << c << r;
    EXPECT_EQ(State().MouseX, 150.0f);
    EXPECT_EQ(Main().Shape1().Bounds().topLeft(), QPoint(128, 64));

    // A drag that leaves the window keeps reporting; nothing beyond the
    // canvas is painted: of the line toward view cell (-1, 18), only the
    // cells of row 16 that lie on the canvas.
    GetMap().Clear();
    // 630 / 32 gives 19 and 520 / 32 gives 16.
    Press(Canvas(), QPointF(630, 520));  // under the scroll bars' corner: view cell (19, 16)
    Move(Canvas(), QPointF(-40, 600), Qt::LeftButton);
    EXPECT_EQ(GetMap().Cell(19, 16).Used, 1);
    int onCanvas = 0;
    // Takes the expected path from LineCells itself, so the test does not depend on where the line
    // steps from row 16 to row 17.
    for (const CellPlace& cell : LineCells({19, 16}, {-1, 18})) {
        const bool inside = cell.column >= 0 && cell.column <= 20 && cell.row >= 0 && cell.row <= 16;
        onCanvas += inside;
        if (inside) {
            EXPECT_EQ(GetMap().Cell(cell.column, cell.row).Used, 1) << cell.column << "," << cell.row;
        }
    }
    // Makes sure the line has more cells on the canvas than the one the press painted. Otherwise
    // the loop would say nothing about the drag.
    EXPECT_GT(onCanvas, 1);
    EXPECT_EQ(UsedCells(), onCanvas);
    EXPECT_EQ(State().MouseX, -40.0f);
    // Division drops the fraction toward zero: -40 / 32 = -1.25 becomes -1, so the square stands
    // at -32. Rounding down would give -64.
    EXPECT_EQ(Main().Shape1().Bounds().topLeft(), QPoint(-32, 576));
}

TEST_F(MainWindowTest, MovesWithNoButtonOrTheRightButtonPaintNothing) {
    Move(Canvas(), QPointF(200, 100));
    Move(Canvas(), QPointF(300, 100), Qt::RightButton);
    // Left held together with right does not paint either, yet the position is recorded and the
    // square moves: 330 / 32 gives 10, so x is 320.
    Move(Canvas(), QPointF(330, 100), Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(UsedCells(), 0);
    EXPECT_EQ(State().MouseX, 330.0f);
    EXPECT_EQ(State().MouseY, 100.0f);
    EXPECT_EQ(Main().Shape1().Bounds().topLeft(), QPoint(320, 96));
    EXPECT_EQ(Main().Shape1().Colour(), QColor(0, 0, 255));
}

TEST_F(MainWindowTest, RightPressOpensTheMapMenuAndItsCommandRunsBeforeTheHandlerReturns) {
    State().SelTileX = 96;
    bool menuWasOpen = false;
    // Must be armed before the press, which does not return while the menu is open. The callback
    // runs inside the menu's own event loop, the only place from which the test can answer it.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menuWasOpen = popup == Main().MapMenu();
        if (popup) QTest::keyClick(popup, Qt::Key_F);  // the access letter of Fill
    });
    Press(Canvas(), QPointF(50, 50), Qt::RightButton);
    EXPECT_TRUE(menuWasOpen);
    EXPECT_EQ(UsedCells(), 93 * 65);  // filled when the press handler returned
    // The last cell of the map shows that the fill covers more than the visible part. SelTileY was
    // left at 0, hence tile (96, 0).
    EXPECT_EQ(GetMap().Cell(92, 64), (MapCell{96, 0, 1}));
    EXPECT_EQ(Main().Shape1().Colour(), QColor(0, 0, 255));  // nothing was painted

    // Closes the second menu without a choice; if nothing closed it, the press would never return.
    QTimer::singleShot(0, [] {
        if (auto* popup = QApplication::activePopupWidget()) popup->close();
    });
    Press(Canvas(), QPointF(50, 50), Qt::RightButton);
    EXPECT_EQ(GetMap().Cell(1, 1), (MapCell{96, 0, 1}));
}

TEST_F(MainWindowTest, KeysAndScrollBarClicksMoveOneCell) {
    QScrollBar* h = Main().HScroll1();
    QScrollBar* v = Main().VScroll1();
    QTest::keyClick(h, Qt::Key_Right);
    EXPECT_EQ(h->value(), 1);
    // A page step is one cell, the same as an arrow step, so a trough click also moves by one.
    QTest::keyClick(h, Qt::Key_PageDown);
    EXPECT_EQ(h->value(), 2);
    EXPECT_EQ(State().ScrollX, 2);
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(h->width() - 5, 8));  // the right arrow
    EXPECT_EQ(h->value(), 3);
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(8, v->height() - 5));  // the down arrow
    // The bar is 513 high, so this is y 453: above the down arrow and, with the value at 1 of 48,
    // well below the slider.
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(8, v->height() - 60));  // the trough
    EXPECT_EQ(v->value(), 2);
    EXPECT_EQ(State().ScrollY, 2);
    QTest::keyClick(h, Qt::Key_Left);
    EXPECT_EQ(State().ScrollX, 2);
}

TEST_F(MainWindowTest, ArrowKeysStepBackAndForwardOnBothScrollBars) {
    for (QScrollBar* bar : {Main().HScroll1(), Main().VScroll1()}) {
        bar->setValue(5);
        // Each bar obeys all four keys, whatever its direction: Right and Down add one, Left and
        // Up take one away. The values carry on from step to step, 5, 6, 7, 6, 5, so the order of
        // the pairs matters.
        for (auto [key, value] : {std::pair{Qt::Key_Right, 6}, {Qt::Key_Down, 7}, {Qt::Key_Left, 6}, {Qt::Key_Up, 5}}) {
            QTest::keyClick(bar, key);
            EXPECT_EQ(bar->value(), value) << bar->objectName().toStdString() << " key " << key;
        }
    }
    // Through the window, as typed: Tab from HScroll1 to VScroll1, then Right and Left.
    ASSERT_EQ(Main().focusWidget(), Main().HScroll1());
    // Keys sent to the window handle go through Qt's focus handling, unlike those sent straight to
    // a bar above. Both bars stand at 5 here, so Right and two Lefts leave the vertical one at 4
    // and the horizontal one untouched.
    QTest::keyClick(Main().windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(Main().focusWidget(), Main().VScroll1());
    QTest::keyClick(Main().windowHandle(), Qt::Key_Right);
    EXPECT_EQ(State().ScrollY, 6);
    QTest::keyClick(Main().windowHandle(), Qt::Key_Left);
    QTest::keyClick(Main().windowHandle(), Qt::Key_Left);
    EXPECT_EQ(State().ScrollY, 4);
    EXPECT_EQ(State().ScrollX, 5);
}

TEST_F(MainWindowTest, PressesAndDragsThatStartOnTheCornerDoNothing) {
    QWindow* window = Main().windowHandle();
    // Window coordinates, because the events below go to the window and Qt chooses the widget
    // under the point. The assertion after it confirms that this is the corner box.
    const QPoint corner = Main().Picture1()->mapTo(&Main(), QPoint(8, 8));
    ASSERT_EQ(Main().childAt(corner), Main().Picture1());
    const auto inCanvas = [this](int x, int y) { return Canvas()->mapTo(&Main(), QPoint(x, y)); };

    bool popupOpened = false;
    QTimer::singleShot(0, [&] {
        if (auto* popup = QApplication::activePopupWidget()) {
            popupOpened = true;
            popup->close();
        }
    });
    QTest::mouseClick(window, Qt::RightButton, {}, corner);
    // With no menu open, no nested event loop has run the timer, so it is run here before the flag
    // is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(popupOpened);

    QTest::mouseClick(window, Qt::LeftButton, {}, corner);
    // Qt sends the moves of a drag to the widget that took the press, so these belong to the
    // corner box even over the canvas.
    QTest::mousePress(window, Qt::LeftButton, {}, corner);
    QTest::mouseMove(window, inCanvas(600, 500));
    QTest::mouseMove(window, inCanvas(100, 100));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inCanvas(100, 100));
    EXPECT_EQ(UsedCells(), 0);
    EXPECT_EQ(Main().Shape1().Colour(), QColor(0, 0, 255));

    QTest::mouseClick(window, Qt::LeftButton, {}, inCanvas(610, 500));  // beside the corner: the canvas
    EXPECT_EQ(GetMap().Cell(19, 15).Used, 1);
    EXPECT_EQ(UsedCells(), 1);
}

TEST_F(MainWindowTest, ScrollRequestsReachTheScrollBarsWithinATickAndRedraw) {
    // Written straight into the map with no redraw, so the tile can appear at view cell (0, 0)
    // only if scrolling to (10, 7) redraws the canvas.
    GetMap().Cell(10, 7) = MapCell{128, 64, 1};
    State().ScrollX = 10;
    State().ScrollY = 7;
    State().MiniMapDirty = FalseFlag;
    Main().ChangeValue().Wake();  // what any event does
    Settle();
    EXPECT_EQ(Main().HScroll1()->value(), 10);
    EXPECT_EQ(Main().VScroll1()->value(), 7);
    ExpectTileInView(0, 0, 128, 64);
    EXPECT_EQ(State().MiniMapDirty, FalseFlag);  // redrawn since: the tool window's tick cleared it again
    // The mini map marks the view at one pixel per cell.
    EXPECT_EQ(Tools().Shape1Position(), QPoint(10, 7));
}

TEST_F(MainWindowTest, DrawMapAtScrollPositions) {
    GetMap().Fill(32, 0);
    GetMap().Cell(0, 0) = MapCell{0, 64, 1};
    // Cell (88, 63), which lands in view cell (19, 15) once both bars are at their maximum.
    GetMap().Cell(69 + 19, 48 + 15) = MapCell{288, 64, 1};
    Main().DrawMap();
    ExpectTileInView(0, 0, 0, 64);
    ExpectTileInView(1, 0, 32, 0);
    // No DrawMap() follows the two setValue calls: a change of the scroll value redraws by itself.
    Main().HScroll1()->setValue(69);
    Main().VScroll1()->setValue(48);
    ExpectTileInView(19, 15, 288, 64);
    ExpectTileInView(0, 0, 32, 0);
}

TEST_F(MainWindowTest, ClearAndFillShortcuts) {
    // Qt matches shortcuts only in the active window.
    QApplication::setActiveWindow(&Main());
    State().SelTileX = 32;
    State().SelTileY = 64;
    QTest::keyClick(&Main(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(GetMap().Cell(40, 40), (MapCell{32, 64, 1}));
    ExpectTileInView(5, 5, 32, 64);
    QTest::keyClick(&Main(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(UsedCells(), 0);
    EXPECT_EQ(GetMap().Cell(40, 40), EmptyCell);
    // Pixel 170 lies in view cell 5, which the fill had just covered, so the clear wiped the
    // canvas as well as the map.
    EXPECT_EQ(Main().Canvas().Pixel(170, 170), QApplication::palette().color(QPalette::Window).rgb());
}

TEST_F(MainWindowTest, CtrlXEndsTheProgramOnceAndClosesBothWindows) {
    QApplication::setActiveWindow(&Main());
    QTest::keyClick(&Main(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(endStatus.has_value());
    EXPECT_EQ(*endStatus, 0);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_FALSE(Tools().isVisible());
    program->QuitProgram();  // a second request ends nothing twice
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramButTheToolWindowCannotBeClosed) {
    // The tool window refuses the close request; it goes away only together with the main window.
    EXPECT_FALSE(Tools().close());
    EXPECT_TRUE(Tools().isVisible());
    EXPECT_FALSE(endStatus.has_value());
    EXPECT_TRUE(Main().close());
    // An empty optional never equals 0, so this also fails if the program has not ended.
    EXPECT_EQ(endStatus, 0);
    EXPECT_FALSE(Tools().isVisible());
}

TEST_F(MainWindowTest, CascadeBringsBothWindowsBack) {
    Main().move(300, 200);
    // The tool window follows a move of the main window only once events have run. Cascade below
    // places both windows before it returns, so it needs no such wait.
    Settle();
    EXPECT_EQ(Tools().pos(), QPoint(300 + Main().frameGeometry().width(), 200));
    QApplication::setActiveWindow(&Main());
    QTest::keyClick(&Main(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Main().pos(), QPoint(0, 0));
    EXPECT_EQ(Tools().pos(), QPoint(Main().frameGeometry().width(), 0));
}

// An enlarged window moves the scroll bars to its edges, and painting and
// docking follow its size; a window made smaller keeps the designed places.
TEST_F(MainWindowTest, ResizingMovesTheScrollBarsPaintBoundsAndDocking) {
    Main().resize(900, 700);
    Settle();
    const QSize canvas = Canvas()->size();
    // At the designed canvas size of 640 x 528 these formulas give the starting geometry: y 512,
    // width 625, and below x 624, height 513.
    EXPECT_EQ(Main().HScroll1()->geometry(), QRect(0, canvas.height() - 16, canvas.width() - 15, 17));
    EXPECT_EQ(Main().VScroll1()->geometry(), QRect(canvas.width() - 16, 0, 17, canvas.height() - 15));
    EXPECT_GT(Main().Canvas().Width(), 640);
    EXPECT_EQ(Tools().pos(), QPoint(Main().frameGeometry().width(), 0));
    // 700 / 32 gives view column 21, which the starting canvas of 20 columns does not have.
    Press(Canvas(), QPointF(700, 500));  // beyond the designed size
    EXPECT_EQ(GetMap().Cell(21, 15).Used, 1);
    Press(Canvas(), QPointF(700, 600));  // view row 18, drawn now that the window is larger
    EXPECT_EQ(GetMap().Cell(21, 18).Used, 1);
    Main().HScroll1()->setValue(69);
    // 800 / 32 gives 25, and 69 + 25 = 94 is above the last column, 92. The count stays at the two
    // cells painted before.
    Press(Canvas(), QPointF(800, 10));  // column 69 + 25 is past the map's last
    EXPECT_EQ(UsedCells(), 2);
    Main().resize(300, 200);
    Settle();
    EXPECT_EQ(Main().HScroll1()->geometry(), QRect(0, 512, 625, 17));
    EXPECT_EQ(Main().VScroll1()->geometry(), QRect(624, 0, 17, 513));
}

TEST_F(MainWindowTest, AWindowMadeSmallerAndLargerAgainKeepsItsPicture) {
    GetMap().Fill(64, 0);
    Main().DrawMap();
    Main().resize(300, 200);
    Settle();
    EXPECT_TRUE(Main().CanvasAsShown().Image().size().width() <= 300);
    Press(Canvas(), QPointF(400, 10));  // beyond the smaller window: nothing
    // The selected tile is still (0, 0), so a press that painted would have changed TileX from 64
    // to 0.
    EXPECT_EQ(GetMap().Cell(12, 0).TileX, 64);
    // The menu bar takes its height from the window, so it is added to bring the canvas back to
    // 640 x 528.
    Main().resize(640, 528 + Main().menuBar()->height());
    Settle();
    ExpectTileInView(19, 15, 64, 0);  // still drawn, with no redraw
    EXPECT_EQ(Main().CanvasAsShown().Image().size(), QSize(640, 528));
}

TEST_F(MainWindowTest, TheCanvasImageStopsAtTheMapsPixels) {
    Main().resize(4000, 3000);
    Settle();
    // The canvas must really be larger than the map, or the limits checked below would not be
    // reached.
    ASSERT_GT(Canvas()->width(), 2976);
    ASSERT_GT(Canvas()->height(), 2080);
    // 93 columns x 32 = 2976 and 65 rows x 32 = 2080.
    EXPECT_EQ(Main().Canvas().Image().size(), QSize(2976, 2080));
    EXPECT_EQ(Main().CanvasAsShown().Image().size(), QSize(2976, 2080));
    Press(Canvas(), QPointF(2975, 2079));  // the map's last cell, drawn in a window this large
    EXPECT_EQ(GetMap().Cell(92, 64).Used, 1);
    Press(Canvas(), QPointF(3000, 2100));  // past the canvas image
    EXPECT_EQ(UsedCells(), 1);
    Main().HScroll1()->setValue(69);
    Main().VScroll1()->setValue(48);
    // View cell (23, 15) plus scroll (69, 48) is map cell (92, 63). The 5 keeps the point off the
    // cell's edge.
    Press(Canvas(), QPointF(23 * 32 + 5, 15 * 32 + 5));
    EXPECT_EQ(GetMap().Cell(92, 63).Used, 1);
    EXPECT_EQ(UsedCells(), 2);
}

struct StartupFailureTest : testing::EditorTest {
    // Leaves out the base set-up, so that the test can put its own Tiles.bmp in place before it
    // calls StartProgram().
    void SetUp() override {}
};

TEST_F(StartupFailureTest, MissingOrBrokenTilesetIsReportedAndEndsTheProgram) {
    // A BMP cut short: Qt's reader alone would take it with undefined pixels.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QImage tiles(320, 96, QImage::Format_RGB32);
    tiles.fill(Qt::darkGreen);
    ASSERT_TRUE(tiles.save(&buffer, "BMP"));
    // 54 bytes are the BMP headers. They stay whole and announce 320 x 96 pixels, but only 1000
    // bytes of pixel data follow.
    const std::string truncated = bmp.left(54 + 1000).toStdString();
    for (const std::string& content : {std::string(), std::string("BM not really an image"), truncated}) {
        std::filesystem::remove(dir / "Tiles.bmp");
        // Empty content stands for a missing file, so nothing is written. The temporary stream
        // closes at the end of the statement, which puts the bytes on disk before the program
        // reads them.
        if (!content.empty()) std::ofstream(dir / "Tiles.bmp", std::ios::binary) << content;
        // Messages and status left by the previous round would spoil the exact checks below.
        dialogs.messages.clear();
        endStatus.reset();
        EXPECT_FALSE(StartProgram());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].text.find((dir / "Tiles.bmp").string()), std::string::npos)
            << dialogs.messages[0].text;
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
        EXPECT_EQ(endStatus, 1);
        EXPECT_FALSE(Main().isVisible());
        // Comes last because Main() is still used above; the next round then starts from nothing.
        program.reset();
    }
}

}  // namespace
}  // namespace quelt
