#pragma once

#include <vector>

#include "core/map_edits.h"

namespace quelt {

// The brush's sizes: an n x n square of cells, from one cell (the start) up.
constexpr int MinBrushSize = 1;
constexpr int MaxBrushSize = 16;

// A rectangle of cells: `columns` x `rows` from (column, row) at its top-left.
// Empty when either count is 0 or less.
struct CellRect {
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;

    bool Empty() const { return columns <= 0 || rows <= 0; }
    bool Contains(CellPlace place) const {
        return place.column >= column && place.row >= row && place.column < column + columns &&
               place.row < row + rows;
    }
    friend bool operator==(const CellRect& a, const CellRect& b) {
        return a.column == b.column && a.row == b.row && a.columns == b.columns && a.rows == b.rows;
    }
};

// The part of `a` that lies in `b`; empty when they do not meet.
CellRect Intersection(const CellRect& a, const CellRect& b);

// The size `size` kept within MinBrushSize..MaxBrushSize.
int BrushSizeWithin(int size);

// The brush square of `size` (kept in range) around `centre`: its top-left
// lies (size - 1) / 2 cells up and to the left, so an even size reaches one
// cell further right and down than left and up. Not cut to anything.
CellRect BrushSquare(CellPlace centre, int size);

// The cells of BrushSquare(centre, size) that lie in `within` (the map, or
// the cells a view draws), row by row.
std::vector<CellPlace> BrushCells(CellPlace centre, int size, const CellRect& within);

// Every cell that the square reaches on its way along `path` (each place the
// centre of one square), each once, in the order first reached, cut to
// `within`. `seen` holds a flag per cell of `within` (row by row) that is
// set for every cell added: cells already flagged are left out, so a stroke
// passes the flags of its earlier steps to add only cells it had not
// reached. It is sized to `within` when it is not.
void AddBrushPath(const std::vector<CellPlace>& path, int size, const CellRect& within, std::vector<char>& seen,
                  std::vector<CellPlace>& cells);

}  // namespace quelt
