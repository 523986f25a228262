#include "cell_drawing.h"

#include "core/geometry.h"
#include "platform/rect_copy.h"

namespace quelt {

void DrawCell(QImage& target, int x, int y, const MapCell& cell, const QImage& tileset, QRgb empty) {
    // Each pixel is written once where the tile lies wholly inside the
    // tileset; only a cell that shows some of `empty` is filled first.
    const bool used = cell.Used > 0;
    if (!used || !tileset.rect().contains(QRect(cell.TileX, cell.TileY, TileSize, TileSize)))
        FillRect(target, QRect(x, y, TileSize, TileSize), empty);
    if (used) CopyRect(target, x, y, TileSize, TileSize, tileset, cell.TileX, cell.TileY);
}

}  // namespace quelt
