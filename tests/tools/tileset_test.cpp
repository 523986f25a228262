// The default tileset that the build draws. Its bytes are pinned, so that any
// change to the generator that moves a single pixel or header byte shows here;
// the rows that maps made before later rows came rely on are pinned on their
// own.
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
constexpr int kTileRowBytes = 320 * 3;  // one row of pixels
constexpr int kFirstEdgeTile = 30;      // the first tile below the first three rows
constexpr int kFirstFenceTile = 90;     // the first tile of the edge sets

TEST(DefaultTileset, HasItsGoldenBytes) {
    QFile file(kTileset);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kTileset.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 368694);  // 54 header bytes + 384 rows of 320 x 3 bytes
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              "a110cdbeb2e0201242de3239353428b5b6b8115d558991b2fec5d8091865b0f2");
    // Rows that maps already use never move a pixel: the first three rows,
    // then the rows down to the last corner edge tile. The BMP's rows run
    // bottom-up, so the first rows of tiles are the file's last bytes.
    const struct {
        int tileRows;
        const char* sha256;
    } pinned[] = {{3, "7fb4a209ac561bfb1db08434bb2a56f79d4823f47e69694edd4fb4ceaa78214f"},
                  {9, "804ff875d768232462bab5a0cc33c9de5e22844b470ca0483ee58cda66e65ae3"}};
    for (const auto& rows : pinned) {
        const int rowBytes = rows.tileRows * kTile * kTileRowBytes;
        ASSERT_GE(bytes.size(), 54 + rowBytes);
        EXPECT_EQ(QCryptographicHash::hash(bytes.right(rowBytes), QCryptographicHash::Sha256).toHex().toStdString(),
                  rows.sha256)
            << "the first " << rows.tileRows << " rows of tiles";
    }

    // Where the digest changes, these say what kind of file it became.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    const QImage image(kTileset);
    EXPECT_EQ(image.size(), QSize(10 * kTile, 12 * kTile));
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

// The Wang sets of Tiles.tsx in the file's order: each one's name, type,
// colour names and the wangid of each tile, as Tiled lists it (top edge,
// top-right corner, right edge, ... top-left corner).
using WangId = std::array<int, 8>;
struct WangSet {
    std::string name, type;
    std::vector<std::string> colours;
    std::map<int, WangId> tiles;
};

std::vector<WangSet> WangSets() {
    QFile file(kTilesetTsx);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kTilesetTsx.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<WangSet> sets;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"image") {
            EXPECT_EQ(attributes.value("source"), u"Tiles.bmp");
        }
        if (xml.name() == u"wangset") {
            sets.push_back({attributes.value("name").toString().toStdString(),
                            attributes.value("type").toString().toStdString(),
                            {},
                            {}});
        }
        if (xml.name() == u"wangcolor" && !sets.empty()) {
            sets.back().colours.push_back(attributes.value("name").toString().toStdString());
        }
        if (xml.name() == u"wangtile" && !sets.empty()) {
            const QStringList id = attributes.value("wangid").toString().split(',');
            EXPECT_EQ(id.size(), 8);
            WangId wangId{};
            for (int i = 0; i < 8 && i < id.size(); ++i) wangId[size_t(i)] = id[i].toInt();
            sets.back().tiles[attributes.value("tileid").toInt()] = wangId;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return sets;
}

// The corners of each tile of the corner terrain set in Tiles.tsx, top-left,
// top-right, bottom-right, bottom-left, as colour numbers.
using Corners = std::array<int, 4>;

std::map<int, Corners> CornerTiles() {
    const std::vector<WangSet> sets = WangSets();
    EXPECT_FALSE(sets.empty());
    if (sets.empty()) return {};
    EXPECT_EQ(sets[0].name, "Ground");
    EXPECT_EQ(sets[0].type, "corner");
    std::map<int, Corners> tiles;
    for (const auto& [id, wangId] : sets[0].tiles) tiles[id] = {wangId[7], wangId[1], wangId[3], wangId[5]};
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

// The fence and the wall are edge sets on grass: each tile's four edges are
// Grass or the structure, every one of the 16 combinations has a tile, and
// the tiles with four grass edges are the first row's grass and its variant.
TEST(DefaultTileset, ItsEdgeSetsHaveEveryEdgeCombinationOnGrass) {
    const std::vector<WangSet> sets = WangSets();
    ASSERT_EQ(sets.size(), 3u);
    const struct {
        const char* name;
        const char* structure;
    } expected[] = {{"Wooden fence", "Fence"}, {"Low stone wall", "Wall"}};
    std::set<int> drawn;
    for (size_t which = 0; which < 2; ++which) {
        const WangSet& set = sets[which + 1];
        SCOPED_TRACE(set.name);
        EXPECT_EQ(set.name, expected[which].name);
        EXPECT_EQ(set.type, "edge");
        EXPECT_EQ(set.colours, (std::vector<std::string>{"Grass", expected[which].structure}));
        std::map<std::array<int, 4>, int> byEdges;  // top, right, bottom, left -> tile
        for (const auto& [id, wangId] : set.tiles) {
            for (int corner = 1; corner < 8; corner += 2) EXPECT_EQ(wangId[size_t(corner)], 0) << "tile " << id;
            const std::array<int, 4> edges = {wangId[0], wangId[2], wangId[4], wangId[6]};
            if (edges == std::array<int, 4>{1, 1, 1, 1}) {
                EXPECT_TRUE(id == 0 || id == 86) << "tile " << id << " has four grass edges";
                continue;
            }
            EXPECT_TRUE(byEdges.emplace(edges, id).second) << "tile " << id << " repeats the edges of another";
            EXPECT_GE(id, kFirstFenceTile);
            EXPECT_TRUE(drawn.insert(id).second) << "tile " << id << " is in both sets";
        }
        for (int mask = 1; mask < 16; ++mask) {
            std::array<int, 4> edges;
            for (int edge = 0; edge < 4; ++edge) edges[size_t(edge)] = (mask >> edge & 1) ? 2 : 1;
            EXPECT_TRUE(byEdges.count(edges)) << "edges of mask " << mask;
        }
        EXPECT_TRUE(set.tiles.count(0) && set.tiles.count(86));
    }
    EXPECT_EQ(drawn.size(), 30u);
    EXPECT_EQ(*drawn.rbegin(), 12 * 10 - 1);  // they fill the last three rows
}

// A fence or wall tile joins any tile that agrees on their shared edge: along
// a grass edge its outermost pixels are the plain grass tile's, and along an
// edge that carries the structure they are the same in every tile of the set
// (and not grass: the structure reaches the border).
TEST(DefaultTileset, FenceAndWallTilesMeetAlongEveryEdge) {
    const QImage image = QImage(kTileset).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    const std::vector<WangSet> sets = WangSets();
    ASSERT_EQ(sets.size(), 3u);
    // Each edge in the wangid's order: where its pixels start and run.
    const std::array<std::pair<QPoint, QPoint>, 4> borders = {
        {{{0, 0}, {1, 0}}, {{kTile - 1, 0}, {0, 1}}, {{0, kTile - 1}, {1, 0}}, {{0, 0}, {0, 1}}}};
    const auto line = [&](int id, size_t edge) {
        std::vector<QRgb> pixels;
        const QPoint corner(id % 10 * kTile, id / 10 * kTile);
        for (int i = 0; i < kTile; ++i)
            pixels.push_back(image.pixel(corner + borders[edge].first + borders[edge].second * i));
        return pixels;
    };
    for (size_t which = 1; which < sets.size(); ++which) {
        SCOPED_TRACE(sets[which].name);
        std::map<size_t, int> structureLine;  // edge -> the first tile that carries it there
        for (const auto& [id, wangId] : sets[which].tiles) {
            if (id < kFirstFenceTile) continue;
            for (size_t edge = 0; edge < 4; ++edge) {
                if (wangId[edge * 2] == 1) {
                    EXPECT_EQ(line(id, edge), line(0, edge)) << "tile " << id << ", grass edge " << edge;
                    continue;
                }
                const int first = structureLine.emplace(edge, id).first->second;
                EXPECT_EQ(line(id, edge), line(first, edge)) << "tile " << id << " and " << first << ", edge " << edge;
                EXPECT_NE(line(id, edge), line(0, edge)) << "tile " << id << ", edge " << edge;
            }
        }
        EXPECT_EQ(structureLine.size(), 4u);
    }
}

}  // namespace
