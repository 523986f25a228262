#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelt {

// PNG's row filters (none, sub, up, average, Paeth) with the choice libpng
// makes: per row, the filter whose output has the smallest sum of absolute
// values, each byte read as a signed number; a tie goes to the lower type.
class RowFilter {
public:
    // Rows of `size` bytes whose pixels take `pixelBytes` bytes (1 for
    // pixels of less than a byte).
    RowFilter(std::size_t size, int pixelBytes);

    // The row as PNG stores it: its filter type, then `size` filtered bytes.
    // `prior` is the row above, as it was before filtering (all zero above
    // the first row).
    const uint8_t* Filter(const uint8_t* row, const uint8_t* prior);

private:
    std::size_t size_;
    std::size_t pixelBytes_;
    std::vector<uint8_t> filtered_[5];
};

}  // namespace quelt
