/*
 * Runs the editor's main window and tool window together and checks that the second follows the
 * first. The labels, the minimap and the docking are brought up to date on the tool window's
 * timer, so a test acts on a window, lets a tick pass with Settle and then reads texts, images or
 * positions. Scrolling the palette and picking a tile show at once, without that wait. State()
 * holds what both windows share, such as the selected tile and the scroll position. Expected
 * colours come from FixtureColour, which takes a pixel position in the tileset.
 */
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;

class ToolWindowTest : public EditorTest {
protected:
    QString Text(QLabel* label) { return label->text(); }
    // Docked means frame against frame. With the main frame at x 120 and 640 wide, the tool window
    // starts at 760; QRect::right() would give 759, since it names the last pixel inside.
    void ExpectDocked() {
        const QRect main = Main().frameGeometry();
        EXPECT_EQ(Tools().frameGeometry().topLeft(), QPoint(main.x() + main.width(), main.y()));
    }
};

TEST_F(ToolWindowTest, LayoutAndStartState) {
    EXPECT_EQ(Tools().size(), QSize(151, 552));
    EXPECT_TRUE(Tools().windowFlags() & Qt::Tool);
    EXPECT_FALSE(Tools().windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Tools().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Tools().windowFlags() & Qt::WindowMaximizeButtonHint);
    // The palette shows 4 x 3 tiles of 32 pixels.
    EXPECT_EQ(Tools().picDisplay()->geometry(), QRect(8, 16, 128, 96));
    EXPECT_EQ(Tools().MiniMap()->size(), QSize(91, 65));
    EXPECT_EQ(Tools().HScroll1()->maximum(), 6);
    EXPECT_EQ(Tools().HScroll1()->value(), 0);
    // The preview shows the start selection, the palette the first columns.
    EXPECT_EQ(Tools().Selected().Pixel(5, 7), FixtureColour(5, 7));
    EXPECT_EQ(Tools().Palette().Pixel(127, 95), FixtureColour(127, 95));
    EXPECT_EQ(Tools().MiniMapImage().Pixel(0, 0), qRgb(0, 0, 0));

    // The labels are empty until the first tick.
    EXPECT_EQ(Text(Tools().Label1()), "");
    EXPECT_EQ(Text(Tools().LabelSelectedTool()), "");
    Settle();
    EXPECT_EQ(Text(Tools().Label1()), "0");
    EXPECT_EQ(Text(Tools().Label2()), "0");
    EXPECT_EQ(Text(Tools().LabelSelectedTool()), "Normal Paint");
}

// A tileset width in pixels and the highest palette scroll value it must give. Only whole 32-pixel
// columns count, and four are in sight: 1000 / 32 gives 31 columns, less 4 is 27. Widths of 96 and
// 1 have fewer than four columns, and the maximum stays at 0 instead of going negative.
struct PaletteWidthCase {
    int width;
    int maximum;
};

class PaletteWidthTest : public EditorTest, public ::testing::WithParamInterface<PaletteWidthCase> {
protected:
    // Left empty so that the editor does not start yet: the tileset is read at the start, so a
    // case has to write its own file before it calls StartProgram.
    void SetUp() override {}
};

TEST_P(PaletteWidthTest, PaletteMaximumFollowsTheTileset) {
    WriteTileset(GetParam().width, 96);
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(Tools().HScroll1()->maximum(), GetParam().maximum);
    // The stored tileset keeps its odd pixels: 1000 stays 1000 and is not cut to 31 * 32 = 992.
    EXPECT_EQ(Tools().Storage().Width(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Widths, PaletteWidthTest,
                         ::testing::Values(PaletteWidthCase{320, 6}, PaletteWidthCase{96, 0},
                                           PaletteWidthCase{1000, 27}, PaletteWidthCase{1, 0}));

TEST_F(ToolWindowTest, PickSelectsAndTheSelectionOutlivesPaletteScrolling) {
    Tools().HScroll1()->setValue(2);
    EXPECT_EQ(Tools().Palette().Pixel(0, 0), FixtureColour(64, 0));
    // Scrolled by 2, the palette begins at tileset x 64. Palette x 40 lies in the second column
    // shown, so the pick is 64 + 32 = 96; y 70 lies in the third row, at 64.
    Press(Tools().picDisplay(), QPointF(40, 70));
    EXPECT_EQ(State().SelTileX, 96);
    EXPECT_EQ(State().SelTileY, 64);
    EXPECT_EQ(Tools().Selected().Pixel(0, 0), FixtureColour(96, 64));
    EXPECT_EQ(Tools().Selected().Pixel(31, 31), FixtureColour(127, 95));

    // Were the right button to pick as well, SelTileX would become 64 + 96 = 160 here.
    Press(Tools().picDisplay(), QPointF(100, 10), Qt::RightButton);
    EXPECT_EQ(State().SelTileX, 96);
    // The selection is kept in tileset pixels, not as a place in the palette, so scrolling must
    // not shift it.
    Tools().HScroll1()->setValue(5);
    EXPECT_EQ(State().SelTileX, 96);
    EXPECT_EQ(State().SelTileY, 64);
    EXPECT_EQ(Tools().Selected().Pixel(0, 0), FixtureColour(96, 64));

    // Painting uses the picked tile.
    Press(Main().CanvasWidget(), QPointF(5, 5));
    EXPECT_EQ(GetMap().Cell(0, 0), (MapCell{96, 64, 1}));
    EXPECT_EQ(Main().Canvas().Pixel(0, 0), FixtureColour(96, 64));
}

TEST_F(ToolWindowTest, MinimapFollowsPaintingWithinATickAndOnlyWhenDirty) {
    Settle();
    // Counted only after a settled start, so that a redraw still due from the start is not taken
    // for a needless one.
    const int redraws = Tools().MiniMapRedraws();
    Settle();
    Tools().GetInfo_Timer();
    EXPECT_EQ(Tools().MiniMapRedraws(), redraws);  // nothing dirty, nothing redrawn

    State().SelTileX = 32;
    Press(Main().CanvasWidget(), QPointF(64, 32));  // cell (2, 1)
    Settle();
    EXPECT_EQ(Tools().MiniMapRedraws(), redraws + 1);
    EXPECT_EQ(State().MiniMapDirty, FalseFlag);
    // A cell's picture starts at its own minimap pixel but is wider than the one-pixel step
    // between cells: tile (32, 0) in cell (2, 1) still shows at pixel (4, 2) and has ended by
    // column 5.
    EXPECT_EQ(Tools().MiniMapImage().Pixel(2, 1), FixtureColour(34, 2));
    EXPECT_EQ(Tools().MiniMapImage().Pixel(4, 2), FixtureColour(35, 2));
    EXPECT_EQ(Tools().MiniMapImage().Pixel(5, 1), qRgb(0, 0, 0));

    QApplication::setActiveWindow(&Main());
    QTest::keyClick(&Main(), Qt::Key_F, Qt::ControlModifier);
    Settle();
    // In a full map these pictures overlap. This pixel shows the first column of its own cell's
    // picture, not the (35, 2) that the cell two to the left would leave here.
    EXPECT_EQ(Tools().MiniMapImage().Pixel(90, 64), FixtureColour(34, 2));
}

TEST_F(ToolWindowTest, MinimapPressAndLeftDragScrollTheView) {
    QWidget* miniMap = Tools().MiniMap();
    // The pressed point becomes the view's first cell, one cell to a minimap pixel, held within
    // the scroll ranges 0 to 69 and 0 to 48. So (-5, 100) gives (0, 48), and (80, 30) below gives
    // (69, 30).
    Press(miniMap, QPointF(-5, 100));
    Settle();
    EXPECT_EQ(State().ScrollX, 0);
    EXPECT_EQ(State().ScrollY, 48);
    EXPECT_EQ(Main().VScroll1()->value(), 48);
    EXPECT_EQ(Tools().Shape1Position(), QPoint(0, 48));

    Move(miniMap, QPointF(80, 30), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Main().HScroll1()->value(), 69);
    EXPECT_EQ(Main().VScroll1()->value(), 30);
    Release(miniMap, QPointF(80, 30));

    // Right or both buttons held: nothing.
    Move(miniMap, QPointF(10, 10), Qt::RightButton);
    // The point (10, 10) is within both ranges, so a move wrongly accepted would show as a scroll
    // to 10.
    Move(miniMap, QPointF(10, 10), Qt::LeftButton | Qt::RightButton);
    Settle();
    EXPECT_EQ(State().ScrollX, 69);
    EXPECT_EQ(Main().HScroll1()->value(), 69);

    // A left press while the right button is held navigates.
    Press(miniMap, QPointF(20.5, 10.5), Qt::LeftButton, Qt::RightButton);
    Settle();
    // Fractions are dropped: 20.5 and 10.5 give column 20 and row 10.
    EXPECT_EQ(Main().HScroll1()->value(), 20);
    EXPECT_EQ(Main().VScroll1()->value(), 10);
}

TEST_F(ToolWindowTest, LabelsShowTheCellUnderTheLastMousePositionInMapCoordinates) {
    Main().HScroll1()->setValue(10);
    Main().VScroll1()->setValue(5);
    // 100 / 32 = 3 and 40 / 32 = 1; with the view's first cell (10, 5) added, the labels read 13
    // and 6.
    Move(Main().CanvasWidget(), QPointF(100, 40));
    Settle();
    EXPECT_EQ(Text(Tools().Label1()), "13");
    EXPECT_EQ(Text(Tools().Label2()), "6");

    Main().HScroll1()->setValue(0);
    Main().VScroll1()->setValue(0);
    // The division cuts toward zero: -40 / 32 gives -1 and -1 / 32 gives 0, where rounding down
    // would give -2 and -1.
    Move(Main().CanvasWidget(), QPointF(-40, -1), Qt::LeftButton);  // a drag outside the window
    Settle();
    EXPECT_EQ(Text(Tools().Label1()), "-1");
    EXPECT_EQ(Text(Tools().Label2()), "0");
}

TEST_F(ToolWindowTest, DocksToTheMainWindowAfterMovesAndResizes) {
    Main().move(120, 80);
    Settle();
    ExpectDocked();
    // The docking place depends on the main window's width, so a resize shifts it just as a move
    // does.
    Main().resize(800, 600);
    Settle();
    ExpectDocked();
    Tools().move(500, 500);  // dragged away: back on the next tick
    Settle();
    ExpectDocked();
}

// With no room beside the main window the tool window stays wholly on the
// screen's available area, at its right (or bottom) edge over the main
// window; once there is room again it docks beside the main window.
TEST_F(ToolWindowTest, StaysWhollyOnTheScreenWhereThereIsNoRoomBesideTheMainWindow) {
    const QRect area = Main().screen()->availableGeometry();
    const QSize tools = Tools().frameGeometry().size();
    // One step of a sequence: act changes the main window as the step before left it, so the order
    // matters. room tells whether the tool window then fits beside the main window.
    struct Case {
        const char* name;
        std::function<void()> act;
        bool room;
    };
    const std::vector<Case> cases{
        {"as wide as the screen", [&] { Main().setGeometry(area.x(), area.y() + 40, area.width(), 500); }, false},
        {"near the right edge", [&] { Main().move(area.right() - 400, area.y() + 60); }, false},
        {"near the bottom edge", [&] { Main().move(area.x() + 10, area.bottom() - 200); }, false},
        {"maximized", [&] { Main().showMaximized(); }, false},
        {"after Cascade, maximized", [&] { program->ArrangeWindows(); }, false},
        {"normal again",
         [&] {
             Main().showNormal();
             Main().setGeometry(area.x() + 20, area.y() + 30, 640, 528);
         },
         true},
    };
    for (const Case& c : cases) {
        c.act();
        Settle();
        const QRect main = Main().frameGeometry();
        const QRect placed = Tools().frameGeometry();
        EXPECT_TRUE(area.contains(placed)) << c.name;
        const QPoint docked(main.x() + main.width(), main.y());
        if (c.room) {
            EXPECT_EQ(placed.topLeft(), docked) << c.name;
        } else {
            // right() and bottom() name the last pixel inside, hence the + 1. Each axis is limited
            // on its own: in an area from x 0 to 999, a frame 160 wide starts at 840 at the
            // latest, while y still follows the main window if the height fits.
            EXPECT_EQ(placed.topLeft(), QPoint(std::min(docked.x(), area.right() + 1 - tools.width()),
                                               std::min(docked.y(), area.bottom() + 1 - tools.height())))
                << c.name;
        }
    }
}

// Idle means that no event arrives. Whatever the platform still delivers
// after the start (a late activation, say) wakes both timers for a tick, as
// any event does; what must never happen is a tick that no event came before.
TEST_F(ToolWindowTest, AnIdleEditorRunsNoTicks) {
    Move(Main().CanvasWidget(), QPointF(100, 100));
    Settle();
    EXPECT_TRUE(Main().windowHandle()->isExposed());
    EXPECT_TRUE(Tools().windowHandle()->isExposed());
    const long long getInfo = Tools().GetInfo().Ticks();
    {
        // Watches the timers of both windows while the event loop runs. The braces end the watch
        // before the next mouse move is sent.
        testing::UnpromptedTicks unprompted(
            {[this] { return Main().ChangeValue().Ticks(); }, [this] { return Tools().GetInfo().Ticks(); }});
        testing::RunEventLoopFor(100);
        EXPECT_EQ(unprompted.Count(), 0);
    }

    // One event, and both tick again within a millisecond or so.
    Move(Main().CanvasWidget(), QPointF(200, 100));
    Settle();
    EXPECT_GT(Tools().GetInfo().Ticks(), getInfo);
    EXPECT_EQ(Tools().Label1()->text(), "6");
}

TEST_F(ToolWindowTest, FollowsMinimizeAndRestoreAndStaysPutWhileMinimized) {
    Main().showMinimized();
    Settle();
    EXPECT_TRUE(Tools().windowState() & Qt::WindowMinimized);
    // An unminimized main window would pull the tool window back on the next tick, as after a
    // drag; here the position set by hand must stand.
    Tools().move(400, 300);
    Settle();
    EXPECT_EQ(Tools().pos(), QPoint(400, 300));  // not docked while minimized

    Main().showNormal();
    Settle();
    EXPECT_FALSE(Tools().windowState() & Qt::WindowMinimized);
    ExpectDocked();
}

}  // namespace
}  // namespace quelt
