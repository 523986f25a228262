// The canvas's gestures as CanvasInput routes them, driven with button codes
// and modifiers as the window forwards them, without a window: what the
// canvas shows while a gesture is held, what the map holds after it, and one
// undo step per gesture.
#include "views/canvas_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/brush_square.h"
#include "core/scatter_source.h"
#include "tests/support/fixture_tileset.h"
#include "tests/views/recording_host.h"

namespace quelt {
namespace {

using testing::FixtureColour;
using Cells = std::set<std::pair<int, int>>;

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr int Left = mouse_button::Left;
constexpr int Middle = mouse_button::Middle;
constexpr int Right = mouse_button::Right;
constexpr MapCell Selected{64, 32, 1};  // the tile every test paints with
constexpr MapCell Other{128, 0, 1};
const QColor Face(239, 239, 239);

using Host = testing::RecordingHost;

class CanvasInputTest : public ::testing::Test {
protected:
    CanvasInputTest() {
        state.CurrentTool = NormalPaintTool;  // as the program starts
        state.SelTileX = Selected.TileX;
        state.SelTileY = Selected.TileY;
        host.redraw = [this] { DrawMap(); };
        DrawMap();
    }

    void DrawMap() {
        view.SetScale(host.scale);
        view.DrawMap(host.first.x(), host.first.y());
        input.Redraw(host.first.x(), host.first.y());
    }
    // The middle of view cell (column, row).
    static QPointF At(int column, int row) { return QPointF(column * 32 + 16.5, row * 32 + 16.5); }
    void Press(int button, Qt::KeyboardModifiers keys, QPointF at) {
        input.Press(button, static_cast<float>(at.x()), static_cast<float>(at.y()), keys);
    }
    void MoveTo(int buttons, Qt::KeyboardModifiers keys, QPointF at) {
        input.Move(buttons, static_cast<float>(at.x()), static_cast<float>(at.y()), keys);
    }
    void Release(int button, Qt::KeyboardModifiers keys, QPointF at) {
        input.Release(button, static_cast<float>(at.x()), static_cast<float>(at.y()), keys);
    }
    // A press, moves through `path` with the button held, and the release at
    // the path's end, all with `keys` held.
    void Drag(int button, Qt::KeyboardModifiers keys, std::vector<QPointF> path, bool release = true) {
        Press(button, keys, path.front());
        for (QPointF p : path) MoveTo(button, keys, p);
        if (release) Release(button, keys, path.back());
    }
    void Click(int button, Qt::KeyboardModifiers keys, QPointF at) { Drag(button, keys, {at}); }
    // What the window does for Ctrl+Z.
    void Undo() {
        input.CancelGesture();
        if (history.Undo(map)) DrawMap();
    }

    // Whether the canvas shows `cell` in view cell (column, row).
    bool Shows(int column, int row, const MapCell& cell) {
        const QRgb want = cell.Used > 0 ? FixtureColour(cell.TileX + 3, cell.TileY + 5) : Face.rgb();
        return canvas.Pixel(column * 32 + 3, row * 32 + 5) == want;
    }
    Cells CellsHolding(const MapCell& cell) {
        Cells cells;
        for (int r = 0; r <= map.UpperBoundRow(); ++r)
            for (int c = 0; c <= map.UpperBoundColumn(); ++c)
                if (map.Cell(c, r) == cell) cells.insert({c, r});
        return cells;
    }
    int UsedCells() {
        int used = 0;
        for (const MapCell& cell : map.Cells()) used += cell.Used != 0;
        return used;
    }

    Map map = StandardMap();
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles = testing::FixtureSurface(320, 96);
    MapView view{map, state, canvas, tiles};
    Host host{state};
    CanvasInput input{map, state, history, view, canvas, tiles, host};
};

TEST_F(CanvasInputTest, LineAndRectanglePreviewWhileHeldAndCommitOnRelease) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers keys;
        Cells cells;
    };
    // From view cell (1, 1) to (7, 3) along a crooked path; the view sits at
    // (2, 1), so map cells are the view's plus (2, 1).
    const std::vector<Case> cases{
        {"line", Shift, {{3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {8, 4}, {9, 4}}},
        {"rectangle", CtrlShift, {}},
    };
    const std::vector<QPointF> path{At(1, 1), At(5, 8), At(12, 0), At(2, 3), At(7, 3)};
    for (const Case& c : cases) {
        map.Clear();
        host.first = {2, 1};
        DrawMap();
        Cells expected = c.cells;
        if (expected.empty())
            for (int r = 2; r <= 4; ++r)
                for (int col = 3; col <= 9; ++col) expected.insert({col, r});
        const std::size_t steps = history.UndoSteps();

        Drag(Left, c.keys, path, false);
        EXPECT_EQ(UsedCells(), 0) << c.name << ": the map waits for the release";
        for (int r = 1; r <= 6; ++r)
            for (int col = 2; col <= 14; ++col)
                EXPECT_EQ(Shows(col - 2, r - 1, Selected), expected.count({col, r}) == 1)
                    << c.name << " preview at map cell " << col << "," << r;
        EXPECT_EQ(input.Cursor().Colour(), CursorSquare::PaintingColour);

        Release(Left, c.keys, path.back());
        EXPECT_EQ(CellsHolding(Selected), expected) << c.name;
        EXPECT_EQ(history.UndoSteps(), steps + 1) << c.name;
        EXPECT_EQ(state.MiniMapDirty, TrueFlag);
        EXPECT_EQ(input.Cursor().Colour(), CursorSquare::RestColour);
        const QImage committed = canvas.Image();
        DrawMap();
        EXPECT_EQ(canvas.Image(), committed) << c.name << ": the canvas shows the map as a redraw does";
    }
}

TEST_F(CanvasInputTest, TheGestureIsTheOnePressedWhateverTheModifiersDoAfterwards) {
    Press(Left, Shift, At(1, 1));
    MoveTo(Left, CtrlShift, At(3, 1));  // Ctrl joins
    MoveTo(Left, None, At(4, 3));       // both go
    Release(Left, Ctrl, At(4, 3));
    EXPECT_EQ(CellsHolding(Selected), (Cells{{1, 1}, {2, 2}, {3, 2}, {4, 3}}));

    // A plain press that Shift joins goes on painting the cells along its path.
    map.Clear();
    Press(Left, None, At(1, 1));
    MoveTo(Left, Shift, At(5, 5));
    Release(Left, Shift, At(5, 5));
    EXPECT_EQ(CellsHolding(Selected), (Cells{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
}

// Escape, and an undo (which must not leave a preview over the undone map).
TEST_F(CanvasInputTest, EscapeOrUndoCancelsALineOrRectangleAndTheRestOfTheDragDoesNothing) {
    map.Cell(2, 2) = Other;
    DrawMap();
    const QImage before = canvas.Image();
    for (auto [keys, cancel] : {std::pair{Shift, 0}, {CtrlShift, 0}, {Shift, 1}, {CtrlShift, 1}}) {
        const std::size_t steps = history.UndoSteps();
        Drag(Left, keys, {At(0, 0), At(4, 4)}, false);
        EXPECT_TRUE(Shows(2, 2, Selected));
        if (cancel == 0) EXPECT_TRUE(input.KeyPress(Qt::Key_Escape, None));
        else Undo();
        EXPECT_EQ(canvas.Image(), before) << "the preview is gone";
        MoveTo(Left, keys, At(6, 6));
        Release(Left, keys, At(6, 6));
        EXPECT_EQ(canvas.Image(), before);
        EXPECT_EQ(CellsHolding(Selected).size(), 0u);
        EXPECT_EQ(map.Cell(2, 2), Other);
        EXPECT_EQ(history.UndoSteps(), steps);
    }
}

TEST_F(CanvasInputTest, FloodAndReplaceReachTheWholeMapAndChangeNothingWhereNothingDiffers) {
    // A wall across the map's row 10 splits it; the view shows rows 0..15.
    for (int c = 0; c <= 92; ++c) map.Cell(c, 10) = Other;
    map.Cell(90, 60) = MapCell{96, 0, 0};  // empty, whatever tile it names
    DrawMap();

    Click(Left, Ctrl, At(3, 3));
    EXPECT_EQ(CellsHolding(Selected).size(), 93u * 10);
    EXPECT_EQ(map.Cell(92, 9), Selected);  // beyond the view
    EXPECT_EQ(map.Cell(0, 11), EmptyCell);
    EXPECT_TRUE(Shows(3, 3, Selected));
    EXPECT_EQ(history.UndoSteps(), 1u);
    Click(Left, Ctrl, At(5, 5));  // the region holds the tile already
    EXPECT_EQ(history.UndoSteps(), 1u);

    // Replace-all takes every empty cell below the wall; it picks nothing.
    state.SelTileX = Other.TileX;
    state.SelTileY = Other.TileY;
    Click(Middle, Ctrl, At(7, 12));
    EXPECT_EQ(state.SelTileX, Other.TileX);
    EXPECT_EQ(CellsHolding(Other).size(), 93u * 55);
    EXPECT_EQ(map.Cell(90, 60), Other);
    EXPECT_EQ(history.UndoSteps(), 2u);
    Click(Middle, Ctrl, At(7, 12));  // nothing left to replace
    EXPECT_EQ(history.UndoSteps(), 2u);
    Undo();
    EXPECT_EQ(CellsHolding(Other).size(), 93u);
    Undo();
    EXPECT_EQ(UsedCells(), 93);
}

TEST_F(CanvasInputTest, AMiddleDragCapturesAStampThatLeftPressesAndDragsPaint) {
    map.Fill(0, 0);
    map.Cell(1, 1) = Other;
    map.Cell(2, 1) = EmptyCell;
    map.Cell(1, 2) = EmptyCell;
    map.Cell(2, 2) = Selected;
    DrawMap();
    const MapCell ground{0, 0, 1};

    Drag(Middle, None, {At(1, 1), At(2, 2)});
    ASSERT_NE(input.HeldStamp(), nullptr);
    EXPECT_EQ(input.HeldStamp()->Columns(), 2);
    EXPECT_EQ(state.SelTileX, Other.TileX);  // the press picked, as a middle click does

    // One press and drag: the stamp at (6, 6), then at (7, 6); empty cells of
    // the stamp leave the ground.
    Drag(Left, None, {At(6, 6), At(6, 6), At(7, 6)});
    EXPECT_EQ(map.Cell(6, 6), Other);
    EXPECT_EQ(map.Cell(7, 6), Other);
    EXPECT_EQ(map.Cell(8, 6), ground);
    EXPECT_EQ(map.Cell(6, 7), ground);
    EXPECT_EQ(map.Cell(7, 7), Selected);
    EXPECT_EQ(map.Cell(8, 7), Selected);
    EXPECT_TRUE(Shows(8, 7, Selected));
    EXPECT_EQ(history.UndoSteps(), 1u);
    // Cut at the map's edge: the view's corner is map cell (0, 0).
    Click(Left, None, At(0, 0));
    EXPECT_EQ(map.Cell(0, 0), Other);
    Undo();
    EXPECT_EQ(map.Cell(0, 0), ground);
    Undo();
    EXPECT_EQ(map.Cell(6, 6), ground);

    // Escape, a palette pick and a map pick each go back to the single tile.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Escape", [&] { input.KeyPress(Qt::Key_Escape, None); }},
        {"palette pick", [&] { input.DropStamp(); }},
        {"map pick", [&] { Click(Middle, None, At(1, 1)); }},
    };
    for (const auto& [name, drop] : ways) {
        Drag(Middle, None, {At(1, 1), At(2, 2)});
        ASSERT_NE(input.HeldStamp(), nullptr) << name;
        EXPECT_FALSE(input.Outline().isEmpty()) << name;
        drop();
        EXPECT_EQ(input.HeldStamp(), nullptr) << name;
        EXPECT_TRUE(input.Outline().isEmpty()) << name;
        map.Cell(10, 10) = EmptyCell;
        Click(Left, None, At(10, 10));
        EXPECT_EQ(map.Cell(11, 11), ground) << name;
        EXPECT_EQ(map.Cell(10, 10), (MapCell{state.SelTileX, state.SelTileY, 1})) << name;
    }
}

TEST_F(CanvasInputTest, PlainButtonsKeepTheirMeaning) {
    map.Cell(4, 4) = Other;
    DrawMap();
    Click(Left, None, At(1, 1));
    EXPECT_EQ(CellsHolding(Selected), (Cells{{1, 1}}));
    Click(Middle, None, At(4, 4));
    EXPECT_EQ(state.SelTileX, Other.TileX);
    EXPECT_EQ(input.HeldStamp(), nullptr);

    // Moves with no button, the right one or both paint nothing; a move with
    // the left button alone paints even when no press was seen.
    map.Clear();
    MoveTo(mouse_button::None, None, At(6, 3));
    MoveTo(Right, None, At(9, 3));
    MoveTo(Left | Right, None, At(10, 3));
    EXPECT_EQ(UsedCells(), 0);
    EXPECT_EQ(input.Cursor().Colour(), CursorSquare::RestColour);
    EXPECT_EQ(input.Cursor().Bounds().topLeft(), QPoint(320, 96));
    MoveTo(Left, None, At(2, 2));
    EXPECT_EQ(CellsHolding(Other), (Cells{{2, 2}}));
    EXPECT_EQ(input.Cursor().Colour(), CursorSquare::PaintingColour);
    MoveTo(mouse_button::None, None, At(3, 2));
    Release(Left, None, At(3, 2));
    EXPECT_EQ(CellsHolding(Other), (Cells{{2, 2}}));
    EXPECT_EQ(history.UndoSteps(), 2u);

    // The right press asks for the Map pop-up, during a line as well; the line
    // is dropped, since its release cannot come while the pop-up is open.
    const QImage before = canvas.Image();
    Drag(Left, Shift, {At(6, 6), At(9, 9)}, false);
    Press(Right, Shift, At(9, 9));
    EXPECT_EQ(host.menus, 1);
    EXPECT_EQ(canvas.Image(), before);
    EXPECT_EQ(input.Cursor().Colour(), CursorSquare::RestColour);
    Release(Left, Shift, At(9, 9));
    EXPECT_EQ(CellsHolding(Other), (Cells{{2, 2}}));
}

// A press, then an interruption (a pop-up, another window, a prompt): the
// release never comes, and the gesture ends all the same. A stroke keeps
// what it painted as a step; a line's preview goes.
TEST_F(CanvasInputTest, AnInterruptedGestureEndsWithoutItsRelease) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers keys;
        std::size_t steps;
    };
    for (const Case& c : {Case{"stroke", None, 1}, Case{"line", Shift, 0}}) {
        map.Clear();
        DrawMap();
        const std::size_t steps = history.UndoSteps();
        Drag(Left, c.keys, {At(1, 1), At(2, 1), At(3, 1)}, false);
        input.Interrupt();
        EXPECT_EQ(input.Cursor().Colour(), CursorSquare::RestColour) << c.name;
        EXPECT_EQ(history.UndoSteps(), steps + c.steps) << c.name;
        EXPECT_FALSE(history.InStroke()) << c.name;
        MoveTo(mouse_button::None, None, At(5, 1));  // the release was lost
        EXPECT_EQ(UsedCells(), c.steps == 1 ? 3 : 0) << c.name;
        Click(Left, None, At(5, 5));
        EXPECT_EQ(history.UndoSteps(), steps + c.steps + 1) << c.name;
    }
}

// The brush square: a click, a stroke and a Shift line paint the n x n cells
// around each cell of their path (cut at the map's edge), in one step each;
// rectangles, floods and stamps ignore it.
TEST_F(CanvasInputTest, TheBrushPaintsTheSquareAroundEveryCellOfAStrokeOrALine) {
    struct Case {
        const char* name;
        int size;
        Qt::KeyboardModifiers keys;
        std::vector<QPointF> path;
        CellRect painted;  // every cell of it, and no other
    } cases[] = {
        {"a stroke from (3, 12) to (8, 12)", 3, None, {At(3, 12), At(5, 12), At(8, 12)}, {2, 11, 8, 3}},
        {"a click at the map's corner", 4, None, {At(0, 0)}, {0, 0, 3, 3}},
        {"a thick Shift line", 2, Shift, {At(4, 4), At(1, 1), At(9, 4)}, {4, 4, 7, 2}},
        {"a rectangle ignores it", 5, CtrlShift, {At(4, 4), At(6, 5)}, {4, 4, 3, 2}},
        {"sixteen cells, cut at the last row the view draws", 16, None, {At(10, 10)}, {3, 3, 16, 14}},
        {"beyond sixteen", 40, None, {At(10, 10)}, {3, 3, 16, 14}},
        {"below one", 0, None, {At(10, 10)}, {10, 10, 1, 1}},
    };
    for (const Case& c : cases) {
        map.Clear();
        DrawMap();
        input.SetBrushSize(c.size);
        const std::size_t steps = history.UndoSteps();
        Drag(Left, c.keys, c.path);
        Cells expected;
        for (int r = c.painted.row; r < c.painted.row + c.painted.rows; ++r)
            for (int col = c.painted.column; col < c.painted.column + c.painted.columns; ++col) expected.insert({col, r});
        EXPECT_EQ(CellsHolding(Selected), expected) << c.name;
        EXPECT_TRUE(Shows(c.painted.column, c.painted.row, Selected)) << c.name;
        EXPECT_EQ(history.UndoSteps(), steps + 1) << c.name;
    }
    // A flood fills its region, a stamp paints itself as it is.
    input.SetBrushSize(5);
    map.Clear();
    map.Cell(3, 3) = Other;
    DrawMap();
    Click(Left, Ctrl, At(3, 3));
    EXPECT_EQ(CellsHolding(Selected), (Cells{{3, 3}}));
    input.HoldStamp(Stamp::OfCells(1, 1, {Other}));
    Click(Left, None, At(7, 7));
    EXPECT_EQ(CellsHolding(Other), (Cells{{7, 7}}));
}

// The cursor square outlines the brush's cells at every cell size, cut at
// the map's edges and at the cells the view draws; with a stamp held it is
// the one cell the stamp's outline starts at.
TEST_F(CanvasInputTest, TheCursorSquareOutlinesTheBrushAtEveryCellSize) {
    input.SetBrushSize(3);
    for (int size : {32, 16, 8, 4}) {
        input.ZoomTo(*ViewScale::OfSize(size), QPointF(0, 0));
        ASSERT_EQ(view.Scale().CellSize(), size);
        const auto at = [size](int column, int row) {
            return QPointF(column * size + size / 2.0 + 0.5, row * size + size / 2.0 + 0.5);
        };
        const QPoint first = host.first;
        MoveTo(mouse_button::None, None, at(5, 5));
        EXPECT_EQ(input.Cursor().Bounds(), QRect(4 * size, 4 * size, 3 * size, 3 * size)) << size;
        // The map's edge: the view's top-left cell is map cell (0, 0) only
        // where the view is at the map's start.
        if (first == QPoint(0, 0)) {
            MoveTo(mouse_button::None, None, at(0, 0));
            EXPECT_EQ(input.Cursor().Bounds(), QRect(0, 0, 2 * size, 2 * size)) << size;
        }
        // The map's last cell, where it is in sight (at 4 px the whole map is).
        const int column = map.UpperBoundColumn() - first.x();
        const int row = map.UpperBoundRow() - first.y();
        if (column * size < canvas.Width() && row * size < canvas.Height()) {
            MoveTo(mouse_button::None, None, at(column, row));
            EXPECT_EQ(input.Cursor().Bounds(), QRect((column - 1) * size, (row - 1) * size, 2 * size, 2 * size))
                << size;
        }
    }
    input.ZoomTo(ViewScale(), QPointF(0, 0));
    MoveTo(mouse_button::None, None, At(5, 5));
    input.HoldStamp(Stamp::OfCells(2, 1, {Other, Other}));
    EXPECT_EQ(input.Cursor().Bounds(), QRect(5 * 32, 5 * 32, 32, 32));
    EXPECT_EQ(input.Outline(), QRect(5 * 32, 5 * 32, 64, 32));
    input.DropStamp();
    input.SetBrushSize(1);
    EXPECT_EQ(input.Cursor().Bounds(), QRect(5 * 32, 5 * 32, 32, 32));
}

// Random painting: every left-button gesture gives each cell its draw from
// the source; previews show the drawn tiles; one undo step a gesture.
TEST_F(CanvasInputTest, RandomPaintingDrawsEachCellOfEveryGestureFromTheSource) {
    const Stamp trees = Stamp::OfCells(2, 2, {Other, EmptyCell, EmptyCell, EmptyCell});
    const ScatterSource scatter = ScatterSource::FromStamp(trees, {});
    input.HoldStamp(trees);
    input.ToggleRandom();
    EXPECT_EQ(state.CurrentTool, "Random Paint");
    EXPECT_EQ(input.Outline(), QRect()) << "the stamp is a source of tickets, not shown";

    // The rectangle's preview holds exactly the draws its release writes.
    Drag(Left, CtrlShift, {At(1, 1), At(15, 14)}, false);
    int drawn = 0;
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 15; ++c) {
            const bool tree = scatter.DrawAt(c, r).has_value();
            drawn += tree;
            EXPECT_TRUE(Shows(c, r, tree ? Other : EmptyCell)) << c << "," << r;
        }
    EXPECT_EQ(UsedCells(), 0) << "nothing written before the release";
    Release(Left, CtrlShift, At(15, 14));
    EXPECT_EQ(UsedCells(), drawn);
    EXPECT_NEAR(drawn, 15 * 14 / 4, 8);
    EXPECT_EQ(history.UndoSteps(), 1u);

    // A stroke over the same cells changes none of them; a flood draws every
    // cell of its region.
    const Map before = map;
    Drag(Left, None, {At(1, 1), At(15, 14)});
    EXPECT_EQ(map.Cells(), before.Cells());
    Click(Left, Ctrl, At(18, 15));
    int flooded = 0;
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c) {
            const bool inRectangle = c >= 1 && c <= 15 && r >= 1 && r <= 14;
            if (!inRectangle) {
                EXPECT_EQ(map.Cell(c, r).Used > 0, scatter.DrawAt(c, r).has_value()) << c << "," << r;
            }
            flooded += !inRectangle && map.Cell(c, r).Used > 0;
        }
    EXPECT_GT(flooded, 1000);

    // Off again: the stamp is still held and paints as a stamp.
    input.ToggleRandom();
    EXPECT_EQ(state.CurrentTool, "Normal Paint");
    ASSERT_NE(input.HeldStamp(), nullptr);
    // Without a stamp the source is the selected tile.
    input.DropStamp();
    input.SetTool(Tool::RandomPaint);
    map.Clear();
    DrawMap();
    Drag(Left, Shift, {At(2, 3), At(9, 3)});
    EXPECT_EQ(CellsHolding(Selected).size(), 8u);
}

TEST_F(CanvasInputTest, RandomPaintingWeighsTilesByTheirProbability) {
    input.HoldStamp(Stamp::OfCells(2, 1, {Other, Selected}));
    input.SetTileWeight([](const MapCell& tile) { return tile == Other ? 0.0 : 1.0; });
    input.SetTool(Tool::RandomPaint);
    Drag(Left, CtrlShift, {At(0, 0), At(9, 9)});
    EXPECT_EQ(CellsHolding(Selected).size(), 100u);
    EXPECT_TRUE(CellsHolding(Other).empty());
}

// A stamp with variations: each press, and each new cell a stamp drag
// reaches, paints the variation its cell chooses.
TEST_F(CanvasInputTest, EachPressPaintsTheVariationItsCellChooses) {
    const MapCell a{0, 0, 1};
    const MapCell b{32, 0, 1};
    const StampVariations variations{{Stamp::OfCells(1, 1, {a}), 1.0}, {Stamp::OfCells(1, 1, {b}), 1.0}};
    input.HoldVariations(variations);
    int both[2] = {0, 0};
    for (int c = 0; c < 12; ++c) {
        Click(Left, None, At(c, 2 + c % 3));
        const std::size_t chosen = ChooseVariation(variations, {c, 2 + c % 3});
        EXPECT_EQ(map.Cell(c, 2 + c % 3), chosen == 0 ? a : b) << c;
        ++both[chosen];
    }
    EXPECT_GT(both[0], 0);
    EXPECT_GT(both[1], 0);

    // Under the pointer, the outline is that of the variation a press there
    // paints.
    const StampVariations sized{{Stamp::OfCells(1, 1, {a}), 1.0}, {Stamp::OfCells(3, 1, {b, b, b}), 1.0}};
    input.HoldVariations(sized);
    for (int c = 0; c < 12; ++c) {
        MoveTo(mouse_button::None, None, At(c, 12));
        const int columns = sized[ChooseVariation(sized, {c, 12})].stamp.Columns();
        EXPECT_EQ(input.Outline(), QRect(c * 32, 12 * 32, columns * 32, 32)) << c;
    }
}

// The wheel, Space and the zoom keys are the view's (tests/views/zoom_test.cpp);
// other keys go on to the window.
TEST_F(CanvasInputTest, KeysTheCanvasDoesNotUseGoOn) {
    EXPECT_FALSE(input.KeyPress(Qt::Key_A, None));
    EXPECT_FALSE(input.KeyPress(Qt::Key_Minus, None));  // zooms only with Ctrl
    EXPECT_FALSE(input.KeyPress(Qt::Key_1, Ctrl));
    EXPECT_FALSE(input.KeyRelease(Qt::Key_Escape, None));
}

}  // namespace
}  // namespace quelt
