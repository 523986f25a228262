// The canvas one tile is drawn on, and the drawing helpers that tiles of
// every family share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "colour.h"
#include "noise.h"

namespace tileset {

// One tile's pixels, addressed with wrap-around so that details crossing an
// edge continue on the opposite side, as they do on a tiled map.
struct Tile {
    std::array<Col, kTile * kTile> px{};
    Col base{0, 0, 0};  // typical colour, shown by the minimap

    Col& at(int x, int y) { return px[size_t(wrap(y) * kTile + wrap(x))]; }
    void blend(int x, int y, Col c, float a) { at(x, y) = mix(at(x, y), c, clamp01(a)); }
    void shade(int x, int y, float s) { at(x, y) = at(x, y) * s; }
};

template <typename F>
void forEach(F f) {
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            f(x, y);
        }
    }
}

// Fine per-pixel grain so no area is perfectly flat.
void grain(Tile& t, uint32_t seed, float amount);

// The last step of most tiles: the grain, then the typical colour.
void finish(Tile& t, uint32_t grainSeed, float grainAmount, Col typical);

// Darkens the ground under an object, offset down-right from its footprint.
template <typename Inside>
void dropShadow(Tile& t, Inside inside, int ox, int oy, float strength) {
    std::array<bool, kTile * kTile> mask{};
    forEach([&](int x, int y) { mask[size_t(y * kTile + x)] = inside(x - ox, y - oy); });
    forEach([&](int x, int y) {
        if (mask[size_t(y * kTile + x)]) {
            t.shade(x, y, 1.0f - strength);
        }
    });
}

// Lambert lighting of a dome of radius r at offset (dx,dy); light from top-left.
float domeLight(float dx, float dy, float r);

// A raised edge: brighter where it faces the light, darker where it turns away.
inline Col bevel(Col c, bool lit, bool shaded, float light, float shadow) {
    return lit ? c * light : (shaded ? c * shadow : c);
}

// Scattered details stay out of the top-left corner that holds the minimap's
// sample pixels (2,2) and (3,2).
inline bool inSampleCorner(int x, int y) { return x < 6 && y < 5; }

// A small stone with its shadow.
void pebble(Tile& t, int x, int y, Col c);

// count pebbles at random places outside the sample corner; colour(i) gives
// the i-th one's colour.
template <typename Colour>
void scatterPebbles(Tile& t, uint32_t seed, int count, Colour colour) {
    Rng r(seed);
    for (int i = 0; i < count; ++i) {
        const int x = r.coordinate(), y = r.coordinate();
        if (inSampleCorner(x, y)) {
            continue;
        }
        pebble(t, x, y, colour(i));
    }
}

}  // namespace tileset
