/*
 * Keeps the terrain being painted as a set index and a colour, over sets that are either held here
 * or read from a tileset. Both ways of giving sets end in Reset, which goes back to the first set
 * and drops the unmatched cells. A pick moves the choice, and the steps of a stroke update the
 * unmatched list.
 */
#include "terrain_brush.h"

#include <algorithm>

#include "core/edge_joins.h"

namespace quelt {

void TerrainBrush::SetSets(std::vector<TerrainSet> sets, std::string problem) {
    tileset_ = nullptr;
    ownSets_ = std::move(sets);
    Reset(std::move(problem));
}

void TerrainBrush::SetTileset(const Tileset& tileset) {
    tileset_ = &tileset;
    ownSets_.clear();
    Reset(tileset.TerrainProblem());
}

void TerrainBrush::Reset(std::string problem) {
    problem_ = std::move(problem);
    set_ = 0;
    // Sets() reads tileset_ and ownSets_, so both setters assign those before they call Reset.
    colour_ = Sets().empty() ? NoTerrain : TerrainColour{1};
    unmatched_.clear();
}

void TerrainBrush::ChooseFrom(const MapCell& cell, int x, int y, int tileSize) {
    if (!Usable()) return;
    const std::vector<TerrainSet>& sets = Sets();
    const std::size_t count = sets.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Starts at the current set and wraps: with three sets and set_ at 2 the order is 2, 0, 1.
        const std::size_t set = (static_cast<std::size_t>(set_) + i) % count;
        const auto colour = sets[set].Type() == WangSetType::Edge ? EdgeTerrainOfPick(sets[set], cell, x, y, tileSize)
                                                                   : TerrainOfPick(sets[set], cell, x, y, tileSize);
        if (colour && *colour != NoTerrain) {
            set_ = static_cast<int>(set);
            colour_ = *colour;
            return;
        }
    }
}

void TerrainBrush::AddStep(const std::vector<CellPlace>& changed, const std::vector<CellPlace>& unmatched) {
    const auto in = [](const std::vector<CellPlace>& cells, CellPlace cell) {
        return std::find(cells.begin(), cells.end(), cell) != cells.end();
    };
    // Forgetting comes before adding, so a cell in both lists ends up unmatched.
    if (!unmatched_.empty() && !changed.empty())
        unmatched_.erase(std::remove_if(unmatched_.begin(), unmatched_.end(),
                                        [&](CellPlace cell) { return in(changed, cell); }),
                         unmatched_.end());
    for (const CellPlace& cell : unmatched)
        if (!in(unmatched_, cell)) unmatched_.push_back(cell);
}

}  // namespace quelt
