/*
 * Converts between tile ids and the pixel positions that cells hold. The free functions do the
 * arithmetic for any grid and know no image height; the Tileset methods call them and add the
 * bound of TileCount().
 */
#include "tileset.h"

#include <limits>

#include "core/geometry.h"

namespace quelt {

std::optional<MapCell> CellOfTileId(const TileGrid& grid, long long id) {
    if (id < 0 || grid.columns <= 0) return std::nullopt;
    const long long column = id % grid.columns;
    const long long row = id / grid.columns;
    const long long x = grid.margin + column * (static_cast<long long>(grid.tileWidth) + grid.spacing);
    const long long y = grid.margin + row * (static_cast<long long>(grid.tileHeight) + grid.spacing);
    // Tested before the casts narrow the values: with a step of 32 and no margin, column 1023
    // gives 32736 and fits, column 1024 gives 32768 and does not.
    if (x > std::numeric_limits<int16_t>::max() || y > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return MapCell{static_cast<int16_t>(x), static_cast<int16_t>(y), CellUsed};
}

std::optional<long long> TileIdOfCell(const TileGrid& grid, const MapCell& cell) {
    if (cell.Used <= 0 || grid.columns <= 0) return std::nullopt;
    const long long stepX = static_cast<long long>(grid.tileWidth) + grid.spacing;
    const long long stepY = static_cast<long long>(grid.tileHeight) + grid.spacing;
    const long long x = cell.TileX - grid.margin;
    const long long y = cell.TileY - grid.margin;
    // The step tests come before the remainders, which would otherwise divide by zero.
    if (x < 0 || y < 0 || stepX <= 0 || stepY <= 0 || x % stepX != 0 || y % stepY != 0) return std::nullopt;
    // A position right of the last column would otherwise take the id of a tile in a lower row.
    if (x / stepX >= grid.columns) return std::nullopt;
    return x / stepX + y / stepY * grid.columns;
}

Tileset::Tileset(int width, int height) : width_(width), height_(height) {
    // An image narrower than one tile still gets one column; partial tiles at the right and bottom
    // are not counted.
    grid_ = TileGrid{TileSize, TileSize, width / TileSize > 0 ? width / TileSize : 1, 0, 0};
    rows_ = height / TileSize;
}

std::optional<MapCell> Tileset::CellOf(long long id) const {
    if (id < 0 || id >= TileCount()) return std::nullopt;
    return CellOfTileId(grid_, id);
}

std::optional<long long> Tileset::IdOf(const MapCell& cell) const {
    const std::optional<long long> id = TileIdOfCell(grid_, cell);
    if (!id || *id >= TileCount()) return std::nullopt;
    return id;
}

double Tileset::Probability(long long id) const {
    const auto found = probabilities_.find(id);
    return found == probabilities_.end() ? 1.0 : found->second;
}

void Tileset::SetProbability(long long id, double probability) { probabilities_[id] = probability; }

}  // namespace quelt
