#pragma once

#include <QColor>
#include <QRect>

class QPainter;

#include "core/geometry.h"
#include "views/view_scale.h"

namespace quelt {

// The outline square that marks the cell under the mouse on the canvas. It is
// drawn above the canvas image and never becomes part of it. Its size is the
// view's cell size, which it asks of the view's scale.
class CursorSquare {
public:
    explicit CursorSquare(const ViewScale& scale) : scale_(scale) {}

    static constexpr int BorderWidth = 2;
    static inline const QColor RestColour{0, 0, 255};
    static inline const QColor PaintingColour{255, 255, 255};

    // The square's outline: the brush's cells when a brush larger than one
    // cell is set, else the cell.
    QRect Bounds() const { return brush_.isEmpty() ? Cell() : brush_; }
    // A cell of the view's size at the grid position.
    QRect Cell() const { return QRect(x_, y_, scale_.CellSize(), scale_.CellSize()); }
    // The canvas area of the brush square around the cell (empty for a
    // brush of one cell). Returns whether the bounds changed.
    bool SetBrush(QRect area);
    QColor Colour() const { return colour_; }

    // Moves the square to the grid position under (x, y) at the view's cell
    // size. A position too far out to snap (possible only while a drag
    // leaves the window) keeps it where it is. Returns whether it moved.
    bool MoveTo(float x, float y);
    // The view's cell size changed: the square moves to the grid position
    // under (x, y) at the new size.
    void Resnap(float x, float y) { MoveTo(x, y); }
    bool SetColour(QColor colour);

private:
    int x_ = 136;
    int y_ = 8;
    const ViewScale& scale_;
    QRect brush_;
    QColor colour_ = RestColour;
};

// Draws the border of `square`, `width` pixels wide, inside its bounds: the
// cursor square and the outlines of a stamp and of its capture.
void DrawOutline(QPainter& painter, const QRect& square, int width, QColor colour);

}  // namespace quelt
