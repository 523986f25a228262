#include "edge_sets.h"

#include <QString>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <cmath>

#include "ground_set.h"
#include "tile_families.h"

namespace tileset {

const std::vector<EdgeSetKind> kEdgeSets = {
    {"Wooden fence", "Fence", Structure::Fence, rgb(164, 114, 64)},
    {"Low stone wall", "Wall", Structure::Wall, rgb(142, 140, 132)},
};

namespace {

bool Has(unsigned mask, Edge edge) { return (mask & edge) != 0; }

// The darkest shade that any shadow gives a pixel, so that overlapping
// shadows (where a rail meets a post) do not darken twice.
struct Shadows {
    std::array<float, kTile * kTile> factor;
    Shadows() { factor.fill(1.0f); }
    void Cast(int x, int y, float shade) {
        if (x < 0 || y < 0 || x >= kTile || y >= kTile) return;
        float& f = factor[size_t(y * kTile + x)];
        f = std::min(f, shade);
    }
    void ApplyTo(Tile& t) const { forEach([&](int x, int y) { t.shade(x, y, factor[size_t(y * kTile + x)]); }); }
};

// The wooden fence: a post at the tile's centre, two rails along each
// east-west edge that carries the fence, and one rail (seen from above)
// along each north-south one. Everything near a border depends on that
// border's edge alone, so neighbours that share a fenced edge continue each
// other's rails, grain and shadow.
constexpr int kPostLeft = 13, kPostRight = 18, kPostTop = 7, kPostFoot = 21;
constexpr int kUpperRail = 10, kLowerRail = 16, kRailHeight = 3;
constexpr int kRailLeft = 14, kRailRight = 17;  // the north-south rail
const Col kRailWood = rgb(172, 120, 68), kPostWood = rgb(138, 94, 54);

// Grain that runs along a rail: it varies slowly along the run and from one
// pixel row to the next, repeating every tile so that rails join.
Col alongX(Col wood, int x, int y, uint32_t seed) {
    return wood * (0.9f + 0.12f * valueNoise(float(x), float(y), 8, 1, seed) + 0.04f * rnd(x, y, seed + 1));
}
Col alongY(Col wood, int x, int y, uint32_t seed) {
    return wood * (0.9f + 0.12f * valueNoise(float(x), float(y), 1, 8, seed) + 0.04f * rnd(x, y, seed + 1));
}

void horizontalRail(Tile& t, int top, int from, int to) {
    for (int x = from; x <= to; ++x) {
        for (int row = 0; row < kRailHeight; ++row) {
            const Col c = alongX(kRailWood, x, top + row, 9601);
            t.at(x, top + row) = row == 0 ? c * 1.16f : (row == kRailHeight - 1 ? c * 0.7f : c);
        }
    }
}

void drawFence(Tile& t, unsigned mask) {
    Shadows shadows;
    // The fence's shadow on the grass, cast down and to the right.
    const auto runShadow = [&](int from, int to) {
        for (int x = from; x <= to; ++x) {
            shadows.Cast(x, kPostFoot + 1, 0.7f);
            shadows.Cast(x, kPostFoot + 2, 0.84f);
        }
    };
    const auto railShadow = [&](int from, int to) {
        for (int y = from; y <= to; ++y) {
            shadows.Cast(kRailRight + 1, y, 0.72f);
            shadows.Cast(kRailRight + 2, y, 0.86f);
        }
    };
    if (Has(mask, LeftEdge)) runShadow(0, kTile / 2 - 1);
    if (Has(mask, RightEdge)) runShadow(kTile / 2, kTile - 1);
    if (Has(mask, TopEdge)) railShadow(0, kTile / 2 - 1);
    if (Has(mask, BottomEdge)) railShadow(kTile / 2, kTile - 1);
    for (int y = kPostTop + 3; y <= kPostFoot + 2; ++y) {
        shadows.Cast(kPostRight + 1, y, 0.66f);
        shadows.Cast(kPostRight + 2, y, 0.8f);
    }
    for (int x = kPostLeft + 1; x <= kPostRight + 2; ++x) shadows.Cast(x, kPostFoot + 1, 0.66f);
    shadows.ApplyTo(t);

    // The north-south rail, seen from above: its lit west side, its top and
    // its shaded east side. The post covers its middle.
    const auto northSouthRail = [&](int from, int to) {
        for (int y = from; y <= to; ++y) {
            for (int x = kRailLeft; x <= kRailRight; ++x) {
                const Col c = alongY(kRailWood, x, y, 9602);
                t.at(x, y) = x == kRailLeft ? c * 0.62f : (x == kRailLeft + 1 ? c * 1.14f : (x == kRailRight ? c * 0.72f : c));
            }
        }
    };
    if (Has(mask, TopEdge)) northSouthRail(0, kTile / 2 - 1);
    if (Has(mask, BottomEdge)) northSouthRail(kTile / 2, kTile - 1);
    if (Has(mask, LeftEdge)) {
        horizontalRail(t, kUpperRail, 0, kTile / 2 - 1);
        horizontalRail(t, kLowerRail, 0, kTile / 2 - 1);
    }
    if (Has(mask, RightEdge)) {
        horizontalRail(t, kUpperRail, kTile / 2, kTile - 1);
        horizontalRail(t, kLowerRail, kTile / 2, kTile - 1);
    }

    // The post: a lit cap, a front with vertical grain, a lit west side and
    // a shaded east side, dark where it stands in the grass.
    for (int y = kPostTop; y <= kPostFoot; ++y) {
        for (int x = kPostLeft; x <= kPostRight; ++x) {
            Col c = alongY(kPostWood, x, y, 9603);
            if (y <= kPostTop + 1) c = mix(c, rgb(214, 176, 124), y == kPostTop ? 0.55f : 0.3f);
            else if (y == kPostFoot) c = c * 0.6f;
            if (x == kPostLeft) c = c * 1.16f;
            if (x == kPostRight) c = c * 0.66f;
            t.at(x, y) = c;
        }
    }
    // Nails where the rails meet the post.
    for (int rail : {kUpperRail, kLowerRail}) {
        if (Has(mask, LeftEdge)) t.at(kPostLeft + 1, rail + 1) = rgb(70, 62, 56);
        if (Has(mask, RightEdge)) t.at(kPostRight - 1, rail + 1) = rgb(70, 62, 56);
    }
}

// The low stone wall: a block six pixels high whose footprint is a square at
// the tile's centre and a band from it to each edge that carries the wall.
// Seen from the south and above, its top face lies above its footprint and
// its south face shows below the top, with the shadow to the south-east.
constexpr int kWallHeight = 6;
constexpr int kWallWest = 10, kWallEast = 21, kWallNorth = 15, kWallSouth = 24;  // the footprint's centre square
const Col kWallStone = rgb(150, 148, 140);

// Whether the ground point (x, y) lies under the wall; beyond the tile the
// bands run on, so that the drawing near a border depends on that border's
// edge alone.
bool UnderWall(unsigned mask, int x, int y) {
    const bool acrossEastWest = y >= kWallNorth && y <= kWallSouth;
    const bool acrossNorthSouth = x >= kWallWest && x <= kWallEast;
    if (acrossEastWest && acrossNorthSouth) return true;
    if (acrossEastWest && x > kWallEast && Has(mask, RightEdge)) return true;
    if (acrossEastWest && x < kWallWest && Has(mask, LeftEdge)) return true;
    if (acrossNorthSouth && y < kWallNorth && Has(mask, TopEdge)) return true;
    if (acrossNorthSouth && y > kWallSouth && Has(mask, BottomEdge)) return true;
    return false;
}

// The top face: rounded stones (cells of a noise that repeats every tile)
// set in dark mortar, lit along the face's north and west rims.
Col wallTop(unsigned mask, int x, int y) {
    const Cell cell = voronoi(x, y, 8, 9701, 0.8f);
    const float tone = 0.84f + 0.26f * rnd(cell.id, 0, 9702);
    Col c = mix(kWallStone, rgb(156, 146, 124), rnd(cell.id, 1, 9703) * 0.8f) * tone;
    c = c * (0.9f + 0.16f * fbm(float(x), float(y), 9704));
    if (rnd(cell.id, 2, 9705) > 0.8f && fbm(float(x), float(y), 9706) > 0.55f) c = mix(c, rgb(92, 128, 60), 0.55f);
    if (cell.d2 - cell.d1 < 1.2f) c = rgb(84, 82, 80);
    const int ground = y + kWallHeight;
    if (!UnderWall(mask, x, ground - 1) || !UnderWall(mask, x - 1, ground)) c = c * 1.2f;
    else if (!UnderWall(mask, x + 1, ground)) c = c * 0.8f;
    return c;
}

// The south face, `height` pixels above the ground: two courses of stones
// with their joints offset, darker than the top and darkest at the foot.
Col wallFront(int x, int height) {
    if (height == 0) return rgb(46, 44, 42);
    const int course = (height - 1) / 3, row = (height - 1) % 3;
    if (row == 2) return rgb(64, 62, 60);
    const int shifted = x + course * 5;
    if (wrap(shifted) % 8 == 0) return rgb(64, 62, 60);
    const int stone = wrap(shifted) / 8 + 4 * course;
    const float tone = 0.88f + 0.2f * rnd(stone, 0, 9711);
    const Col c = kWallStone * (0.7f * tone) * (0.94f + 0.1f * valueNoise(float(x), float(height), 4, 1, 9712));
    return row == 1 ? c * 1.1f : c;
}

void drawWall(Tile& t, unsigned mask) {
    forEach([&](int x, int y) {
        if (UnderWall(mask, x, y + kWallHeight)) {
            t.at(x, y) = wallTop(mask, x, y);
            return;
        }
        // The south face seen here stands on the southernmost ground row
        // of the wall below the pixel; the pixel shows it at the height of
        // that row's distance.
        for (int height = kWallHeight - 1; height >= 0; --height) {
            if (UnderWall(mask, x, y + height)) {
                t.at(x, y) = wallFront(x, height);
                return;
            }
        }
        for (int reach = 1; reach <= 3; ++reach) {
            if (UnderWall(mask, x - reach, y) || UnderWall(mask, x, y - reach) || UnderWall(mask, x - reach, y - reach)) {
                t.at(x, y) = t.at(x, y) * (0.56f + 0.12f * float(reach));
                return;
            }
        }
    });
}

// Tiled lists an edge set's colours from the top edge clockwise, corners
// between edges; in an edge set the corners stay 0. Colour 1 is Grass,
// colour 2 the structure.
QString WangId(unsigned mask) {
    const auto colour = [mask](Edge edge) { return Has(mask, edge) ? 2 : 1; };
    return QString("%1,0,%2,0,%3,0,%4,0")
        .arg(colour(TopEdge))
        .arg(colour(RightEdge))
        .arg(colour(BottomEdge))
        .arg(colour(LeftEdge));
}

}  // namespace

std::vector<EdgeTile> EdgeTiles() {
    std::vector<EdgeTile> tiles;
    for (int set = 0; set < int(kEdgeSets.size()); ++set)
        for (unsigned mask = 1; mask <= kEdgeMasks; ++mask) tiles.push_back({set, mask});
    return tiles;
}

int EdgeRows() { return (int(EdgeTiles().size()) + kColumns - 1) / kColumns; }

void drawEdgeTile(Tile& t, const EdgeTile& tile) {
    drawGrass(t);
    if (kEdgeSets[size_t(tile.set)].structure == Structure::Fence) drawFence(t, tile.mask);
    else drawWall(t, tile.mask);
}

void WriteEdgeSets(QXmlStreamWriter& xml, int firstId, const std::vector<int>& grassTiles) {
    const std::vector<EdgeTile> tiles = EdgeTiles();
    for (int set = 0; set < int(kEdgeSets.size()); ++set) {
        const EdgeSetKind& kind = kEdgeSets[size_t(set)];
        int straight = -1;  // the east-west piece shows the set
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i].set == set && tiles[i].mask == (LeftEdge | RightEdge)) straight = firstId + int(i);
        Tile grass;
        drawGrass(grass);
        xml.writeStartElement("wangset");
        xml.writeAttribute("name", kind.setName);
        xml.writeAttribute("type", "edge");
        xml.writeAttribute("tile", QString::number(straight));
        xml.writeEmptyElement("wangcolor");
        xml.writeAttribute("name", "Grass");
        xml.writeAttribute("color", QString::fromStdString(Hex(grass.base)));
        xml.writeAttribute("tile", QString::number(grassTiles.front()));
        xml.writeAttribute("probability", "1");
        xml.writeEmptyElement("wangcolor");
        xml.writeAttribute("name", kind.colourName);
        xml.writeAttribute("color", QString::fromStdString(Hex(kind.colour)));
        xml.writeAttribute("tile", QString::number(straight));
        xml.writeAttribute("probability", "1");
        for (int id : grassTiles) {
            xml.writeEmptyElement("wangtile");
            xml.writeAttribute("tileid", QString::number(id));
            xml.writeAttribute("wangid", WangId(0));
        }
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].set != set) continue;
            xml.writeEmptyElement("wangtile");
            xml.writeAttribute("tileid", QString::number(firstId + int(i)));
            xml.writeAttribute("wangid", WangId(tiles[i].mask));
        }
        xml.writeEndElement();
    }
}

}  // namespace tileset
