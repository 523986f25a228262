#pragma once

#include <cstdint>

namespace quelt {

// The 64 bits a place number is made of (a mix of the column and the row,
// and of `salt`): its top 53 bits are the number's.
inline uint64_t PlaceBits(int column, int row, uint64_t salt = 0) {
    uint64_t z = (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) | static_cast<uint32_t>(row);
    z ^= salt;
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The place number made of `bits` (PlaceBits).
inline double PlaceNumberOf(uint64_t bits) { return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0); }

// A number in [0, 1) fixed by a cell's place alone (and by `salt` for
// choices that must not follow each other), so a choice never depends on the
// order of painting or on the run.
inline double PlaceNumber(int column, int row, uint64_t salt = 0) {
    return PlaceNumberOf(PlaceBits(column, row, salt));
}

}  // namespace quelt
