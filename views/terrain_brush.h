#pragma once

#include <string>
#include <vector>

#include "core/map_edits.h"
#include "core/map_grid.h"
#include "core/terrain_set.h"
#include "core/tileset.h"

namespace quelt {

// The corner terrain sets of the tileset, the terrain that terrain painting
// paints (a colour of one set), and the cells that the last terrain gesture
// could not match, which the canvas outlines until the next gesture.
class TerrainBrush {
public:
    // The sets of the tileset, or none with the reason why (shown when the
    // user asks for terrain painting). The terrain becomes the first colour
    // of the first set.
    void SetSets(std::vector<TerrainSet> sets, std::string problem);
    // The same from the program's tileset, read in place: it must outlive
    // the brush, or be replaced first.
    void SetTileset(const Tileset& tileset);
    bool Usable() const { return !Sets().empty(); }
    // Every usable set of the tileset, in its order.
    const std::vector<TerrainSet>& Sets() const { return tileset_ ? tileset_->Sets() : ownSets_; }
    const std::string& Problem() const { return problem_; }

    // The set and colour painted; null / NoTerrain without sets.
    const TerrainSet* Set() const { return Usable() ? &Sets()[static_cast<std::size_t>(set_)] : nullptr; }
    TerrainColour Colour() const { return colour_; }
    // Chooses the terrain of a pick of `cell` at (x, y) in a tile of
    // `tileSize` pixels (TerrainOfPick, or for an edge set
    // EdgeTerrainOfPick), looking in the current set first.
    // A tile in no set leaves the terrain as it was.
    void ChooseFrom(const MapCell& cell, int x, int y, int tileSize);

    const std::vector<CellPlace>& Unmatched() const { return unmatched_; }
    void SetUnmatched(std::vector<CellPlace> cells) { unmatched_ = std::move(cells); }
    // Adds the cells a stroke's step could not match (`unmatched`) and
    // forgets those that a later step did match (`changed`).
    void AddStep(const std::vector<CellPlace>& changed, const std::vector<CellPlace>& unmatched);

private:
    void Reset(std::string problem);

    const Tileset* tileset_ = nullptr;  // the program's, when given
    std::vector<TerrainSet> ownSets_;   // else the sets given
    std::string problem_ = "no Tiles.tsx beside Tiles.bmp";
    int set_ = 0;
    TerrainColour colour_ = NoTerrain;
    std::vector<CellPlace> unmatched_;
};

}  // namespace quelt
