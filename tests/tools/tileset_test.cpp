// The default tileset that the build draws. Its bytes are pinned, so that any
// change to the generator that moves a single pixel or header byte shows here.
// Besides, the minimap colours a map cell from the pixels (2, 2) and (3, 2) of
// its tile: those two must hold one colour, and that colour must be typical of
// the tile, not a stray detail such as a mortar line, a petal or a glint.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>

#include <array>
#include <string>

namespace {

const QString kTileset = QStringLiteral(QUELT_TILESET_PATH);
constexpr int kTile = 32;

TEST(DefaultTileset, HasItsGoldenBytes) {
    QFile file(kTileset);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kTileset.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 92214);  // 54 header bytes + 96 rows of 320 x 3 bytes
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              "7a77a5aa5354735d8d9c5dd728feff07f488c0956c75b322450fdbb835e4c3c8");

    // Where the digest changes, these say what kind of file it became.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    const QImage image(kTileset);
    EXPECT_EQ(image.size(), QSize(10 * kTile, 3 * kTile));
}

// Share of a tile's pixels whose channel lies at or below (below = true), or at
// or above, the given value.
double Share(const QImage& image, QPoint corner, int channel, int value, bool below) {
    int count = 0;
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const QRgb p = image.pixel(corner + QPoint(x, y));
            const int v = std::array<int, 3>{qRed(p), qGreen(p), qBlue(p)}[size_t(channel)];
            count += below ? v <= value : v >= value;
        }
    }
    return double(count) / (kTile * kTile);
}

TEST(DefaultTileset, EveryTileShowsItsTypicalColourAtTheMinimapSamples) {
    const QImage image(kTileset);
    ASSERT_FALSE(image.isNull()) << kTileset.toStdString();
    for (int row = 0; row < image.height() / kTile; ++row) {
        for (int col = 0; col < image.width() / kTile; ++col) {
            SCOPED_TRACE("tile column " + std::to_string(col) + ", row " + std::to_string(row));
            const QPoint corner(col * kTile, row * kTile);
            const QRgb sample = image.pixel(corner + QPoint(2, 2));
            EXPECT_EQ(image.pixel(corner + QPoint(3, 2)), sample);
            // Typical: in every channel, at least a twentieth of the tile lies
            // at or below the sample and at least a twentieth at or above it.
            const std::array<int, 3> channels = {qRed(sample), qGreen(sample), qBlue(sample)};
            for (int c = 0; c < 3; ++c) {
                EXPECT_GE(Share(image, corner, c, channels[size_t(c)], true), 0.05) << "channel " << c;
                EXPECT_GE(Share(image, corner, c, channels[size_t(c)], false), 0.05) << "channel " << c;
            }
        }
    }
}

}  // namespace
