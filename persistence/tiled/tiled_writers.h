#pragma once

#include <QByteArray>

#include "tiled_map.h"

namespace quelt::tiled {

// A finished tile layer: `columns` x `rows` gids in storage order.
struct TileLayer {
    int columns = 0;
    int rows = 0;
    Gids gids;
};

// An orthogonal map of 32 x 32 tiles with this one layer and one embedded
// tileset (firstgid 1), as Tiled 1.8 writes it: TMX with the layer in CSV,
// TMJ with the layer as a plain array.
QByteArray WriteTmx(const TileLayer& layer, const TilesetImage& tileset);
QByteArray WriteTmj(const TileLayer& layer, const TilesetImage& tileset);

}  // namespace quelt::tiled
