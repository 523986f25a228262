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

void DrawCellRow(QImage& target, int x, int y, const MapCell* cells, int count, const QImage& tileset, QRgb empty) {
    const int width = tileset.width();
    const int height = tileset.height();
    int strip = x;  // the strip of cells to fill ends just before `left`
    for (int i = 0, left = x; i < count; ++i, left += TileSize) {
        const MapCell& cell = cells[i];
        // A cell shows some of its tile only where the tile meets the tileset.
        const bool showsTile = cell.Used > 0 && cell.TileX < width && cell.TileX + TileSize > 0 &&
                               cell.TileY < height && cell.TileY + TileSize > 0;
        if (!showsTile) continue;
        if (left > strip) FillRect(target, QRect(strip, y, left - strip, TileSize), empty);
        DrawCell(target, left, y, cell, tileset, empty);
        strip = left + TileSize;
    }
    FillRect(target, QRect(strip, y, x + count * TileSize - strip, TileSize), empty);
}

}  // namespace quelt
