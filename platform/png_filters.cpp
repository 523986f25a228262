#include "png_filters.h"

#include <cstdlib>
#include <cstring>

namespace quelt {
namespace {

// The Paeth predictor of PNG, in the form without branches that compilers
// turn into vector code: p - a, p - b and p - c are b - c, a - c and
// a + b - 2c.
inline int Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int bOrC = pb <= pc ? b : c;
    return pa <= pb && pa <= pc ? a : bOrC;
}

// |b| for the byte b read as a signed number.
inline unsigned Magnitude(uint8_t byte) { return byte < 128 ? byte : 256u - byte; }

}  // namespace

RowFilter::RowFilter(std::size_t size, int pixelBytes)
    : size_(size),
      pixelBytes_(static_cast<std::size_t>(pixelBytes)) {
    for (int type = 0; type < 5; ++type) {
        filtered_[type].resize(size + 1);
        filtered_[type][0] = static_cast<uint8_t>(type);
    }
}

const uint8_t* RowFilter::Filter(const uint8_t* row, const uint8_t* prior) {
    std::memcpy(filtered_[0].data() + 1, row, size_);
    uint8_t* const sub = filtered_[1].data() + 1;
    uint8_t* const up = filtered_[2].data() + 1;
    uint8_t* const average = filtered_[3].data() + 1;
    uint8_t* const paeth = filtered_[4].data() + 1;
    const std::size_t n = size_;
    const std::size_t lead = pixelBytes_ < n ? pixelBytes_ : n;
    // One loop per filter, each with its sum, so that each vectorises. The
    // first pixel has nothing to its left: its left neighbours count as 0.
    uint64_t sums[5] = {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) sums[0] += Magnitude(row[i]);
    for (std::size_t i = 0; i < lead; ++i) {
        sub[i] = row[i];
        average[i] = static_cast<uint8_t>(row[i] - (prior[i] >> 1));
        paeth[i] = static_cast<uint8_t>(row[i] - prior[i]);
    }
    for (std::size_t i = lead; i < n; ++i) sub[i] = static_cast<uint8_t>(row[i] - row[i - lead]);
    for (std::size_t i = 0; i < n; ++i) up[i] = static_cast<uint8_t>(row[i] - prior[i]);
    for (std::size_t i = lead; i < n; ++i)
        average[i] = static_cast<uint8_t>(row[i] - ((row[i - lead] + prior[i]) >> 1));
    for (std::size_t i = lead; i < n; ++i)
        paeth[i] = static_cast<uint8_t>(row[i] - Paeth(row[i - lead], prior[i], prior[i - lead]));
    int best = 0;
    for (int type = 1; type < 5; ++type) {
        const uint8_t* bytes = filtered_[type].data() + 1;
        uint64_t sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += Magnitude(bytes[i]);
        sums[type] = sum;
        if (sum < sums[best]) best = type;
    }
    return filtered_[best].data();
}

}  // namespace quelt
