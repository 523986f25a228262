#include "whole_map.h"

#include "core/geometry.h"
#include "views/cell_drawing.h"

namespace quelt {

QImage DrawWholeMap(const Map& map, const QImage& tileset, EmptyCells empty) {
    // The tileset as the editor holds it: opaque 32-bit pixels.
    const QImage tiles = tileset.convertToFormat(QImage::Format_RGB32);
    const bool transparent = empty == EmptyCells::Transparent;
    QImage image(map.Columns() * TileSize, map.Rows() * TileSize,
                 transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return image;
    const QRgb emptyColour = transparent ? qRgba(0, 0, 0, 0) : CanvasGrey;
    for (int row = 0; row < map.Rows(); ++row)
        for (int column = 0; column < map.Columns(); ++column)
            DrawCell(image, column * TileSize, row * TileSize, map.Cells()[column + row * map.Columns()], tiles,
                     emptyColour);
    return image;
}

}  // namespace quelt
