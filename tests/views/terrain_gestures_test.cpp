// Terrain painting as CanvasInput routes it, without a window: the T key,
// the left gestures painting terrain with their keys, the picks choosing the
// terrain, the preview, the red outline of unmatched cells and one undo step
// per gesture.
#include <gtest/gtest.h>

#include <QPainter>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/terrain_painting.h"
#include "tests/support/fixture_tileset.h"
#include "tests/views/recording_host.h"
#include "views/canvas_input.h"

namespace quelt {
namespace {

using testing::FixtureColour;

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr int Left = mouse_button::Left;
constexpr int Middle = mouse_button::Middle;
constexpr TerrainColour Grass = 1;
constexpr TerrainColour Water = 2;
const QColor Face(239, 239, 239);

// A complete two-colour corner set on the fixture tileset's first two rows:
// tile n (column n % 8, row n / 8) has Water at the corners whose bits are
// set in n (1 top-left, 2 top-right, 4 bottom-right, 8 bottom-left).
TerrainSet Shore() {
    TerrainSet set("Shore", {{"Grass", 1}, {"Water", 1}});
    for (int n = 0; n < 16; ++n) {
        Corners corners{};
        for (std::size_t which = 0; which < 4; ++which) corners[which] = n >> which & 1 ? Water : Grass;
        set.AddTile({static_cast<int16_t>(n % 8 * 32), static_cast<int16_t>(n / 8 * 32), corners, 1});
    }
    return set;
}
MapCell TileOf(int n) { return {static_cast<int16_t>(n % 8 * 32), static_cast<int16_t>(n / 8 * 32), CellUsed}; }
constexpr MapCell Foreign{9 * 32, 2 * 32, 1};  // in no set

using Host = testing::RecordingHost;

class TerrainGesturesTest : public ::testing::Test {
protected:
    TerrainGesturesTest() {
        state.CurrentTool = NormalPaintTool;
        map.Fill(0, 0);  // all Grass
        input.SetTerrain({Shore()}, "");
        input.ChooseTerrain(TileOf(15), 0, 0);  // the tests paint Water on Grass
        host.redraw = [this] { DrawMap(); };
        DrawMap();
    }

    void DrawMap() {
        view.SetScale(host.scale);
        view.DrawMap(host.first.x(), host.first.y());
        input.Redraw(host.first.x(), host.first.y());
    }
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
    void Drag(int button, Qt::KeyboardModifiers keys, std::vector<QPointF> path) {
        Press(button, keys, path.front());
        for (QPointF p : path) MoveTo(button, keys, p);
        Release(button, keys, path.back());
    }
    void Click(int button, Qt::KeyboardModifiers keys, QPointF at) { Drag(button, keys, {at}); }
    void TerrainOn() {
        input.ToggleTerrain();
        ASSERT_EQ(state.CurrentTool, TerrainPaintTool);
    }
    void Undo() {
        input.CancelGesture();
        if (history.Undo(map)) DrawMap();
    }

    // Whether the canvas shows `cell` in view cell (column, row).
    bool Shows(int column, int row, const MapCell& cell) {
        const QRgb want = cell.Used > 0 ? FixtureColour(cell.TileX + 3, cell.TileY + 5) : Face.rgb();
        return canvas.Pixel(column * 32 + 3, row * 32 + 5) == want;
    }
    // Whether every cell in view shows what the map holds.
    bool ShowsTheMap() {
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 19; ++column)
                if (!Shows(column, row, map.Cell(column + host.first.x(), row + host.first.y()))) return false;
        return true;
    }
    int CellsChangedFrom(const Map& before) {
        int changed = 0;
        for (std::size_t i = 0; i < map.Cells().size(); ++i) changed += map.Cells()[i] != before.Cells()[i];
        return changed;
    }
    bool SameBytes(const Map& other) {
        return std::memcmp(map.Cells().data(), other.Cells().data(), map.Cells().size() * sizeof(MapCell)) == 0;
    }
    std::optional<Corners> CornersAt(int column, int row) { return CellCorners(map, set, {column, row}); }

    // The canvas as a full redraw at the view's place and size draws it.
    QImage FullRedraw() {
        Surface fresh(canvas.Width(), canvas.Height(), Face);
        EditorState other;
        MapView fresh_view(map, other, fresh, tiles);
        fresh_view.SetScale(view.Scale());
        fresh_view.DrawMap(host.first.x(), host.first.y());
        return fresh.Image();
    }
    // What the overlay draws over the canvas, on a transparent picture.
    QImage Overlay() {
        QImage overlay(canvas.Width(), canvas.Height(), QImage::Format_ARGB32_Premultiplied);
        overlay.fill(Qt::transparent);
        QPainter painter(&overlay);
        input.DrawOverlay(painter);
        return overlay;
    }

    Map map = StandardMap();
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles = testing::FixtureSurface(320, 96);
    MapView view{map, state, canvas, tiles};
    Host host{state};
    CanvasInput input{map, state, history, view, canvas, tiles, host};
    const TerrainSet set = Shore();
};

TEST_F(TerrainGesturesTest, ToggleTurnsTerrainPaintingOnAndOff) {
    Drag(Middle, None, {At(1, 1), At(3, 2)});  // captures a stamp
    ASSERT_NE(input.HeldStamp(), nullptr);
    input.ToggleTerrain();
    EXPECT_EQ(state.CurrentTool, TerrainPaintTool);
    EXPECT_EQ(input.HeldStamp(), nullptr) << "turning terrain painting on drops the stamp";
    input.ToggleTerrain();
    EXPECT_EQ(state.CurrentTool, NormalPaintTool);
    EXPECT_TRUE(host.unavailable.empty());
}

TEST_F(TerrainGesturesTest, WithoutTerrainToggleSaysWhyAndChangesNothing) {
    input.SetTerrain({}, "no corner terrain set");
    Drag(Middle, None, {At(1, 1), At(3, 2)});
    input.ToggleTerrain();
    EXPECT_EQ(state.CurrentTool, NormalPaintTool);
    EXPECT_EQ(host.unavailable, std::vector<std::string>{"no corner terrain set"});
    EXPECT_NE(input.HeldStamp(), nullptr);
}

TEST_F(TerrainGesturesTest, LeftGesturesPaintTerrainAsOneStepEach) {
    TerrainOn();
    struct Case {
        const char* what;
        Qt::KeyboardModifiers keys;
        std::vector<QPointF> path;
        int changed;
    };
    const Case cases[] = {
        {"click", None, {At(5, 5)}, 9},
        {"rectangle", CtrlShift, {At(3, 3), At(7, 9), At(12, 12)}, 12 * 12},
        {"line", Shift, {At(2, 4), At(8, 1), At(12, 4)}, 3 * 13},
        {"flood", Ctrl, {At(10, 10)}, 93 * 65},
    };
    for (const Case& c : cases) {
        map.Fill(0, 0);
        history = EditHistory();
        DrawMap();
        const Map before = map;
        Drag(Left, c.keys, c.path);
        EXPECT_EQ(CellsChangedFrom(before), c.changed) << c.what;
        EXPECT_TRUE(ShowsTheMap()) << c.what;
        EXPECT_EQ(history.UndoSteps(), 1u) << c.what;
        Undo();
        EXPECT_TRUE(SameBytes(before)) << c.what;
        EXPECT_TRUE(ShowsTheMap()) << c.what;
    }
}

TEST_F(TerrainGesturesTest, ADragPaintsEveryCellAlongThePointersPath) {
    TerrainOn();
    // Two moves far apart: the cells between them are painted too.
    Drag(Left, None, {At(2, 2), At(12, 7)});
    for (const CellPlace& cell : LineCells({2, 2}, {12, 7}))
        EXPECT_EQ(CornersAt(cell.column, cell.row), (Corners{Water, Water, Water, Water}))
            << cell.column << "," << cell.row;
    Map expected = StandardMap();
    expected.Fill(0, 0);
    for (const CellPlace& cell : LineCells({2, 2}, {12, 7})) TerrainPainter(set, Water).PaintCells(expected, {cell});
    EXPECT_TRUE(SameBytes(expected));
    EXPECT_EQ(history.UndoSteps(), 1u);
}

TEST_F(TerrainGesturesTest, ShapesShowTheResultingTilesWhileHeld) {
    TerrainOn();
    const Map before = map;
    Press(Left, CtrlShift, At(3, 3));
    MoveTo(Left, CtrlShift, At(6, 5));
    EXPECT_TRUE(SameBytes(before)) << "the map waits for the release";
    // The rectangle's inside shows Water and its ring the shore tiles.
    EXPECT_TRUE(Shows(4, 4, TileOf(15)));
    EXPECT_TRUE(Shows(2, 2, TileOf(4)));  // Water at its bottom-right corner only
    EXPECT_TRUE(Shows(7, 4, TileOf(1 | 8)));
    EXPECT_TRUE(Shows(8, 4, TileOf(0)));
    // Shrinking the rectangle shows the map again where it left.
    MoveTo(Left, CtrlShift, At(4, 4));
    EXPECT_TRUE(Shows(7, 4, TileOf(0)));
    EXPECT_TRUE(Shows(5, 5, TileOf(1)));
    // Escape takes the preview away and leaves the map as it was.
    input.Escape();
    EXPECT_TRUE(ShowsTheMap());
    Release(Left, CtrlShift, At(4, 4));
    EXPECT_TRUE(SameBytes(before));
    EXPECT_EQ(history.UndoSteps(), 0u);
}

TEST_F(TerrainGesturesTest, PicksChooseTheTerrainAndTheMiddleButtonCapturesNothing) {
    map.Cell(2, 2) = TileOf(1);  // Water at the top-left corner only
    map.Cell(3, 2) = Foreign;
    DrawMap();
    TerrainOn();
    // A pick in the tile's top-left quarter chooses Water, elsewhere Grass.
    Press(Middle, None, QPointF(2 * 32 + 20, 2 * 32 + 20));
    MoveTo(Middle, None, At(6, 6));
    Release(Middle, None, At(6, 6));
    EXPECT_EQ(input.Terrain().Colour(), Grass);
    EXPECT_EQ((MapCell{state.SelTileX, state.SelTileY, 1}), TileOf(1));
    EXPECT_EQ(input.HeldStamp(), nullptr) << "no capture while terrain painting is on";
    // A tile in no set is picked, but the terrain stays.
    Click(Middle, None, QPointF(2 * 32 + 5, 2 * 32 + 5));
    Click(Middle, None, At(3, 2));
    EXPECT_EQ((MapCell{state.SelTileX, state.SelTileY, 1}), Foreign);
    EXPECT_EQ(input.Terrain().Colour(), Water);
    // The palette's pick, and a pick in Normal Paint, choose it as well.
    input.ChooseTerrain(TileOf(0), 30, 30);
    EXPECT_EQ(input.Terrain().Colour(), Grass);
    input.ToggleTerrain();
    Click(Middle, None, QPointF(2 * 32 + 5, 2 * 32 + 5));
    EXPECT_EQ(input.Terrain().Colour(), Water);
}

TEST_F(TerrainGesturesTest, CtrlMiddleAndTheRightButtonWorkAsInNormalPaint) {
    map.Cell(8, 8) = Foreign;
    state.SelTileX = TileOf(15).TileX;
    state.SelTileY = TileOf(15).TileY;
    TerrainOn();
    Click(Middle, Ctrl, At(5, 5));  // replace-all of Grass tile 0
    EXPECT_EQ(map.Cell(0, 0), TileOf(15));
    EXPECT_EQ(map.Cell(8, 8), Foreign);
    Click(mouse_button::Right, None, At(5, 5));
    EXPECT_EQ(host.menus, 1);
}

TEST_F(TerrainGesturesTest, UnmatchedCellsAreOutlinedUntilTheNextGesture) {
    TerrainSet apart("apart", {{"A", 1}, {"B", 1}});
    apart.AddTile({0, 0, {1, 1, 1, 1}, 1});
    apart.AddTile({32, 0, {2, 2, 2, 2}, 1});
    input.SetTerrain({apart}, "");
    TerrainOn();
    input.ChooseTerrain({32, 0, 1}, 0, 0);
    host.overlay = QRect();
    Click(Left, None, At(5, 5));
    EXPECT_EQ(input.Terrain().Unmatched().size(), 8u);
    EXPECT_TRUE(host.overlay.contains(QRect(4 * 32, 4 * 32, 96, 96))) << "the outlines were drawn";
    EXPECT_EQ(map.Cell(5, 5), (MapCell{32, 0, 1}));
    EXPECT_EQ(map.Cell(4, 4), (MapCell{0, 0, 1}));
    // A command that changes the map (undo) takes the outlines away too.
    Undo();
    EXPECT_TRUE(input.Terrain().Unmatched().empty());
    Click(Left, None, At(5, 5));
    EXPECT_EQ(input.Terrain().Unmatched().size(), 8u);
    // A gesture that changes nothing is no step, and takes the outlines away.
    const std::size_t steps = history.UndoSteps();
    input.ChooseTerrain({0, 0, 1}, 0, 0);
    Click(Left, None, At(15, 15));
    EXPECT_TRUE(input.Terrain().Unmatched().empty());
    EXPECT_EQ(history.UndoSteps(), steps);
}

// At every cell size the gestures, the preview, the outlines and the pick
// find the cell under the pointer as the view draws it.
TEST_F(TerrainGesturesTest, TerrainPaintingWorksAtEveryCellSize) {
    TerrainSet apart("apart", {{"A", 1}, {"B", 1}});
    apart.AddTile({0, 0, {1, 1, 1, 1}, 1});
    apart.AddTile({32, 0, {2, 2, 2, 2}, 1});
    const QRgb red = qRgb(255, 0, 0);
    struct Case {
        int size;
        QPoint first;
    };
    for (const Case& c : {Case{32, {3, 2}}, Case{16, {20, 9}}, Case{8, {15, 1}}, Case{4, {0, 0}}}) {
        const std::string where = std::to_string(c.size) + " px";
        const int s = c.size;
        // The middle of view cell (column, row), and a point in one of its
        // quarters.
        const auto at = [s](int column, int row, double dx = 0.5, double dy = 0.5) {
            return QPointF((column + dx) * s, (row + dy) * s);
        };
        const auto cell = [&c](int column, int row) { return CellPlace{column + c.first.x(), row + c.first.y()}; };
        input.SetTerrain({Shore()}, "");
        input.ChooseTerrain(TileOf(15), 0, 0);
        map.Fill(0, 0);
        history = EditHistory();
        host.MoveView(ViewPlace{*ViewScale::OfSize(s), c.first.x(), c.first.y()});
        ASSERT_EQ(view.Scale().CellSize(), s);
        if (state.CurrentTool != TerrainPaintTool) TerrainOn();

        // A press paints the cell under the pointer.
        Map before = map;
        Click(Left, None, at(5, 4));
        EXPECT_EQ(CornersAt(cell(5, 4).column, cell(5, 4).row), (Corners{Water, Water, Water, Water})) << where;
        EXPECT_EQ(CellsChangedFrom(before), 9) << where;
        EXPECT_EQ(canvas.Image(), FullRedraw()) << where;

        // A rectangle's preview is what the release writes.
        map.Fill(0, 0);
        DrawMap();
        Press(Left, CtrlShift, at(8, 6));
        MoveTo(Left, CtrlShift, at(12, 9));
        const QImage preview = canvas.Image();
        Release(Left, CtrlShift, at(12, 9));
        Map expected = StandardMap();
        expected.Fill(0, 0);
        TerrainPainter(set, Water).PaintCells(expected, RectangleCells(cell(8, 6), cell(12, 9)));
        EXPECT_TRUE(SameBytes(expected)) << where;
        EXPECT_EQ(canvas.Image(), preview) << where;
        EXPECT_EQ(canvas.Image(), FullRedraw()) << where;

        // A middle pick chooses the corner of the quarter it lands in: tile 1
        // has Water at its top-left corner only.
        map.Cell(cell(2, 2).column, cell(2, 2).row) = TileOf(1);
        DrawMap();
        Click(Middle, None, at(2, 2, 0.75, 0.25));
        EXPECT_EQ(input.Terrain().Colour(), Grass) << where;
        Click(Middle, None, at(2, 2, 0.25, 0.25));
        EXPECT_EQ(input.Terrain().Colour(), Water) << where;
        Click(Middle, None, at(2, 2, 0.25, 0.75));
        EXPECT_EQ(input.Terrain().Colour(), Grass) << where;

        // The red outlines lie over the unmatched cells.
        input.SetTerrain({apart}, "");
        input.ChooseTerrain({32, 0, 1}, 0, 0);
        map.Fill(0, 0);
        DrawMap();
        host.overlay = QRect();
        Click(Left, None, at(5, 4));
        ASSERT_EQ(input.Terrain().Unmatched().size(), 8u) << where;
        EXPECT_TRUE(host.overlay.contains(QRect(4 * s, 3 * s, 3 * s, 3 * s))) << where;
        MoveTo(0, None, QPointF(-50, -50));  // the cursor square leaves the picture
        const QImage overlay = Overlay();
        for (const CellPlace& unmatched : input.Terrain().Unmatched()) {
            const QRect square = view.CellRect(unmatched.column, unmatched.row, c.first.x(), c.first.y());
            EXPECT_EQ(overlay.pixel(square.topLeft()), red) << where;
            EXPECT_EQ(overlay.pixel(square.bottomRight()), red) << where;
            EXPECT_NE(overlay.pixel(square.center()), red) << where << " the tile shows inside its outline";
        }
        // The painted cell in the middle, and the cells around the ring,
        // have no outline.
        for (const QPointF& clear : {at(5, 4), at(3, 4), at(7, 4), at(5, 2), at(5, 6)})
            EXPECT_NE(overlay.pixel(clear.toPoint()), red) << where;
        input.ToggleTerrain();
    }
}

}  // namespace
}  // namespace quelt
