#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace quelt {

// A terrain colour's number in its set: 1 for the first colour, as Tiled
// numbers them; 0 means "no colour".
using TerrainColour = uint8_t;
constexpr TerrainColour NoTerrain = 0;
constexpr int MaxTerrainColours = 254;

// The eight places of a tile that a Wang set may colour, in Tiled's order:
// the top edge, then clockwise round the tile. A corner set colours the odd
// slots (the corners), an edge set the even ones (the edges), a mixed set
// both.
enum WangSlot {
    SlotTop = 0,
    SlotTopRight = 1,
    SlotRight = 2,
    SlotBottomRight = 3,
    SlotBottom = 4,
    SlotBottomLeft = 5,
    SlotLeft = 6,
    SlotTopLeft = 7,
};
constexpr int WangSlots = 8;

inline bool IsCornerSlot(int slot) { return (slot & 1) != 0; }

// What a Wang set colours (Tiled's <wangset type>).
enum class WangSetType : uint8_t { Corner, Edge, Mixed };

// The slots a set of `type` colours, as a bit mask over WangSlot.
constexpr uint8_t CornerSlotMask = 0xAA;
constexpr uint8_t EdgeSlotMask = 0x55;
constexpr uint8_t SlotMaskOf(WangSetType type) {
    return type == WangSetType::Corner ? CornerSlotMask : type == WangSetType::Edge ? EdgeSlotMask : 0xFF;
}

// A tile's colour at each of the eight slots (Tiled's wangid), NoTerrain
// where the set gives none. Compared and hashed as one 64-bit word.
struct WangId {
    std::array<TerrainColour, WangSlots> colours{};

    TerrainColour operator[](int slot) const { return colours[static_cast<std::size_t>(slot)]; }
    TerrainColour& operator[](int slot) { return colours[static_cast<std::size_t>(slot)]; }

    uint64_t Key() const {
        uint64_t key = 0;
        std::memcpy(&key, colours.data(), sizeof key);
        return key;
    }
    friend bool operator==(const WangId& a, const WangId& b) { return a.Key() == b.Key(); }
    friend bool operator!=(const WangId& a, const WangId& b) { return a.Key() != b.Key(); }

    // Every slot of `mask` coloured, and none outside it.
    bool Complete(uint8_t mask) const {
        for (int slot = 0; slot < WangSlots; ++slot) {
            const bool inMask = (mask >> slot & 1) != 0;
            if (inMask != (colours[static_cast<std::size_t>(slot)] != NoTerrain)) return false;
        }
        return true;
    }
};

// The slot across a shared place: a tile's right edge is its right-hand
// neighbour's left edge; a corner is shared by four tiles and has no one
// opposite, so this is for edge slots.
constexpr int OppositeEdge(int slot) { return (slot + 4) % WangSlots; }

}  // namespace quelt
