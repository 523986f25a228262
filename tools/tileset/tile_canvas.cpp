/*
 * Applies seeded grain and dome light and draws pebbles; pixel writes go through Tile's wrapping
 * accessors, so a pebble on the right edge continues on the left.
 */
#include "tile_canvas.h"

#include <algorithm>
#include <cmath>

namespace tileset {

void grain(Tile& t, uint32_t seed, float amount) {
    forEach([&](int x, int y) { t.shade(x, y, 1.0f - amount + 2.0f * amount * rnd(x, y, seed)); });
}

void finish(Tile& t, uint32_t grainSeed, float grainAmount, Col typical) {
    grain(t, grainSeed, grainAmount);
    t.base = typical;
}

float domeLight(float dx, float dy, float r) {
    const float d2 = (dx * dx + dy * dy) / (r * r);
    // Keeps the root below real; the rim itself counts as outside.
    if (d2 >= 1.0f) {
        return 0.0f;
    }
    const float nz = std::sqrt(1.0f - d2);
    const float lx = -0.52f, ly = -0.62f, lz = 0.59f;
    // The centre gives 0.59; steep slopes facing down-right come out negative and are cut to 0.
    return std::max(0.0f, dx / r * lx + dy / r * ly + nz * lz);
}

void pebble(Tile& t, int x, int y, Col c) {
    t.blend(x + 1, y + 1, rgb(40, 28, 18), 0.35f);
    t.at(x, y) = c;
    t.at(x + 1, y) = c * 0.85f;
    t.at(x, y - 1) = c * 1.15f;
}

}  // namespace tileset
