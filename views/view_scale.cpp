/*
 * Turns pointer positions into map cells at one of four cell sizes and places the view after a
 * zoom. A position is floored to a whole pixel, snapped to a cell edge, then divided into a cell
 * index; one that cannot be snapped stays empty along the way. ZoomedAt finds the anchored cell at
 * the old scale, then its new first cell within the limits from ViewSight.
 */
#include "view_scale.h"

#include <algorithm>
#include <cmath>

#include "core/grid_math.h"
#include "views/view_sight.h"

namespace quelt {

std::optional<ViewScale> ViewScale::OfSize(int cellSize) {
    for (const int size : Sizes)
        if (size == cellSize) return ViewScale(size);
    return std::nullopt;
}

ViewScale ViewScale::Smaller() const {
    for (const int size : Sizes)
        if (size < size_) return ViewScale(size);
    return *this;
}

ViewScale ViewScale::Larger() const {
    // Sizes runs from large to small, so searching from its end meets the nearest larger size
    // first: from 8 that is 16, not 32.
    for (int i = static_cast<int>(std::size(Sizes)) - 1; i >= 0; --i)
        if (Sizes[i] > size_) return ViewScale(Sizes[i]);
    return *this;
}

double ViewScale::PixelUnder(float position) { return std::floor(static_cast<double>(position)); }

std::optional<int> ViewScale::Snap(float position) const {
    const auto snapped = TrySnapToGrid(PixelUnder(position), static_cast<int16_t>(size_));
    if (!snapped) return std::nullopt;
    return *snapped;
}

std::optional<int> ViewScale::CellUnder(float position, int firstVisible) const {
    const auto snapped = Snap(position);
    if (!snapped) return std::nullopt;
    return *snapped / size_ + firstVisible;
}

// At 32 px the ranges are those of the map's screens, which leave the last
// columns and row out of sight; the smaller sizes show them.
int ViewScale::ScrollMaxColumn(int mapColumns) const {
    if (IsStandard()) return std::max(0, mapColumns - 1 - ScreenCols);
    return std::max(0, mapColumns - ViewColumns());
}

int ViewScale::ScrollMaxRow(int mapRows) const {
    if (IsStandard()) return std::max(0, mapRows - 1 - ScreenRows);
    return std::max(0, mapRows - ViewRows());
}

int ViewScale::FirstKeeping(int cell, double position, int maximum) const {
    const double first = cell - std::floor(position / size_);
    // Clamped while still a double, so a far-off position cannot overflow the int.
    return static_cast<int>(std::clamp(first, 0.0, static_cast<double>(std::max(0, maximum))));
}

ViewPlace ZoomedAt(const ViewPlace& from, ViewScale to, QPointF anchor, int mapColumns, int mapRows,
                   const ViewSight& sight) {
    const int maxColumn = sight.ScrollMaxColumn(to, mapColumns);
    const int maxRow = sight.ScrollMaxRow(to, mapRows);
    const auto column = from.scale.CellUnder(static_cast<float>(anchor.x()), from.firstColumn);
    const auto row = from.scale.CellUnder(static_cast<float>(anchor.y()), from.firstRow);
    ViewPlace zoomed{to, std::clamp(from.firstColumn, 0, maxColumn), std::clamp(from.firstRow, 0, maxRow)};
    // From 32 px with first column 10, an anchor at x = 100 lies on column 13; at 16 px, 13 - 6
    // makes column 7 the first.
    if (column) zoomed.firstColumn = to.FirstKeeping(*column, anchor.x(), maxColumn);
    if (row) zoomed.firstRow = to.FirstKeeping(*row, anchor.y(), maxRow);
    return zoomed;
}

}  // namespace quelt
