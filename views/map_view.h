#pragma once

#include <QPointF>
#include <QRect>

#include <optional>

#include "core/editor_state.h"
#include "core/geometry.h"
#include "core/map_grid.h"
#include "platform/surface.h"

namespace quelt {

// The map column (or row) under a canvas position, for a view whose first
// visible column (row) is `firstVisible`: SnapToGrid(position) / 32 + first.
// Nothing when the position is too far out to snap or is not finite.
std::optional<int> CellUnder(float position, int firstVisible);

// The main canvas: the part of the map from the first visible column and row
// on, drawn tile by tile from the main window's tileset copy `Tiles`.
class MapView {
public:
    MapView(Map& map, EditorState& state, Surface& canvas, const Surface& tiles)
        : map_(map), state_(state), canvas_(canvas), tiles_(tiles), drawable_(canvas.Width(), canvas.Height()) {}

    // The part of the canvas that is in the window now. It bounds painting;
    // the canvas image itself may be larger (it never shrinks, so that a
    // window made smaller and larger again loses nothing of its picture).
    void SetDrawableSize(QSize size) { drawable_ = size; }
    QSize DrawableSize() const { return drawable_; }
    // The canvas widget now has `size`: the drawable area follows it, and
    // the canvas image grows with it, never past the whole map's pixels.
    void FitCanvasTo(QSize size);
    // The canvas image as far as it is in the window: what Export writes.
    Surface Shown() const;

    // Redraws the whole canvas: 24 x 17 cells from (firstColumn, firstRow),
    // one column and row more than fit in sight. Marks the minimap dirty.
    void DrawMap(int firstColumn, int firstRow);

    // The map cell under canvas position (x, y), with the view at
    // (firstColumn, firstRow), and the canvas position of its top-left
    // corner. Nothing for positions outside the drawable area (bounds
    // inclusive), non-finite ones, and positions whose cell lies outside
    // the map.
    struct CellOnCanvas {
        int column;
        int row;
        int x;
        int y;
    };
    std::optional<CellOnCanvas> CellAt(float x, float y, int firstColumn, int firstRow) const;

    // Where map cell (column, row)'s top-left corner lies on the canvas with
    // the view at (firstColumn, firstRow), whether on the canvas or not: a
    // position inside that cell for CellAt and PaintTile.
    QPointF CellCorner(int column, int row, int firstColumn, int firstRow) const {
        return QPointF((column - firstColumn) * TileSize, (row - firstRow) * TileSize);
    }

    // Paints the selected tile into the cell under canvas position (x, y) and
    // marks the minimap dirty. Positions outside the drawable area (bounds
    // inclusive), non-finite ones, and positions whose cell lies outside the
    // map change nothing. Returns the canvas area drawn; the caller shows it.
    QRect PaintTile(float x, float y, int firstColumn, int firstRow);

    // Draws `shown` where map cell (column, row) lies on the canvas with the
    // view at (firstColumn, firstRow), as a redraw draws a cell; the map
    // stays as it is. Returns the canvas area drawn, empty for a cell outside
    // the 24 x 17 cells that DrawMap draws. The caller shows it.
    QRect ShowCell(int column, int row, const MapCell& shown, int firstColumn, int firstRow);

    static constexpr int DrawnColumns = 24;
    static constexpr int DrawnRows = 17;

private:
    Map& map_;
    EditorState& state_;
    Surface& canvas_;
    const Surface& tiles_;
    QSize drawable_;
};

}  // namespace quelt
