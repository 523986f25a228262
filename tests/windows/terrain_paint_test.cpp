// Terrain painting in the running editor, through real key and mouse events:
// Tiles.tsx read beside Tiles.bmp at start, T and Ctrl+N, the tool label,
// the message when there is no terrain, a palette pick choosing the terrain
// and the left gestures painting it, each one undo step.
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;

constexpr Qt::KeyboardModifiers NoKeys = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Tiles.tsx for the 320 x 96 fixture tileset (10 tiles a row): a complete
// corner set of Grass (1) and Water (2) on tiles 0 to 15, tile n having
// Water at the corners whose bits are set in n (1 top-left, 2 top-right,
// 4 bottom-right, 8 bottom-left).
std::string ShoreTsx() {
    std::string tsx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="Tiles" tilewidth="32" tileheight="32" tilecount="30" columns="10">
 <image source="Tiles.bmp" width="320" height="96"/>
 <wangsets>
  <wangset name="Shore" type="corner" tile="-1">
   <wangcolor name="Grass" color="#00ff00" tile="0" probability="1"/>
   <wangcolor name="Water" color="#0000ff" tile="15" probability="1"/>
)";
    for (int n = 0; n < 16; ++n) {
        const auto at = [n](int bit) { return std::to_string(n >> bit & 1 ? 2 : 1); };
        // top, top-right, right, bottom-right, bottom, bottom-left, left, top-left
        tsx += "   <wangtile tileid=\"" + std::to_string(n) + "\" wangid=\"0," + at(1) + ",0," + at(2) + ",0," + at(3) +
               ",0," + at(0) + "\"/>\n";
    }
    return tsx + "  </wangset>\n </wangsets>\n</tileset>\n";
}

MapCell TileOf(int id) { return {static_cast<int16_t>(id % 10 * 32), static_cast<int16_t>(id / 10 * 32), CellUsed}; }

class TerrainPaintTest : public EditorTest {
protected:
    void SetUp() override {
        WriteTileset(320, 96);
        if (!tsx.empty()) std::ofstream(dir / "Tiles.tsx", std::ios::binary) << tsx;
        ASSERT_TRUE(StartProgram());
        Settle();
    }

    QWidget* Canvas() { return Main().CanvasWidget(); }
    static QPointF At(int column, int row) { return QPointF(column * 32 + 16.5, row * 32 + 16.5); }
    // A key as the window system delivers it: to the widget with the focus
    // (a scroll bar, from the start on), which passes on what it does not use.
    void Key(Qt::Key key, Qt::KeyboardModifiers keys = NoKeys) {
        QApplication::setActiveWindow(&Main());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), &Main());
        QTest::keyClick(focus, key, keys);
        Settle();
    }
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys) {
        QMouseEvent event(type, at, Canvas()->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(Canvas(), &event);
    }
    void Drag(Qt::KeyboardModifiers keys, std::vector<QPointF> path) {
        Mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton, keys);
        for (QPointF p : path) Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton, keys);
        Settle();
    }
    // A wheel turn over canvas position `at`, as it reaches the main window
    // from the canvas under the pointer.
    void Wheel(QPoint angle, Qt::KeyboardModifiers keys, QPointF at) {
        const QPointF inWindow = Canvas()->mapTo(&Main(), at);
        QWheelEvent event(inWindow, Main().mapToGlobal(inWindow), QPoint(), angle, Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Main(), &event);
        Settle();
    }
    // The canvas as a full redraw at the view's place and size draws it.
    QImage FullRedraw() {
        Surface fresh(Main().Canvas().Width(), Main().Canvas().Height(), Main().Canvas().Background());
        EditorState state;
        MapView view(GetMap(), state, fresh, Main().Tiles());
        view.SetScale(Main().Scale());
        view.DrawMap(Main().HScroll1()->value(), Main().VScroll1()->value());
        return fresh.Image();
    }
    std::string ToolLabel() { return Tools().LabelSelectedTool()->text().toStdString(); }
    int CellsChangedFrom(const Map& before) {
        int changed = 0;
        for (std::size_t i = 0; i < GetMap().Cells().size(); ++i) changed += GetMap().Cells()[i] != before.Cells()[i];
        return changed;
    }

    std::string tsx = ShoreTsx();
};

// A program folder whose name is no UTF-8 (Latin-1 "é") holds Tiles.bmp,
// Tiles.tsx and the editor: T paints terrain there as anywhere.
TEST_F(TerrainPaintTest, AFolderNamedInLatin1PaintsTerrain) {
    program.reset();
    const std::string folder = dir.path().string() + "/karte\xe9";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::filesystem::copy_file(dir / "Tiles.bmp", folder + "/Tiles.bmp");
    std::ofstream(folder + "/Tiles.tsx", std::ios::binary) << tsx;
    program = std::make_unique<Program>(dialogs, folder, [this](int code) { endStatus = code; });
    ASSERT_TRUE(program->Start());
    Settle();
    ASSERT_TRUE(Main().Terrain().Usable()) << Main().Terrain().Problem();
    Key(Qt::Key_F, Ctrl);
    Key(Qt::Key_T);
    Press(Tools().picDisplay(), QPointF(5 * 32 + 5, 32 + 5));  // tile 15, all Water
    Settle();
    const Map before = GetMap();
    Drag(NoKeys, {At(3, 3)});
    EXPECT_EQ(CellsChangedFrom(before), 9) << "the cell and its eight neighbours, on Grass";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TerrainPaintTest, TAndCtrlNTurnTerrainPaintingOnAndOff) {
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    Key(Qt::Key_T);
    EXPECT_EQ(State().CurrentTool, "Terrain Paint");
    EXPECT_EQ(ToolLabel(), "Terrain Paint: Grass");
    Key(Qt::Key_T);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    Key(Qt::Key_T);
    Key(Qt::Key_N, Ctrl);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    // With the tool window active, as after a palette pick, T works as the
    // menus' shortcuts do.
    QApplication::setActiveWindow(&Tools());
    QTest::keyClick(&Tools(), Qt::Key_T);
    Settle();
    EXPECT_EQ(ToolLabel(), "Terrain Paint: Grass");
    EXPECT_TRUE(dialogs.messages.empty());
}

// While terrain painting is on, the tool label names the terrain and the
// Selected Tile box shows the terrain's own tile (a tile of that one colour)
// rather than the tile picked; back in Normal Paint both are as before.
TEST_F(TerrainPaintTest, TheToolWindowShowsTheTerrainBeingPainted) {
    const auto boxShows = [this](int id) {
        return Tools().Selected().Image() == Tools().Storage().Image().copy(id % 10 * 32, id / 10 * 32, 32, 32);
    };
    Press(Tools().picDisplay(), QPointF(32 + 5, 32 + 5));  // tile 11: Water at its top-left corner
    Settle();
    EXPECT_TRUE(boxShows(11));
    Key(Qt::Key_T);
    EXPECT_EQ(ToolLabel(), "Terrain Paint: Water") << "the pick before T chose Water";
    EXPECT_TRUE(boxShows(15)) << "all four corners Water";
    Press(Tools().picDisplay(), QPointF(5, 32 + 5));  // tile 10's top-left quarter: Grass
    Settle();
    EXPECT_EQ(ToolLabel(), "Terrain Paint: Grass");
    EXPECT_TRUE(boxShows(0)) << "all four corners Grass";
    Key(Qt::Key_T);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    EXPECT_TRUE(boxShows(10));
}

// D and T lead from one tool to the other; T drops a held stamp as it does
// from Normal Paint, Ctrl+N ends either.
TEST_F(TerrainPaintTest, DAndTLeaveEachOtherAsTheyLeaveNormalPaint) {
    Main().HoldStamp(Stamp::OfCells(1, 1, {{32, 0, 1}}));
    Key(Qt::Key_D);
    EXPECT_EQ(ToolLabel(), "Random Paint");
    ASSERT_NE(Main().HeldStamp(), nullptr);
    Key(Qt::Key_T);
    EXPECT_EQ(ToolLabel(), "Terrain Paint: Grass");
    EXPECT_EQ(Main().HeldStamp(), nullptr);
    Key(Qt::Key_D);
    EXPECT_EQ(ToolLabel(), "Random Paint");
    Key(Qt::Key_N, Ctrl);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
}

TEST_F(TerrainPaintTest, TheGesturesPaintThePickedTerrainOneStepEach) {
    // Grass everywhere, then Water picked from the palette: tile 11 (palette
    // cell 1, 1) has Water at its top-left corner.
    Key(Qt::Key_F, Ctrl);
    Key(Qt::Key_T);
    Press(Tools().picDisplay(), QPointF(32 + 5, 32 + 5));
    Settle();
    ASSERT_EQ((MapCell{State().SelTileX, State().SelTileY, 1}), TileOf(11));
    struct Case {
        const char* what;
        Qt::KeyboardModifiers keys;
        std::vector<QPointF> path;
        int changed;
    };
    const Case cases[] = {
        {"click", NoKeys, {At(5, 5)}, 9},
        {"drag", NoKeys, {At(2, 2), At(4, 2)}, 5 * 3},
        {"line", Shift, {At(2, 8), At(9, 8)}, 10 * 3},
        {"rectangle", CtrlShift, {At(3, 3), At(12, 12)}, 12 * 12},
        {"flood", Ctrl, {At(10, 10)}, 93 * 65},
    };
    for (const Case& c : cases) {
        const Map before = GetMap();
        const std::size_t steps = program->History().UndoSteps();
        Drag(c.keys, c.path);
        EXPECT_EQ(CellsChangedFrom(before), c.changed) << c.what;
        EXPECT_EQ(program->History().UndoSteps(), steps + 1) << c.what;
        EXPECT_EQ(GetMap().Cell(c.path.front().x() / 32, c.path.front().y() / 32), TileOf(15)) << c.what;
        Key(Qt::Key_Z, Ctrl);
        EXPECT_EQ(CellsChangedFrom(before), 0) << c.what;
    }
}

// A Ctrl+click on a tile in no set paints the terrain into the cells that
// hold that tile, and the cells around them join it: one step.
TEST_F(TerrainPaintTest, ACtrlClickOnATileInNoSetPaintsItsRegion) {
    Key(Qt::Key_F, Ctrl);  // Grass everywhere
    Key(Qt::Key_T);
    Press(Tools().picDisplay(), QPointF(32 + 5, 32 + 5));  // Water
    Settle();
    for (int row = 4; row < 7; ++row)
        for (int column = 4; column < 7; ++column) GetMap().Cell(column, row) = TileOf(25);  // in no set
    const Map before = GetMap();
    const std::size_t steps = program->History().UndoSteps();
    Drag(Ctrl, {At(5, 5)});
    EXPECT_EQ(CellsChangedFrom(before), 5 * 5) << "the 3 x 3 cells and the ring around them";
    EXPECT_EQ(GetMap().Cell(5, 5), TileOf(15));
    EXPECT_EQ(program->History().UndoSteps(), steps + 1);
    Key(Qt::Key_Z, Ctrl);
    EXPECT_EQ(CellsChangedFrom(before), 0);
}

// Any change of tool ends the gesture in progress: the rest of that drag
// paints nothing, with the old tool or the new, and its release writes
// nothing; what a stroke painted before the change stays, as one step.
TEST_F(TerrainPaintTest, AChangeOfToolEndsTheGestureInProgress) {
    struct Case {
        const char* what;
        bool terrainFirst;              // Terrain Paint at the press
        Qt::KeyboardModifiers keys;     // of the drag
        Qt::Key key;                    // the tool key, pressed after the drag's second cell
        Qt::KeyboardModifiers keyMods;
        int changed;                    // cells the drag leaves changed
        std::size_t steps;
        const char* label;
    };
    const Case cases[] = {
        {"T during a plain drag", false, NoKeys, Qt::Key_T, NoKeys, 2, 1, "Terrain Paint: Water"},
        {"Ctrl+N during a terrain line", true, Shift, Qt::Key_N, Ctrl, 0, 0, "Normal Paint"},
        {"T during a terrain rectangle", true, CtrlShift, Qt::Key_T, NoKeys, 0, 0, "Normal Paint"},
    };
    for (const Case& c : cases) {
        Press(Tools().picDisplay(), QPointF(5, 5));  // tile 0, Grass
        Settle();
        Key(Qt::Key_F, Ctrl);  // Grass everywhere
        if (c.terrainFirst) Key(Qt::Key_T);
        // Tile 11 (palette cell 1, 1), and from its top-left quarter Water.
        Press(Tools().picDisplay(), QPointF(32 + 5, 32 + 5));
        Settle();
        const Map before = GetMap();
        const std::size_t steps = program->History().UndoSteps();
        Mouse(QEvent::MouseButtonPress, At(2, 3), Qt::LeftButton, Qt::LeftButton, c.keys);
        Mouse(QEvent::MouseMove, At(3, 3), Qt::NoButton, Qt::LeftButton, c.keys);
        Key(c.key, c.keyMods);
        EXPECT_EQ(ToolLabel(), c.label) << c.what;
        for (const QPointF& at : {At(4, 3), At(6, 5)}) Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, c.keys);
        Mouse(QEvent::MouseButtonRelease, At(6, 5), Qt::LeftButton, Qt::NoButton, c.keys);
        Settle();
        EXPECT_EQ(CellsChangedFrom(before), c.changed) << c.what;
        EXPECT_EQ(program->History().UndoSteps(), steps + c.steps) << c.what;
        EXPECT_EQ(Main().Canvas().Image(), FullRedraw()) << c.what;
        // The next drag paints with the new tool.
        Drag(NoKeys, {At(8, 8)});
        EXPECT_EQ(program->History().UndoSteps(), steps + c.steps + 1) << c.what;
        if (ToolLabel().rfind("Terrain Paint", 0) == 0) Key(Qt::Key_T);
    }
}

// At 8 px, reached with two notches of Ctrl+wheel toward the user, the
// gestures paint the terrain at the cells under the pointer, and a middle
// pick chooses the terrain by the quarter of the 8 px cell it lands in.
TEST_F(TerrainPaintTest, TheGesturesPaintTheCellsUnderThePointerAt8Px) {
    Key(Qt::Key_F, Ctrl);  // Grass everywhere
    Wheel(QPoint(0, -2 * 120), Ctrl, QPointF(0, 0));
    ASSERT_EQ(Main().Scale().CellSize(), 8);
    ASSERT_EQ(Main().HScroll1()->value(), 0);
    Key(Qt::Key_T);
    const auto at8 = [](int column, int row) { return QPointF(column * 8 + 4.5, row * 8 + 4.5); };
    // A middle pick in the bottom-right quarter of tile 11 (Water at its
    // top-left corner only) chooses Grass, which paints nothing on Grass; one
    // in its top-left quarter chooses Water. The pick reads the map.
    const auto pick = [this](QPointF at) {
        GetMap().Cell(60, 40) = TileOf(11);
        Mouse(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton, NoKeys);
        Mouse(QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton, NoKeys);
        GetMap().Cell(60, 40) = TileOf(0);
        Settle();
    };
    pick(QPointF(60 * 8 + 6, 40 * 8 + 6));
    const std::size_t before = program->History().UndoSteps();
    Drag(NoKeys, {at8(70, 50)});
    EXPECT_EQ(program->History().UndoSteps(), before) << "Grass was chosen";
    pick(QPointF(60 * 8 + 1, 40 * 8 + 1));
    const Map grass = GetMap();
    struct Case {
        const char* what;
        Qt::KeyboardModifiers keys;
        std::vector<QPointF> path;
        int changed;
    };
    const Case cases[] = {
        {"click", NoKeys, {at8(70, 50)}, 9},
        {"line", Shift, {at8(20, 8), at8(60, 8)}, 43 * 3},
        {"rectangle", CtrlShift, {at8(30, 20), at8(39, 29)}, 12 * 12},
    };
    for (const Case& c : cases) {
        const std::size_t steps = program->History().UndoSteps();
        Drag(c.keys, c.path);
        EXPECT_EQ(CellsChangedFrom(grass), c.changed) << c.what;
        EXPECT_EQ(program->History().UndoSteps(), steps + 1) << c.what;
        const QPoint first(static_cast<int>(c.path.front().x()) / 8, static_cast<int>(c.path.front().y()) / 8);
        EXPECT_EQ(GetMap().Cell(first.x(), first.y()), TileOf(15)) << c.what;
        EXPECT_EQ(Main().Canvas().Image(), FullRedraw()) << c.what;
        Key(Qt::Key_Z, Ctrl);
        EXPECT_EQ(CellsChangedFrom(grass), 0) << c.what;
    }
}

// The default tileset as the build draws it, with its Tiles.tsx: the ground
// corner set paints, whatever the file's other sets are.
class DefaultTilesetTerrainTest : public TerrainPaintTest {
protected:
    void SetUp() override {
        const std::filesystem::path built = QCoreApplication::applicationDirPath().toStdString();
        for (const char* name : {"Tiles.bmp", "Tiles.tsx"})
            std::filesystem::copy_file(built / name, dir / name, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(StartProgram());
        Settle();
    }
};

TEST_F(DefaultTilesetTerrainTest, ItsGroundTerrainPaints) {
    Key(Qt::Key_F, Ctrl);  // the selected tile 0, Grass, everywhere
    Key(Qt::Key_T);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(ToolLabel().rfind("Terrain Paint", 0), 0u) << ToolLabel();
    Press(Tools().picDisplay(), QPointF(2 * 32 + 5, 5));  // tile 2, Water
    Settle();
    const Map grass = GetMap();
    Drag(NoKeys, {At(5, 5)});
    EXPECT_EQ(CellsChangedFrom(grass), 9);  // the cell and its shore
    const MapCell water = GetMap().Cell(5, 5);
    EXPECT_TRUE(water == TileOf(2) || water == TileOf(87)) << "water or its variant: " << water.TileX << ", "
                                                           << water.TileY;
    Key(Qt::Key_Z, Ctrl);
    EXPECT_EQ(CellsChangedFrom(grass), 0);
}

// A terrain name too long for the tool label at its own font ("Dirt path")
// is set smaller so that the whole name shows; Normal Paint keeps the font.
TEST_F(DefaultTilesetTerrainTest, TheToolLabelShowsALongTerrainNameWhole) {
    QLabel* label = Tools().LabelSelectedTool();
    const QFont own = label->font();
    Key(Qt::Key_T);
    GetMap().Cell(3, 3) = TileOf(5);  // dirt path
    Mouse(QEvent::MouseButtonPress, At(3, 3), Qt::MiddleButton, Qt::MiddleButton, NoKeys);
    Mouse(QEvent::MouseButtonRelease, At(3, 3), Qt::MiddleButton, Qt::NoButton, NoKeys);
    Settle();
    ASSERT_EQ(ToolLabel(), "Terrain Paint: Dirt path");
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
    Key(Qt::Key_T);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    EXPECT_EQ(label->font(), own);
}

// The pointer resting on a red-outlined cell shows why no tile matches it.
// A dirt path led down to a beach one cell wide leaves no room for the Grass
// that joins Dirt path to Sand: the cells beside its end stay unmatched.
TEST_F(DefaultTilesetTerrainTest, ARedOutlinedCellTellsWhyInATooltip) {
    Key(Qt::Key_F, Ctrl);  // Grass everywhere
    Key(Qt::Key_T);
    // A middle pick on a cell holding the terrain's plain tile chooses it;
    // the pick reads the map, whose cell is then put back.
    const auto choose = [this](int tile) {
        GetMap().Cell(18, 13) = TileOf(tile);
        Mouse(QEvent::MouseButtonPress, At(18, 13), Qt::MiddleButton, Qt::MiddleButton, NoKeys);
        Mouse(QEvent::MouseButtonRelease, At(18, 13), Qt::MiddleButton, Qt::NoButton, NoKeys);
        GetMap().Cell(18, 13) = TileOf(0);
        Settle();
    };
    choose(2);
    Drag(CtrlShift, {At(0, 6), At(15, 9)});
    choose(4);
    Drag(Shift, {At(0, 5), At(15, 5)});
    choose(5);
    Drag(Shift, {At(5, 1), At(5, 5)});
    ASSERT_EQ(ToolLabel(), "Terrain Paint: Dirt path");
    const auto rest = [this](QPointF at) {
        QHelpEvent help(QEvent::ToolTip, at.toPoint(), Canvas()->mapToGlobal(at.toPoint()));
        QApplication::sendEvent(Canvas(), &help);
    };
    // A tooltip that is not wanted goes away (Qt hides it on a timer of its own).
    const auto tipGoes = [] { return testing::RunUntilQuiet([] { return QToolTip::isVisible(); }); };
    rest(At(4, 5));
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "no tile joins Dirt path and Sand");
    rest(At(10, 2));
    EXPECT_TRUE(tipGoes()) << "a cell without an outline";
    rest(At(4, 5));
    ASSERT_TRUE(QToolTip::isVisible());
    Key(Qt::Key_T);
    rest(At(4, 5));
    EXPECT_TRUE(tipGoes()) << "terrain painting is off: no outlines";
}

// The default tileset's fence: tile 90 + mask - 1 is fenced at the edges
// whose bits are set in the mask (1 top, 2 right, 4 bottom, 8 left).
constexpr int FenceTile = 90;
constexpr unsigned Top = 1, Right = 2, Bottom = 4, Left = 8;
MapCell Fence(unsigned mask) { return TileOf(FenceTile + int(mask) - 1); }

class FenceTest : public DefaultTilesetTerrainTest {
protected:
    void SetUp() override {
        DefaultTilesetTerrainTest::SetUp();
        Key(Qt::Key_F, Ctrl);  // the selected tile 0, Grass, everywhere
        Key(Qt::Key_T);
        ChooseByPick(Fence(Top), QPointF(16, 3));
        ASSERT_EQ(ToolLabel(), "Terrain Paint: Fence");
    }
    // A middle pick at (x, y) in a cell holding `tile`, put there for the
    // pick and taken away after it.
    void ChooseByPick(const MapCell& tile, QPointF inTile) {
        const MapCell kept = GetMap().Cell(18, 13);
        GetMap().Cell(18, 13) = tile;
        const QPointF at(18 * 32 + inTile.x(), 13 * 32 + inTile.y());
        Mouse(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton, NoKeys);
        Mouse(QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton, NoKeys);
        GetMap().Cell(18, 13) = kept;
        Settle();
    }
};

// Every gesture joins the cells of its path by their shared edges, and each
// cell it reached takes the piece its four edges need; nothing else changes.
TEST_F(FenceTest, TheGesturesJoinTheCellsOfTheirPath) {
    struct Piece {
        CellPlace cell;
        unsigned mask;
    };
    struct Case {
        const char* what;
        Qt::KeyboardModifiers keys;
        std::vector<QPointF> path;
        int changed;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"a Shift line over 10 cells: two ends and eight straight pieces",
         Shift,
         {At(2, 12), At(6, 11), At(11, 12)},
         10,
         {{{2, 12}, Right}, {{3, 12}, Left | Right}, {{10, 12}, Left | Right}, {{11, 12}, Left}}},
        {"a 10 x 8 Ctrl+Shift rectangle fences its 32 border cells",
         CtrlShift,
         {At(2, 2), At(11, 9)},
         32,
         {{{2, 2}, Right | Bottom},
          {{11, 2}, Bottom | Left},
          {{2, 9}, Top | Right},
          {{11, 9}, Top | Left},
          {{5, 2}, Left | Right},
          {{2, 5}, Top | Bottom}}},
        {"a drag that turns a corner gets a corner piece there",
         NoKeys,
         {At(2, 2), At(5, 2), At(5, 5)},
         7,
         {{{2, 2}, Right}, {{5, 2}, Left | Bottom}, {{5, 5}, Top}}},
        {"a diagonal step goes through the cell beside it in the row it starts from",
         NoKeys,
         {At(2, 2), At(3, 3)},
         3,
         {{{2, 2}, Right}, {{3, 2}, Left | Bottom}, {{3, 3}, Top}}},
        {"a click joins the cell to the neighbour whose edge is nearest",
         NoKeys,
         {QPointF(5 * 32 + 28, 5 * 32 + 16)},
         2,
         {{{5, 5}, Right}, {{6, 5}, Left}}},
        {"a Ctrl+click does what a click does",
         Ctrl,
         {QPointF(5 * 32 + 16, 5 * 32 + 30)},
         2,
         {{{5, 5}, Bottom}, {{5, 6}, Top}}},
    };
    for (const Case& c : cases) {
        const Map before = GetMap();
        const std::size_t steps = program->History().UndoSteps();
        Drag(c.keys, c.path);
        EXPECT_EQ(CellsChangedFrom(before), c.changed) << c.what;
        for (const Piece& piece : c.pieces)
            EXPECT_EQ(GetMap().Cell(piece.cell.column, piece.cell.row), Fence(piece.mask))
                << c.what << ": column " << piece.cell.column << ", row " << piece.cell.row;
        EXPECT_EQ(program->History().UndoSteps(), steps + 1) << c.what;
        EXPECT_EQ(Main().Canvas().Image(), FullRedraw()) << c.what;
        Key(Qt::Key_Z, Ctrl);
        EXPECT_EQ(CellsChangedFrom(before), 0) << c.what;
    }
}

// At 8 px cells, and with a brush of 3 cells, a Shift line and a drag still
// lay their pieces along the cells under the pointer, one cell wide.
TEST_F(FenceTest, At8PxWithABrushTheGesturesLayOneCellWidePieces) {
    Wheel(QPoint(0, -2 * 120), Ctrl, QPointF(0, 0));
    ASSERT_EQ(Main().Scale().CellSize(), 8);
    Key(Qt::Key_BracketRight);
    Key(Qt::Key_BracketRight);
    const auto at8 = [](int column, int row) { return QPointF(column * 8 + 4.5, row * 8 + 4.5); };
    const Map before = GetMap();
    Drag(Shift, {at8(20, 30), at8(29, 30)});
    EXPECT_EQ(CellsChangedFrom(before), 10);
    EXPECT_EQ(GetMap().Cell(20, 30), Fence(Right));
    EXPECT_EQ(GetMap().Cell(25, 30), Fence(Left | Right));
    EXPECT_EQ(GetMap().Cell(29, 30), Fence(Left));
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    // A drag along another row, cell by cell.
    std::vector<QPointF> path;
    for (int column = 20; column < 30; ++column) path.push_back(at8(column, 40));
    const Map lined = GetMap();
    Drag(NoKeys, path);
    EXPECT_EQ(CellsChangedFrom(lined), 10);
    EXPECT_EQ(GetMap().Cell(25, 40), Fence(Left | Right));
}

// A Shift line's preview shows the pieces before the release writes them.
TEST_F(FenceTest, ALinesPreviewShowsItsPieces) {
    const Map before = GetMap();
    Mouse(QEvent::MouseButtonPress, At(2, 4), Qt::LeftButton, Qt::LeftButton, Shift);
    Mouse(QEvent::MouseMove, At(8, 4), Qt::NoButton, Qt::LeftButton, Shift);
    Settle();
    EXPECT_EQ(CellsChangedFrom(before), 0) << "the map waits for the release";
    const QImage shown = Main().Canvas().Image().copy(5 * 32, 4 * 32, 32, 32);
    const MapCell straight = Fence(Left | Right);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              Main().Tiles().Image().copy(straight.TileX, straight.TileY, 32, 32).convertToFormat(QImage::Format_RGB32));
    Mouse(QEvent::MouseButtonRelease, At(8, 4), Qt::LeftButton, Qt::NoButton, Shift);
    Settle();
    EXPECT_EQ(CellsChangedFrom(before), 7);
}

// The pick chooses the colour of the edge nearest the pointer; the Selected
// Tile box shows the colour's own tile, Tiles.tsx's <wangcolor tile>.
TEST_F(FenceTest, APickChoosesTheColourOfTheNearestEdge) {
    const auto boxShows = [this](const MapCell& tile) {
        return Tools().Selected().Image() == Tools().Storage().Image().copy(tile.TileX, tile.TileY, 32, 32);
    };
    EXPECT_TRUE(boxShows(Fence(Left | Right))) << "the fence's own tile, its straight piece";
    ChooseByPick(Fence(Top), QPointF(16, 29));
    EXPECT_EQ(ToolLabel(), "Terrain Paint: Grass") << "the bottom edge is grass";
    EXPECT_TRUE(boxShows(TileOf(0)));
    ChooseByPick(Fence(Top | Right | Bottom | Left), QPointF(3, 16));
    EXPECT_EQ(ToolLabel(), "Terrain Paint: Fence") << "a tile of one colour";
}

// Ctrl+T mends the whole map: a lone corner piece put down as a tile leaves
// two seams, which the mend closes by fencing its neighbours' shared edges,
// as one step; a second Ctrl+T finds nothing to mend and makes no step.
TEST_F(FenceTest, CtrlTMendsTheWholeMapAsOneStep) {
    Key(Qt::Key_T);  // Ctrl+T works in Normal Paint as well
    GetMap().Cell(16, 13) = Fence(Top | Right);
    // A block of plain water tiles, painted as tiles, gets its shore too.
    for (int row = 4; row < 8; ++row)
        for (int column = 4; column < 8; ++column) GetMap().Cell(column, row) = TileOf(2);
    const Map before = GetMap();
    const std::size_t steps = program->History().UndoSteps();
    Key(Qt::Key_T, Ctrl);
    EXPECT_EQ(GetMap().Cell(16, 12), Fence(Bottom));
    EXPECT_EQ(GetMap().Cell(17, 13), Fence(Left));
    EXPECT_EQ(GetMap().Cell(16, 13), Fence(Top | Right));
    EXPECT_EQ(CellsChangedFrom(before), 2 + 16 + 4) << "the two seams; the 16 cells beside the block, its 4 corners";
    EXPECT_EQ(program->History().UndoSteps(), steps + 1);
    EXPECT_EQ(Main().Canvas().Image(), FullRedraw());
    const Map mended = GetMap();
    Key(Qt::Key_T, Ctrl);
    EXPECT_EQ(CellsChangedFrom(mended), 0);
    EXPECT_EQ(program->History().UndoSteps(), steps + 1) << "nothing changed: no step";
    Key(Qt::Key_Z, Ctrl);
    EXPECT_EQ(CellsChangedFrom(before), 0);
}

class NoTerrainTest : public TerrainPaintTest {
protected:
    NoTerrainTest() { tsx.clear(); }
};

TEST_F(NoTerrainTest, TSaysThereIsNoTilesTsxAndChangesNothing) {
    Key(Qt::Key_T);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Terrain painting is not available: no Tiles.tsx beside Tiles.bmp.");
    EXPECT_EQ(dialogs.messages[0].title, MainWindow::Caption);
}

class BadTerrainTest : public TerrainPaintTest {
protected:
    BadTerrainTest() { tsx = R"(<tileset tilewidth="16" tileheight="16"><image source="Tiles.bmp"/></tileset>)"; }
};

TEST_F(BadTerrainTest, TheEditorStartsAndTSaysWhyTheFileIsNotUsed) {
    EXPECT_FALSE(endStatus.has_value());
    Key(Qt::Key_T);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Terrain painting is not available: Tiles.tsx: its tiles are 16 x 16 pixels, not 32 x 32.");
}

}  // namespace
}  // namespace quelt
