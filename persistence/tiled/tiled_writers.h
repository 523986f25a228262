#pragma once

#include <QByteArray>

#include <string>
#include <vector>

#include "tiled_map.h"

namespace quelt::tiled {

// A finished tile layer: `columns` x `rows` gids in storage order.
struct TileLayer {
    int columns = 0;
    int rows = 0;
    Gids gids;
};

// A tile layer of a map with several, as Tiled writes it: its name, a
// "probability" property (written only when it is not 1), and whether it
// is shown.
struct NamedTileLayer {
    TileLayer layer;
    std::string name;
    double probability = 1.0;
    bool visible = true;
};

// An orthogonal map of 32 x 32 tiles with this one layer and one embedded
// tileset (firstgid 1), as Tiled 1.8 writes it: TMX with the layer in CSV,
// TMJ with the layer as a plain array.
QByteArray WriteTmx(const TileLayer& layer, const TilesetImage& tileset);
// The same with these layers, all of the first one's size, in this order.
QByteArray WriteTmx(const std::vector<NamedTileLayer>& layers, const TilesetImage& tileset);
QByteArray WriteTmj(const TileLayer& layer, const TilesetImage& tileset);

}  // namespace quelt::tiled
