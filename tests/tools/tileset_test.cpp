// The default tileset that the build draws. Its bytes are pinned, so that any
// change to the generator that moves a single pixel or header byte shows here;
// the first three rows, which maps made before the edge tiles rely on, are
// pinned on their own.
// Besides, the minimap colours a map cell from the pixels (2, 2) and (3, 2) of
// its tile: those two must hold one colour, and that colour must be typical of
// the tile, not a stray detail such as a mortar line, a petal or a glint.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QXmlStreamReader>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kTileset = QStringLiteral(QUELT_TILESET_PATH);
const QString kTilesetTsx = QStringLiteral(QUELT_TILESET_TSX_PATH);
constexpr int kTile = 32;
constexpr int kBaseRowBytes = 96 * 320 * 3;  // the first three rows of tiles
constexpr int kFirstEdgeTile = 30;           // the first tile below them

TEST(DefaultTileset, HasItsGoldenBytes) {
    QFile file(kTileset);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kTileset.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 276534);  // 54 header bytes + 288 rows of 320 x 3 bytes
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              "808f81df17393c387d3a4167d3738372906fd908fa8f93eee4f76278f78d9860");
    // The BMP's rows run bottom-up, so the first three rows of tiles are the
    // file's last bytes.
    ASSERT_GE(bytes.size(), 54 + kBaseRowBytes);
    EXPECT_EQ(QCryptographicHash::hash(bytes.right(kBaseRowBytes), QCryptographicHash::Sha256).toHex().toStdString(),
              "7fb4a209ac561bfb1db08434bb2a56f79d4823f47e69694edd4fb4ceaa78214f");

    // Where the digest changes, these say what kind of file it became.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    const QImage image(kTileset);
    EXPECT_EQ(image.size(), QSize(10 * kTile, 9 * kTile));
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

// The corners of each tile of the corner terrain set in Tiles.tsx, top-left,
// top-right, bottom-right, bottom-left, as colour numbers.
using Corners = std::array<int, 4>;

std::map<int, Corners> CornerTiles() {
    QFile file(kTilesetTsx);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kTilesetTsx.toStdString();
    QXmlStreamReader xml(&file);
    std::map<int, Corners> tiles;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"image") {
            EXPECT_EQ(attributes.value("source"), u"Tiles.bmp");
        }
        if (xml.name() == u"wangset") {
            EXPECT_EQ(attributes.value("type"), u"corner");
        }
        if (xml.name() == u"wangtile") {
            const QStringList id = attributes.value("wangid").toString().split(',');
            EXPECT_EQ(id.size(), 8);
            if (id.size() == 8)
                tiles[attributes.value("tileid").toInt()] = {id[7].toInt(), id[1].toInt(), id[3].toInt(),
                                                             id[5].toInt()};
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return tiles;
}

// Terrain painting needs, for each pair of ground kinds that meet, every way
// the two can share a tile's corners, the diagonal saddles included.
TEST(DefaultTileset, ItsTerrainSetHasEveryCornerCombinationOfEachPair) {
    const std::map<int, Corners> tiles = CornerTiles();
    std::set<Corners> combinations;
    for (const auto& [id, corners] : tiles) combinations.insert(corners);
    const int grass = 1, water = 2, sand = 3, path = 4;
    for (const auto& [first, second] :
         std::vector<std::pair<int, int>>{{grass, water}, {grass, sand}, {sand, water}, {grass, path}}) {
        for (int mask = 0; mask < 16; ++mask) {
            Corners corners;
            for (int corner = 0; corner < 4; ++corner) corners[size_t(corner)] = (mask >> corner & 1) ? second : first;
            EXPECT_TRUE(combinations.count(corners)) << "colours " << first << " and " << second << ", mask " << mask;
        }
    }
    // The plain tiles are the first row's grass, water, sand and dirt path.
    for (const auto& [id, colour] : std::vector<std::pair<int, int>>{{0, grass}, {2, water}, {4, sand}, {5, path}}) {
        ASSERT_TRUE(tiles.count(id)) << "tile " << id;
        EXPECT_EQ(tiles.at(id), (Corners{colour, colour, colour, colour})) << "tile " << id;
    }
}

// An edge tile joins its neighbours without a seam: along each of its borders
// whose two corners show one kind, its outermost pixels are that kind's plain
// tile's, and so are the pixels at each corner.
TEST(DefaultTileset, EdgeTilesMeetThePlainTilesAtTheirBorders) {
    const QImage image = QImage(kTileset).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    const std::map<int, Corners> tiles = CornerTiles();
    std::map<int, int> plainTile;  // colour -> the tile all of whose corners show it
    for (const auto& [id, corners] : tiles)
        if (corners[0] == corners[1] && corners[1] == corners[2] && corners[2] == corners[3] && id < kFirstEdgeTile)
            plainTile[corners[0]] = id;
    const auto corner = [](int id) { return QPoint(id % 10 * kTile, id / 10 * kTile); };
    // Each border: its two corners and the pixels along it.
    struct Border {
        int from, to;
        QPoint start, step;
    };
    const std::array<Border, 4> borders = {{{0, 1, {0, 0}, {1, 0}},
                                            {1, 2, {kTile - 1, 0}, {0, 1}},
                                            {3, 2, {0, kTile - 1}, {1, 0}},
                                            {0, 3, {0, 0}, {0, 1}}}};
    for (const auto& [id, corners] : tiles) {
        if (id < kFirstEdgeTile) continue;
        for (const Border& border : borders) {
            if (corners[size_t(border.from)] != corners[size_t(border.to)]) continue;
            const int plain = plainTile.at(corners[size_t(border.from)]);
            for (int i = 0; i < kTile; ++i) {
                const QPoint at = border.start + border.step * i;
                // The minimap's sample pixels are the tile's own.
                if (at.y() == 2 && (at.x() == 2 || at.x() == 3)) continue;
                ASSERT_EQ(image.pixel(corner(id) + at), image.pixel(corner(plain) + at))
                    << "tile " << id << " at (" << at.x() << ", " << at.y() << ")";
            }
        }
    }
}

}  // namespace
