#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "core/cell_span.h"
#include "core/map_cell.h"

namespace quelt {

// How the steps of the undo history hold cells compactly: runs of equal
// cells, spans of the map, the cells as they are, and the list of changed
// cells. Every reader checks what it is given against the cells it writes,
// so a step taken on a map of another size writes nothing.

// Cells in order as runs of equal cells: `cells[i]` repeated `counts[i]`
// times. Neighbouring runs hold different cells.
struct CellRuns {
    std::vector<MapCell> cells;
    std::vector<uint32_t> counts;

    std::size_t CellCount() const;
    // The heap memory the runs hold.
    std::size_t Bytes() const;
};

// Builds CellRuns from ranges of cells handed to it in order; a run goes on
// from one range into the next where their cells are equal. With `mostRuns`,
// it gives up once the cells take more runs than that.
class RunEncoder {
public:
    explicit RunEncoder(std::size_t mostRuns = std::numeric_limits<std::size_t>::max()) : mostRuns_(mostRuns) {}

    // Adds the cells from `first` to `end`. False once the runs are too many
    // (the rest of the cells is then not read).
    bool Add(const MapCell* first, const MapCell* end);
    // The runs of every cell added, each list taking only the memory it needs.
    CellRuns Finish();

private:
    void StartRun(const MapCell& cell);

    std::size_t mostRuns_;
    std::size_t runs_ = 0;
    CellRuns done_;
    // The run being built: it may go on into the next range.
    MapCell cell_;
    std::size_t count_ = 0;
};

// A whole map kept compact: its runs where they are small, otherwise its
// cells as they are (as on a map of random tiles).
using PackedCells = std::variant<CellRuns, std::vector<MapCell>>;

// `cells` packed in at most `budget` bytes (PackedBytes), or nothing where
// neither form fits.
std::optional<PackedCells> PackCells(const std::vector<MapCell>& cells, std::size_t budget);
// The memory a packed map takes, its own bookkeeping included.
std::size_t PackedBytes(const PackedCells& packed);
// Writes the packed cells over `cells`. False, writing nothing, when they
// are not as many as `cells`.
bool UnpackCells(const PackedCells& packed, std::vector<MapCell>& cells);

// Whether every span lies within `cellCount` cells.
bool SpansFit(const std::vector<CellSpan>& spans, std::size_t cellCount);
// Joins each span to the one before it where the two touch in storage order
// (either one first), as a flood over whole rows finds them, and drops the
// spans of no cells.
void JoinSpans(std::vector<CellSpan>& spans);
// Lays `runs` over the cells of `spans`, one span after the other; a run may
// go on from one span into the next. False, writing nothing, when a span
// does not fit `cells` or the runs do not hold as many cells as the spans.
bool WriteRuns(const CellRuns& runs, const std::vector<CellSpan>& spans, std::vector<MapCell>& cells);

// One changed cell: its index in storage order with its old and new value.
struct CellChange {
    uint32_t index;
    MapCell before;
    MapCell after;
};

// PackCells of the map as it was before `changes` (in storage order, each
// index within `cells`) were written into `cells`; the old map is read from
// the two, never made.
std::optional<PackedCells> PackCellsBefore(const std::vector<MapCell>& cells, const std::vector<CellChange>& changes,
                                           std::size_t budget);

// How many cells differ between two states of one map (same size).
std::size_t CountChangedCells(const std::vector<MapCell>& before, const std::vector<MapCell>& after);
// The cells that differ, in storage order; `count` is how many there are.
std::vector<CellChange> ChangedCells(const std::vector<MapCell>& before, const std::vector<MapCell>& after,
                                     std::size_t count);

}  // namespace quelt
