// make_tileset: draws the map editor's default tileset and writes it as an
// uncompressed 24-bit BMP.
//
//   usage: make_tileset OUTPUT.bmp
//
// The image is 10 columns x 3 rows of 32 x 32 tiles, drawn procedurally from
// fixed seeds, so every run and every build writes exactly the same bytes.
//
// The editor's minimap colours a map cell from the pixels (2,2) and (3,2) of
// its tile, so every tile is designed to have its typical colour there, and
// those two pixels are finally set to the tile's typical colour.

#include <QImage>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "tile_families.h"

namespace {

using namespace tileset;

constexpr int kCols = 10;
constexpr int kRows = 3;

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
QImage drawTileset() {
    QImage image(kTile * kCols, kTile * kRows, QImage::Format_RGB888);
    constexpr int kDotsPerMetre = 2835;  // 72 dpi
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            Tile tile;
            kLayout[size_t(row)][size_t(col)].draw(tile);
            tile.at(2, 2) = tile.base;  // minimap sample pixels
            tile.at(3, 2) = tile.base;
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
    if (!drawTileset().save(path, "BMP")) {
        std::cerr << "make_tileset: cannot write '" << argv[1] << "'\n";
        return 1;
    }
    return 0;
}
