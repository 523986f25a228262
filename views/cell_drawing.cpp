#include "cell_drawing.h"

#include <cstring>

#include "core/geometry.h"
#include "platform/image_scaling.h"
#include "platform/rect_copy.h"
#include "platform/surface.h"

namespace quelt {
namespace {

// Whether the cell shows some of its tile: it is used and its tile meets
// the tileset.
bool ShowsTile(const MapCell& cell, const QImage& tileset) {
    return cell.Used > 0 && cell.TileX < tileset.width() && cell.TileX + TileSize > 0 &&
           cell.TileY < tileset.height() && cell.TileY + TileSize > 0;
}

// Where the cell's tile lies in the reduced copy, when all of it does.
bool InReducedCopy(const MapCell& cell, const TileSource& tiles, QPoint& at) {
    const int factor = TileSize / tiles.size;
    if (cell.TileX % factor != 0 || cell.TileY % factor != 0) return false;
    at = QPoint(cell.TileX / factor, cell.TileY / factor);
    return tiles.reduced.rect().contains(QRect(at, QSize(tiles.size, tiles.size)));
}

// A cell that the reduced copy cannot give: drawn at 32 px and reduced.
void DrawReducedFromTileset(QImage& target, int x, int y, const MapCell& cell, const TileSource& tiles, QRgb empty) {
    // With the target's alpha, so that a transparent `empty` stays so.
    QImage whole(TileSize, TileSize, target.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (whole.isNull()) return;
    DrawCell(whole, 0, 0, cell, tiles.tileset, empty);
    ReduceRect(target, x, y, whole, whole.rect(), TileSize / tiles.size);
}

// The cell's square copied row by row from the reduced copy at `from`,
// clipped at the target's edges.
void CopyReduced(QImage& target, int x, int y, const QImage& reduced, QPoint from, int size) {
    CopyRect(target, x, y, size, size, reduced, from.x(), from.y());
}

}  // namespace

TileSource TileSource::Of(const Surface& tiles, int size) {
    return TileSource{tiles.Image(), size == TileSize ? tiles.Image() : tiles.Reduced(TileSize / size), size};
}

void DrawCell(QImage& target, int x, int y, const MapCell& cell, const QImage& tileset, QRgb empty) {
    // Each pixel is written once where the tile lies wholly inside the
    // tileset; only a cell that shows some of `empty` is filled first.
    const bool used = cell.Used > 0;
    if (!used || !tileset.rect().contains(QRect(cell.TileX, cell.TileY, TileSize, TileSize)))
        FillRect(target, QRect(x, y, TileSize, TileSize), empty);
    if (used) CopyRect(target, x, y, TileSize, TileSize, tileset, cell.TileX, cell.TileY);
}

void DrawCellRow(QImage& target, int x, int y, const MapCell* cells, int count, const QImage& tileset, QRgb empty) {
    DrawCellRow(target, x, y, cells, count, TileSource{tileset, tileset, TileSize}, empty);
}

void DrawCell(QImage& target, int x, int y, const MapCell& cell, const TileSource& tiles, QRgb empty) {
    if (tiles.size == TileSize) return DrawCell(target, x, y, cell, tiles.tileset, empty);
    if (!ShowsTile(cell, tiles.tileset)) return FillRect(target, QRect(x, y, tiles.size, tiles.size), empty);
    QPoint from;
    if (InReducedCopy(cell, tiles, from)) return CopyReduced(target, x, y, tiles.reduced, from, tiles.size);
    DrawReducedFromTileset(target, x, y, cell, tiles, empty);
}

void DrawCellRow(QImage& target, int x, int y, const MapCell* cells, int count, const TileSource& tiles, QRgb empty) {
    const int size = tiles.size;
    int strip = x;  // the strip of cells to fill ends just before `left`
    for (int i = 0, left = x; i < count; ++i, left += size) {
        const MapCell& cell = cells[i];
        if (!ShowsTile(cell, tiles.tileset)) continue;
        if (left > strip) FillRect(target, QRect(strip, y, left - strip, size), empty);
        DrawCell(target, left, y, cell, tiles, empty);
        strip = left + size;
    }
    FillRect(target, QRect(strip, y, x + count * size - strip, size), empty);
}

}  // namespace quelt
