#include <QMenu>
#include <QScrollBar>

#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;

class MapPickTest : public EditorTest {
protected:
    QWidget* Canvas() { return Main().CanvasWidget(); }
    void MiddlePress(QPointF at) {
        Press(Canvas(), at, Qt::MiddleButton);
        Release(Canvas(), at, Qt::MiddleButton);
    }
    // The preview shows tileset tile (tx, ty), corners included.
    void ExpectPreview(int tx, int ty) {
        for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
            EXPECT_EQ(Tools().Selected().Pixel(x, y), FixtureColour(tx + x, ty + y)) << tx << "," << ty;
    }
};

TEST_F(MapPickTest, CellsWhoseTileIsNotWholeAndAlignedInTheTilesetPickNothing) {
    // The fixture tileset is 320 x 96: ten tile columns, three rows.
    const std::vector<MapCell> nothing{
        EmptyCell,          MapCell{64, 32, 0}, MapCell{64, 32, -1},  // empty, whatever the tile
        MapCell{33, 0, 1},  MapCell{32, 16, 1},                       // unaligned
        MapCell{320, 0, 1}, MapCell{0, 96, 1},  MapCell{-32, 0, 1},  MapCell{0, -32, 1}, MapCell{32767, 0, 1},
    };
    Tools().HScroll1()->setValue(2);
    Press(Tools().picDisplay(), QPointF(40, 40));  // tile (96, 32) from the palette
    ASSERT_EQ(State().SelTileX, 96);
    const QImage preview = Tools().Selected().Image();
    const std::vector<MapCell> map = GetMap().Cells();
    for (const MapCell& cell : nothing) {
        GetMap().Cell(5, 5) = cell;
        MiddlePress(QPointF(5 * 32 + 3, 5 * 32 + 3));
        EXPECT_EQ(State().SelTileX, 96) << cell.TileX << "," << cell.TileY << "," << cell.Used;
        EXPECT_EQ(State().SelTileY, 32);
        EXPECT_EQ(Tools().Selected().Image(), preview);
        EXPECT_EQ(Tools().HScroll1()->value(), 2);
    }
    GetMap().Cell(5, 5) = EmptyCell;
    EXPECT_EQ(GetMap().Cells(), map);
}

TEST_F(MapPickTest, APickSelectsTheTileUnderTheCursorAndScrollsThePaletteToIt) {
    GetMap().Cell(3 + 3, 2 + 1) = MapCell{288, 64, 1};  // the tileset's last column
    GetMap().Cell(3, 2) = MapCell{32, 0, 2};            // shown on the canvas: picked too
    GetMap().Cell(4, 2) = MapCell{128, 32, 1};
    Main().HScroll1()->setValue(3);
    Main().VScroll1()->setValue(2);
    const std::vector<MapCell> map = GetMap().Cells();

    struct Case {
        QPointF at;
        int tileX, tileY, paletteFirst;
    };
    for (const Case& c : {Case{{100.25, 40.5}, 288, 64, 6},  // scrolls right: columns 6..9
                          Case{{10, 10}, 32, 0, 1},          // scrolls left to column 1
                          Case{{40, 20}, 128, 32, 1}}) {     // column 4 is in sight already
        MiddlePress(c.at);
        EXPECT_EQ(State().SelTileX, c.tileX);
        EXPECT_EQ(State().SelTileY, c.tileY);
        ExpectPreview(c.tileX, c.tileY);
        EXPECT_EQ(Tools().HScroll1()->value(), c.paletteFirst);
        EXPECT_EQ(Tools().Palette().Pixel(0, 0), FixtureColour(c.paletteFirst * 32, 0));
    }
    // A pick changes neither the map, the view nor the history, and paints
    // what a palette pick would have selected.
    EXPECT_EQ(GetMap().Cells(), map);
    EXPECT_EQ(Main().HScroll1()->value(), 3);
    EXPECT_EQ(Main().Shape1().Colour(), QColor(0, 0, 255));
    EXPECT_EQ(program->History().UndoSteps(), 0u);
    Press(Canvas(), QPointF(300, 300));
    Release(Canvas(), QPointF(300, 300));
    EXPECT_EQ(GetMap().Cell(3 + 9, 2 + 9), (MapCell{128, 32, 1}));
}

TEST_F(MapPickTest, MiddleButtonOpensNoMenuAndItsDragPaintsNothing) {
    GetMap().Cell(1, 1) = MapCell{64, 0, 1};
    Press(Canvas(), QPointF(40, 40), Qt::MiddleButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Move(Canvas(), QPointF(100, 40), Qt::MiddleButton);
    Move(Canvas(), QPointF(130, 40), Qt::MiddleButton | Qt::LeftButton);
    Release(Canvas(), QPointF(130, 40), Qt::MiddleButton);
    EXPECT_EQ(UsedCells(), 1);
    EXPECT_EQ(State().SelTileX, 64);
    EXPECT_EQ(State().MouseX, 130.0f);
}

}  // namespace
}  // namespace quelt
