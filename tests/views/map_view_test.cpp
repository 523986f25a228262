/*
 * Draws small maps from a 320 x 96 fixture tileset onto a 640 x 528 canvas and compares pixels
 * with the tileset's computed colours, so that a wrong source or offset shows up. A cell lands at
 * its distance in cells from the first column and row shown, times 32 pixels. The paint tests
 * click through a helper that writes the cell, draws it and returns the rectangle drawn. They then
 * check map, canvas and the minimap's dirty flag together.
 */
#include "views/map_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/click_paint.h"
#include "tests/support/fixture_tileset.h"

namespace quelt {
namespace {

using testing::FixtureColour;

const QColor Face(239, 239, 239);

struct MapViewTest : ::testing::Test {
    // The canvas pixel (x, y) shows pixel (tx + dx, ty + dy) of the tileset.
    void ExpectTileAt(int x, int y, int tx, int ty) {
        // A step of 31 visits offsets 0 and 31 only, so the tile's four corner pixels stand for
        // the whole tile.
        for (int dy = 0; dy < 32; dy += 31) {
            for (int dx = 0; dx < 32; dx += 31) {
                // A tile cut by the canvas edge is compared only where it shows: at (608, 512) the
                // lower corners, at y 543, are skipped.
                if (x + dx < canvas.Width() && y + dy < canvas.Height()) {
                    EXPECT_EQ(canvas.Pixel(x + dx, y + dy), FixtureColour(tx + dx, ty + dy)) << x << "," << y;
                }
            }
        }
    }

    // The view and the painter work on these same objects, so the map, state and surfaces must be
    // declared, and thus constructed, before them.
    Map map = StandardMap();
    EditorState state;
    Surface canvas{640, 528, Face};
    Surface tiles = testing::FixtureSurface(320, 96);
    MapView view{map, state, canvas, tiles};
    testing::ClickPainter painter{map, state, view, canvas};
};

TEST_F(MapViewTest, EmptyMapDrawsBackgroundAndMarksTheMinimap) {
    // Red is neither background nor tile here, so a pixel that DrawMap failed to repaint would
    // stand out.
    canvas.Image().fill(Qt::red);
    view.DrawMap(0, 0);
    EXPECT_EQ(canvas.Image(), Surface(640, 528, Face).Image());
    EXPECT_EQ(state.MiniMapDirty, TrueFlag);
}

TEST_F(MapViewTest, DrawsUsedCellsRelativeToTheView) {
    map.Cell(5, 3) = MapCell{64, 32, 1};
    map.Cell(6, 3) = MapCell{96, 0, 2};    // any positive Used is drawn
    map.Cell(7, 3) = MapCell{128, 0, 0};   // empty, whatever its tile
    map.Cell(8, 3) = MapCell{128, 0, -1};  // negative: empty too
    view.DrawMap(0, 0);
    ExpectTileAt(160, 96, 64, 32);
    ExpectTileAt(192, 96, 96, 0);
    EXPECT_EQ(canvas.Pixel(224 + 5, 96 + 5), Face.rgb());
    EXPECT_EQ(canvas.Pixel(256 + 5, 96 + 5), Face.rgb());

    view.DrawMap(4, 1);  // the same cell one row and four columns nearer the corner
    ExpectTileAt(32, 64, 64, 32);
}

TEST_F(MapViewTest, LastViewReachesTheLastCellBeyondTheVisibleArea) {
    map.Fill(32, 64);
    // Column 88 - 69 = 19 and row 64 - 48 = 16 give (608, 512); only the tile's upper 16 pixel
    // rows fit in the 528.
    map.Cell(88, 64) = MapCell{288, 0, 1};
    view.DrawMap(69, 48);
    ExpectTileAt(608, 512, 288, 0);  // column 88 row 64: under the scroll bars' corner
    ExpectTileAt(0, 0, 32, 64);
    // Cell (92, 64) lands at (736, 512), past the canvas: nothing is written there.
    EXPECT_EQ(canvas.Width(), 640);
}

TEST_F(MapViewTest, TileCoordinatesFromAFileNeverReadOutsideTheTileset) {
    // The source starts 16 pixels before the tileset, so canvas pixel (16, 16) is the first with a
    // source, (0, 0).
    map.Cell(0, 0) = MapCell{-16, -16, 1};  // only its bottom-right quarter exists
    map.Cell(1, 0) = MapCell{32767, 32767, 1};
    map.Cell(2, 0) = MapCell{-32768, 300, 1};
    view.DrawMap(0, 0);
    EXPECT_EQ(canvas.Pixel(0, 0), Face.rgb());
    EXPECT_EQ(canvas.Pixel(16, 16), FixtureColour(0, 0));
    EXPECT_EQ(canvas.Pixel(40, 10), Face.rgb());
    EXPECT_EQ(canvas.Pixel(70, 10), Face.rgb());
}

struct PaintCase {
    float x, y;
    int firstColumn, firstRow;
    int column, row;  // the cell written, or -1 for none
};

void PrintTo(const PaintCase& c, std::ostream* out) {
    *out << "(" << c.x << ", " << c.y << ") at view (" << c.firstColumn << ", " << c.firstRow << ")";
}

// MapViewTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PaintTileTest : public MapViewTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintTileTest, PaintsTheCellUnderThePosition) {
    const PaintCase c = GetParam();
    state.SelTileX = 96;
    state.SelTileY = 64;
    const Map before = map;
    const QRect drawn = painter.Click(c.x, c.y, c.firstColumn, c.firstRow);
    // A refused position must leave no trace: no rectangle, no cell, no pixel, and no request to
    // redraw the minimap.
    if (c.column < 0) {
        EXPECT_TRUE(drawn.isEmpty());
        EXPECT_EQ(map.Cells(), before.Cells());
        EXPECT_EQ(canvas.Image(), Surface(640, 528, Face).Image());
        EXPECT_EQ(state.MiniMapDirty, FalseFlag);
        return;
    }
    EXPECT_EQ(map.Cell(c.column, c.row), (MapCell{96, 64, 1}));
    int changed = 0;
    for (const MapCell& cell : map.Cells()) changed += cell != EmptyCell;
    EXPECT_EQ(changed, 1);
    // For (640, 528) at view (69, 48) this gives (640, 512), right of the canvas: the returned
    // rectangle is not clipped, and ExpectTileAt finds no pixel to compare.
    const int px = (c.column - c.firstColumn) * 32;
    const int py = (c.row - c.firstRow) * 32;
    EXPECT_EQ(drawn, QRect(px, py, 32, 32));
    ExpectTileAt(px, py, 96, 64);
    EXPECT_EQ(state.MiniMapDirty, TrueFlag);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// The cell is the position divided by 32, rounded down, plus the view's first cell: x 640 at
// column 69 is 20 + 69 = 89. -0.01 would truncate to cell 0, yet it must be refused, so the range
// applies to the position itself.
INSTANTIATE_TEST_SUITE_P(Cases, PaintTileTest,
                         ::testing::Values(PaintCase{10, 10, 7, 2, 7, 2}, PaintCase{47, 31.5f, 0, 0, 1, 0},
                                           PaintCase{47, 32, 0, 0, 1, 1}, PaintCase{0, 0, 69, 48, 69, 48},
                                           // the bounds are inclusive: the canvas width and height are accepted
                                           PaintCase{640, 528, 69, 48, 89, 64}, PaintCase{630, 520, 0, 0, 19, 16},
                                           PaintCase{-0.5f, 10, 0, 0, -1, -1}, PaintCase{10, -0.01f, 0, 0, -1, -1},
                                           PaintCase{640.5f, 10, 0, 0, -1, -1}, PaintCase{10, 528.5f, 0, 0, -1, -1},
                                           PaintCase{NaN, 10, 0, 0, -1, -1}, PaintCase{10, NaN, 0, 0, -1, -1},
                                           PaintCase{Inf, 10, 0, 0, -1, -1}, PaintCase{-Inf, -Inf, 0, 0, -1, -1}));

TEST_F(MapViewTest, PositionsWhoseCellLiesOutsideTheMapChangeNothing) {
    // Enlarged so that x 800 and y 600 lie on the canvas and only the map's own bounds can refuse
    // them.
    canvas.Resize(1200, 900);  // a window enlarged beyond its designed size
    view.SetDrawableSize(QSize(1200, 900));
    const QImage image = canvas.Image();
    EXPECT_TRUE(painter.Click(800, 10, 69, 0).isEmpty());   // column 94
    EXPECT_TRUE(painter.Click(10, 600, 0, 48).isEmpty());   // row 66
    EXPECT_EQ(canvas.Image(), image);
    for (const MapCell& cell : map.Cells()) EXPECT_EQ(cell, EmptyCell);
    EXPECT_FALSE(painter.Click(767, 10, 69, 0).isEmpty());  // column 92 is the last
    EXPECT_EQ(map.Cell(92, 0).Used, 1);
}

TEST_F(MapViewTest, PaintingATileOutsideTheTilesetShowsWhatARedrawShows) {
    // A pick at the palette's far edge selects (320, 96): past this tileset.
    state.SelTileX = 0;
    state.SelTileY = 0;
    // A whole tile goes down first, so pixels of it left behind by the next, partly missing tile
    // would differ from a redraw.
    painter.Click(100, 100, 0, 0);
    // (320, 96) has no pixel in the tileset; (304, 80) has its upper left 16 x 16.
    for (const auto& [selX, selY] : {std::pair{320, 96}, {304, 80}}) {
        state.SelTileX = static_cast<int16_t>(selX);
        state.SelTileY = static_cast<int16_t>(selY);
        painter.Click(100, 100, 0, 0);
        const QImage painted = canvas.Image();
        view.DrawMap(0, 0);
        EXPECT_EQ(painted, canvas.Image()) << selX << "," << selY;
    }
    EXPECT_EQ(canvas.Pixel(96, 96), FixtureColour(304, 80));  // the part inside the tileset
    EXPECT_EQ(canvas.Pixel(96 + 20, 96 + 20), Face.rgb());     // the rest is background
}

}  // namespace
}  // namespace quelt
