#pragma once

#include <cstdint>

namespace quelt {

// `count` cells of the map in storage order (c + r * columns) from `first`:
// a piece of one row, or of several that follow each other.
struct CellSpan {
    uint32_t first = 0;
    uint32_t count = 0;
};

}  // namespace quelt
