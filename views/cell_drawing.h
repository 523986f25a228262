#pragma once

#include <QImage>

#include "core/map_cell.h"

namespace quelt {

class Surface;

// Where a drawing takes its tiles from at one cell size: the tileset, and
// below 32 px its copy reduced to that size (Surface::Reduced), from which
// most cells are copied as they are.
struct TileSource {
    const QImage& tileset;
    // The tileset reduced 32 / size times; unused at 32 px.
    const QImage& reduced;
    int size = 32;  // a cell's edge in the target: 32, 16, 8 or 4 pixels

    // The tiles of `tiles` at `size` px, its reduced copy made on first use.
    static TileSource Of(const Surface& tiles, int size);
};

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

// Both at any size: the cell's square is `tiles.size` pixels, each pixel the
// average of the pixels it covers of the 32 x 32 square that DrawCell draws
// (ReduceRect), so a drawing at a smaller size is the drawing at 32 px
// reduced. A tile that lies wholly in the reduced copy is copied from it;
// any other (tile coordinates from a file that are not on the copy's grid,
// a tile partly outside the tileset) is drawn at 32 px and reduced.
void DrawCell(QImage& target, int x, int y, const MapCell& cell, const TileSource& tiles, QRgb empty);
void DrawCellRow(QImage& target, int x, int y, const MapCell* cells, int count, const TileSource& tiles, QRgb empty);

}  // namespace quelt
