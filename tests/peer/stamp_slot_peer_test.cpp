// The stamp slots against the real Tiled: tmxrasterizer draws each
// variation of a slot file as the stamp's tiles, and a slot that Tiled has
// opened and saved again reads back to the same variations.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <string>

#include "persistence/tiled/stamp_slot.h"
#include "tests/peer/peer_process.h"
#include "tests/support/temp_dir.h"

namespace quelt {
namespace {

// The stamp as the tileset shows it, transparent where its cells are empty,
// on a map of `columns` x `rows` cells.
QImage Drawn(const Stamp& stamp, const QImage& tiles, int columns, int rows) {
    QImage image(columns * 32, rows * 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int row = 0; row < stamp.Rows(); ++row) {
        for (int column = 0; column < stamp.Columns(); ++column) {
            const MapCell& cell = stamp.At(column, row);
            if (cell.Used <= 0) continue;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    image.setPixel(column * 32 + x, row * 32 + y, tiles.pixel(cell.TileX + x, cell.TileY + y));
        }
    }
    return image;
}

long long DifferingPixels(const QImage& ours, const QImage& theirs) {
    if (ours.size() != theirs.size()) return -1;
    long long differing = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = theirs.pixel(x, y);
            differing += a != b && !(qAlpha(a) == 0 && qAlpha(b) == 0);
        }
    }
    return differing;
}

TEST(StampSlotPeer, TiledDrawsEachVariationAndKeepsThemWhenItSavesTheSlot) {
    const QString rasterizer = Peer("tmxrasterizer");
    const QString tiled = Peer("tiled");
    ASSERT_FALSE(rasterizer.isEmpty());
    ASSERT_FALSE(tiled.isEmpty());
    testing::TempDir maps;
    fs::copy_file(fs::path(QCoreApplication::applicationDirPath().toStdString()) / "Tiles.bmp", maps / "Tiles.bmp");
    const QImage tiles = QImage(Arg(maps / "Tiles.bmp")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(tiles.isNull());

    const StampVariations variations{
        {Stamp::OfCells(3, 2, {{0, 0, 1}, {32, 0, 1}, EmptyCell, EmptyCell, {64, 32, 1}, {96, 64, 1}}), 1.0},
        {Stamp::OfCells(2, 1, {{128, 0, 1}, {0, 64, 1}}), 0.5},
    };
    const std::string slot = tiled::StampSlotPath((maps / "stamps").string(), 7);
    ASSERT_TRUE(tiled::SaveStampSlot(slot, variations, tiled::StampSlotTileset(tiles.width(), tiles.height())));

    struct Render {
        QStringList options;
        const Stamp* shows;
    } renders[] = {
        {{}, &variations[0].stamp},  // only the first variation is shown
        {{"--ignore-visibility", "--show-layer", "Variation 2"}, &variations[1].stamp},
    };
    for (const Render& r : renders) {
        const fs::path png = maps / "rendered.png";
        const Finished run = Execute(rasterizer, r.options + QStringList{"--no-smoothing", Arg(slot), Arg(png)},
                                     maps.path());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const QImage theirs = QImage(Arg(png)).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(DifferingPixels(Drawn(*r.shows, tiles, 3, 2), theirs), 0) << r.options.join(' ').toStdString();
    }

    // Tiled opens the slot and writes it again as its own.
    const fs::path saved = maps / "stamps" / "8.tmx";
    const Finished run = Execute(tiled, {"--export-map", "tmx", Arg(slot), Arg(saved)}, maps.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    StampVariations read;
    bool present = false;
    const Status status = tiled::LoadStampSlot(saved.string(), tiles.width(), tiles.height(), read, present);
    ASSERT_TRUE(status) << status.message() << "\n" << Read(saved);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].stamp, variations[0].stamp);
    EXPECT_EQ(read[1].stamp, Stamp::OfCells(3, 2, {{128, 0, 1}, {0, 64, 1}, EmptyCell, EmptyCell, EmptyCell, EmptyCell}));
    EXPECT_DOUBLE_EQ(read[1].probability, 0.5);
}

}  // namespace
}  // namespace quelt
