/*
 * Turns brush centres into lists of the cells they cover. Both listing functions clamp the size,
 * place the square around the centre and cut it to the bounds before walking it row by row. For a
 * path, flags held by the caller carry over between calls, so overlapping squares add a cell once.
 */
#include "core/brush_square.h"

#include <algorithm>

namespace quelt {

CellRect Intersection(const CellRect& a, const CellRect& b) {
    if (a.Empty() || b.Empty()) return {};
    const int left = std::max(a.column, b.column);
    const int top = std::max(a.row, b.row);
    const int right = std::min(a.column + a.columns, b.column + b.columns);
    const int bottom = std::min(a.row + a.rows, b.row + b.rows);
    // Rectangles that merely touch give right == left and count as not meeting; returning {} keeps
    // negative counts out of the result.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

int BrushSizeWithin(int size) { return std::clamp(size, MinBrushSize, MaxBrushSize); }

CellRect BrushSquare(CellPlace centre, int size) {
    const int n = BrushSizeWithin(size);
    // Size 4 gives 3 / 2 = 1, so centre column 10 covers columns 9 to 12; size 5 gives 2 and
    // covers 8 to 12.
    const int before = (n - 1) / 2;
    return {centre.column - before, centre.row - before, n, n};
}

std::vector<CellPlace> BrushCells(CellPlace centre, int size, const CellRect& within) {
    const CellRect square = Intersection(BrushSquare(centre, size), within);
    std::vector<CellPlace> cells;
    // Past this check both counts are positive, so the casts below cannot wrap.
    if (square.Empty()) return cells;
    cells.reserve(static_cast<std::size_t>(square.columns) * static_cast<std::size_t>(square.rows));
    for (int row = square.row; row < square.row + square.rows; ++row)
        for (int column = square.column; column < square.column + square.columns; ++column)
            cells.push_back({column, row});
    return cells;
}

void AddBrushPath(const std::vector<CellPlace>& path, int size, const CellRect& within, std::vector<char>& seen,
                  std::vector<CellPlace>& cells) {
    if (within.Empty()) return;
    const std::size_t area = static_cast<std::size_t>(within.columns) * static_cast<std::size_t>(within.rows);
    // Flags are positions relative to the corner of `within`, so they stay meaningful only while
    // the same rectangle is passed.
    if (seen.size() != area) seen.assign(area, 0);
    for (const CellPlace& centre : path) {
        // A centre outside `within` may still reach in; when it does not, the zero counts skip
        // both loops.
        const CellRect square = Intersection(BrushSquare(centre, size), within);
        for (int row = square.row; row < square.row + square.rows; ++row) {
            for (int column = square.column; column < square.column + square.columns; ++column) {
                // With `within` at (10, 5) and 20 columns wide, cell (12, 6) has flag 2 + 1 * 20 =
                // 22.
                const std::size_t at = static_cast<std::size_t>(column - within.column) +
                                       static_cast<std::size_t>(row - within.row) *
                                           static_cast<std::size_t>(within.columns);
                if (seen[at]) continue;
                seen[at] = 1;
                cells.push_back({column, row});
            }
        }
    }
}

}  // namespace quelt
