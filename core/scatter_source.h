#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/map_cell.h"
#include "core/map_edits.h"
#include "core/scatter_pattern.h"

namespace quelt {

// One ticket of a random draw: a tile, or an empty cell (Used <= 0) that
// leaves the map's cell as it is, and how often it is drawn.
struct ScatterTicket {
    MapCell cell;
    double weight = 1.0;
};

// How often a tile is drawn: its probability in the tileset.
using TileWeight = std::function<double(const MapCell& tile)>;

// Random painting's source of tiles: each cell gets one draw from the
// tickets, by the cell's threshold in the blue-noise ScatterPattern, so the
// draws of a share are spread evenly rather than in the clumps of
// independent draws. The draw is fixed by the cell's column and row and by
// the tickets alone: painting the same cells again, in any order, gives the
// same tiles, and another source lies over the pattern at another place.
class ScatterSource {
public:
    ScatterSource() = default;
    // Tickets with a weight of no use (negative, not finite) count as 0. When
    // no ticket has weight, the tiles count alike.
    explicit ScatterSource(std::vector<ScatterTicket> tickets);

    // Each cell of the stamp one ticket, weighted by its tile's weight (an
    // empty cell by 1).
    static ScatterSource FromStamp(const Stamp& stamp, const TileWeight& weightOf);
    // The selected tile alone: every cell gets it.
    static ScatterSource FromTile(const MapCell& tile);

    bool Empty() const { return bands_.empty(); }

    // The tile drawn for the cell at (column, row), or nothing where an
    // empty ticket is drawn and the cell stays as it is.
    std::optional<MapCell> DrawAt(int column, int row) const {
        const MapCell* tile = TileAt(column, row);
        if (!tile) return std::nullopt;
        return *tile;
    }
    // The same as a pointer into the source, null where the cell is left:
    // the form painting asks for, cell after cell.
    const MapCell* TileAt(int column, int row) const {
        if (bands_.empty()) return nullptr;
        constexpr int Mask = ScatterPattern::Period - 1;
        const std::size_t at = static_cast<std::size_t>((column & Mask) + (row & Mask) * ScatterPattern::Period);
        const MapCell& cell = bands_[bandAt_[at]].cell;
        return cell.Used > 0 ? &cell : nullptr;
    }

    // The tickets after merging (one per tile, one for all empty cells), as
    // shares of the whole in the order they lie on the thresholds.
    struct Band {
        MapCell cell;  // Used <= 0: the cell is left
        double upTo = 0;
    };
    const std::vector<Band>& Bands() const { return bands_; }

private:
    std::vector<Band> bands_;
    // Per cell of one period, from the map's (0, 0) on: the band its
    // threshold falls in, so a draw is one lookup.
    std::vector<uint32_t> bandAt_;
};

}  // namespace quelt
