/*
 * Turns integer coordinates and a seed into repeatable pseudo-random values, then builds smooth
 * noise and cell patterns from them. Coordinates are mixed by the hashes, scaled to a fraction by
 * rnd and blended by valueNoise, which fbm sums at four sizes; voronoi takes its point offsets
 * from rnd directly. No state is kept between calls, so equal arguments give equal results.
 * Lattice indices are wrapped before hashing, which makes the patterns meet at the tile edges.
 */
#include "noise.h"

#include <cmath>

#include "colour.h"

namespace tileset {
namespace {

// i folded into 0..n-1: lattice indices repeat every n cells.
int wrapTo(int i, int n) { return ((i % n) + n) % n; }

}  // namespace

uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

uint32_t hash3(int x, int y, uint32_t seed) {
    return hash32(uint32_t(x) * 0x9e3779b1u ^ hash32(uint32_t(y) + seed * 0x85ebca77u));
}

// Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is
// 16777215/16777216 and rounding can't reach 1.
float rnd(int x, int y, uint32_t seed) { return float(hash3(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

float valueNoise(float x, float y, int cellX, int cellY, uint32_t seed) {
    const int nx = kTile / cellX;
    const int ny = kTile / cellY;
    const float gx = x / float(cellX);
    const float gy = y / float(cellY);
    const int ix = int(std::floor(gx));
    const int iy = int(std::floor(gy));
    auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float fx = s(gx - float(ix));
    const float fy = s(gy - float(iy));
    auto v = [&](int i, int j) { return rnd(wrapTo(i, nx), wrapTo(j, ny), seed); };
    const float top = v(ix, iy) * (1 - fx) + v(ix + 1, iy) * fx;
    const float bot = v(ix, iy + 1) * (1 - fx) + v(ix + 1, iy + 1) * fx;
    return top * (1 - fy) + bot * fy;
}

float fbm(float x, float y, uint32_t seed) {
    const float n = 0.45f * valueNoise(x, y, 16, 16, seed) + 0.28f * valueNoise(x, y, 8, 8, seed + 1) +
                    0.17f * valueNoise(x, y, 4, 4, seed + 2) + 0.10f * valueNoise(x, y, 2, 2, seed + 3);
    // The weights add up to 1, so n = 0.7 becomes 0.88, and values below about 0.24 or above 0.76
    // are clamped.
    return clamp01((n - 0.5f) * 1.9f + 0.5f);
}

Cell voronoi(int x, int y, int cell, uint32_t seed, float jitter) {
    const int n = kTile / cell;
    const float px = float(x) + 0.5f;
    const float py = float(y) + 0.5f;
    const int gx = int(std::floor(px / float(cell)));
    const int gy = int(std::floor(py / float(cell)));
    Cell best{1e9f, 1e9f, 0, 0.0f, 0.0f};
    for (int j = gy - 2; j <= gy + 2; ++j) {
        for (int i = gx - 2; i <= gx + 2; ++i) {
            const int wi = wrapTo(i, n);
            const int wj = wrapTo(j, n);
            // The top-left cell keeps its point centred, so the sample pixels
            // (2,2) and (3,2) always lie well inside a cell.
            const float jx = (wi == 0 && wj == 0) ? 0.0f : jitter * (rnd(wi, wj, seed) - 0.5f);
            const float jy = (wi == 0 && wj == 0) ? 0.0f : jitter * (rnd(wi, wj, seed + 77) - 0.5f);
            // The position uses the unwrapped i and j, while the hash and the id use the wrapped
            // ones, so a point past the tile edge keeps its identity and its true distance.
            const float fx = (float(i) + 0.5f + jx) * float(cell);
            const float fy = (float(j) + 0.5f + jy) * float(cell);
            const float d = std::hypot(px - fx, py - fy);
            if (d < best.d1) {
                best.d2 = best.d1;
                best = {d, best.d2, wi + wj * n, px - fx, py - fy};
            } else if (d < best.d2) {
                best.d2 = d;
            }
        }
    }
    return best;
}

}  // namespace tileset
