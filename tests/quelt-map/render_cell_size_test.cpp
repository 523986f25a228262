// `quelt-map render --cell-size`, run as a user runs it: the whole map at 16,
// 8 or 4 px a cell, each pixel the average of the tile pixels it covers,
// empty cells transparent in PNG and grey in BMP; sizes it does not know
// are refused before anything is read or written.
#include <gtest/gtest.h>
#include <QFile>
#include <QImage>

#include <random>

#include "tests/quelt-map/map_bytes.h"
#include "tests/quelt-map/quelt_map_support.h"

namespace {

using quelt::testing::Cell;
using quelt::testing::MapBytes;
using quelt::testing::cli::Contains;
using quelt::testing::cli::Outcome;
using quelt::testing::cli::RunProgram;

// Adds nothing to the shared scratch-folder fixture and only gives these tests a suite name of
// their own.
class RenderCellSizeTest : public quelt::testing::cli::ScratchFolderTest {};

// The average of the factor x factor block at (x, y), rounded to nearest.
QRgb BlockAverage(const QImage& image, int x, int y, int factor) {
    // Plain ints are ample: the largest block here is 8 x 8, so a sum reaches at most 64 x 255 =
    // 16,320.
    int red = 0, green = 0, blue = 0;
    for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
            const QRgb pixel = image.pixel(x + dx, y + dy);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    // Adding half the count before the integer division rounds to nearest, with halves going up:
    // in a 2 x 2 block a sum of 6 gives (6 + 2) / 4 = 2, and a sum of 5 gives 1. `qRgb` sets full
    // alpha, which the comparison in the test counts on.
    const int count = factor * factor;
    return qRgb((red + count / 2) / count, (green + count / 2) / count, (blue + count / 2) / count);
}

TEST_F(RenderCellSizeTest, DrawsTheWholeMapWithTheTilesReduced) {
    // Ten by three tiles of 32 pixels. Noise is used because a flat tile averages to itself
    // wherever it is sampled, which would hide a shifted block. The fixed seed gives the same
    // picture and map on every run.
    QImage tiles(320, 96, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < tiles.height(); ++y)
        for (int x = 0; x < tiles.width(); ++x) tiles.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
    ASSERT_TRUE(tiles.save(Path("tiles.bmp"), "BMP"));
    std::vector<Cell> cells(93 * 65);
    // About a third of the cells are skipped and stay empty. The others get a tile's pixel offset
    // in the tileset, a multiple of 32: up to 288 across and 64 down.
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (random() % 3 != 0)
            cells[i] = {static_cast<int16_t>(random() % 10 * 32), static_cast<int16_t>(random() % 3 * 32), 1};
    const QString map = Write("m.map", MapBytes(cells));
    for (const int size : {16, 8, 4}) {
        for (const char* format : {"png", "bmp"}) {
            const QString out = Path(QString("out%1.").arg(size) + format);
            const Outcome run =
                RunProgram({"render", map, out, "--tiles", Path("tiles.bmp"), "--cell-size", QString::number(size)});
            ASSERT_EQ(run.status, 0) << run.err;
            // One common format lets whole pixels be compared, alpha included, whichever file type
            // was read.
            const QImage image = QImage(out).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(93 * size, 65 * size)) << format;
            // Tile pixels per output pixel along one side: 2, 4 or 8.
            const int factor = 32 / size;
            const QRgb empty = std::string(format) == "png" ? qRgba(0, 0, 0, 0) : qRgb(239, 239, 239);
            // Mismatches are counted and checked once per image. At 16 px there are 1,547,520
            // pixels, and one EXPECT for each could flood the log.
            int wrong = 0;
            for (int row = 0; row < 65; ++row)
                for (int column = 0; column < 93; ++column) {
                    const Cell& cell = cells[static_cast<std::size_t>(column + 93 * row)];
                    for (int y = 0; y < size; ++y)
                        for (int x = 0; x < size; ++x) {
                            // At 8 px the factor is 4, so for a tile at x = 64 the output pixel x
                            // = 3 averages tileset columns 76 to 79.
                            const QRgb expected =
                                cell.used ? BlockAverage(tiles, cell.x + x * factor, cell.y + y * factor, factor)
                                          : empty;
                            wrong += image.pixel(column * size + x, row * size + y) != expected;
                        }
                }
            EXPECT_EQ(wrong, 0) << size << " px " << format;
        }
    }
    // 32 is the default, and may be said.
    ASSERT_EQ(RunProgram({"render", map, Path("a.png"), "--tiles", Path("tiles.bmp")}).status, 0);
    ASSERT_EQ(RunProgram({"render", map, Path("b.png"), "--tiles", Path("tiles.bmp"), "--cell-size", "32"}).status, 0);
    // Compares the files byte for byte, not just their pixels.
    EXPECT_EQ(Read("a.png"), Read("b.png"));
}

TEST_F(RenderCellSizeTest, SizesItDoesNotKnowAreRefused) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    const QString map = Write("m.map", MapBytes({{32, 0, 1}}));
    // Read as --tile-size and the other numeric options are read.
    ASSERT_EQ(RunProgram({"render", map, Path("8.png"), "--tiles", tiles, "--cell-size", "8"}).status, 0);
    // Surrounding blanks, a plus sign and a leading zero are all accepted as 8, and the file must
    // match the one made with a plain 8.
    for (const char* size : {" 8", "+8", "8 ", " +8 ", "08"}) {
        const Outcome run = RunProgram({"render", map, Path("same.png"), "--tiles", tiles, "--cell-size", size});
        EXPECT_EQ(run.status, 0) << "'" << size << "': " << run.err;
        EXPECT_EQ(Read("same.png"), Read("8.png")) << "'" << size << "'";
    }
    // Besides numbers that are no known size, this holds near misses of 8: a unit, a minus sign, a
    // fraction, hexadecimal, and a blank between sign and digit.
    for (const char* size : {"0", "12", "64", "8px", "-8", "8.0", "0x8", "+ 8"}) {
        const Outcome run = RunProgram({"render", map, Path("out.png"), "--tiles", tiles, "--cell-size", size});
        EXPECT_EQ(run.status, 2) << "'" << size << "'";
        EXPECT_TRUE(Contains(run.err, "render's --cell-size is 32, 16, 8 or 4")) << run.err;
        // No accepted run in this test writes out.png, so finding it would mean that a refused
        // size still produced output.
        EXPECT_FALSE(QFile::exists(Path("out.png"))) << size;
    }
    // The size itself is valid here, so the refusal can only be about the command it was given to.
    const Outcome other = RunProgram({"check", map, "--tiles", tiles, "--cell-size", "8"});
    EXPECT_EQ(other.status, 2);
    EXPECT_TRUE(Contains(other.err, "check takes no --cell-size")) << other.err;
}

}  // namespace
