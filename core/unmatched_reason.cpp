#include "unmatched_reason.h"

#include <array>

#include "core/terrain_mend.h"

namespace quelt {
namespace {

// A cell that shares a place of another, and the slot it names that place by.
struct Sharer {
    int dx, dy;
    int slot;
};
// For each slot, the cells that share it, nearest first.
const std::array<std::array<Sharer, 3>, WangSlots> SharersOf = {{
    {{{0, -1, SlotBottom}, {0, -1, SlotBottom}, {0, -1, SlotBottom}}},                  // top edge
    {{{1, 0, SlotTopLeft}, {1, -1, SlotBottomLeft}, {0, -1, SlotBottomRight}}},         // top-right corner
    {{{1, 0, SlotLeft}, {1, 0, SlotLeft}, {1, 0, SlotLeft}}},                           // right edge
    {{{1, 0, SlotBottomLeft}, {1, 1, SlotTopLeft}, {0, 1, SlotTopRight}}},              // bottom-right corner
    {{{0, 1, SlotTop}, {0, 1, SlotTop}, {0, 1, SlotTop}}},                              // bottom edge
    {{{-1, 0, SlotBottomRight}, {-1, 1, SlotTopRight}, {0, 1, SlotTopLeft}}},           // bottom-left corner
    {{{-1, 0, SlotRight}, {-1, 0, SlotRight}, {-1, 0, SlotRight}}},                     // left edge
    {{{-1, 0, SlotTopRight}, {-1, -1, SlotBottomRight}, {0, -1, SlotBottomLeft}}},      // top-left corner
}};

}  // namespace

std::string WhyUnmatched(const Map& map, const TerrainSet& set, CellPlace cell, TerrainColour first) {
    const uint8_t placeMask = SlotMaskOf(set.Type());
    WangId wanted;
    bool any = false;
    for (int slot = 0; slot < WangSlots; ++slot) {
        if ((placeMask >> slot & 1) == 0) continue;
        for (const Sharer& sharer : SharersOf[static_cast<std::size_t>(slot)]) {
            const int column = cell.column + sharer.dx;
            const int row = cell.row + sharer.dy;
            if (!map.Contains(column, row)) continue;
            const int tile = set.TileIndexOf(map.Cell(column, row));
            if (tile < 0) continue;
            wanted[slot] = set.Tiles()[static_cast<std::size_t>(tile)].wangId[sharer.slot];
            any = any || wanted[slot] != NoTerrain;
            break;
        }
    }
    return any ? UnmatchedReason(set, wanted, first) : std::string();
}

}  // namespace quelt
