/*
 * Derives the part of the canvas in sight from its size, and from that the cells to draw and the
 * scroll limits. The designed size is a lower bound, and each axis departs from ViewScale's fixed
 * figures only once it has grown.
 */
#include "view_sight.h"

#include <algorithm>

namespace quelt {

ViewSight::ViewSight(QSize canvas)
    : width_(std::max(DesignedSight.width(), canvas.width() - UnderScrollBars)),
      height_(std::max(DesignedSight.height(), canvas.height() - UnderScrollBars)),
      canvas_(canvas) {}

namespace {

// The cells that touch `pixels` from the canvas's edge on, at `size`.
int CellsOver(int pixels, int size) { return (std::max(0, pixels) + size - 1) / size; }

}  // namespace

int ViewSight::DrawnColumns(ViewScale scale) const {
    if (!Wider()) return scale.DrawnColumns();
    // The canvas may hold fewer cells than the designed count: 700 px at 32 px touches 22, so 24
    // are still drawn.
    return std::max(scale.DrawnColumns(), CellsOver(canvas_.width(), scale.CellSize()));
}

int ViewSight::DrawnRows(ViewScale scale) const {
    if (!Higher()) return scale.DrawnRows();
    return std::max(scale.DrawnRows(), CellsOver(canvas_.height(), scale.CellSize()));
}

int ViewSight::ScrollMaxColumn(ViewScale scale, int mapColumns) const {
    const int fits = std::max(0, mapColumns - ColumnsInSight(scale));
    if (!scale.IsStandard()) return fits;
    const int screens = scale.ScrollMaxColumn(mapColumns);
    // For 93 columns, a sight 1024 px wide fits all but 61, yet 69 stays the maximum.
    return Wider() ? std::max(screens, fits) : screens;
}

int ViewSight::ScrollMaxRow(ViewScale scale, int mapRows) const {
    const int fits = std::max(0, mapRows - RowsInSight(scale));
    if (!scale.IsStandard()) return fits;
    const int screens = scale.ScrollMaxRow(mapRows);
    return Higher() ? std::max(screens, fits) : screens;
}

}  // namespace quelt
