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

// Where a WangId keeps each of Corners' four corners.
constexpr std::array<int, 4> WangIdIndexOfCorner{SlotTopLeft, SlotTopRight, SlotBottomRight, SlotBottomLeft};

struct TerrainColourInfo {
    std::string name;
    double probability = 1.0;
};

// One tile of a set: its place in the tileset, its colours and how often it
// is chosen among the tiles of the same colours. A corner set's tile may be
// given by its corners alone (wangId left empty); `corners` is then kept in
// step with the wangId's corner slots.
struct TerrainTile {
    int16_t tileX = 0;
    int16_t tileY = 0;
    Corners corners{};
    double probability = 1.0;
    WangId wangId{};
};

// The wangid of a corner set's tile of `corners`, and back.
WangId WangIdOfCorners(const Corners& corners);
Corners CornersOfWangId(const WangId& id);

// The number of steps from one colour to another through tiles that hold
// both (0 to itself when a tile of it exists), or NoPath.
constexpr uint8_t NoPath = 255;

// One Wang set of the tileset (a Tiled <wangset> of type corner, edge or
// mixed): its colours and its tiles, each with its WangId. A map cell is in the set when it holds one of those tiles.
// The memory it takes follows the tiles and colours it holds.
class TerrainSet {
public:
    TerrainSet() = default;
    TerrainSet(std::string name, std::vector<TerrainColourInfo> colours, WangSetType type = WangSetType::Corner);

    const std::string& Name() const { return name_; }
    WangSetType Type() const { return type_; }
    int ColourCount() const { return static_cast<int>(colours_.size()); }
    // The colour's name and probability; `colour` runs from 1 to ColourCount().
    const TerrainColourInfo& Colour(TerrainColour colour) const { return colours_.at(colour - 1u); }
    // The tile that shows a colour (Tiled's <wangcolor tile>), if the set
    // names one.
    void SetColourTile(TerrainColour colour, const MapCell& tile);
    std::optional<MapCell> ColourTile(TerrainColour colour) const;

    // Adds a tile. A tile already in the set takes the new colours. A tile
    // of a corner set that leaves a corner without a colour, a tile that
    // colours a slot the set's type does not, or one that names a colour
    // beyond ColourCount() leaves the set without the tile. An edge or
    // mixed set's tile may leave slots without a colour (Tiled's 0).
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
    int TileIndexOf(const MapCell& cell) const { return Indexer(*this)(cell); }

    // TileIndexOf for a loop over many cells, with the set's tables held in
    // the indexer: a loop that writes bytes (which might be the set's, as far
    // as the compiler knows) need not read them again for every cell.
    class Indexer {
    public:
        explicit Indexer(const TerrainSet& set)
            : set_(&set),
              dense_(set.denseAt_.data()),
              columns_(static_cast<unsigned>(set.denseColumns_)),
              rows_(static_cast<unsigned>(set.denseRows_)),
              hashed_(set.denseOff_) {}
        int operator()(const MapCell& cell) const {
            if (cell.Used <= 0) return -1;
            if (hashed_) return set_->TileIndexOfHashed(cell);
            // As 16-bit words a negative place has its top bit set, so one
            // test finds a place that is negative or off the 32-pixel grid.
            const unsigned x = static_cast<uint16_t>(cell.TileX);
            const unsigned y = static_cast<uint16_t>(cell.TileY);
            if (((x | y) & 0x801Fu) != 0) return -1;
            const unsigned column = x >> 5;
            const unsigned row = y >> 5;
            if (column >= columns_ || row >= rows_) return -1;
            return dense_[column + row * static_cast<std::size_t>(columns_)];
        }

    private:
        const TerrainSet* set_;
        const int* dense_;
        unsigned columns_;
        unsigned rows_;
        bool hashed_;
    };

    // The tiles whose colours are exactly `id` (or, for a corner set,
    // `corners`), in the order added.
    const std::vector<int>& TilesWithId(const WangId& id) const;
    const std::vector<int>& TilesWith(const Corners& corners) const { return TilesWithId(WangIdOfCorners(corners)); }
    bool HasTileWith(const Corners& corners) const { return !TilesWith(corners).empty(); }

    // Whether some tile has both colours (a colour always joins itself when
    // a tile of it exists): a distance of 1 at most.
    bool Joins(TerrainColour a, TerrainColour b) const;
    // The colour distance, as Tiled's transitions count it: NoPath for no
    // path, or for a colour out of range. Worked out once, on first use.
    uint8_t Distance(TerrainColour a, TerrainColour b) const;

    // The tile for `corners` at map cell (column, row), or nothing when the
    // set has none. Among several the choice is weighted by the tiles'
    // probabilities, from a number that only the column and the row fix, so
    // the same cell always gets the same tile; tiles of probability 0 are
    // chosen only when all of them have 0.
    std::optional<MapCell> ChooseTile(const Corners& corners, int column, int row) const;
    // The same among `candidates`, a TilesWith() list that is not empty.
    MapCell ChooseAmong(const std::vector<int>& candidates, int column, int row) const;
    const TerrainTile& ChooseTileAmong(const std::vector<int>& candidates, int column, int row) const;
    // The same choice for the place number `number` in [0, 1) (PlaceNumber):
    // as the number grows, the choice moves along `candidates`, never back.
    const TerrainTile& ChooseTileAt(const std::vector<int>& candidates, double number) const;

private:
    static uint32_t PlaceKey(int16_t tileX, int16_t tileY);
    static const std::vector<int>& NoTiles();
    int TileIndexOfHashed(const MapCell& cell) const;
    void Index();
    void IndexTile(std::size_t i);
    void IndexDense(std::size_t i);
    void WorkOutDistances() const;
    const TerrainTile& ChooseScaled(const std::vector<int>& candidates, double number) const;

    std::string name_;
    WangSetType type_ = WangSetType::Corner;
    std::vector<TerrainColourInfo> colours_;
    std::vector<std::optional<MapCell>> colourTiles_;  // per colour, from 1
    std::vector<TerrainTile> tiles_;
    std::unordered_map<uint32_t, int> tileAt_;                    // PlaceKey -> index in tiles_
    std::unordered_map<uint64_t, std::vector<int>> withColours_;  // WangId::Key -> indices in tiles_
    // Per tile: the probabilities of the tiles with its colours summed up to
    // it, in the order of TilesWith, so a choice is one pass of compares.
    std::vector<double> cumulative_;
    // (a - 1) * count + (b - 1) -> Distance(a, b); empty until asked.
    mutable std::vector<uint8_t> distances_;
    // tileAt_ again for tiles on the 32-pixel grid, by column + row *
    // denseColumns_ (-1 for none): the lookup of every cell a paint reads,
    // without hashing. Off once some tile lies off that grid, or once the
    // table would be far larger than the tiles it holds.
    std::vector<int> denseAt_;
    int denseColumns_ = 0;
    int denseRows_ = 0;
    int boundColumns_ = 0;  // the box of the tiles on the grid
    int boundRows_ = 0;
    bool denseOff_ = false;
    bool offGrid_ = false;  // some tile lies off the 32-pixel grid
};

// The terrain that a pick of `cell` chooses: the colour of all four corners
// when they are one colour, else the colour of the corner in whose quarter
// of the tile the pick landed (`x`, `y` in pixels from the tile's top-left,
// 0..31). Nothing for a cell that is not in the set.
std::optional<TerrainColour> TerrainOfPick(const TerrainSet& set, const MapCell& cell, int x, int y, int tileSize = 32);

}  // namespace quelt
