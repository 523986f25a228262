#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/surface.h"

namespace quelt::fuzz {

// A finding: print what was wrong and stop, so that the fuzzer keeps the input.
#define QUELT_FUZZ_CHECK(condition)                                                      \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

// A 320 x 96 tileset whose pixels all differ.
inline Surface Tileset() {
    Surface tiles(320, 96, Qt::black);
    for (int y = 0; y < tiles.Height(); ++y)
        for (int x = 0; x < tiles.Width(); ++x) tiles.Image().setPixel(x, y, qRgb(x & 0xFF, y, 0x80 | (x >> 8)));
    return tiles;
}

}  // namespace quelt::fuzz
