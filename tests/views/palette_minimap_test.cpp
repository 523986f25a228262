/*
 * Checks the palette, which shows a 4 x 3 tile window of the tileset, and the minimap, which shows
 * the map in a few pixels per cell. The palette tests cover scroll limits, drawing, picking a tile
 * into the editor state and its preview, and wheel turns gathered into whole steps. The minimap
 * tests check pixels, the dirty flag and the scroll position a press leads to. At the end random
 * maps are drawn and compared with a slower, plain version of the same drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/rect_copy.h"

#include "tests/support/fixture_tileset.h"
#include "views/minimap.h"
#include "views/tile_palette.h"

namespace quelt {
namespace {

using testing::FixtureColour;
using testing::FixtureSurface;

const QRgb Grey = qRgb(192, 192, 192);
const QRgb Black = qRgb(0, 0, 0);

Surface Palette() { return Surface(128, 96, QColor(Grey)); }

// The maximum is the whole tile columns less the four in sight: 320 / 32 - 4 = 6. For very wide
// tilesets it stops at 1020, as the last column shown is then 1023 and its last pixel 1023 * 32 +
// 31 = 32767, the largest 16-bit value.
TEST(TilePalette, ScrollMaximumFollowsTheTilesetWidth) {
    EXPECT_EQ(tile_palette::ScrollMaximum(320), 6);
    EXPECT_EQ(tile_palette::ScrollMaximum(96), 0);   // -1, raised to 0
    EXPECT_EQ(tile_palette::ScrollMaximum(1000), 27);
    EXPECT_EQ(tile_palette::ScrollMaximum(1), 0);
    EXPECT_EQ(tile_palette::ScrollMaximum(159), 0);
    // Past 16-bit pixel positions the palette stops.
    EXPECT_EQ(tile_palette::ScrollMaximum(1 << 20), 1020);
}

TEST(TilePalette, DrawsFourColumnsFromTheScrollValue) {
    const Surface storage = FixtureSurface(320, 96);
    Surface palette = Palette();
    tile_palette::DrawPalette(palette, storage, 2);
    for (int y : {0, 31, 32, 70, 95})
        for (int x : {0, 31, 40, 127}) EXPECT_EQ(palette.Pixel(x, y), FixtureColour(64 + x, y)) << x << "," << y;
}

TEST(TilePalette, CellsBeyondTheTilesetShowTheBackground) {
    Surface palette = Palette();
    // Row 1 has only 8 pixel rows in the tileset, so y 39 is the last with a tile and y 40 is
    // background.
    tile_palette::DrawPalette(palette, FixtureSurface(96, 40), 0);  // three columns, one row and a bit
    EXPECT_EQ(palette.Pixel(95, 39), FixtureColour(95, 39));
    EXPECT_EQ(palette.Pixel(96, 0), Grey);
    EXPECT_EQ(palette.Pixel(10, 40), Grey);

    // The same surface again: (1, 0) held a tile pixel a moment ago, so grey there shows that a
    // draw also clears what it does not cover.
    tile_palette::DrawPalette(palette, FixtureSurface(1, 1), 0);
    EXPECT_EQ(palette.Pixel(0, 0), FixtureColour(0, 0));
    EXPECT_EQ(palette.Pixel(1, 0), Grey);
}

TEST(TilePalette, PickSelectsTheTileAsShown) {
    const Surface storage = FixtureSurface(320, 96);
    Surface palette = Palette();
    Surface preview(32, 32, QColor(Grey));
    EditorState state;
    // The palette must be drawn first, and at the scroll value given to Pick: Pick gets no
    // tileset, so the preview's pixels come from the palette as drawn.
    tile_palette::DrawPalette(palette, storage, 2);

    // x 40 is the palette's column 1, plus scroll 2 makes 3, and 3 * 32 = 96; y 70 is row 2, hence
    // 64.
    EXPECT_TRUE(tile_palette::Pick(1, 40, 70, 2, palette, preview, state));
    EXPECT_EQ(state.SelTileX, 96);
    EXPECT_EQ(state.SelTileY, 64);
    for (int y : {0, 31})
        for (int x : {0, 31}) EXPECT_EQ(preview.Pixel(x, y), FixtureColour(96 + x, 64 + y));

    // Only the left button picks.
    for (int button : {2, 3, 4, 0}) {
        // Position (100, 10) is another tile, column 3 + 2 = 5, so a pick wrongly accepted would
        // change SelTileX to 160.
        EXPECT_FALSE(tile_palette::Pick(button, 100, 10, 2, palette, preview, state));
        EXPECT_EQ(state.SelTileX, 96);
        EXPECT_EQ(preview.Pixel(0, 0), FixtureColour(96, 64));
    }
    // Positions that cannot be snapped do nothing.
    EXPECT_FALSE(tile_palette::Pick(1, std::numeric_limits<float>::quiet_NaN(), 10, 2, palette, preview, state));
    // 1e30 is finite but fits no int, and converting it would be undefined, so it has to be
    // refused before the conversion.
    EXPECT_FALSE(tile_palette::Pick(1, 1e30f, 10, 2, palette, preview, state));
    EXPECT_EQ(state.SelTileX, 96);
}

TEST(TilePalette, PickFromMapTakesEveryWholeAlignedTileOfTheTileset) {
    // Three tile columns, four tile rows: the fourth row is picked too.
    const Surface storage = FixtureSurface(96, 128);
    Surface preview(32, 32, QColor(Grey));
    EditorState state;
    // A Used of 2 counts as a tile here, while the minimap draws only cells whose Used is 1.
    for (const MapCell& cell : {MapCell{64, 64, 1}, MapCell{0, 96, 1}, MapCell{0, 32, 2}}) {
        const auto picked = tile_palette::PickFromMap(cell, storage, preview, state);
        EXPECT_EQ(picked, (tile_palette::Position{cell.TileX / 32, cell.TileY / 32}));
        EXPECT_EQ(state.SelTileX, cell.TileX);
        EXPECT_EQ(state.SelTileY, cell.TileY);
        EXPECT_EQ(preview.Pixel(31, 31), FixtureColour(cell.TileX + 31, cell.TileY + 31));
    }
    // In turn: below the tileset, right of it, an empty cell, left of it, and three tiles off the
    // 32-pixel grid, the last of which also runs past the bottom.
    for (const MapCell& cell : {MapCell{0, 128, 1}, MapCell{96, 0, 1}, MapCell{64, 0, 0}, MapCell{-32, 0, 1},
                                MapCell{16, 0, 1}, MapCell{0, 8, 1}, MapCell{0, 112, 1}}) {
        EXPECT_FALSE(tile_palette::PickFromMap(cell, storage, preview, state)) << cell.TileX << "," << cell.TileY;
        // The selection and preview stay those of the last accepted cell, (0, 32).
        EXPECT_EQ(state.SelTileX, 0);
        EXPECT_EQ(state.SelTileY, 32);
        EXPECT_EQ(preview.Pixel(0, 0), FixtureColour(0, 32));
    }
}

TEST(TilePalette, RowsScrollWithinTheTilesetAndPickFromTheRowShown) {
    // Row maximum: tile rows minus the three in sight, never below 0, and
    // short of rows whose pixel y leaves 16 bits.
    for (const auto& [height, maximum] : {std::pair{96, 0}, {64, 0}, {1, 0}, {128, 1}, {1280, 37}, {1 << 20, 1021}})
        EXPECT_EQ(tile_palette::RowMaximum(height), maximum) << height;

    const Surface storage = FixtureSurface(256, 1280);  // 8 x 40 tiles
    Surface palette(128, 96, QColor(Grey)), preview(32, 32, QColor(Grey));
    tile_palette::DrawPalette(palette, storage, 2, 37);
    EXPECT_EQ(palette.Pixel(0, 0), FixtureColour(64, 37 * 32));
    // Row 37 starts at y 1184, and 1184 + 95 = 1279 is the tileset's last pixel row, so the
    // maximum shows the end with no gap.
    EXPECT_EQ(palette.Pixel(127, 95), FixtureColour(64 + 127, 1279));
    EditorState state;
    EXPECT_TRUE(tile_palette::Pick(1, 40, 70, 2, palette, preview, state, 37));
    EXPECT_EQ(state.SelTileX, 96);
    EXPECT_EQ(state.SelTileY, 39 * 32);
    EXPECT_EQ(preview.Pixel(31, 31), FixtureColour(127, 1279));

    // Moves stop at both ends, whatever the number of steps.
    const tile_palette::Position maximum{4, 37};
    struct Case {
        tile_palette::Position from;
        int columns, rows;
        tile_palette::Position to;
    };
    // The last case adds 2147483647 to row 1, which would overflow an int, so the move must be
    // limited without forming that sum in 32 bits.
    for (const Case& c : {Case{{0, 0}, 0, 1, {0, 1}}, Case{{0, 0}, 0, -1, {0, 0}}, Case{{3, 37}, 1, 1, {4, 37}},
                          Case{{2, 5}, -1, 0, {1, 5}}, Case{{1, 1}, -2147483647 - 1, 2147483647, {0, 37}}})
        EXPECT_EQ(tile_palette::Scrolled(c.from, c.columns, c.rows, maximum), c.to)
            << c.from.column << "," << c.from.row << " by " << c.columns << "," << c.rows;
    EXPECT_EQ(tile_palette::Scrolled({0, 0}, 1, 1, {0, 0}), (tile_palette::Position{0, 0}));
    // With three rows in sight, row 5 is reached by starting at 3; row 1 lies above a view at 4,
    // which moves up to it; row 39 would start at 37, just the maximum.
    EXPECT_EQ(tile_palette::FirstRowShowing(5, 0, 37), 3);
    EXPECT_EQ(tile_palette::FirstRowShowing(1, 4, 37), 1);
    EXPECT_EQ(tile_palette::FirstRowShowing(39, 0, 37), 37);
}

TEST(TilePalette, TheWheelMovesRowsAndWithShiftOrSidewaysColumns) {
    struct Case {
        int angleX, angleY;
        bool shift;
        int columns, rows;
    };
    // One notch is 120 units and a negative angle moves forward, so -240 gives two rows down.
    // Shift turns the vertical wheel into columns, and a sideways turn gives columns without it.
    for (const Case& c :
         {Case{0, -120, false, 0, 1}, Case{0, 120, false, 0, -1}, Case{0, -240, false, 0, 2}, Case{0, -120, true, 1, 0},
          Case{0, 120, true, -1, 0}, Case{-120, 0, false, 1, 0}, Case{120, 0, false, -1, 0}, Case{0, 0, false, 0, 0}}) {
        tile_palette::WheelSteps pending;
        const tile_palette::WheelSteps steps = tile_palette::WheelTurn(c.angleX, c.angleY, c.shift, pending);
        EXPECT_EQ(steps.columns, c.columns) << c.angleX << "," << c.angleY << (c.shift ? " shift" : "");
        EXPECT_EQ(steps.rows, c.rows) << c.angleX << "," << c.angleY << (c.shift ? " shift" : "");
    }
    // A fine wheel: four turns of 30 make one notch; a turn back cancels.
    tile_palette::WheelSteps pending;
    // The turns add up to -30, -60, -90, -60, -90 and -120: only the last completes a notch, and
    // nothing is left pending.
    int rows = 0;
    for (const int angle : {-30, -30, -30, 30, -30, -30})
        rows += tile_palette::WheelTurn(0, angle, false, pending).rows;
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(pending.rows, 0);
}

TEST(TilePalette, FirstShowingMovesThePaletteAsLittleAsItCan) {
    struct Case {
        int column, first, maximum, result;
    };
    // Four columns are in sight, so column 5 from 0 needs a start of 5 - 3 = 2, while column 4
    // from 2 is already shown and moves nothing.
    for (const Case& c : {Case{5, 0, 6, 2}, Case{9, 0, 6, 6}, Case{1, 4, 6, 1}, Case{4, 2, 6, 2}, Case{2, 0, 0, 0},
                          Case{0, 3, 6, 0}, Case{1023, 0, 1020, 1020}})
        EXPECT_EQ(tile_palette::FirstShowing(c.column, c.first, c.maximum), c.result)
            << c.column << " from " << c.first << " up to " << c.maximum;
}

struct MiniMapTest : ::testing::Test {
    void Draw() { minimap::DrawMiniMap(miniMap, map, storage, state); }
    int NonBlack() const {
        int n = 0;
        for (int y = 0; y < miniMap.Height(); ++y)
            for (int x = 0; x < miniMap.Width(); ++x) n += miniMap.Pixel(x, y) != Black;
        return n;
    }

    Map map = StandardMap();
    EditorState state;
    Surface storage = FixtureSurface(320, 96);
    Surface miniMap{minimap::Width, minimap::Height, Qt::black};
};

TEST_F(MiniMapTest, OneCellColoursThreeByTwoPixels) {
    map.Cell(0, 0) = MapCell{32, 64, 1};
    // Set beforehand so that the check below proves that drawing clears the flag.
    state.MiniMapDirty = TrueFlag;
    Draw();
    // Colours are taken from 2 pixels inside the tile, so (32, 64) is read from (34, 66). The
    // two-pixel copy is made at x 0 and again at x 1, which leaves 34, 34, 35; both pixel rows
    // repeat source row 66.
    for (int y : {0, 1}) {
        EXPECT_EQ(miniMap.Pixel(0, y), FixtureColour(34, 66));
        EXPECT_EQ(miniMap.Pixel(1, y), FixtureColour(34, 66));
        EXPECT_EQ(miniMap.Pixel(2, y), FixtureColour(35, 66));
    }
    EXPECT_EQ(NonBlack(), 6);
    EXPECT_EQ(state.MiniMapDirty, FalseFlag);
}

TEST_F(MiniMapTest, OnlyUsedEqualToOneIsDrawnAndTheLastCellIsOutOfSight) {
    map.Cell(92, 64) = MapCell{0, 0, 1};
    map.Cell(10, 10) = MapCell{0, 0, 2};
    map.Cell(20, 10) = MapCell{0, 0, -1};
    Draw();
    EXPECT_EQ(NonBlack(), 0);

    // Of this cell's six pixels only (90, 64) lies on the minimap; the others fall off the right
    // or the bottom edge.
    map.Cell(90, 64) = MapCell{0, 0, 1};  // its right pixel column is the minimap's last
    Draw();
    EXPECT_EQ(miniMap.Pixel(90, 64), FixtureColour(2, 2));
    EXPECT_EQ(NonBlack(), 1);
}

TEST_F(MiniMapTest, LaterCellsOverwriteTheSpillOfEarlierOnes) {
    // Each cell covers three pixels across and two down but neighbours are one pixel apart, so the
    // result depends on drawing them left to right and top to bottom. Cell (1, 0) covers x 1 to 3
    // and takes x 1 and 2 from cell (0, 0).
    map.Cell(0, 0) = MapCell{0, 0, 1};
    map.Cell(1, 0) = MapCell{32, 0, 1};
    map.Cell(0, 2) = MapCell{64, 0, 1};
    map.Cell(0, 3) = MapCell{96, 0, 1};
    Draw();
    EXPECT_EQ(miniMap.Pixel(0, 0), FixtureColour(2, 2));
    EXPECT_EQ(miniMap.Pixel(1, 0), FixtureColour(34, 2));  // the right neighbour wins
    EXPECT_EQ(miniMap.Pixel(3, 1), FixtureColour(35, 2));  // and spills right and down
    EXPECT_EQ(miniMap.Pixel(4, 0), Black);
    EXPECT_EQ(miniMap.Pixel(0, 3), FixtureColour(98, 2));  // the cell below wins
    EXPECT_EQ(miniMap.Pixel(0, 4), FixtureColour(98, 2));
    EXPECT_EQ(miniMap.Pixel(0, 5), Black);
}

TEST_F(MiniMapTest, SourcesOutsideTheTilesetOrSixteenBitsDrawNothing) {
    map.Cell(0, 0) = MapCell{32767, 0, 1};   // + 2 leaves 16 bits
    map.Cell(5, 0) = MapCell{0, 32766, 1};
    map.Cell(10, 0) = MapCell{317, 0, 1};    // (319, 2) exists, (320, 2) does not
    // The first copy puts source (0, 0) at x 21 and the second at x 22; the missing source (-1, 0)
    // writes nothing, so it does not wipe x 21.
    map.Cell(20, 0) = MapCell{-3, -2, 1};    // (-1, 0) does not exist, (0, 0) does
    Draw();
    EXPECT_EQ(miniMap.Pixel(10, 0), FixtureColour(319, 2));
    EXPECT_EQ(miniMap.Pixel(11, 0), FixtureColour(319, 2));
    EXPECT_EQ(miniMap.Pixel(12, 0), Black);
    EXPECT_EQ(miniMap.Pixel(20, 0), Black);
    EXPECT_EQ(miniMap.Pixel(21, 0), FixtureColour(0, 0));
    EXPECT_EQ(miniMap.Pixel(22, 0), FixtureColour(0, 0));
    EXPECT_EQ(NonBlack(), 2 * 2 + 2 * 2);

    storage = FixtureSurface(1, 1);  // a one-pixel tileset
    // The sample point (2, 2) lies outside one pixel, so a map full of tiles comes out black, and
    // the earlier drawing is gone too.
    map.Fill(0, 0);
    Draw();
    EXPECT_EQ(NonBlack(), 0);
}

struct NavigateCase {
    int button;
    float x, y;
    int scrollX, scrollY;  // expected; (-1, -1) for unchanged
};

void PrintTo(const NavigateCase& c, std::ostream* out) {
    *out << "button " << c.button << " at (" << c.x << ", " << c.y << ")";
}

class NavigateTest : public ::testing::TestWithParam<NavigateCase> {};

TEST_P(NavigateTest, ClampsAndRounds) {
    const NavigateCase c = GetParam();
    EditorState state;
    // No case expects 7 or 9, so a refused press that still moved the view cannot pass unnoticed.
    state.ScrollX = 7;
    state.ScrollY = 9;
    const bool moved = minimap::Navigate(c.button, c.x, c.y, minimap::StandardGeometry, state);
    EXPECT_EQ(moved, c.scrollX >= 0);
    EXPECT_EQ(state.ScrollX, c.scrollX >= 0 ? c.scrollX : 7);
    EXPECT_EQ(state.ScrollY, c.scrollY >= 0 ? c.scrollY : 9);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Halves round to the even neighbour, 10.5 to 10 but 11.5 to 12. Finite values are limited to
// 0..69 and 0..48, however large, while an infinity or NaN refuses the press and leaves both
// coordinates alone.
INSTANTIATE_TEST_SUITE_P(Cases, NavigateTest,
                         ::testing::Values(NavigateCase{1, -5, 100, 0, 48}, NavigateCase{1, 80, 30, 69, 30},
                                           NavigateCase{1, 10.5f, 20.5f, 10, 20},
                                           NavigateCase{1, 11.5f, 21.5f, 12, 22},
                                           NavigateCase{1, 69, 48.47f, 69, 48},
                                           NavigateCase{1, 1e30f, -1e30f, 69, 0},
                                           NavigateCase{1, Inf, -Inf, -1, -1},
                                           NavigateCase{1, NaN, 3, -1, -1},
                                           // right button, both buttons, middle: nothing
                                           NavigateCase{2, 10, 10, -1, -1}, NavigateCase{3, 10, 10, -1, -1},
                                           NavigateCase{4, 10, 10, -1, -1}, NavigateCase{0, 10, 10, -1, -1}));

}  // namespace
}  // namespace quelt

namespace quelt {
namespace {

// The minimap as four clipped 2 x 1 rectangle copies per used cell, in
// storage order: the plain reading of what DrawMiniMap must produce.
QImage ReferenceMiniMap(const Map& map, const Surface& storage) {
    Surface miniMap(minimap::Width, minimap::Height, Qt::black);
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c) {
            const MapCell& cell = map.Cell(c, r);
            // The sums are made in int, so TileX 32766 gives 32768 and is skipped instead of
            // wrapping to a negative position.
            if (cell.Used != 1 || cell.TileX + 2 > 32767 || cell.TileY + 2 > 32767) continue;
            // The order matters: the copy at dx 1 overwrites the second pixel of the copy at dx 0,
            // so the middle pixel shows the tile's first sampled column.
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                CopyRect(miniMap, c + dx, r + dy, 2, 1, storage, cell.TileX + 2, cell.TileY + 2);
        }
    return miniMap.Image();
}

TEST(MiniMapEquivalence, MatchesFourRectangleCopiesPerCellOnRandomMaps) {
    // A fixed seed repeats the same maps from run to run, so a failing round can be reproduced
    // with the same standard library.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> tile(-40, 360);
    std::uniform_int_distribution<int> used(0, 3);
    std::uniform_int_distribution<int> extreme(0, 20);
    // Of the 3 x 3 tileset the sample of a tile at (0, 0) finds one pixel, of the 1 x 1 none; the
    // others have edges that cut samples at other places.
    for (const QSize tileset : {QSize(320, 96), QSize(3, 3), QSize(1, 1), QSize(33, 200)}) {
        const Surface storage = FixtureSurface(tileset.width(), tileset.height());
        for (int round = 0; round < 20; ++round) {
            Map map = StandardMap();
            for (MapCell& cell : map.Cells()) {
                // The tile positions overrun the tilesets on both sides. Used is 1 outright for a
                // quarter of the cells and otherwise drawn from -1 to 2, so about 7 in 16 cells
                // are drawn and the rest must be skipped.
                cell = MapCell{static_cast<int16_t>(tile(random)), static_cast<int16_t>(tile(random) / 3),
                               static_cast<int16_t>(used(random) == 0 ? 1 : used(random) - 1)};
                // About one cell in 21 gets a value within 20 of the 16-bit limit: 32766 and 32767
                // overrun it when 2 is added, 32765 just does not.
                if (extreme(random) == 0) cell.TileX = static_cast<int16_t>(32767 - extreme(random));
                if (extreme(random) == 0) cell.TileY = static_cast<int16_t>(-32768 + extreme(random));
            }
            Surface miniMap(minimap::Width, minimap::Height, Qt::black);
            EditorState state;
            minimap::DrawMiniMap(miniMap, map, storage, state);
            ASSERT_EQ(miniMap.Image(), ReferenceMiniMap(map, storage)) << tileset.width() << " round " << round;
        }
    }
}

}  // namespace
}  // namespace quelt
