#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "map_cell.h"

namespace quelt {

// The document: a fixed grid of cells indexed column first, row second, both
// from 0 to their upper bound inclusive. Cells are stored row by row with the
// column varying fastest; the map file relies on that order.
class Map {
public:
    // Creates the grid with every cell empty. The arguments are the highest
    // indices, not counts: Allocate(92, 64) makes 93 x 65 cells. Before the
    // first call the map has no cells and both upper bounds are -1.
    void Allocate(int highestColumnIndex, int highestRowIndex);

    int UpperBoundColumn() const { return columns_ - 1; }
    int UpperBoundRow() const { return rows_ - 1; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    bool Contains(long long column, long long row) const {
        return column >= 0 && row >= 0 && column < columns_ && row < rows_;
    }

    // Checked access: an index outside the grid throws std::out_of_range.
    MapCell& Cell(long long column, long long row);
    const MapCell& Cell(long long column, long long row) const;

    // Every cell empty / every cell holding the given tile, row by row.
    void Clear();
    void Fill(int16_t tileX, int16_t tileY);

    // All cells in storage order (cell (c, r) at c + r * Columns()).
    std::vector<MapCell>& Cells() { return cells_; }
    const std::vector<MapCell>& Cells() const { return cells_; }

private:
    std::size_t IndexOf(long long column, long long row) const;

    int columns_ = 0;
    int rows_ = 0;
    std::vector<MapCell> cells_;
};

}  // namespace quelt
