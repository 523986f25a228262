// The edge terrain sets of the default tileset: a wooden fence and a low
// stone wall standing on grass. Each tile's four edges either carry the
// structure or are plain grass, and every one of the 16 combinations has a
// tile: the one with four grass edges is the first row's grass, the other 15
// are drawn here. A fence or wall runs from the tile's centre to the middle
// of each edge that carries it, so any two tiles that agree on their shared
// edge meet without a seam.
#pragma once

#include <string>
#include <vector>

#include "tile_canvas.h"

class QXmlStreamWriter;

namespace tileset {

// Edges as the bits of a mask: set where the edge carries the structure.
enum Edge : unsigned { TopEdge = 1, RightEdge = 2, BottomEdge = 4, LeftEdge = 8 };
constexpr unsigned kEdgeMasks = 15;  // every mask but 0, the plain grass

enum class Structure { Fence, Wall };

struct EdgeSetKind {
    const char* setName;
    const char* colourName;  // the structure's terrain; the other is Grass
    Structure structure;
    Col colour;              // how Tiled shows the terrain
};
extern const std::vector<EdgeSetKind> kEdgeSets;

// One tile of an edge set: which set, and the edges that carry its structure.
struct EdgeTile {
    int set = 0;  // index into kEdgeSets
    unsigned mask = 0;
};

// The tiles of the edge sets, in tile id order from the first id given to
// EdgeSetsTsx on: each set's masks 1 to 15.
std::vector<EdgeTile> EdgeTiles();
// The rows those tiles fill.
int EdgeRows();

void drawEdgeTile(Tile& t, const EdgeTile& tile);

// Writes the edge sets' <wangset> elements, their tiles numbered from
// `firstId`; `grassTiles` are the tiles with four grass edges.
void WriteEdgeSets(QXmlStreamWriter& xml, int firstId, const std::vector<int>& grassTiles);

}  // namespace tileset
