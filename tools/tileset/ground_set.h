// The ground kinds that terrain painting joins, and the edge tiles that join
// them: one corner terrain set whose colours are four ground tiles of the
// first row. For each pair of kinds that meet (a shore, a beach, a path's
// edge) the set has every combination of the two at a tile's four corners;
// the two all-one-kind combinations are the first row's own tiles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tile_canvas.h"

namespace tileset {

constexpr int kColumns = 10;
constexpr int kBaseRows = 3;  // the rows above the edge tiles

struct GroundKind {
    const char* name;
    void (*draw)(Tile&);
    int tileId;  // its tile in the first row
};

// Colour numbers in the set count from 1, in this order.
constexpr int kGrass = 0, kWater = 1, kSand = 2, kDirtPath = 3;
extern const std::array<GroundKind, 4> kGroundKinds;

// How the border between two kinds looks: a band of `edge` mixed in on the
// second kind's side, and the first kind's side darkened by `firstShade`.
struct GroundPair {
    int first, second;  // indices into kGroundKinds
    Col edge;
    float edgeStrength;
    float firstShade;
};
extern const std::array<GroundPair, 4> kGroundPairs;

// Corners as the bits of a mask: set where the corner shows the pair's
// second kind.
enum Corner : unsigned { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };
constexpr unsigned kMixedMasks = 14;  // every mask but 0 and 15

// One tile below the first rows: either an edge tile of a pair or a plain
// variant of a ground kind (with small details inside, so its borders join
// the kind's own tile), chosen less often than the plain tile.
struct GroundTile {
    int pair = -1;  // an edge tile: index into kGroundPairs, and its mask
    unsigned mask = 0;
    int variantOf = -1;  // a variant: index into kGroundKinds
};
constexpr float kVariantProbability = 0.15f;

// The tiles of the rows below the first three, in tile id order from
// kBaseRows * kColumns on.
std::vector<GroundTile> GroundTiles();
// The rows those tiles fill.
int GroundRows();

void drawGroundTile(Tile& t, const GroundTile& tile);

// The Tiled tileset file (.tsx) that describes the whole tileset image
// `imageName` of `rows` rows, with its corner terrain set and the edge sets
// (edge_sets.h) whose tiles follow the ground tiles' rows.
std::string GroundTsx(const std::string& imageName, int rows);

}  // namespace tileset
