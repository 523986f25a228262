/*
 * Checks the picture of a whole map pixel by pixel: its size, its empty cells, where each cell's
 * tile lands and how tiles that overlap the tileset's edges are cut. The tests fill in the
 * fixture's map and tileset, draw them through one helper and compare pixels with the colours the
 * fixture tileset has at known places. The last test draws random cells both as a whole map and
 * through the map view, and needs the two to agree exactly.
 */
#include "views/whole_map.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include <random>

#include "tests/support/fixture_tileset.h"
#include "views/map_view.h"

namespace quelt {
namespace {

using testing::FixtureColour;
using testing::FixtureImage;

constexpr QRgb Clear = 0;  // transparent

struct WholeMapTest : ::testing::Test {
    // The arguments are the last column and row, not counts: the map has 93 by 65 cells, so at 32
    // px a cell the image is 2976 by 2080.
    WholeMapTest() { map.Allocate(92, 64); }

    QImage Draw(EmptyCells empty) { return DrawWholeMap(map, tileset, empty); }

    Map map;
    QImage tileset = FixtureImage(320, 96);
};

TEST_F(WholeMapTest, IsTheWholeMapWithTransparentOrGreyEmptyCells) {
    const QImage transparent = Draw(EmptyCells::Transparent);
    EXPECT_EQ(transparent.size(), QSize(2976, 2080));
    EXPECT_TRUE(transparent.hasAlphaChannel());
    EXPECT_EQ(transparent.pixel(0, 0), Clear);
    EXPECT_EQ(transparent.pixel(2975, 2079), Clear);

    const QImage grey = Draw(EmptyCells::CanvasGrey);
    EXPECT_EQ(grey.size(), QSize(2976, 2080));
    EXPECT_FALSE(grey.hasAlphaChannel());
    EXPECT_EQ(grey.pixel(1234, 567), CanvasGrey);
}

TEST(CanvasGrey, IsTheColourTheEditorsCanvasIsClearedTo) {
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window).rgb(), CanvasGrey);
}

struct PixelCase {
    const char* what;
    MapCell cell;
    // Pixels of the cell's square: (dx, dy) and the tileset pixel it shows,
    // or (-1, -1) for an empty pixel.
    struct Pixel {
        // dx and dy run from 0 to 31 within the cell. Only the sign of tx marks an empty pixel.
        int dx, dy, tx, ty;
    };
    std::vector<Pixel> pixels;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PixelCase.
void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.what; }

class CellRule : public WholeMapTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(CellRule, DrawsEachCellByTheMapViewsRule) {
    const PixelCase& c = GetParam();
    map.Cell(5, 3) = c.cell;  // at pixel (160, 96)
    for (const EmptyCells empty : {EmptyCells::Transparent, EmptyCells::CanvasGrey}) {
        const QImage image = Draw(empty);
        const QRgb none = empty == EmptyCells::Transparent ? Clear : CanvasGrey;
        for (const auto& p : c.pixels) {
            const QRgb expected = p.tx < 0 ? none : FixtureColour(p.tx, p.ty);
            EXPECT_EQ(image.pixel(160 + p.dx, 96 + p.dy), expected) << p.dx << "," << p.dy;
        }
        // Nothing spills into the neighbours.
        EXPECT_EQ(image.pixel(159, 96), none);
        // The cell covers x 160 to 191 and y 96 to 127, so these samples lie just outside it.
        EXPECT_EQ(image.pixel(192, 127), none);
        EXPECT_EQ(image.pixel(160, 128), none);
    }
}

// A tile's pixel is its corner plus the offset in the cell. From (304, 80), offset 15 reaches
// (319, 95), the last pixel of the 320 by 96 tileset, and offset 16 is past it. The last two cases
// use the limits of int16_t, where adding an offset no longer fits in 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellRule,
    ::testing::Values(PixelCase{"used", {64, 32, 1}, {{0, 0, 64, 32}, {31, 31, 95, 63}, {7, 20, 71, 52}}},
                      PixelCase{"any positive Used is drawn", {96, 0, 2}, {{0, 0, 96, 0}, {31, 31, 127, 31}}},
                      PixelCase{"unaligned tile", {3, 5, 1}, {{0, 0, 3, 5}, {31, 31, 34, 36}}},
                      PixelCase{"Used 0 is empty whatever its tile", {128, 0, 0}, {{0, 0, -1, -1}, {31, 31, -1, -1}}},
                      PixelCase{"negative Used is empty", {128, 0, -1}, {{0, 0, -1, -1}, {31, 31, -1, -1}}},
                      PixelCase{
                          "clipped at the tileset's right and bottom edges",
                          {304, 80, 1},
                          {{0, 0, 304, 80}, {15, 15, 319, 95}, {16, 0, -1, -1}, {0, 16, -1, -1}, {31, 31, -1, -1}}},
                      PixelCase{"clipped at its top-left corner",
                                {-16, -16, 1},
                                {{0, 0, -1, -1}, {15, 31, -1, -1}, {16, 16, 0, 0}, {31, 31, 15, 15}}},
                      PixelCase{"wholly outside the tileset", {32767, 32767, 1}, {{0, 0, -1, -1}, {31, 31, -1, -1}}},
                      PixelCase{"far to the left", {-32768, 300, 1}, {{0, 0, -1, -1}, {31, 31, -1, -1}}}));

TEST_F(WholeMapTest, TheLastCellIsDrawnAtTheImagesCorner) {
    map.Cell(92, 64) = MapCell{288, 64, 1};
    const QImage image = Draw(EmptyCells::Transparent);
    EXPECT_EQ(image.pixel(2944, 2048), FixtureColour(288, 64));
    EXPECT_EQ(image.pixel(2975, 2079), FixtureColour(319, 95));
}

TEST_F(WholeMapTest, ATilesetWithAlphaIsDrawnOpaqueAsInTheEditor) {
    // ARGB32 keeps the colour of a pixel whose alpha is 0; a premultiplied format would lose the
    // 10, 20, 30 expected below.
    QImage translucent = tileset.convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(10, 20, 30, 0));
    tileset = translucent;
    map.Cell(0, 0) = MapCell{0, 0, 1};
    EXPECT_EQ(Draw(EmptyCells::Transparent).pixel(0, 0), qRgb(10, 20, 30));
}

// Every view of the map view shows the same pixels as the matching part of
// the whole map: one rule, drawn twice.
TEST_F(WholeMapTest, MatchesTheMapViewAtEveryCorner) {
    std::mt19937 random(14);
    // Tile x from -40 to 340 and, after the division by 3, tile y from -13 to 113 pass the
    // tileset's edges on both sides. Clearing the low five bits aligns about half of the x values
    // to 32, for example 100 to 96.
    std::uniform_int_distribution<int> coordinate(-40, 340), used(-1, 2);
    for (MapCell& cell : map.Cells())
        cell = MapCell{static_cast<int16_t>(coordinate(random) & ~(random() % 2 ? 31 : 0)),
                       static_cast<int16_t>(coordinate(random) / 3), static_cast<int16_t>(used(random))};
    const QImage whole = Draw(EmptyCells::CanvasGrey);

    EditorState state;
    Surface canvas(640, 528, QColor(CanvasGrey));
    Surface tiles(1, 1, Qt::black);
    tiles.Image() = tileset;
    MapView view(map, state, canvas, tiles);
    // Each view must lie wholly inside the image, as copy() fills anything beyond it with
    // transparent pixels. From (69, 48) it ends at pixel (2848, 2064).
    for (const QPoint first : {QPoint(0, 0), QPoint(69, 48), QPoint(33, 7)}) {
        view.DrawMap(first.x(), first.y());
        EXPECT_EQ(canvas.Image(), whole.copy(first.x() * 32, first.y() * 32, 640, 528))
            << first.x() << "," << first.y();
    }
}

}  // namespace
}  // namespace quelt
