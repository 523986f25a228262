#include "map_edits.h"

#include "bit_rows.h"
#include "geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <cstddef>
#include <cstdint>
#include <limits>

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

namespace {

// The region of matching cells around `start`, found as spans of a row:
// calls onSpan(first, last) with the storage indices of each span's ends,
// in storage order, every cell of the region in exactly one span. The cells
// that match are marked as bits, 64 cells to a word, in one pass, and the
// region grows over them (GrowRegion).
template <typename OnSpan>
void ForEachRegionSpan(const Map& map, CellPlace start, OnSpan onSpan) {
    const int columns = map.Columns();
    const int rows = map.Rows();
    const MapCell* const cells = map.Cells().data();
    const MapCell seed = map.Cell(start.column, start.row);
    BitRows matches(columns, rows);
    // CellsMatch, split by the seed's kind so that each loop stays simple.
    for (int row = 0; row < rows; ++row)
        for (int word = 0; word < matches.Words(); ++word) {
            const MapCell* const cell = cells + static_cast<std::ptrdiff_t>(row) * columns + word * 64;
            const int count = std::min(64, columns - word * 64);
            uint64_t bits = 0;
            if (seed.Used <= 0)
                for (int bit = 0; bit < count; ++bit) bits |= uint64_t{cell[bit].Used <= 0} << bit;
            else
                for (int bit = 0; bit < count; ++bit) bits |= uint64_t{cell[bit] == seed} << bit;
            matches.Row(row)[word] = bits;
        }
    BitRows region;
    GrowRegion(matches, start.column, start.row, region);
    ForEachRun(region, [&](int row, int first, int last) { onSpan(row * columns + first, row * columns + last); });
}

}  // namespace

std::vector<CellSpan> FloodSpans(const Map& map, CellPlace start) {
    if (!map.Contains(start.column, start.row)) return {};
    std::vector<CellSpan> spans;
    ForEachRegionSpan(map, start, [&](int first, int last) {
        // Each field is written in place: a span built aside and copied in
        // is read back whole before its two halves have landed, which stalls.
        CellSpan& span = spans.emplace_back();
        span.first = static_cast<uint32_t>(first);
        span.count = static_cast<uint32_t>(last - first + 1);
    });
    return spans;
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

std::optional<FillStep> FillSpans(Map& map, std::vector<CellSpan> spans, const MapCell& cell) {
    std::vector<MapCell>& cells = map.Cells();
    if (!SpansFit(spans, cells.size())) return std::nullopt;
    // Joined spans are fewer and longer: the old cells are read, and the
    // step later laid, span by span of what was joined.
    JoinSpans(spans);
    RunEncoder before;
    for (const CellSpan& span : spans) {
        MapCell* const first = cells.data() + span.first;
        MapCell* const end = first + span.count;
        before.Add(first, end);
        std::fill(first, end, cell);
    }
    CellRuns runs = before.Finish();
    // Neighbouring runs differ, so the cells were all `cell` only where they
    // make one run of it.
    if (runs.cells.empty() || (runs.cells.size() == 1 && runs.cells[0] == cell)) return std::nullopt;
    return FillStep(std::move(spans), std::move(runs), cell);
}

std::optional<FillStep> Flood(Map& map, CellPlace start, const MapCell& cell) {
    if (!map.Contains(start.column, start.row) || CellsMatch(map.Cell(start.column, start.row), cell))
        return std::nullopt;
    return FillSpans(map, FloodSpans(map, start), cell);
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

Stamp Stamp::OfCells(int columns, int rows, std::vector<MapCell> cells) {
    Stamp stamp;
    if (columns <= 0 || rows <= 0) return stamp;
    if (static_cast<long long>(columns) * rows != static_cast<long long>(cells.size())) return stamp;
    stamp.columns_ = columns;
    stamp.rows_ = rows;
    stamp.cells_ = std::move(cells);
    return stamp;
}

Stamp Stamp::OfTiles(CellPlace a, CellPlace b) {
    constexpr int Highest = std::numeric_limits<int16_t>::max() / TileSize;  // the last tile starts at 32736
    const int left = std::max(std::min(a.column, b.column), 0);
    const int right = std::min(std::max(a.column, b.column), Highest);
    const int top = std::max(std::min(a.row, b.row), 0);
    const int bottom = std::min(std::max(a.row, b.row), Highest);
    Stamp stamp;
    if (left > right || top > bottom) return stamp;
    stamp.columns_ = right - left + 1;
    stamp.rows_ = bottom - top + 1;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            stamp.cells_.push_back(
                MapCell{static_cast<int16_t>(column * TileSize), static_cast<int16_t>(row * TileSize), CellUsed});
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
