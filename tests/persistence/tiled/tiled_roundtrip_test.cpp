// Export then import gives back every cell of a map that check accepts, for
// tilesets of several shapes, in both formats; the written files carry the
// numbers Tiled needs.
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "persistence/tiled/map_check.h"
#include "tests/persistence/tiled/tiled_test_support.h"

namespace quelt::tiled {
namespace {

using test::Export;
using test::Import;

TEST(TiledRoundTripTest, ExportThenImportKeepsEveryCell) {
    // 10 x 3 (the default tileset), one column, one row, a wide one, a single tile.
    const std::pair<int, int> shapes[] = {{10, 3}, {1, 12}, {40, 1}, {1000, 2}, {1, 1}};
    unsigned seed = 1;
    for (const auto& [columns, rows] : shapes) {
        const TilesetImage tileset = test::Tileset(columns, rows);
        for (int round = 0; round < 3; ++round) {
            const Map map = test::RandomMap(seed++, tileset);
            ASSERT_TRUE(CheckCells(map, tileset.width, tileset.height).empty());
            for (const TiledFormat format : {TiledFormat::Tmx, TiledFormat::Tmj}) {
                const auto imported = Import(format, Export(format, map, tileset));
                ASSERT_TRUE(imported.status.ok()) << test::Name(format) << ": " << imported.status.message();
                EXPECT_EQ(imported.map.Cells(), map.Cells()) << test::Name(format) << " " << columns << " x " << rows;
            }
        }
    }
}

// A tileset wider than the map file's 16-bit coordinates reach: its tiles up
// to x = 32,736 still go both ways; a gid beyond them is refused on import.
TEST(TiledRoundTripTest, TilesetsWiderThanTheMapFileReachKeepTheReachableTiles) {
    const TilesetImage tileset = test::Tileset(1100, 2);
    Map map = test::EmptyMap();
    map.Cell(0, 0) = MapCell{32736, 32, 1};
    map.Cell(1, 0) = MapCell{0, 32, 1};
    const QByteArray tmj = Export(TiledFormat::Tmj, map, tileset);
    const auto imported = Import(TiledFormat::Tmj, tmj);
    ASSERT_TRUE(imported.status.ok()) << imported.status.message();
    EXPECT_EQ(imported.map.Cells(), map.Cells());

    const QByteArray beyond = test::EditTmjLayer(tmj, [](QJsonObject& layer) {
        QJsonArray data = layer["data"].toArray();
        data[2] = 1 + 1100 + 1024;  // row 1, column 1024: x = 32,768
        layer["data"] = data;
    });
    EXPECT_EQ(Import(TiledFormat::Tmj, beyond).status.message(),
              "column 2, row 0: gid 2125 names a tile beyond the map file's reach (32,767 pixels)");
}

TEST(TiledRoundTripTest, GidsFollowTheTilesetWidth) {
    Map map = test::EmptyMap();
    map.Cell(0, 0) = MapCell{0, 0, 1};    // first tile
    map.Cell(1, 0) = MapCell{288, 0, 1};  // end of the first row
    map.Cell(2, 0) = MapCell{32, 64, 1};  // row 2, column 1
    map.Cell(92, 64) = MapCell{288, 64, 1};
    const Gids gids = GidsOfMap(map, 10);
    EXPECT_EQ(gids[0], 1u);
    EXPECT_EQ(gids[1], 10u);
    EXPECT_EQ(gids[2], 22u);
    EXPECT_EQ(gids[3], 0u);
    EXPECT_EQ(gids.back(), 30u);
}

TEST(TiledRoundTripTest, TheTmjCarriesWhatTiledReads) {
    const TilesetImage tileset{"../tiles/Tiles.bmp", "Tiles", 320, 96};
    const QJsonObject map = QJsonDocument::fromJson(Export(TiledFormat::Tmj, test::EmptyMap(), tileset)).object();
    EXPECT_EQ(map["type"].toString(), "map");
    EXPECT_EQ(map["orientation"].toString(), "orthogonal");
    EXPECT_EQ(map["width"].toInt(), 93);
    EXPECT_EQ(map["height"].toInt(), 65);
    const QJsonObject set = map["tilesets"].toArray()[0].toObject();
    EXPECT_EQ(set["image"].toString(), "../tiles/Tiles.bmp");
    EXPECT_EQ(set["columns"].toInt(), 10);
    EXPECT_EQ(set["tilecount"].toInt(), 30);
    EXPECT_EQ(set["firstgid"].toInt(), 1);
    const QJsonObject layer = map["layers"].toArray()[0].toObject();
    EXPECT_EQ(layer["type"].toString(), "tilelayer");
    EXPECT_EQ(layer["data"].toArray().size(), 6045);
}

TEST(TiledRoundTripTest, TheTmxLayerIsCsvOneMapRowPerLine) {
    Map map = test::EmptyMap();
    map.Cell(92, 0) = MapCell{32, 0, 1};
    const QByteArray tmx = Export(TiledFormat::Tmx, map, test::Tileset(10, 3));
    const qsizetype from = tmx.indexOf("<data encoding=\"csv\">\n") + 22, to = tmx.indexOf("</data>");
    const QList<QByteArray> lines = tmx.mid(from, to - from).split('\n');
    ASSERT_EQ(lines.size(), 66);  // 65 rows and the empty rest after the last newline
    EXPECT_TRUE(lines[0].endsWith(",2,"));
    EXPECT_EQ(lines[64].count(','), 92);
    EXPECT_TRUE(tmx.contains("<image source=\"Tiles.bmp\" width=\"320\" height=\"96\"/>"));
}

}  // namespace
}  // namespace quelt::tiled
