#pragma once

#include <cstdint>

namespace quelt {

// The Used value the editor writes for a placed tile (an empty cell has 0).
// Unlike the -1/0 truth flags of the editor state, the map stores 1.
constexpr int16_t CellUsed = 1;

// One cell of the map. TileX/TileY name the top-left pixel of a tile in the
// tileset; Used is 1 once a tile was placed and 0 for an empty cell. Map files
// may carry any value in any field, so none of them is trusted by readers.
struct MapCell {
    int16_t TileX = 0;
    int16_t TileY = 0;
    int16_t Used = 0;

    friend bool operator==(const MapCell& a, const MapCell& b) {
        return a.TileX == b.TileX && a.TileY == b.TileY && a.Used == b.Used;
    }
    friend bool operator!=(const MapCell& a, const MapCell& b) { return !(a == b); }
};

constexpr MapCell EmptyCell{};

}  // namespace quelt
