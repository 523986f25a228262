// Deterministic randomness for the tileset generator: a private hash and PRNG
// (so every run and every build draws the same bytes) and noise that repeats
// every tile, so that neighbouring cells of one tile join without a seam.
#pragma once

#include <cstdint>

namespace tileset {

constexpr int kTile = 32;  // tile edge in pixels; every noise period divides it

uint32_t hash32(uint32_t x);
uint32_t hash3(int x, int y, uint32_t seed);

// Uniform value in [0,1) for a lattice point.
float rnd(int x, int y, uint32_t seed);

// Small xorshift PRNG for scattering details.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(hash32(seed) | 1u) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
    int coordinate() { return range(0, kTile - 1); }  // a random x or y within the tile

private:
    uint32_t s_;
};

// A coordinate folded into 0..kTile-1.
inline int wrap(int v) { return ((v % kTile) + kTile) % kTile; }

// Value noise that repeats every tile (cell sizes must divide kTile).
float valueNoise(float x, float y, int cellX, int cellY, uint32_t seed);

// Tileable fractal noise, roughly in [0,1] with contrast stretched around 0.5.
float fbm(float x, float y, uint32_t seed);

// Tileable cellular noise: feature points on a jittered grid (cell divides kTile).
struct Cell {
    float d1;      // distance to the nearest feature point
    float d2;      // distance to the second nearest
    int id;        // index of the nearest feature's grid cell
    float dx, dy;  // offset from the nearest feature point to the pixel
};

Cell voronoi(int x, int y, int cell, uint32_t seed, float jitter);

}  // namespace tileset
