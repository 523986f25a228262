#pragma once

#include <QImage>

namespace quelt {

// Frames the cell (column, row) of a whole-map image (32 x 32 pixels per
// cell, ARGB32 or RGB32) inside its own square: an outer ring of black and
// an inner ring of white, each two pixels wide, so that the frame shows
// against any tile, however dark, light or busy. Neighbouring cells are
// not touched.
void OutlineCell(QImage& image, int column, int row);

}  // namespace quelt
