#pragma once

#include <string>

#include <QByteArray>

#include "core/status.h"

namespace quelt::tiled {

// The Tiled tileset file (.tsx) that describes a tileset converted from a
// Tiled tileset (tileset_conversion.h): the same tile ids, now 32 x 32 tiles
// without margin or spacing in `columns` x `rows`, on the image `imageName`;
// every Wang set and every tile probability of `source` come along as they
// are, so that terrain painting works on the converted tileset.
struct ConvertedTsxLayout {
    std::string imageName;  // as the .tsx names it: relative to its own folder
    int columns = 0;
    int rows = 0;
};

// `source` is the original .tsx, already read by ReadTsx, so it is well
// formed and within the readers' bounds. A sheet smaller than its .tsx says
// gives fewer tiles than the .tsx names: the Wang tiles and tile
// probabilities of tiles beyond those written are left out (the editor
// refuses a Tiles.tsx that names a tile it lacks), and `leftOut` counts the
// Wang tiles.
Status ConvertedTsx(const QByteArray& source, const ConvertedTsxLayout& layout, QByteArray& tsx, long long& leftOut);

}  // namespace quelt::tiled
