#pragma once

#include <optional>
#include <vector>

#include "core/cell_span.h"
#include "core/edit_steps.h"
#include "core/map.h"
#include "core/map_cell.h"

namespace quelt {

// Two cells match when both are empty (Used <= 0, which every view draws as
// background) or when both hold the same TileX, TileY and Used. Flood fill
// and replace-all compare cells by this rule.
inline bool CellsMatch(const MapCell& a, const MapCell& b) {
    if (a.Used <= 0 && b.Used <= 0) return true;
    return a == b;
}

// One pair of a remap: every cell that matches `from` takes `to`.
struct CellRemap {
    MapCell from;
    MapCell to;
};

// Applies all pairs at once: each cell takes the `to` of the first pair whose
// `from` it matches, as it was before any pair applied, so {A -> B, B -> A}
// swaps two tiles. Returns how many cells changed their value.
int RemapCells(Map& map, const std::vector<CellRemap>& pairs);

// A map cell's place: column and row. Positions off the map are allowed in
// the shapes below; the edits that write cells skip them.
struct CellPlace {
    int column = 0;
    int row = 0;
    friend bool operator==(CellPlace a, CellPlace b) { return a.column == b.column && a.row == b.row; }
    friend bool operator!=(CellPlace a, CellPlace b) { return !(a == b); }
};

// The cells of the straight line from `from` to `to`, both ends included,
// 8-connected (Bresenham), in order from `from`.
std::vector<CellPlace> LineCells(CellPlace from, CellPlace to);

// The cells of the filled rectangle whose opposite corners are `a` and `b`,
// in either order, row by row.
std::vector<CellPlace> RectangleCells(CellPlace a, CellPlace b);

// The 4-connected region of cells that match the cell at `start`, over the
// whole map, as spans of its rows in the order the fill finds them, each
// cell in exactly one span: what a flood changes, without a list of its
// cells. Empty when `start` is off the map.
std::vector<CellSpan> FloodSpans(const Map& map, CellPlace start);

// Writes `cell` into each place that lies on the map. Returns how many cells
// changed their value.
int PaintCells(Map& map, const std::vector<CellPlace>& places, const MapCell& cell);

// Writes `cell` into every cell of `spans` (disjoint, in any order) and
// returns the step that takes the write back: the spans, joined where they
// touch, with the cells they held. Nothing where no cell changed, or where a
// span does not lie on the map (then no cell is written).
std::optional<FillStep> FillSpans(Map& map, std::vector<CellSpan> spans, const MapCell& cell);

// A flood: fills the region of FloodSpans from `start` with `cell`, as
// FillSpans does. A region that already holds `cell` (CellsMatch), or a
// `start` off the map, changes nothing.
std::optional<FillStep> Flood(Map& map, CellPlace start, const MapCell& cell);

// A rectangle of cells copied from the map, to be painted elsewhere.
class Stamp {
public:
    Stamp() = default;
    // The cells of the rectangle between `a` and `b` (either order), cut to
    // the map. A rectangle wholly off the map gives an empty stamp.
    static Stamp Capture(const Map& map, CellPlace a, CellPlace b);
    // A stamp of `columns` x `rows` cells given row by row. Counts that do
    // not match the cells, or that are not positive, give an empty stamp.
    static Stamp OfCells(int columns, int rows, std::vector<MapCell> cells);
    // The tileset's tiles in the rectangle between tile column and row `a`
    // and `b` (either order), each as a used cell. Tiles whose pixel position
    // does not fit a cell's 16 bits are left out, as are negative places.
    static Stamp OfTiles(CellPlace a, CellPlace b);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool IsEmpty() const { return cells_.empty(); }
    const MapCell& At(int column, int row) const { return cells_[static_cast<std::size_t>(column + row * columns_)]; }
    const std::vector<MapCell>& Cells() const { return cells_; }
    friend bool operator==(const Stamp& a, const Stamp& b) {
        return a.columns_ == b.columns_ && a.rows_ == b.rows_ && a.cells_ == b.cells_;
    }

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<MapCell> cells_;
};

// Paints the stamp with its top-left cell at `topLeft`. Empty cells of the
// stamp (Used <= 0) leave the map as it is, and the parts that fall off the
// map are cut off. Returns how many cells changed.
int PaintStamp(Map& map, const Stamp& stamp, CellPlace topLeft);

}  // namespace quelt
