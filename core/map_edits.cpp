#include "map_edits.h"

#include <algorithm>
#include <cstdlib>

namespace quelt {

int RemapCells(Map& map, const std::vector<CellRemap>& pairs) {
    int changed = 0;
    for (MapCell& cell : map.Cells()) {
        for (const CellRemap& pair : pairs) {
            if (!CellsMatch(cell, pair.from)) continue;
            if (cell != pair.to) {
                cell = pair.to;
                ++changed;
            }
            break;
        }
    }
    return changed;
}

std::vector<CellPlace> LineCells(CellPlace from, CellPlace to) {
    // The integer Bresenham that steps along both axes at once where the
    // error allows, so the line is 8-connected in every octant.
    const int dx = std::abs(to.column - from.column);
    const int dy = -std::abs(to.row - from.row);
    const int sx = from.column < to.column ? 1 : -1;
    const int sy = from.row < to.row ? 1 : -1;
    std::vector<CellPlace> cells;
    cells.reserve(static_cast<std::size_t>(std::max(dx, -dy)) + 1);
    int error = dx + dy;
    CellPlace at = from;
    for (;;) {
        cells.push_back(at);
        if (at == to) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.column += sx;
        }
        if (twice <= dx) {
            error += dx;
            at.row += sy;
        }
    }
    return cells;
}

std::vector<CellPlace> RectangleCells(CellPlace a, CellPlace b) {
    const int left = std::min(a.column, b.column), right = std::max(a.column, b.column);
    const int top = std::min(a.row, b.row), bottom = std::max(a.row, b.row);
    std::vector<CellPlace> cells;
    cells.reserve(static_cast<std::size_t>(right - left + 1) * static_cast<std::size_t>(bottom - top + 1));
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) cells.push_back({column, row});
    return cells;
}

std::vector<int> FloodRegion(const Map& map, CellPlace start) {
    if (!map.Contains(start.column, start.row)) return {};
    const int columns = map.Columns();
    const int rows = map.Rows();
    const std::vector<MapCell>& cells = map.Cells();
    const MapCell seed = map.Cell(start.column, start.row);
    std::vector<char> seen(cells.size(), 0);
    std::vector<int> region;
    std::vector<int> pending{start.column + start.row * columns};
    seen[static_cast<std::size_t>(pending.front())] = 1;
    const auto visit = [&](int index) {
        if (seen[static_cast<std::size_t>(index)] || !CellsMatch(cells[static_cast<std::size_t>(index)], seed)) return;
        seen[static_cast<std::size_t>(index)] = 1;
        pending.push_back(index);
    };
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        region.push_back(index);
        const int column = index % columns;
        const int row = index / columns;
        if (column > 0) visit(index - 1);
        if (column + 1 < columns) visit(index + 1);
        if (row > 0) visit(index - columns);
        if (row + 1 < rows) visit(index + columns);
    }
    std::sort(region.begin(), region.end());
    return region;
}

int PaintCells(Map& map, const std::vector<CellPlace>& places, const MapCell& cell) {
    int changed = 0;
    for (const CellPlace& place : places) {
        if (!map.Contains(place.column, place.row)) continue;
        MapCell& target = map.Cell(place.column, place.row);
        changed += target != cell;
        target = cell;
    }
    return changed;
}

int FloodFill(Map& map, CellPlace start, const MapCell& cell) {
    int changed = 0;
    for (const int index : FloodRegion(map, start)) {
        MapCell& target = map.Cells()[static_cast<std::size_t>(index)];
        changed += target != cell;
        target = cell;
    }
    return changed;
}

Stamp Stamp::Capture(const Map& map, CellPlace a, CellPlace b) {
    const int left = std::max(std::min(a.column, b.column), 0);
    const int right = std::min(std::max(a.column, b.column), map.UpperBoundColumn());
    const int top = std::max(std::min(a.row, b.row), 0);
    const int bottom = std::min(std::max(a.row, b.row), map.UpperBoundRow());
    Stamp stamp;
    if (left > right || top > bottom) return stamp;
    stamp.columns_ = right - left + 1;
    stamp.rows_ = bottom - top + 1;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) stamp.cells_.push_back(map.Cell(column, row));
    return stamp;
}

int PaintStamp(Map& map, const Stamp& stamp, CellPlace topLeft) {
    int changed = 0;
    for (int row = 0; row < stamp.Rows(); ++row) {
        for (int column = 0; column < stamp.Columns(); ++column) {
            const MapCell& cell = stamp.At(column, row);
            const long long c = static_cast<long long>(topLeft.column) + column;
            const long long r = static_cast<long long>(topLeft.row) + row;
            if (cell.Used <= 0 || !map.Contains(c, r)) continue;
            MapCell& target = map.Cell(c, r);
            changed += target != cell;
            target = cell;
        }
    }
    return changed;
}

}  // namespace quelt
