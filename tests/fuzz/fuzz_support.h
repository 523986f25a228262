#pragma once

#include <cstdio>
#include <cstdlib>

#include <QColor>

#include "platform/surface.h"
#include "tests/support/fixture_tileset.h"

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

// The surfaces at their designed sizes and colours.
constexpr int CanvasWidth = 640;
constexpr int CanvasHeight = 528;
inline const QColor CanvasBackground(239, 239, 239);
inline const QColor LightGrey(192, 192, 192);

// A 320 x 96 tileset (ten tile columns, three rows) whose pixels all differ,
// so that a pixel tells where in the tileset it came from.
inline Surface Tileset() { return testing::FixtureSurface(320, 96); }

}  // namespace quelt::fuzz
