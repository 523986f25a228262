#pragma once

#include <QImage>

#include "core/map_grid.h"

namespace quelt {

// The light grey that the editor's canvas is cleared to by default: Qt's
// standard window-face colour.
constexpr QRgb CanvasGrey = 0xFFEFEFEF;

// What an unused cell shows in a whole-map image: nothing (for formats with
// transparency) or the canvas's grey (for those without, such as BMP).
enum class EmptyCells { Transparent, CanvasGrey };

// The whole map as one image, every cell drawn by the map view's rule (see
// DrawCell): 32 x 32 pixels per cell, 2,976 x 2,080 for a 93 x 65 map, or
// `cellSize` (16, 8 or 4) with the tiles reduced as the view reduces them.
// The image is ARGB32 with transparent empty cells, or RGB32 with grey
// ones; a null image when memory runs out or for any other cell size.
QImage DrawWholeMap(const Map& map, const QImage& tileset, EmptyCells empty, int cellSize = 32);

}  // namespace quelt
