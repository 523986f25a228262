// make_tileset: draws the map editor's default tileset and writes it as an
// uncompressed 24-bit BMP, with the Tiled tileset file that describes its
// terrain beside it.
//
//   usage: make_tileset OUTPUT.bmp     (also writes OUTPUT.tsx)
//
// The image is 10 columns of 32 x 32 tiles: three rows of ground, nature and
// structures, then the edge tiles that terrain painting joins ground kinds
// with (ground_set.h), then the fence and wall tiles that join along their
// edges (edge_sets.h). Everything is drawn procedurally from fixed seeds, so
// every run and every build writes exactly the same bytes.
//
// The editor's minimap colours a map cell from the pixels (2,2) and (3,2) of
// its tile, so every tile is designed to have its typical colour there, and
// those two pixels are finally set to the tile's typical colour.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

#include "edge_sets.h"
#include "ground_set.h"
#include "tile_families.h"

namespace {

using namespace tileset;

constexpr int kCols = kColumns;
constexpr int kRows = kBaseRows;

struct TileKind {
    const char* name;
    void (*draw)(Tile&);
};

// Row 0 terrain, row 1 nature and stone, row 2 structures.
const std::array<std::array<TileKind, kCols>, kRows> kLayout = {{
    {{{"grass", drawGrass},
      {"flowers", drawFlowers},
      {"water", drawWater},
      {"deep water", drawDeepWater},
      {"sand", drawSand},
      {"dirt path", drawDirt},
      {"mud", drawMud},
      {"snow", drawSnow},
      {"ice", drawIce},
      {"lava", drawLava}}},
    {{{"cobblestone", drawCobbles},
      {"gravel", drawGravel},
      {"boulder", drawBoulder},
      {"bush", drawBush},
      {"tree", drawTree},
      {"pine tree", drawPine},
      {"swamp", drawSwamp},
      {"cliff", drawCliff},
      {"moss stone", drawMossStone},
      {"cave floor", drawCaveFloor}}},
    {{{"brick wall", drawBrick},
      {"stone wall", drawStoneWall},
      {"wood floor", drawWoodFloor},
      {"log wall", drawLogWall},
      {"roof tiles", drawRoof},
      {"door", drawDoor},
      {"window", drawWindow},
      {"carpet", drawCarpet},
      {"marble floor", drawMarble},
      {"metal grate", drawGrate}}},
}};

uint8_t toByte(float v) { return uint8_t(std::lround(std::min(255.0f, std::max(0.0f, v)))); }

// Qt writes an RGB image as a 24-bit BMP with bottom-up rows padded to four
// bytes; it takes the resolution from the image, so it is set to 72 dpi.
void putTile(QImage& image, int index, Tile& tile) {
    tile.at(2, 2) = tile.base;  // minimap sample pixels
    tile.at(3, 2) = tile.base;
    const int row = index / kCols, col = index % kCols;
    for (int y = 0; y < kTile; ++y) {
        uint8_t* line = image.scanLine(row * kTile + y) + size_t(col * kTile) * 3;
        for (int x = 0; x < kTile; ++x) {
            const Col& c = tile.at(x, y);
            line[x * 3] = toByte(c.r);
            line[x * 3 + 1] = toByte(c.g);
            line[x * 3 + 2] = toByte(c.b);
        }
    }
}

QImage drawTileset() {
    const std::vector<GroundTile> ground = GroundTiles();
    const std::vector<EdgeTile> edges = EdgeTiles();
    const int firstEdgeTile = (kRows + GroundRows()) * kCols;
    QImage image(kTile * kCols, kTile * (kRows + GroundRows() + EdgeRows()), QImage::Format_RGB888);
    constexpr int kDotsPerMetre = 2835;  // 72 dpi
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::black);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            Tile tile;
            kLayout[size_t(row)][size_t(col)].draw(tile);
            putTile(image, row * kCols + col, tile);
        }
    }
    for (size_t i = 0; i < ground.size(); ++i) {
        Tile tile;
        drawGroundTile(tile, ground[i]);
        putTile(image, kRows * kCols + int(i), tile);
    }
    for (size_t i = 0; i < edges.size(); ++i) {
        Tile tile;
        drawEdgeTile(tile, edges[i]);
        putTile(image, firstEdgeTile + int(i), tile);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "make_tileset") << " OUTPUT.bmp\n";
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QImage image = drawTileset();
    if (!image.save(path, "BMP")) {
        std::cerr << "make_tileset: cannot write '" << argv[1] << "'\n";
        return 1;
    }
    const QFileInfo bmp(path);
    QFile tsx(bmp.dir().filePath(bmp.completeBaseName() + ".tsx"));
    const std::string text = GroundTsx(bmp.fileName().toStdString(), image.height() / kTile);
    if (!tsx.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        tsx.write(text.data(), qint64(text.size())) != qint64(text.size()) || !tsx.flush()) {
        std::cerr << "make_tileset: cannot write '" << tsx.fileName().toStdString() << "'\n";
        return 1;
    }
    return 0;
}
