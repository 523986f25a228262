// A tileset taller than the palette's three rows: the wheel over the palette
// moves it by rows (Shift, or a sideways wheel, by columns through the scroll
// bar), picks take the row shown, and a pick from the map brings its tile in
// sight. A tileset of three rows behaves as it always did.
#include <QScrollBar>
#include <QWheelEvent>

#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;

constexpr int Notch = 120;

class PaletteRowsTest : public EditorTest {
protected:
    // The usual shape of a published sheet: 8 columns by 40 rows.
    void SetUp() override {
        WriteTileset(8 * 32, 40 * 32);
        ASSERT_TRUE(StartProgram());
    }

    void Wheel(int angleX, int angleY, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* palette = Tools().picDisplay();
        const QPointF at(60, 50);
        QWheelEvent event(at, palette->mapToGlobal(at), QPoint(), QPoint(angleX, angleY), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(palette, &event);
    }

    // The palette shows tileset column `column` and row `row` at its top-left
    // and the tiles to its bottom-right beside them.
    void ExpectPaletteAt(int column, int row) {
        EXPECT_EQ(Tools().HScroll1()->value(), column);
        EXPECT_EQ(Tools().PaletteRow(), row);
        EXPECT_EQ(Tools().Palette().Pixel(0, 0), FixtureColour(column * 32, row * 32)) << column << "," << row;
        EXPECT_EQ(Tools().Palette().Pixel(127, 95), FixtureColour(column * 32 + 127, row * 32 + 95))
            << column << "," << row;
    }
};

TEST_F(PaletteRowsTest, TheWheelMovesRowsAndShiftOrASidewaysWheelMovesColumnsWithTheScrollBar) {
    ASSERT_EQ(Tools().HScroll1()->maximum(), 4);
    struct Case {
        int angleX, angleY;
        Qt::KeyboardModifiers modifiers;
        int column, row;  // where the palette is afterwards
    };
    const Case cases[] = {
        {0, -Notch, Qt::NoModifier, 0, 1},           // down one row
        {0, -3 * Notch, Qt::NoModifier, 0, 4},       // three notches at once
        {0, Notch, Qt::NoModifier, 0, 3},            // up one row
        {0, -Notch, Qt::ShiftModifier, 1, 3},        // Shift: one column right
        {-Notch, 0, Qt::NoModifier, 2, 3},           // a sideways wheel: right
        {Notch, 0, Qt::NoModifier, 1, 3},            // and left
        {0, -99 * Notch, Qt::NoModifier, 1, 37},     // never past the last row
        {0, -99 * Notch, Qt::ShiftModifier, 4, 37},  // nor the last column
        {0, 99 * Notch, Qt::NoModifier, 4, 0},       // back to the first row
        {0, 99 * Notch, Qt::ShiftModifier, 0, 0},    // and column
    };
    for (const Case& c : cases) {
        Wheel(c.angleX, c.angleY, c.modifiers);
        ExpectPaletteAt(c.column, c.row);
    }
    // The scroll bar still moves the columns, and keeps the row.
    Wheel(0, -2 * Notch);
    Tools().HScroll1()->setValue(3);
    ExpectPaletteAt(3, 2);
    // Scrolling selects nothing.
    EXPECT_EQ(State().SelTileX, 0);
    EXPECT_EQ(State().SelTileY, 0);
}

TEST_F(PaletteRowsTest, APickAfterScrollingSelectsTheTileShownWithTheSamePreview) {
    Wheel(0, -20 * Notch);
    Wheel(0, -2 * Notch, Qt::ShiftModifier);
    ExpectPaletteAt(2, 20);
    Press(Tools().picDisplay(), QPointF(40, 70));  // palette cell (1, 2)
    EXPECT_EQ(State().SelTileX, 3 * 32);
    EXPECT_EQ(State().SelTileY, 22 * 32);
    for (auto [x, y] : {std::pair{0, 0}, {31, 31}})
        EXPECT_EQ(Tools().Selected().Pixel(x, y), FixtureColour(3 * 32 + x, 22 * 32 + y));
    // Painting puts that tile in the map.
    Press(Main().CanvasWidget(), QPointF(10, 10));
    Release(Main().CanvasWidget(), QPointF(10, 10));
    EXPECT_EQ(GetMap().Cell(0, 0), (MapCell{3 * 32, 22 * 32, 1}));
}

TEST_F(PaletteRowsTest, AMapPickScrollsThePaletteBothWaysToShowItsTile) {
    GetMap().Cell(0, 0) = MapCell{7 * 32, 5 * 32, 1};  // row 5, the last column
    GetMap().Cell(1, 0) = MapCell{0, 39 * 32, 1};      // the last row
    GetMap().Cell(2, 0) = MapCell{32, 1 * 32, 1};      // back up and left
    GetMap().Cell(3, 0) = MapCell{2 * 32, 2 * 32, 1};  // already in sight
    GetMap().Cell(4, 0) = MapCell{0, 40 * 32, 1};      // below the tileset: nothing
    struct Case {
        int cellColumn;
        int tileX, tileY, column, row;
    };
    for (const Case& c : {Case{0, 224, 160, 4, 3}, Case{1, 0, 1248, 0, 37}, Case{2, 32, 32, 0, 1},
                          Case{3, 64, 64, 0, 1}, Case{4, 64, 64, 0, 1}}) {
        const QPointF at(c.cellColumn * 32 + 5, 5);
        Press(Main().CanvasWidget(), at, Qt::MiddleButton);
        Release(Main().CanvasWidget(), at, Qt::MiddleButton);
        EXPECT_EQ(State().SelTileX, c.tileX) << c.cellColumn;
        EXPECT_EQ(State().SelTileY, c.tileY) << c.cellColumn;
        EXPECT_EQ(Tools().Selected().Pixel(31, 31), FixtureColour(c.tileX + 31, c.tileY + 31)) << c.cellColumn;
        ExpectPaletteAt(c.column, c.row);
    }
}

// Three rows (the 320 x 96 fixture): the wheel leaves the rows alone and the
// palette shows rows 0 to 2, as it always did.
TEST_F(EditorTest, AThreeRowTilesetBehavesAsBefore) {
    const QImage before = Tools().Palette().Image();
    EXPECT_EQ(before.pixel(127, 95), FixtureColour(127, 95));
    QWidget* palette = Tools().picDisplay();
    QWheelEvent down(QPointF(60, 50), palette->mapToGlobal(QPointF(60, 50)), QPoint(), QPoint(0, -Notch), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    for (int i = 0; i < 3; ++i) QApplication::sendEvent(palette, &down);
    EXPECT_EQ(Tools().PaletteRow(), 0);
    EXPECT_EQ(Tools().HScroll1()->value(), 0);
    EXPECT_EQ(Tools().Palette().Image(), before);
    Press(palette, QPointF(100, 70));
    EXPECT_EQ(State().SelTileX, 96);
    EXPECT_EQ(State().SelTileY, 64);
}

}  // namespace
}  // namespace quelt
