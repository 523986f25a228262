#include "map.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace quelt {

void Map::Allocate(int highestColumnIndex, int highestRowIndex) {
    if (highestColumnIndex < 0 || highestRowIndex < 0) throw std::invalid_argument("map bounds must not be negative");
    columns_ = highestColumnIndex + 1;
    rows_ = highestRowIndex + 1;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), EmptyCell);
}

std::size_t Map::IndexOf(long long column, long long row) const {
    if (!Contains(column, row))
        throw std::out_of_range("map cell (" + std::to_string(column) + ", " + std::to_string(row) +
                                ") is outside the map");
    return static_cast<std::size_t>(column + row * columns_);
}

MapCell& Map::Cell(long long column, long long row) { return cells_[IndexOf(column, row)]; }

const MapCell& Map::Cell(long long column, long long row) const { return cells_[IndexOf(column, row)]; }

// Storage order is row by row, so walking the flat sequence visits the rows in
// the outer loop and the columns in the inner one.
void Map::Clear() {
    // An empty cell is all zero bytes, so the whole grid is one block write.
    static_assert(std::is_trivially_copyable_v<MapCell>, "cells are plain bytes");
    if (!cells_.empty()) std::memset(static_cast<void*>(cells_.data()), 0, cells_.size() * sizeof(MapCell));
}

void Map::Fill(int16_t tileX, int16_t tileY) {
    const MapCell filled{tileX, tileY, CellUsed};
    for (MapCell& cell : cells_) cell = filled;
}

}  // namespace quelt
