// A left drag across the palette takes the tiles between its press and its
// release as the stamp a left press on the map paints; a click on the
// palette still picks one tile exactly as it did.
#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;

class PaletteDragTest : public EditorTest {
protected:
    QWidget* Palette() { return Tools().picDisplay(); }
    QWidget* Canvas() { return Main().CanvasWidget(); }
    static QPointF At(int column, int row) { return QPointF(column * 32 + 16.5, row * 32 + 16.5); }
    void DragOnPalette(QPointF from, QPointF to) {
        Press(Palette(), from);
        Move(Palette(), (from + to) / 2, Qt::LeftButton);
        Move(Palette(), to, Qt::LeftButton);
        Release(Palette(), to);
    }
    void ClickOnCanvas(QPointF at) {
        Press(Canvas(), at);
        Release(Canvas(), at);
    }
};

TEST_F(PaletteDragTest, ADragTakesTheTilesBetweenAsTheStampALeftPressPaints) {
    Tools().HScroll1()->setValue(2);
    Press(Palette(), QPointF(40, 8));
    Move(Palette(), QPointF(110, 70), Qt::LeftButton);
    // While the button is held the palette outlines the tiles it spans.
    const QImage shown = Palette()->grab().toImage();
    EXPECT_EQ(shown.pixel(32, 40), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(127, 40), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(64, 40), FixtureColour(2 * 32 + 64, 40)) << "inside the outline, the tiles";
    Release(Palette(), QPointF(110, 70));

    // The press picked its tile, as a click does; the drag took tileset
    // columns 3..5 of rows 0..2.
    EXPECT_EQ(State().SelTileX, 96);
    EXPECT_EQ(State().SelTileY, 0);
    const Stamp* stamp = Main().HeldStamp();
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->Columns(), 3);
    EXPECT_EQ(stamp->Rows(), 3);
    EXPECT_TRUE(Palette()->grab().toImage().pixel(32, 40) == FixtureColour(96, 40)) << "the outline is gone";

    ClickOnCanvas(At(4, 4));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(GetMap().Cell(4 + c, 4 + r), (MapCell{int16_t(96 + 32 * c), int16_t(32 * r), 1})) << c << "," << r;
    EXPECT_EQ(program->History().UndoSteps(), 1u);
}

TEST_F(PaletteDragTest, AClickStillPicksOneTileAndDropsAHeldStamp) {
    DragOnPalette(QPointF(5, 5), QPointF(70, 5));
    ASSERT_NE(Main().HeldStamp(), nullptr);
    // A click, and one that slipped over a tile's border, pick one tile.
    for (const QPointF& release : {QPointF(40, 40), QPointF(33, 40)}) {
        const QPointF press(release.x() < 35 ? 31 : 40, 40);
        Press(Palette(), press);
        Release(Palette(), release);
        EXPECT_EQ(Main().HeldStamp(), nullptr);
        EXPECT_EQ(State().SelTileX, press.x() < 32 ? 0 : 32);
        EXPECT_EQ(State().SelTileY, 32);
        EXPECT_EQ(Tools().Selected().Pixel(3, 3), FixtureColour(State().SelTileX + 3, 35));
    }
    ClickOnCanvas(At(2, 2));
    EXPECT_EQ(GetMap().Cell(2, 2), (MapCell{0, 32, 1}));
    EXPECT_EQ(GetMap().Cell(3, 2), EmptyCell);
}

}  // namespace
}  // namespace quelt
