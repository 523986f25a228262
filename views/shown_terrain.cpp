/*
 * Finds the name and tile to show for a terrain colour, searching the set's tiles only when the
 * colour names no tile itself.
 */
#include "shown_terrain.h"

namespace quelt {

std::optional<ShownTerrain> ShowTerrain(const TerrainSet* set, TerrainColour colour) {
    if (!set || colour == NoTerrain || colour > set->ColourCount()) return std::nullopt;
    ShownTerrain shown{set->Colour(colour).name, set->ColourTile(colour)};
    if (shown.tile) return shown;
    // Only the slots that the set's type uses get the colour; the others stay as WangId sets them.
    WangId all;
    const uint8_t placeMask = SlotMaskOf(set->Type());
    for (int slot = 0; slot < WangSlots; ++slot)
        if (placeMask >> slot & 1) all[slot] = colour;
    const std::vector<int>& plain = set->TilesWithId(all);
    if (!plain.empty()) {
        const TerrainTile& tile = set->Tiles()[static_cast<std::size_t>(plain.front())];
        shown.tile = MapCell{tile.tileX, tile.tileY, CellUsed};
    }
    return shown;
}

}  // namespace quelt
