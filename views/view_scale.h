#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

#include "core/geometry.h"

namespace quelt {

class ViewSight;

// The cell <-> pixel arithmetic of the map view at one cell size. A cell is
// drawn at 32 px (the tiles' own size, where the editor starts), 16, 8 or
// 4 px. The view, the gestures, the cursor square and the minimap's
// rectangle all ask the view's current scale; nothing else divides canvas
// positions by a cell size.
class ViewScale {
public:
    static constexpr int Sizes[] = {32, 16, 8, 4};

    // The part of the canvas that the scroll bars leave in sight at the
    // window's designed size: 19.5 x 16 cells at 32 px.
    static constexpr int ViewWidth = 624;
    static constexpr int ViewHeight = 512;

    // The pixels DrawMap covers from the first visible cell: at 32 px the
    // 24 x 17 cells of one screen and one column and row more; at the
    // smaller sizes the same pixels, so proportionally more cells.
    static constexpr int DrawnWidth = (ScreenCols + 1) * TileSize;   // 768
    static constexpr int DrawnHeight = (ScreenRows + 1) * TileSize;  // 544

    constexpr ViewScale() = default;
    // The scale whose cells are `cellSize` pixels; nothing for any size but
    // 32, 16, 8 and 4.
    static std::optional<ViewScale> OfSize(int cellSize);

    constexpr int CellSize() const { return size_; }
    // How many tileset pixels one canvas pixel stands for across (and down).
    constexpr int Reduction() const { return TileSize / size_; }
    constexpr bool IsStandard() const { return size_ == TileSize; }
    // The next size down or up; the same scale at either end.
    ViewScale Smaller() const;
    ViewScale Larger() const;

    friend constexpr bool operator==(ViewScale a, ViewScale b) { return a.size_ == b.size_; }
    friend constexpr bool operator!=(ViewScale a, ViewScale b) { return a.size_ != b.size_; }

    // The canvas position of the edge of the cell under `position`:
    // SnapToGrid(PixelUnder(position), size). Nothing for a position too far
    // out to snap or not finite.
    std::optional<int> Snap(float position) const;
    // The whole pixel that a pointer position lies in. On a scaled screen a
    // position falls between logical pixels, and the screen shows there the
    // pixel it lies in, not the nearest one.
    static double PixelUnder(float position);
    // The map column (or row) under a canvas position, for a view whose
    // first visible column (row) is `firstVisible`: Snap(position) / size +
    // first. Nothing where Snap gives nothing.
    std::optional<int> CellUnder(float position, int firstVisible) const;
    // The canvas position of the edge of column (row) `cell`.
    constexpr int PixelOf(int cell, int firstVisible) const { return (cell - firstVisible) * size_; }

    // The cells DrawMap draws across and down: 24 x 17 at 32 px, 48 x 34
    // at 16, 96 x 68 at 8 and 192 x 136 at 4 (as far as the map reaches).
    constexpr int DrawnColumns() const { return DrawnWidth / size_; }
    constexpr int DrawnRows() const { return DrawnHeight / size_; }
    // Whole cells in sight at the designed size: 19 x 16, 39 x 32, 78 x 64,
    // 156 x 128.
    constexpr int ViewColumns() const { return ViewWidth / size_; }
    constexpr int ViewRows() const { return ViewHeight / size_; }

    // The scroll bars' maxima for a map of that many columns and rows: at
    // 32 px those of the map's screens (69 and 48 for 93 x 65), at the
    // smaller sizes as far as brings the map's last column and row wholly
    // into sight (54 and 33, 15 and 1, 0 and 0).
    int ScrollMaxColumn(int mapColumns) const;
    int ScrollMaxRow(int mapRows) const;

    // The first visible column (or row) at this size that keeps map cell
    // `cell` under canvas position `position`, as far as 0..maximum allows:
    // cell - floor(position / size), clamped.
    int FirstKeeping(int cell, double position, int maximum) const;

private:
    explicit constexpr ViewScale(int size) : size_(size) {}

    int size_ = TileSize;
};

// Where the view is: its scale and its first visible column and row.
struct ViewPlace {
    ViewScale scale;
    int firstColumn = 0;
    int firstRow = 0;
};

// The view after a zoom from `from` to scale `to` anchored at canvas
// position `anchor`: the cell under the anchor stays under it as far as the
// new scroll ranges of a mapColumns x mapRows map in `sight` allow. A
// non-finite anchor keeps the first column and row, clamped to the new
// ranges.
ViewPlace ZoomedAt(const ViewPlace& from, ViewScale to, QPointF anchor, int mapColumns, int mapRows,
                   const ViewSight& sight);

}  // namespace quelt
