#pragma once

#include <QImage>

#include "core/map_cell.h"

namespace quelt {

// How every drawing of the map shows one cell, whose square starts at (x, y)
// in `target`: a used cell (Used > 0) is the 32 x 32 tile whose top-left
// corner is (TileX, TileY) in `tileset`; an unused cell (Used 0 or negative)
// is `empty`. Any part of a tile that lies outside the tileset shows `empty`
// as well, so tile coordinates from a file never read outside it. The square
// is clipped at the target's edges. Both images hold 32-bit pixels.
void DrawCell(QImage& target, int x, int y, const MapCell& cell, const QImage& tileset, QRgb empty);

// The same for `count` cells side by side from (x, y). Neighbours that show
// nothing but `empty` are filled as one strip, which is the same image with
// far fewer fills.
void DrawCellRow(QImage& target, int x, int y, const MapCell* cells, int count, const QImage& tileset, QRgb empty);

}  // namespace quelt
