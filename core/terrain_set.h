#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/map_cell.h"
#include "core/wang_id.h"

namespace quelt {

// The four corners of a tile, clockwise from the top-left.
enum CornerIndex { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };
using Corners = std::array<TerrainColour, 4>;

// Whether two tiles' corners are the same, compared as one 32-bit word
// (std::array's == goes through memcmp, a call per comparison).
inline bool SameCorners(const Corners& a, const Corners& b) {
    uint32_t x = 0;
    uint32_t y = 0;
    std::memcpy(&x, a.data(), sizeof x);
    std::memcpy(&y, b.data(), sizeof y);
    return x == y;
}

// Where Tiled's wangid of a corner set keeps each corner: the wangid lists
// top, top-right, right, bottom-right, bottom, bottom-left, left, top-left;
// a corner set uses the odd entries only.
constexpr std::array<int, 4> WangIdIndexOfCorner{7, 1, 3, 5};

// How a tileset image is cut into tiles, as Tiled cuts it: tile `id` lies in
// column id % columns and row id / columns, `margin` pixels in from the
// image's top-left corner and `spacing` pixels between neighbours.
struct TileGrid {
    int tileWidth = 32;
    int tileHeight = 32;
    int columns = 1;
    int margin = 0;
    int spacing = 0;
};

// The tileset cell (TileX, TileY: the tile's top-left pixel) of tile `id`.
// Nothing when the id is negative or the position does not fit 16 bits.
std::optional<MapCell> CellOfTileId(const TileGrid& grid, long long id);

struct TerrainColourInfo {
    std::string name;
    double probability = 1.0;
};

// One tile of a set: its place in the tileset, its corners and how often it
// is chosen among the tiles that share its corners.
struct TerrainTile {
    int16_t tileX = 0;
    int16_t tileY = 0;
    Corners corners{};
    double probability = 1.0;
};

// One corner terrain set (a Tiled Wang set of type "corner"): its colours
// and the tiles that have a colour at each of their four corners. A map cell
// is in the set when it holds one of those tiles.
class TerrainSet {
public:
    TerrainSet() = default;
    TerrainSet(std::string name, std::vector<TerrainColourInfo> colours);

    const std::string& Name() const { return name_; }
    int ColourCount() const { return static_cast<int>(colours_.size()); }
    // The colour's name and probability; `colour` runs from 1 to ColourCount().
    const TerrainColourInfo& Colour(TerrainColour colour) const { return colours_.at(colour - 1u); }

    // Adds a tile. A tile already in the set takes the new corners; corners
    // of no colour or beyond ColourCount() leave the set without the tile.
    void AddTile(const TerrainTile& tile);
    const std::vector<TerrainTile>& Tiles() const { return tiles_; }

    // The corners of the tile a map cell shows; nothing for an empty cell
    // or a tile that is not in the set.
    // Inline: painting calls these for every cell it looks at.
    std::optional<Corners> CornersOf(const MapCell& cell) const {
        const int index = TileIndexOf(cell);
        if (index < 0) return std::nullopt;
        return tiles_[static_cast<std::size_t>(index)].corners;
    }
    // The index in Tiles() of the tile a map cell shows; -1 for an empty
    // cell or a tile that is not in the set.
    int TileIndexOf(const MapCell& cell) const {
        if (cell.Used <= 0) return -1;
        if (denseOff_) return TileIndexOfHashed(cell);
        if (cell.TileX < 0 || cell.TileY < 0 || cell.TileX % 32 != 0 || cell.TileY % 32 != 0) return -1;
        const int column = cell.TileX / 32;
        const int row = cell.TileY / 32;
        if (column >= denseColumns_ || row >= denseRows_) return -1;
        return denseAt_[static_cast<std::size_t>(column + row * denseColumns_)];
    }

    // The tiles whose corners are exactly `corners`, in the order added.
    const std::vector<int>& TilesWith(const Corners& corners) const {
        if (withCornersAt_.empty()) return TilesWithHashed(corners);
        const std::size_t n = colours_.size() + 1;
        for (TerrainColour colour : corners)
            if (colour >= n) return NoTiles();
        const int list = withCornersAt_[((corners[0] * n + corners[1]) * n + corners[2]) * n + corners[3]];
        return list < 0 ? NoTiles() : withCornersLists_[static_cast<std::size_t>(list)];
    }
    bool HasTileWith(const Corners& corners) const { return !TilesWith(corners).empty(); }

    // Whether some tile has both colours at its corners (a colour always
    // joins itself when a tile of it exists).
    bool Joins(TerrainColour a, TerrainColour b) const;

    // The tile for `corners` at map cell (column, row), or nothing when the
    // set has none. Among several the choice is weighted by the tiles'
    // probabilities, from a number that only the column and the row fix, so
    // the same cell always gets the same tile; tiles of probability 0 are
    // chosen only when all of them have 0.
    std::optional<MapCell> ChooseTile(const Corners& corners, int column, int row) const;
    // The same among `candidates`, a TilesWith() list that is not empty.
    MapCell ChooseAmong(const std::vector<int>& candidates, int column, int row) const;
    const TerrainTile& ChooseTileAmong(const std::vector<int>& candidates, int column, int row) const;

private:
    static uint32_t Key(const Corners& corners);
    static uint32_t PlaceKey(int16_t tileX, int16_t tileY);
    static const std::vector<int>& NoTiles();
    int TileIndexOfHashed(const MapCell& cell) const;
    const std::vector<int>& TilesWithHashed(const Corners& corners) const;
    std::size_t DenseKey(const Corners& corners) const;
    void Index();
    void IndexTile(std::size_t i);
    void IndexDense(std::size_t i);

    std::string name_;
    std::vector<TerrainColourInfo> colours_;
    std::vector<TerrainTile> tiles_;
    std::unordered_map<uint32_t, int> tileAt_;                    // PlaceKey -> index in tiles_
    std::unordered_map<uint32_t, std::vector<int>> withCorners_;  // Key -> indices in tiles_
    // withCorners_ again as a table for sets of up to 15 colours, by
    // ((tl * n + tr) * n + br) * n + bl with n = colours + 1: an index into
    // withCornersLists_, -1 for none. Empty for larger sets.
    std::vector<int> withCornersAt_;
    std::vector<std::vector<int>> withCornersLists_;
    // Per tile: the probabilities of the tiles with its corners summed up to
    // it, in the order of TilesWith, so a choice is one pass of compares.
    std::vector<double> cumulative_;
    std::vector<uint8_t> joins_;  // (a - 1) * count + (b - 1)
    // tileAt_ again for tiles on the 32-pixel grid of a tileset of up to
    // DenseTiles tiles, by column + row * denseColumns_ (-1 for none): the
    // lookup of every cell a paint reads, without hashing. Off once some tile
    // lies off that grid or beyond it.
    static constexpr long long DenseTiles = 1 << 16;
    std::vector<int> denseAt_;
    int denseColumns_ = 0;
    int denseRows_ = 0;
    bool denseOff_ = false;
};

// The terrain that a pick of `cell` chooses: the colour of all four corners
// when they are one colour, else the colour of the corner in whose quarter
// of the tile the pick landed (`x`, `y` in pixels from the tile's top-left,
// 0..31). Nothing for a cell that is not in the set.
std::optional<TerrainColour> TerrainOfPick(const TerrainSet& set, const MapCell& cell, int x, int y, int tileSize = 32);

}  // namespace quelt
