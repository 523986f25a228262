#include "bit_rows.h"

namespace quelt {

namespace {

// The bits of `cells` that lie in a run of `within` holding a bit of
// `cells` toward the higher bits (Up) or the lower ones (Down): a fill that
// stops where `within` does, in six shifts whatever the runs (Kogge-Stone).
uint64_t FillUp(uint64_t cells, uint64_t within) {
    for (int shift = 1; shift < 64; shift *= 2) {
        cells |= within & (cells << shift);
        within &= within << shift;
    }
    return cells;
}
uint64_t FillDown(uint64_t cells, uint64_t within) {
    for (int shift = 1; shift < 64; shift *= 2) {
        cells |= within & (cells >> shift);
        within &= within >> shift;
    }
    return cells;
}

}  // namespace

void GrowRegion(const BitRows& within, int x, int y, BitRows& region) {
    const int rows = within.Height();
    const int words = within.Words();
    region.Reset(within.Width(), rows);
    // Grows row `row` of the region from `add` (bits of it, or of the rows
    // beside it): along its runs, carried from word to word where a run
    // goes on. Returns whether it grew.
    const auto grow = [&](int row, const uint64_t* add) {
        uint64_t* const bits = region.Row(row);
        const uint64_t* const inside = within.Row(row);
        bool grew = false;
        for (int word = 0; word < words; ++word) grew |= (add[word] & inside[word] & ~bits[word]) != 0;
        if (!grew) return false;
        uint64_t carry = 0;
        for (int word = 0; word < words; ++word) {
            bits[word] = FillUp((bits[word] | add[word] | carry) & inside[word], inside[word]);
            carry = bits[word] >> 63;
        }
        carry = 0;
        for (int word = words - 1; word >= 0; --word) {
            bits[word] = FillDown((bits[word] | carry) & inside[word], inside[word]);
            carry = (bits[word] & 1) << 63;
        }
        return true;
    };
    std::vector<uint64_t> add(static_cast<std::size_t>(words), 0);
    add[static_cast<std::size_t>(x / 64)] = uint64_t{1} << (x % 64);
    grow(y, add.data());
    // The rows beside a row, as bits to add to it.
    const auto beside = [&](int row) {
        for (int word = 0; word < words; ++word) {
            uint64_t bits = 0;
            if (row > 0) bits |= region.Row(row - 1)[word];
            if (row + 1 < rows) bits |= region.Row(row + 1)[word];
            add[static_cast<std::size_t>(word)] = bits;
        }
        return add.data();
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (int row = y + 1; row < rows; ++row) grew |= grow(row, beside(row));
        for (int row = rows - 1; row >= 0; --row) grew |= grow(row, beside(row));
        for (int row = 0; row < y; ++row) grew |= grow(row, beside(row));
    }
}

}  // namespace quelt
