/*
 * Keeps the cell position, brush area and colour of the cursor's outline, each setter reporting
 * whether a repaint is due, and paints such outlines as four filled strips.
 */
#include "cursor_square.h"

#include <QPainter>

#include "core/geometry.h"

namespace quelt {

bool CursorSquare::MoveTo(float x, float y) {
    const auto px = scale_.Snap(x);
    const auto py = scale_.Snap(y);
    // Both coordinates must snap before either is stored, so the square never moves along one axis
    // alone.
    if (!px || !py || (*px == x_ && *py == y_)) return false;
    x_ = *px;
    y_ = *py;
    return true;
}

bool CursorSquare::SetBrush(QRect area) {
    const QRect before = Bounds();
    brush_ = area;
    // Compares the bounds, not the areas: swapping one empty area for another changes nothing.
    return Bounds() != before;
}

bool CursorSquare::SetColour(QColor colour) {
    if (colour == colour_) return false;
    colour_ = colour;
    return true;
}

void DrawOutline(QPainter& painter, const QRect& square, int width, QColor colour) {
    const int b = width;
    painter.fillRect(QRect(square.left(), square.top(), square.width(), b), colour);
    // QRect's bottom() is the last row inside: top 8, height 32 and width 2 give 39, so the strip
    // covers rows 38 and 39.
    painter.fillRect(QRect(square.left(), square.bottom() - b + 1, square.width(), b), colour);
    // The side strips leave out the corner rows, so a translucent colour isn't blended twice
    // there.
    painter.fillRect(QRect(square.left(), square.top() + b, b, square.height() - 2 * b), colour);
    painter.fillRect(QRect(square.right() - b + 1, square.top() + b, b, square.height() - 2 * b), colour);
}

}  // namespace quelt
