/*
 * Lists and draws the ground tiles below the first three rows, and writes the tileset XML that
 * tells Tiled how they join. GroundTiles fixes the order: a tile's place in its list plus 30 is
 * its tile id, and the drawing in main.cpp and GroundTsx both count on that. A tile is either a
 * border between two kinds, shaped by SecondShare from its corner mask, or a plain tile with
 * details strewn on it. WangId turns the same mask into Tiled's colour numbers, so picture and
 * terrain data agree.
 */
#include "ground_set.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <cmath>

#include "edge_sets.h"
#include "tile_families.h"

namespace tileset {

// The order has to match kGrass to kDirtPath, which index this table. The last number is the
// tile's column in main.cpp's first row: sand has index 2 but tile id 4.
const std::array<GroundKind, 4> kGroundKinds = {{
    {"Grass", drawGrass, 0},
    {"Water", drawWater, 2},
    {"Sand", drawSand, 4},
    {"Dirt path", drawDirt, 5},
}};

// Each pair takes 14 consecutive tile ids from its index, so inserting or reordering pairs
// renumbers tiles that existing maps may refer to.
const std::array<GroundPair, 4> kGroundPairs = {{
    {kGrass, kWater, rgb(206, 228, 236), 0.65f, 0.78f},  // foam on the water, wet grass
    {kGrass, kSand, rgb(178, 168, 104), 0.45f, 0.86f},   // sand mixed with grass
    {kSand, kWater, rgb(214, 234, 240), 0.6f, 0.8f},     // foam on the water, wet sand
    {kGrass, kDirtPath, rgb(96, 68, 40), 0.35f, 0.72f},  // a trodden dark rim
}};

namespace {

// How far into the tile the border between the two kinds may wander.
constexpr float kBorderNoise = 0.38f;
// Width of the border bands, in units of the corner blend.
constexpr float kEdgeBand = 0.09f;
constexpr float kShadeBand = 0.06f;

bool Has(unsigned mask, Corner corner) { return (mask & corner) != 0; }

// The share of the second kind at pixel (x, y): the corners' kinds blended
// bilinearly, so that along a tile's border it depends only on the two
// corners of that border and neighbouring tiles meet exactly; inside, noise
// that fades out toward the borders makes the line wander.
float SecondShare(unsigned mask, int x, int y, uint32_t seed) {
    const float u = (float(x) + 0.5f) / float(kTile), v = (float(y) + 0.5f) / float(kTile);
    const auto share = [mask](Corner corner) { return Has(mask, corner) ? 1.0f : 0.0f; };
    const float top = share(TopLeft) * (1.0f - u) + share(TopRight) * u;
    const float bottom = share(BottomLeft) * (1.0f - u) + share(BottomRight) * u;
    // Mask 3, both top corners, gives 1 - v: 0.516 in row 15 and 0.484 in row 16, so the border
    // lies at half height. With mask 5, two opposite corners, the centre is about 0.5 and the
    // noise decides which kind connects there.
    const float blend = top * (1.0f - v) + bottom * v;
    const float toBorder = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    // Noise reaches full strength a quarter of the tile, 8 pixels, from the nearest border; in the
    // outermost pixels, 1/64 from it, just 1/16 is left.
    const float fade = clamp01(toBorder * 4.0f);
    return blend + kBorderNoise * fade * (fbm(float(x), float(y), seed) - 0.5f);
}

// The argument types keep this apart from the overload in edge_sets.h, which draws fences and
// walls. Both kinds are drawn in full first, so pixels far from the line are those of the plain
// tiles.
void drawEdgeTile(Tile& t, const GroundPair& pair, unsigned mask, uint32_t seed) {
    Tile first, second;
    kGroundKinds[size_t(pair.first)].draw(first);
    kGroundKinds[size_t(pair.second)].draw(second);
    forEach([&](int x, int y) {
        const float share = SecondShare(mask, x, y, seed);
        Col c = mix(first.at(x, y), second.at(x, y), smoothstep(0.46f, 0.54f, share));
        if (share >= 0.5f) {
            // For grass and water the foam starts at strength 0.65 on the line, share 0.5, and is
            // gone at 0.59.
            c = mix(c, pair.edge, pair.edgeStrength * (1.0f - smoothstep(0.5f, 0.5f + kEdgeBand, share)));
        } else {
            // The first kind is darkest right at the line, 0.78 of its brightness for grass and
            // water, and back to full at share 0.44.
            c = c * (1.0f - (1.0f - pair.firstShade) * (1.0f - smoothstep(0.0f, kShadeBand, 0.5f - share)));
        }
        t.at(x, y) = c;
    });
    // The minimap's sample pixels lie at the top-left corner.
    t.base = Has(mask, TopLeft) ? second.base : first.base;
}

// Details kept well inside the tile, so that its borders stay the plain
// tile's and it sits among plain tiles without a seam.
constexpr int kInsideLow = 8, kInsideHigh = 23;

void grassTufts(Tile& t, Rng& r) {
    for (int i = 0; i < 7; ++i) {
        const int x = r.range(kInsideLow, kInsideHigh), y = r.range(kInsideLow, kInsideHigh);
        for (int h = 0; h < 4; ++h) {
            t.at(x, y - h) = mix(rgb(34, 84, 28), rgb(150, 204, 90), float(h) / 3.0f);
            t.at(x + 1, y - h / 2) = mix(rgb(40, 92, 32), rgb(130, 190, 80), float(h) / 3.0f);
        }
    }
    pebble(t, r.range(kInsideLow, kInsideHigh), r.range(kInsideLow, kInsideHigh), rgb(150, 146, 136));
}

void lilyPads(Tile& t, Rng& r) {
    for (int i = 0; i < 2; ++i) {
        const int cx = r.range(kInsideLow + 3, kInsideHigh - 3), cy = r.range(kInsideLow + 3, kInsideHigh - 3);
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const float d = std::sqrt(float(dx * dx + dy * dy));
                if (d > 3.2f || (dx > 0 && dy == 0)) continue;  // the pad's notch
                t.at(cx + dx, cy + dy) =
                    mix(rgb(58, 130, 50), rgb(96, 168, 70), clamp01(0.5f - 0.15f * float(dx + dy)));
            }
        }
    }
}

void shells(Tile& t, Rng& r) {
    for (int i = 0; i < 4; ++i) {
        const int x = r.range(kInsideLow, kInsideHigh), y = r.range(kInsideLow, kInsideHigh);
        t.at(x, y) = rgb(250, 240, 226);
        t.at(x + 1, y) = rgb(236, 214, 200);
        t.blend(x, y + 1, rgb(150, 120, 80), 0.5f);
    }
    pebble(t, r.range(kInsideLow, kInsideHigh), r.range(kInsideLow, kInsideHigh), rgb(170, 150, 120));
}

void pathStones(Tile& t, Rng& r) {
    for (int i = 0; i < 6; ++i)
        pebble(t, r.range(kInsideLow, kInsideHigh), r.range(kInsideLow, kInsideHigh),
               (i % 2) ? rgb(176, 160, 134) : rgb(120, 104, 86));
}

void drawVariant(Tile& t, int kind) {
    kGroundKinds[size_t(kind)].draw(t);
    // The details go over the finished plain tile, from a seed of its own for each kind. A kind
    // added to the table without a case here would get path stones.
    Rng r(uint32_t(7001 + kind));
    switch (kind) {
        case kGrass: grassTufts(t, r); break;
        case kWater: lilyPads(t, r); break;
        case kSand: shells(t, r); break;
        default: pathStones(t, r); break;
    }
}

QString WangId(const GroundTile& tile) {
    // Tiled lists a corner set's colours from the top edge clockwise, edges
    // between corners; in a corner set the edges stay 0.
    int topLeft, topRight, bottomRight, bottomLeft;
    if (tile.pair >= 0) {
        const GroundPair& pair = kGroundPairs[size_t(tile.pair)];
        // Colours are the kind's index plus 1, as 0 means unset in Tiled. For sand and water with
        // mask 1 the top-left corner is 2 and the others 3, giving "0,3,0,3,0,3,0,2".
        const auto colour = [&](Corner corner) { return 1 + (Has(tile.mask, corner) ? pair.second : pair.first); };
        topLeft = colour(TopLeft);
        topRight = colour(TopRight);
        bottomRight = colour(BottomRight);
        bottomLeft = colour(BottomLeft);
    } else {
        topLeft = topRight = bottomRight = bottomLeft = 1 + tile.variantOf;
    }
    return QString("0,%1,0,%2,0,%3,0,%4").arg(topRight).arg(bottomRight).arg(bottomLeft).arg(topLeft);
}

}  // namespace

// Four pairs of 14 masks and four variants make 60 tiles. Pair 1 with mask 1 is entry 14, id 44;
// the variants end the list with ids 86 to 89.
std::vector<GroundTile> GroundTiles() {
    std::vector<GroundTile> tiles;
    for (int pair = 0; pair < int(kGroundPairs.size()); ++pair)
        for (unsigned mask = 1; mask <= kMixedMasks; ++mask) tiles.push_back({pair, mask, -1});
    for (int kind = 0; kind < int(kGroundKinds.size()); ++kind) tiles.push_back({-1, 0, kind});
    return tiles;
}

int GroundRows() { return (int(GroundTiles().size()) + kColumns - 1) / kColumns; }

void drawGroundTile(Tile& t, const GroundTile& tile) {
    // Masks stay below 16, so 16 * pair + mask gives each edge tile its own seed and its own
    // border line.
    if (tile.pair >= 0)
        drawEdgeTile(t, kGroundPairs[size_t(tile.pair)], tile.mask, uint32_t(9401 + 16 * tile.pair + tile.mask));
    else drawVariant(t, tile.variantOf);
}

std::string GroundTsx(const std::string& imageName, int rows) {
    const std::vector<GroundTile> tiles = GroundTiles();
    const int firstId = kBaseRows * kColumns;
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement("tileset");
    xml.writeAttribute("version", "1.8");
    xml.writeAttribute("tiledversion", "1.8.2");
    xml.writeAttribute("name", "Tiles");
    xml.writeAttribute("tilewidth", QString::number(kTile));
    xml.writeAttribute("tileheight", QString::number(kTile));
    xml.writeAttribute("tilecount", QString::number(kColumns * rows));
    xml.writeAttribute("columns", QString::number(kColumns));
    xml.writeEmptyElement("image");
    xml.writeAttribute("source", QString::fromStdString(imageName));
    xml.writeAttribute("width", QString::number(kColumns * kTile));
    xml.writeAttribute("height", QString::number(rows * kTile));
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Tiles without an element keep Tiled's default probability of 1, so a variant is weighted
        // 0.15 against the plain tile's 1.
        if (tiles[i].variantOf < 0) continue;
        xml.writeEmptyElement("tile");
        xml.writeAttribute("id", QString::number(firstId + int(i)));
        xml.writeAttribute("probability", QString::number(double(kVariantProbability)));
    }
    xml.writeStartElement("wangsets");
    xml.writeStartElement("wangset");
    xml.writeAttribute("name", "Ground");
    xml.writeAttribute("type", "corner");
    xml.writeAttribute("tile", QString::number(kGroundKinds[kGrass].tileId));
    for (const GroundKind& kind : kGroundKinds) {
        Tile plain;
        kind.draw(plain);
        xml.writeEmptyElement("wangcolor");
        xml.writeAttribute("name", kind.name);
        xml.writeAttribute("color", QString::fromStdString(Hex(plain.base)));
        xml.writeAttribute("tile", QString::number(kind.tileId));
        xml.writeAttribute("probability", "1");
    }
    // Tiled keeps the tiles in id order: the first row's plain tiles first.
    for (size_t kind = 0; kind < kGroundKinds.size(); ++kind) {
        // Ascending ids depend on kGroundKinds being sorted by tileId, here 0, 2, 4, 5.
        xml.writeEmptyElement("wangtile");
        xml.writeAttribute("tileid", QString::number(kGroundKinds[kind].tileId));
        xml.writeAttribute("wangid", WangId({-1, 0, int(kind)}));
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        xml.writeEmptyElement("wangtile");
        xml.writeAttribute("tileid", QString::number(firstId + int(i)));
        xml.writeAttribute("wangid", WangId(tiles[i]));
    }
    // Closes the Ground set but leaves the wangsets element open, so that WriteEdgeSets can add
    // its sets beside it; writeEndDocument closes what is still open.
    xml.writeEndElement();
    std::vector<int> grassTiles = {kGroundKinds[kGrass].tileId};
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].variantOf == kGrass) grassTiles.push_back(firstId + int(i));
    // The first id is (3 + 6) * 10 = 90, which has to equal firstEdgeTile in main.cpp, where the
    // pictures are placed.
    WriteEdgeSets(xml, (kBaseRows + GroundRows()) * kColumns, grassTiles);
    xml.writeEndDocument();
    return text.toStdString();
}

}  // namespace tileset
