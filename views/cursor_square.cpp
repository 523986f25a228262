#include "cursor_square.h"

#include "core/geometry.h"
#include "core/grid_math.h"

namespace quelt {

bool CursorSquare::MoveTo(float x, float y) {
    const auto px = TrySnapToGrid(x, TileSize);
    const auto py = TrySnapToGrid(y, TileSize);
    if (!px || !py || (*px == x_ && *py == y_)) return false;
    x_ = *px;
    y_ = *py;
    return true;
}

bool CursorSquare::SetColour(QColor colour) {
    if (colour == colour_) return false;
    colour_ = colour;
    return true;
}

}  // namespace quelt
