#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelt {

// A grid of bits, one per place: rows of `width` bits, each row in whole
// 64-bit words (bit x of a row is bit x % 64 of its word x / 64; the bits past
// the last place of a row stay clear). The floods find their regions on it,
// 64 places at a time.
class BitRows {
public:
    BitRows() = default;
    BitRows(int width, int height) { Reset(width, height); }

    // Every bit clear, for a grid of `width` x `height`; the room stays.
    void Reset(int width, int height) {
        width_ = width;
        height_ = height;
        words_ = (width + 63) / 64;
        bits_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height), 0);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Words() const { return words_; }

    uint64_t* Row(int y) { return bits_.data() + static_cast<std::ptrdiff_t>(y) * words_; }
    const uint64_t* Row(int y) const { return bits_.data() + static_cast<std::ptrdiff_t>(y) * words_; }
    bool Test(int x, int y) const { return Row(y)[x >> 6] >> (x & 63) & 1; }
    void Set(int x, int y) { Row(y)[x >> 6] |= uint64_t{1} << (x & 63); }

private:
    int width_ = 0;
    int height_ = 0;
    int words_ = 0;
    std::vector<uint64_t> bits_;
};

// The first place at or after `from`, before `end`, whose bit in the row's
// `words` is `set`; `end` when there is none. The bits past the row's last
// place are clear.
inline int NextBit(const uint64_t* words, int from, int end, bool set) {
    while (from < end) {
        const int word = from >> 6;
        uint64_t bits = set ? words[word] : ~words[word];
        bits &= ~uint64_t{0} << (from & 63);
        if (bits) return std::min(end, (word << 6) + __builtin_ctzll(bits));
        from = (word + 1) << 6;
    }
    return end;
}

// Calls onRun(y, first, last) for each run of set bits, row by row from the
// top, left to right.
template <typename OnRun>
void ForEachRun(const BitRows& grid, OnRun onRun) {
    for (int y = 0; y < grid.Height(); ++y) {
        const uint64_t* const bits = grid.Row(y);
        for (int x = NextBit(bits, 0, grid.Width(), true); x < grid.Width();) {
            const int end = NextBit(bits, x, grid.Width(), false);
            onRun(y, x, end - 1);
            x = NextBit(bits, end, grid.Width(), true);
        }
    }
}

// The 4-connected region of the set bits of `within` around (x, y), whose
// bit is set there, into `region` (reset to the grid's size first). The
// region grows along its rows and into the rows above and below, in sweeps
// down and up the grid until a sweep adds nothing: the work goes by words,
// not by places, and its branches do not depend on where the runs end.
void GrowRegion(const BitRows& within, int x, int y, BitRows& region);

}  // namespace quelt
