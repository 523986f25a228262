#pragma once

#include <QPointF>
#include <QRect>

#include <optional>

#include "core/editor_state.h"
#include "core/geometry.h"
#include "core/map_edits.h"
#include "core/map_grid.h"
#include "platform/surface.h"
#include "views/view_scale.h"
#include "views/view_sight.h"

namespace quelt {

// The map column (or row) under a canvas position at 32 px, for a view whose
// first visible column (row) is `firstVisible`: SnapToGrid(position) / 32 +
// first. Nothing when the position is too far out to snap or is not finite.
std::optional<int> CellUnder(float position, int firstVisible);

// The main canvas: the part of the map from the first visible column and row
// on, drawn tile by tile from the main window's tileset copy `Tiles` at the
// view's cell size (32 px at start). The view only reads the map; the
// gestures write it through the edit history and have the view show the
// cells they wrote (ShowCell).
class MapView {
public:
    MapView(const Map& map, EditorState& state, Surface& canvas, const Surface& tiles)
        : map_(map),
          state_(state),
          canvas_(canvas),
          tiles_(tiles),
          drawable_(canvas.Width(), canvas.Height()) {}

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
    // How much of the map the drawable area has room for: what DrawMap
    // draws, the scroll ranges and the part in sight.
    ViewSight Sight() const { return ViewSight(drawable_); }

    // The cell size the view draws at, and the arithmetic that goes with it.
    // Setting it redraws nothing.
    const ViewScale& Scale() const { return scale_; }
    void SetScale(ViewScale scale) { scale_ = scale; }

    // Redraws the whole canvas from (firstColumn, firstRow): the cells of
    // ViewSight::DrawnColumns() x DrawnRows() (24 x 17 at 32 px at the
    // designed size, one column and row more than fit in sight; every cell
    // on the canvas in an enlarged window) as far as the canvas reaches.
    // Marks the minimap dirty.
    void DrawMap(int firstColumn, int firstRow);

    // The map cell under canvas position (x, y), with the view at
    // (firstColumn, firstRow), and the canvas position of its top-left
    // corner. Nothing for positions outside the drawable area (bounds
    // inclusive), non-finite ones, positions past the cells that DrawMap
    // draws, and positions whose cell lies outside the map.
    struct CellOnCanvas {
        int column;
        int row;
        int x;
        int y;
    };
    std::optional<CellOnCanvas> CellAt(float x, float y, int firstColumn, int firstRow) const;
    // The map cell under a canvas position anywhere, even off the canvas,
    // kept on the map: where a drag that left the view points. Nothing for a
    // position too far out to snap.
    std::optional<CellPlace> CellToward(float x, float y, int firstColumn, int firstRow) const;
    // The canvas square of map cell (column, row), wherever it lies.
    QRect CellRect(int column, int row, int firstColumn, int firstRow) const;

    // Where map cell (column, row)'s top-left corner lies on the canvas with
    // the view at (firstColumn, firstRow), whether on the canvas or not: a
    // position inside that cell for CellAt.
    QPointF CellCorner(int column, int row, int firstColumn, int firstRow) const {
        return QPointF(scale_.PixelOf(column, firstColumn), scale_.PixelOf(row, firstRow));
    }

    // Draws `shown` where map cell (column, row) lies on the canvas with the
    // view at (firstColumn, firstRow), as a redraw draws a cell; the map
    // stays as it is. Returns the canvas area drawn, empty for a cell outside
    // the cells that DrawMap draws. The caller shows it.
    QRect ShowCell(int column, int row, const MapCell& shown, int firstColumn, int firstRow);

    // The cells DrawMap draws at 32 px at the window's designed size.
    static constexpr int DrawnColumns = ViewScale().DrawnColumns();
    static constexpr int DrawnRows = ViewScale().DrawnRows();

private:
    // Whether view cell (viewColumn, viewRow) is one that DrawMap draws.
    bool Draws(int viewColumn, int viewRow) const;

    const Map& map_;
    EditorState& state_;
    Surface& canvas_;
    const Surface& tiles_;
    QSize drawable_;
    ViewScale scale_;
};

}  // namespace quelt
