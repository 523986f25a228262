// The workspace as big as the screen, through the real windows offscreen
// with events as the toolkit delivers them: an enlarged window's scroll
// bars, ranges, drawn cells, painting, Export and coordinates at every cell
// size and back at the designed size; the tile picker with a tall tileset;
// the canvas's keys sent to the tool window; a pan that loses the focus.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <string>
#include <vector>

#include "tests/windows/editor_fixture.h"
#include "views/whole_map.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;

constexpr int Notch = 120;
constexpr QSize MaximizedCanvas(1600, 1160);

class EnlargedWindowTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        State().SelTileX = 64;
        State().SelTileY = 32;
        Settle();
    }

    QWidget* Canvas() { return Main().CanvasWidget(); }
    QPoint First() { return QPoint(Main().HScroll1()->value(), Main().VScroll1()->value()); }
    QPoint Maxima() { return QPoint(Main().HScroll1()->maximum(), Main().VScroll1()->maximum()); }
    // The main window sized so that its canvas is `canvas` large.
    void ResizeCanvasTo(QSize canvas) {
        Main().resize(canvas.width(), canvas.height() + Main().menuBar()->height());
        Settle();
        ASSERT_EQ(Canvas()->size(), canvas);
    }
    void Mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    void Click(QPointF at) {
        Press(Canvas(), at);
        Release(Canvas(), at);
    }
    void ZoomTo(int size) {
        QTest::keyClick(Main().HScroll1(), Qt::Key_0, Qt::ControlModifier);
        for (int s = 32; s > size; s /= 2) QTest::keyClick(Main().HScroll1(), Qt::Key_Minus, Qt::ControlModifier);
        Settle();
        ASSERT_EQ(Main().Scale().CellSize(), size);
    }
    // The canvas shows the whole map as drawn at `size`, from the view's
    // first cell, wherever the map lies on the `canvas` pixels in the
    // window, and background past its edge.
    void ExpectCanvasShowsTheMap(int size, QSize canvas) {
        const QImage whole = DrawWholeMap(GetMap(), Main().Tiles().Image(), EmptyCells::CanvasGrey, size);
        const QRect onMap = QRect(QPoint(0, 0), whole.size()) & QRect(First() * size, canvas);
        const QImage& image = Main().Canvas().Image();
        EXPECT_EQ(image.copy(onMap.translated(-First() * size)), whole.copy(onMap)) << size;
        const QPoint past = onMap.translated(-First() * size).bottomRight() + QPoint(1, 1);
        if (past.x() < canvas.width() && past.y() < canvas.height())
            EXPECT_EQ(image.pixel(past), Main().Canvas().Background().rgb()) << size;
    }
    void FillPatterned() {
        for (int r = 0; r < GetMap().Rows(); ++r)
            for (int c = 0; c < GetMap().Columns(); ++c)
                GetMap().Cell(c, r) =
                    MapCell{static_cast<int16_t>((c + r) % 10 * 32), static_cast<int16_t>(r % 3 * 32), 1};
    }
};

// The probe's case: a full map, then the window enlarged. Every cell now in
// sight is drawn at once, with no scroll or zoom, and Export saves them.
TEST_F(EnlargedWindowTest, CellsNewlyInSightAreDrawnAtOnceAndExported) {
    FillPatterned();
    Main().DrawMap();
    ResizeCanvasTo(MaximizedCanvas);
    ExpectCanvasShowsTheMap(32, MaximizedCanvas);
    EXPECT_EQ(Main().CanvasAsShown().Image(), Main().Canvas().Image().copy(QRect(QPoint(0, 0), MaximizedCanvas)));
}

// At every cell size: the scroll bars at the edges of the larger part in
// sight, the ranges that bring the map's last cell into sight (never below
// 69 and 48 at 32 px), painting at the far right and bottom, the minimap's
// rectangle and the coordinates; then back at the designed size everything
// as described.
TEST_F(EnlargedWindowTest, AtEverySizeTheViewFillsTheWindowAndComesBackAsDesigned) {
    FillPatterned();
    ResizeCanvasTo(MaximizedCanvas);
    EXPECT_EQ(Main().VScroll1()->geometry(), QRect(1584, 0, 17, 1145));
    EXPECT_EQ(Main().HScroll1()->geometry(), QRect(0, 1144, 1585, 17));
    EXPECT_EQ(Main().Picture1()->geometry(), QRect(1584, 1144, 17, 17));
    struct Case {
        int size;
        QPoint maxima;
        QSize rect;  // the minimap's rectangle
    };
    for (const Case& c : {Case{32, {69, 48}, {49, 35}}, Case{16, {0, 0}, {93, 65}}, Case{8, {0, 0}, {93, 65}},
                          Case{4, {0, 0}, {93, 65}}}) {
        ZoomTo(c.size);
        EXPECT_EQ(Maxima(), c.maxima) << c.size;
        Main().HScroll1()->setValue(c.maxima.x());
        Main().VScroll1()->setValue(c.maxima.y());
        Settle();
        // The map's last cell, at the far right and bottom of what shows it.
        const QPoint last((92 - First().x()) * c.size + 1, (64 - First().y()) * c.size + 1);
        ASSERT_LT(last.x(), 1584) << c.size;
        Move(Canvas(), last);
        Click(last);
        Settle();
        EXPECT_EQ(GetMap().Cell(92, 64), (MapCell{64, 32, 1})) << c.size;
        ExpectCanvasShowsTheMap(c.size, MaximizedCanvas);
        EXPECT_EQ(Main().CanvasAsShown().Image(), Main().Canvas().Image().copy(QRect(QPoint(0, 0), MaximizedCanvas)))
            << c.size;
        EXPECT_EQ(Tools().Label1()->text(), "92") << c.size;
        EXPECT_EQ(Tools().Label2()->text(), "64") << c.size;
        EXPECT_EQ(Tools().Shape1Position(), First()) << c.size;
        GetMap().Cell(92, 64) = MapCell{0, 0, 1};
        Main().DrawMap();
    }
    ZoomTo(32);
    Main().HScroll1()->setValue(69);
    ResizeCanvasTo(QSize(640, 528));
    EXPECT_EQ(Main().VScroll1()->geometry(), QRect(624, 0, 17, 513));
    EXPECT_EQ(Main().HScroll1()->geometry(), QRect(0, 512, 625, 17));
    EXPECT_EQ(Main().Picture1()->geometry(), QRect(624, 512, 17, 17));
    EXPECT_EQ(Maxima(), QPoint(69, 48));
    EXPECT_EQ(First().x(), 69);
    EXPECT_EQ(Main().CanvasAsShown().Image().size(), QSize(640, 528));
    // DrawMap draws the 24 x 17 cells again, and nothing past them.
    Main().DrawMap();
    ExpectCanvasShowsTheMap(32, QSize(768, 544));
    EXPECT_EQ(Main().Canvas().Pixel(24 * 32 + 5, 5), Main().Canvas().Background().rgb());
    EXPECT_EQ(Main().Canvas().Pixel(5, 17 * 32 + 5), Main().Canvas().Background().rgb());
}

// At 4 px the canvas reaches past the map's edge: there the coordinates
// name no cell, as off the canvas; a drag off the canvas still names the
// cell it points to, as described for 32 px.
TEST_F(EnlargedWindowTest, PastTheMapsEdgeTheCoordinatesNameNoCell) {
    ZoomTo(4);
    struct Case {
        QPointF at;
        const char* x;
        const char* y;
    };
    for (const Case& c : {Case{{371, 259}, "92", "64"}, Case{{500, 100}, "", ""}, Case{{100, 400}, "", ""},
                          Case{{10, 10}, "2", "2"}, Case{{-8, 10}, "-2", "2"}}) {
        Move(Canvas(), c.at, c.at.x() < 0 ? Qt::LeftButton : Qt::NoButton);
        Settle();
        EXPECT_EQ(Tools().Label1()->text(), c.x) << c.at.x() << ", " << c.at.y();
        EXPECT_EQ(Tools().Label2()->text(), c.y) << c.at.x() << ", " << c.at.y();
    }
    Release(Canvas(), QPointF(-8, 10));
}

// The picker over a canvas of the designed size and maximized, with a tall
// tileset: P from either window, a click that picks as the palette does
// (preview, palette scrolled to show it), Escape that changes nothing.
TEST_F(EnlargedWindowTest, ThePickerPicksAsThePaletteDoes) {
    program.reset();
    WriteTileset(256, 1280);  // 8 x 40 tiles
    ASSERT_TRUE(StartProgram());
    Settle();
    for (const QSize canvas : {QSize(640, 528), MaximizedCanvas}) {
        ResizeCanvasTo(canvas);
        const int size = canvas == MaximizedCanvas ? 16 : 8;
        const std::size_t steps = program->History().UndoSteps();
        QTest::keyClick(&Tools(), Qt::Key_P);
        ASSERT_TRUE(Main().Picker().IsOpen());
        EXPECT_EQ(Main().Picker().ShownSize(), size);
        QTest::keyClick(&Tools(), Qt::Key_Escape);
        EXPECT_FALSE(Main().Picker().IsOpen());
        QTest::keyClick(Main().HScroll1(), Qt::Key_P);
        ASSERT_TRUE(Main().Picker().IsOpen());
        Click(QPointF(5 * size + 1, 30 * size + 1));  // tile (5, 30)
        Settle();
        EXPECT_FALSE(Main().Picker().IsOpen());
        EXPECT_EQ(QPoint(State().SelTileX, State().SelTileY), QPoint(160, 960));
        EXPECT_EQ(Tools().Selected().Pixel(3, 4), FixtureColour(163, 964));
        EXPECT_GE(30, Tools().PaletteRow());
        EXPECT_LE(30, Tools().PaletteRow() + 2);
        EXPECT_GE(5, Tools().HScroll1()->value());
        EXPECT_LE(5, Tools().HScroll1()->value() + 3);
        EXPECT_EQ(UsedCells(), 0);
        EXPECT_EQ(program->History().UndoSteps(), steps);
        Click(QPointF(40, 40));  // now it paints the picked tile
        EXPECT_EQ(GetMap().Cell(1, 1), (MapCell{160, 960, 1}));
        GetMap().Clear();
        Main().DrawMap();
    }
}

// Space, the zoom keys, P and Escape pressed while the tool window has the
// keyboard (after a palette click, say) act on the canvas.
TEST_F(EnlargedWindowTest, TheCanvasKeysWorkFromTheToolWindow) {
    Press(Tools().picDisplay(), QPointF(40, 40));
    QTest::keyClick(&Tools(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Main().Scale().CellSize(), 16);
    QTest::keyClick(Tools().HScroll1(), Qt::Key_0, Qt::ControlModifier);  // from the palette's scroll bar too
    EXPECT_EQ(Main().Scale().CellSize(), 32);
    Main().HScroll1()->setValue(20);
    const QPoint before = First();
    QTest::keyPress(&Tools(), Qt::Key_Space);
    Mouse(Canvas(), QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton, Qt::LeftButton);
    Mouse(Canvas(), QEvent::MouseMove, QPointF(200 - 2 * 32, 200), Qt::NoButton, Qt::LeftButton);
    Mouse(Canvas(), QEvent::MouseButtonRelease, QPointF(136, 200), Qt::LeftButton, Qt::NoButton);
    QTest::keyRelease(&Tools(), Qt::Key_Space);
    EXPECT_EQ(First(), before + QPoint(2, 0));
    EXPECT_EQ(UsedCells(), 0);
    Click(QPointF(40, 40));  // Space is up: the left button paints again
    EXPECT_EQ(UsedCells(), 1);
}

// A pan never paints: Space + left drag, then the tool window activated
// while the button is down; and Space held through the Map pop-up and
// Escape, whose next drag pans.
TEST_F(EnlargedWindowTest, APanThatLosesTheFocusNeverPaints) {
    Main().HScroll1()->setValue(20);
    QApplication::setActiveWindow(&Main());
    QTest::keyPress(Main().HScroll1(), Qt::Key_Space);
    Mouse(Canvas(), QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton, Qt::LeftButton);
    QApplication::setActiveWindow(&Tools());
    for (const double x : {150.0, 100.0, 300.0})
        Mouse(Canvas(), QEvent::MouseMove, QPointF(x, 200), Qt::NoButton, Qt::LeftButton);
    Mouse(Canvas(), QEvent::MouseButtonRelease, QPointF(300, 200), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(UsedCells(), 0);
    QTest::keyRelease(&Tools(), Qt::Key_Space);

    QApplication::setActiveWindow(&Main());
    QTest::keyPress(Main().HScroll1(), Qt::Key_Space);
    QTimer::singleShot(0, [] {
        if (auto* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    });
    Press(Canvas(), QPointF(50, 50), Qt::RightButton);
    Release(Canvas(), QPointF(50, 50), Qt::RightButton);
    const QPoint before = First();
    Mouse(Canvas(), QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton, Qt::LeftButton);
    Mouse(Canvas(), QEvent::MouseMove, QPointF(200 - 3 * 32, 200), Qt::NoButton, Qt::LeftButton);
    Mouse(Canvas(), QEvent::MouseButtonRelease, QPointF(104, 200), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(First(), before + QPoint(3, 0));
    EXPECT_EQ(UsedCells(), 0);
    QTest::keyRelease(Main().HScroll1(), Qt::Key_Space);
}

}  // namespace
}  // namespace quelt
