// make_tileset: draws the map editor's default tileset procedurally and writes
// it as an uncompressed 24-bit BMP.
//
//   usage: make_tileset OUTPUT.bmp
//
// The image is 320 x 96 pixels: 10 columns x 3 rows of 32x32 tiles. Everything
// is generated from fixed seeds with a private hash/PRNG, so every run and
// every build produces exactly the same bytes. Standard library only.
//
// The editor's minimap colours a map cell from the pixels (2,2) and (3,2) of
// its tile, so every tile is designed to have its typical colour there, and
// those two pixels are finally set to the tile's base colour.
//
// Layout (column, row):
//
//        row 0 terrain   row 1 nature/stone   row 2 structures
//   c0   grass           cobblestone          brick wall
//   c1   flowers         gravel               stone wall
//   c2   water           boulder              wood floor
//   c3   deep water      bush                 log wall
//   c4   sand            tree                 roof tiles
//   c5   dirt path       pine tree            door
//   c6   mud             swamp                window
//   c7   snow            cliff                carpet
//   c8   ice             moss stone           marble floor
//   c9   lava            cave floor           metal grate

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The painters below hard-code 31, 32, 8 and 16 alongside this constant, and the noise functions
// divide it by their cell size, so the tile size can't be changed here alone.
constexpr int kTile = 32;
constexpr int kCols = 10;
constexpr int kRows = 3;
constexpr int kWidth = kTile * kCols;
constexpr int kHeight = kTile * kRows;
constexpr float kPi = 3.14159265358979f;

// ---------------------------------------------------------------- colours

struct Col {
    // Channels are on a 0 to 255 scale but are not limited to it. Highlights may push a value past
    // 255 part way through; toByte clamps it when the image is encoded.
    float r, g, b;
};

Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Col operator*(Col a, float s) { return {a.r * s, a.g * s, a.b * s}; }
// Does not limit t, so a value outside 0 to 1 extrapolates beyond the two colours. Tile::blend
// clamps its amount before it comes here.
Col mix(Col a, Col b, float t) { return a * (1.0f - t) + b * t; }
Col rgb(int r, int g, int b) { return {float(r), float(g), float(b)}; }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float smoothstep(float e0, float e1, float v)
{
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// ---------------------------------------------------------------- randomness

uint32_t hash32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Hashes y together with the seed first and then folds in x, so (x,y) and (y,x) give unrelated
// values. The casts to unsigned make negative coordinates well defined.
uint32_t hash3(int x, int y, uint32_t seed)
{
    return hash32(uint32_t(x) * 0x9e3779b1u ^ hash32(uint32_t(y) + seed * 0x85ebca77u));
}

// Uniform value in [0,1) for a lattice point.
float rnd(int x, int y, uint32_t seed) { return float(hash3(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

// Small xorshift PRNG for scattering details.
class Rng {
public:
    // A xorshift state of zero would stay zero for ever, so the lowest bit is forced on.
    explicit Rng(uint32_t seed) : s_(hash32(seed) | 1u) {}
    uint32_t next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float uni() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    // Both ends are included, and hi must not be below lo. Each call uses up one number of the
    // sequence, so adding, removing or reordering calls in a painter moves every detail scattered
    // after that point.
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }

private:
    uint32_t s_;
};

// The % operator keeps the sign of its left operand, so the second step is needed for negative
// input: -1 gives -1, then 31, then 31.
int wrap(int v) { return ((v % kTile) + kTile) % kTile; }

// Value noise that repeats every 32 pixels (cell sizes must divide 32).
float valueNoise(float x, float y, int cellX, int cellY, uint32_t seed)
{
    const int nx = kTile / cellX;
    const int ny = kTile / cellY;
    const float gx = x / float(cellX);
    const float gy = y / float(cellY);
    const int ix = int(std::floor(gx));
    const int iy = int(std::floor(gy));
    // Easing the fractions flattens the slope at each lattice point; plain linear weights would
    // show the lattice as visible creases.
    auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float fx = s(gx - float(ix));
    const float fy = s(gy - float(iy));
    auto v = [&](int i, int j) { return rnd(((i % nx) + nx) % nx, ((j % ny) + ny) % ny, seed); };
    const float top = v(ix, iy) * (1 - fx) + v(ix + 1, iy) * fx;
    const float bot = v(ix, iy + 1) * (1 - fx) + v(ix + 1, iy + 1) * fx;
    return top * (1 - fy) + bot * fy;
}

// Tileable fractal noise, roughly in [0,1] with contrast stretched around 0.5.
float fbm(float x, float y, uint32_t seed)
{
    const float n = 0.45f * valueNoise(x, y, 16, 16, seed) + 0.28f * valueNoise(x, y, 8, 8, seed + 1) +
                    0.17f * valueNoise(x, y, 4, 4, seed + 2) + 0.10f * valueNoise(x, y, 2, 2, seed + 3);
    return clamp01((n - 0.5f) * 1.9f + 0.5f);
}

// Tileable cellular noise: feature points on a jittered grid (cell divides 32).
struct Cell {
    float d1;  // distance to the nearest feature point
    float d2;  // distance to the second nearest
    int id;    // index of the nearest feature's grid cell
    float dx, dy;  // offset from the nearest feature point to the pixel
};

// Tests the feature points of the 5 x 5 cells around the pixel. Positions use the unwrapped cell
// index and randomness uses the wrapped one, so the pattern continues across the tile edge, and a
// stone cut by the edge has the same id on both sides.
Cell voronoi(int x, int y, int cell, uint32_t seed, float jitter)
{
    const int n = kTile / cell;
    const float px = float(x) + 0.5f;
    const float py = float(y) + 0.5f;
    const int gx = int(std::floor(px / float(cell)));
    const int gy = int(std::floor(py / float(cell)));
    // The huge distances guarantee that the first candidate replaces them.
    Cell best{1e9f, 1e9f, 0, 0.0f, 0.0f};
    for (int j = gy - 2; j <= gy + 2; ++j) {
        for (int i = gx - 2; i <= gx + 2; ++i) {
            const int wi = ((i % n) + n) % n;
            const int wj = ((j % n) + n) % n;
            // The top-left cell keeps its point centred, so the sample pixels
            // (2,2) and (3,2) always lie well inside a cell.
            const float jx = (wi == 0 && wj == 0) ? 0.0f : jitter * (rnd(wi, wj, seed) - 0.5f);
            const float jy = (wi == 0 && wj == 0) ? 0.0f : jitter * (rnd(wi, wj, seed + 77) - 0.5f);
            const float fx = (float(i) + 0.5f + jx) * float(cell);
            const float fy = (float(j) + 0.5f + jy) * float(cell);
            const float d = std::hypot(px - fx, py - fy);
            if (d < best.d1) {
                // The old nearest distance has to move to d2 before best is overwritten, because
                // the next line reads it back from there.
                best.d2 = best.d1;
                best = {d, best.d2, wi + wj * n, px - fx, py - fy};
            } else if (d < best.d2) {
                best.d2 = d;
            }
        }
    }
    return best;
}

// Lambert lighting of a dome of radius r at offset (dx,dy); light from top-left.
float domeLight(float dx, float dy, float r)
{
    const float d2 = (dx * dx + dy * dy) / (r * r);
    if (d2 >= 1.0f) {
        return 0.0f;
    }
    const float nz = std::sqrt(1.0f - d2);
    const float lx = -0.52f, ly = -0.62f, lz = 0.59f;
    return std::max(0.0f, dx / r * lx + dy / r * ly + nz * lz);
}

// ---------------------------------------------------------------- tile canvas

struct Tile {
    // Stored row by row, so pixel (x,y) is at y * 32 + x.
    std::array<Col, kTile * kTile> px{};
    // Starts black. Each painter has to set it, because main writes it over the two sample pixels
    // once the painter returns.
    Col base{0, 0, 0};  // typical colour, shown by the minimap

    // Wraps both coordinates, so details may be drawn past an edge and continue on the opposite
    // side: row -1 is row 31. Painters depend on this instead of checking bounds.
    Col& at(int x, int y) { return px[size_t(wrap(y) * kTile + wrap(x))]; }
    void blend(int x, int y, Col c, float a) { at(x, y) = mix(at(x, y), c, clamp01(a)); }
    // Multiplies without clamping; factors above 1 brighten.
    void shade(int x, int y, float s) { at(x, y) = at(x, y) * s; }
};

// Calls f for each pixel, row by row. A return inside the lambda ends only that pixel, which the
// painters use as an early exit for mortar, cracks and pixels outside a shape.
template <typename F>
void forEach(F f)
{
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            f(x, y);
        }
    }
}

// Three-stop ramp for noise values in [0,1].
Col ramp(Col lo, Col mid, Col hi, float t)
{
    return t < 0.5f ? mix(lo, mid, t * 2.0f) : mix(mid, hi, (t - 0.5f) * 2.0f);
}

// Fine per-pixel grain so no area is perfectly flat.
void grain(Tile& t, uint32_t seed, float amount)
{
    forEach([&](int x, int y) { t.shade(x, y, 1.0f - amount + 2.0f * amount * rnd(x, y, seed)); });
}

// Darkens the ground under an object, offset down-right from its footprint.
template <typename Inside>
void dropShadow(Tile& t, Inside inside, int ox, int oy, float strength)
{
    std::array<bool, kTile * kTile> mask{};
    forEach([&](int x, int y) { mask[size_t(y * kTile + x)] = inside(x - ox, y - oy); });
    forEach([&](int x, int y) {
        if (mask[size_t(y * kTile + x)]) {
            t.shade(x, y, 1.0f - strength);
        }
    });
}

// ---------------------------------------------------------------- terrain

const Col kGrass = rgb(74, 146, 52);

// Builds the base that other painters draw on. Grain comes before the blades so the blades stay
// crisp, and its seed + 5 lies beyond the seeds that fbm uses. A blade on row 31 puts its root on
// row 0 through the wrapping in Tile::at.
void grassGround(Tile& t, uint32_t seed)
{
    const Col dark = rgb(50, 112, 40), light = rgb(108, 172, 64);
    forEach([&](int x, int y) { t.at(x, y) = ramp(dark, kGrass, light, fbm(float(x), float(y), seed)); });
    grain(t, seed + 5, 0.05f);
    Rng r(seed);
    for (int i = 0; i < 110; ++i) {  // short blades: light tip over a dark root
        const int x = r.range(0, 31), y = r.range(0, 31);
        t.blend(x, y, rgb(130, 190, 80), 0.55f);
        t.blend(x, y + 1, rgb(40, 92, 32), 0.45f);
    }
}

void drawGrass(Tile& t)
{
    grassGround(t, 101);
    t.base = kGrass;
}

void drawFlowers(Tile& t)
{
    grassGround(t, 202);
    Rng r(203);
    // keep the top-left sample area plain grass
    auto nearSample = [](int x, int y) {
        const int dx = std::min(wrap(x - 3), wrap(3 - x)), dy = std::min(wrap(y - 2), wrap(2 - y));
        return dx < 5 && dy < 5;
    };
    // tall grass tufts: three blades fanning out, dark at the root
    for (int i = 0; i < 22; ++i) {
        const int x = r.range(0, 31), y = r.range(0, 31);
        // Blades grow upwards from y, so the test uses a point two rows up, about the middle of
        // the tuft.
        if (nearSample(x, y - 2)) {
            continue;
        }
        for (int b = -1; b <= 1; ++b) {
            const int len = (b == 0) ? 5 : 4;
            for (int h = 0; h < len; ++h) {
                const Col c = mix(rgb(34, 84, 28), rgb(150, 204, 90), float(h) / float(len - 1));
                // Integer division rounds towards zero, so both outer blades lean equally: for h
                // from 0 to 3 the sideways step is 0, 1, 1, 2 in either direction.
                t.at(x + b * (h + 1) / 2, y - h) = c;
            }
        }
    }
    const std::array<Col, 5> petals = {rgb(248, 248, 242), rgb(232, 64, 80), rgb(252, 206, 56),
                                       rgb(170, 116, 240), rgb(250, 136, 190)};
    int placed = 0;
    // Rejected positions don't count as placed, so the limit on tries is what guarantees that the
    // loop ends. The petal colour follows the number placed, which keeps the colours cycling
    // evenly whatever is rejected.
    for (int tries = 0; tries < 400 && placed < 14; ++tries) {
        const int x = r.range(0, 31), y = r.range(0, 31);
        if (nearSample(x, y)) {
            continue;
        }
        const Col p = petals[size_t(placed) % petals.size()];
        t.blend(x - 1, y + 1, rgb(30, 80, 26), 0.4f);  // small shadow
        t.blend(x + 1, y + 1, rgb(30, 80, 26), 0.4f);
        t.blend(x, y + 2, rgb(30, 80, 26), 0.4f);
        t.at(x, y - 1) = p;
        t.at(x - 1, y) = p * 0.9f;
        t.at(x + 1, y) = p * 0.9f;
        t.at(x, y + 1) = p * 0.78f;
        // Only the yellow petal colour (252, 206, 56) meets all three conditions. It gets an
        // orange-brown centre, as the usual yellow one would hardly show against it.
        t.at(x, y) = (p.g > 200.0f && p.r > 240.0f && p.b < 100.0f) ? rgb(200, 110, 30) : rgb(252, 222, 80);
        ++placed;
    }
    t.base = kGrass;
}

// Shared by both water tiles. A higher threshold leaves narrower wave crests, so deep water at
// 0.93 has fewer highlights than shallow water at 0.86.
void waterSurface(Tile& t, Col deep, Col mid, Col hi, uint32_t seed, float threshold)
{
    forEach([&](int x, int y) {
        const float n = fbm(float(x), float(y), seed);
        Col c = ramp(deep, mid, mid * 1.08f, n);
        // Going 32 pixels right adds one whole wave and going 32 down adds four, and the noise
        // term repeats as well, so the waves meet at the tile edges. New coefficients must keep
        // both counts whole.
        const float phase = 2.0f * kPi * float(4 * y + x) / 32.0f + 5.0f * fbm(float(x), float(y), seed + 9);
        const float s = std::sin(phase);
        const float gate = valueNoise(float(x), float(y), 8, 4, seed + 13);
        // The gate noise breaks long crests into short dashes; troughs below -0.85 are darkened
        // whatever the gate says.
        if (s > threshold && gate > 0.45f) {
            c = mix(c, hi, 0.75f);
        } else if (s < -0.85f) {
            c = c * 0.9f;
        }
        t.at(x, y) = c;
    });
    grain(t, seed + 21, 0.025f);
}

void drawWater(Tile& t)
{
    const Col mid = rgb(52, 116, 196);
    waterSurface(t, rgb(36, 88, 168), mid, rgb(160, 206, 244), 301, 0.86f);
    t.base = mid;
}

void drawDeepWater(Tile& t)
{
    const Col mid = rgb(26, 58, 132);
    waterSurface(t, rgb(16, 38, 100), mid, rgb(70, 112, 190), 401, 0.93f);
    t.base = mid;
}

void drawSand(Tile& t)
{
    const Col mid = rgb(222, 196, 132);
    forEach([&](int x, int y) {
        const float n = fbm(float(x), float(y), 501);
        // Across the tile this makes 2 whole waves, and down it makes 6, so the ripples join at
        // the edges.
        const float ripple = std::sin(2.0f * kPi * float(x + 3 * y) / 16.0f + 4.0f * fbm(float(x), float(y), 502));
        Col c = ramp(rgb(200, 172, 110), mid, rgb(236, 214, 156), n);
        c = c * (1.0f + 0.05f * ripple);
        t.at(x, y) = c;
    });
    grain(t, 503, 0.04f);
    Rng r(504);
    for (int i = 0; i < 40; ++i) {
        const int x = r.range(0, 31), y = r.range(0, 31);
        // One speck in three is light and the others are dark. They come after the grain, so their
        // colours are not altered by it.
        t.at(x, y) = (i % 3 == 0) ? rgb(246, 234, 196) : rgb(176, 146, 94);
    }
    t.base = mid;
}

// Lit from the top-left like the larger objects: brighter pixel above, darker one to the right,
// shadow on the lower-right diagonal. The four pixels are distinct, and those past an edge wrap
// round.
void pebble(Tile& t, int x, int y, Col c)
{
    t.blend(x + 1, y + 1, rgb(40, 28, 18), 0.35f);
    t.at(x, y) = c;
    t.at(x + 1, y) = c * 0.85f;
    t.at(x, y - 1) = c * 1.15f;
}

void drawDirt(Tile& t)
{
    const Col mid = rgb(142, 100, 62);
    forEach([&](int x, int y) {
        t.at(x, y) = ramp(rgb(112, 76, 46), mid, rgb(166, 124, 80), fbm(float(x), float(y), 601));
    });
    grain(t, 602, 0.07f);
    Rng r(603);
    for (int i = 0; i < 14; ++i) {
        const int x = r.range(0, 31), y = r.range(0, 31);
        // Keeps pebbles off the area around the sample pixels. The position has already been drawn
        // from the generator, so skipping does not shift the later ones.
        if (x < 6 && y < 5) {
            continue;
        }
        pebble(t, x, y, (i % 2) ? rgb(168, 150, 124) : rgb(126, 108, 90));
    }
    t.base = mid;
}

void drawMud(Tile& t)
{
    const Col mid = rgb(92, 66, 42);
    forEach([&](int x, int y) {
        Col c = ramp(rgb(68, 48, 30), mid, rgb(112, 82, 54), fbm(float(x), float(y), 701));
        const float wet = fbm(float(x), float(y), 702);
        // One noise field sets both zones: above 0.62 is puddle, and 0.57 to 0.62 is the dark rim,
        // so a rim always borders its puddle. The streak noise uses cells 8 wide and 2 high, which
        // stretches the reflections sideways.
        if (wet > 0.62f) {  // puddles reflecting the sky
            c = mix(rgb(54, 42, 32), rgb(82, 70, 58), valueNoise(float(x), float(y), 8, 2, 703));
            // Glints need the wetter core of a puddle and then strike about 8 percent of its
            // pixels.
            if (wet > 0.66f && rnd(x, y, 704) > 0.92f) {
                c = rgb(150, 150, 150);  // glint
            }
        } else if (wet > 0.57f) {
            c = c * 0.72f;  // wet rim
        }
        t.at(x, y) = c;
    });
    grain(t, 705, 0.05f);
    t.base = mid;
}

void drawSnow(Tile& t)
{
    const Col mid = rgb(232, 238, 248);
    forEach([&](int x, int y) {
        const float n = fbm(float(x), float(y), 801);
        Col c = ramp(rgb(196, 208, 230), mid, rgb(250, 252, 255), n);
        // soft drift shadows
        const float drift = std::sin(2.0f * kPi * float(x + 2 * y) / 32.0f + 6.0f * fbm(float(x), float(y), 802));
        if (drift > 0.9f) {
            c = c * 0.93f;
        }
        t.at(x, y) = c;
    });
    grain(t, 803, 0.015f);
    Rng r(804);
    for (int i = 0; i < 18; ++i) {
        // (coordinates drawn one per statement: argument order is unspecified)
        const int sx = r.range(0, 31), sy = r.range(0, 31);
        t.at(sx, sy) = rgb(255, 255, 255);
        const int dx = r.range(0, 31), dy = r.range(0, 31);
        t.blend(dx, dy, rgb(170, 186, 214), 0.6f);
    }
    t.base = mid;
}

void drawIce(Tile& t)
{
    const Col mid = rgb(168, 214, 238);
    forEach([&](int x, int y) {
        Col c = ramp(rgb(138, 192, 226), mid, rgb(200, 232, 248), fbm(float(x), float(y), 901));
        const Cell v = voronoi(x, y, 16, 902, 0.9f);
        // The gap between the two nearest distances is zero on the border between two cells and
        // grows away from it. Small gaps thus trace thin lines: under 0.9 is the crack, and from
        // there to 1.8 its darker edge. The stone, gravel and leaf painters use the same test.
        if (v.d2 - v.d1 < 0.9f) {
            c = mix(c, rgb(236, 248, 255), 0.7f);  // cracks
        } else if (v.d2 - v.d1 < 1.8f) {
            c = c * 0.92f;
        }
        // The wrapped difference x - y is constant along a diagonal and continues over the tile
        // edge, so the bands form unbroken stripes: one three pixels wide at 10 to 12 and a
        // fainter one at 21.
        const int diag = wrap(x - y);
        if (diag >= 10 && diag <= 12) {
            c = mix(c, rgb(240, 250, 255), 0.45f);  // sheen
        } else if (diag == 21) {
            c = mix(c, rgb(240, 250, 255), 0.3f);
        }
        t.at(x, y) = c;
    });
    grain(t, 903, 0.015f);
    t.base = mid;
}

void drawLava(Tile& t)
{
    const Col red = rgb(196, 48, 12), orange = rgb(240, 112, 22), yellow = rgb(255, 218, 96);
    forEach([&](int x, int y) {
        // swirling hot streaks over a red-orange flow
        const float swirl = std::sin(2.0f * kPi * float(x + 2 * y) / 32.0f + 7.0f * fbm(float(x), float(y), 1001));
        const float heat = 0.5f + 0.5f * swirl;
        // Cubing the heat keeps yellow to the crests. A heat of 0.5 becomes 0.125 and gives a ramp
        // position of about 0.34, still between red and orange; only values close to 1 reach
        // yellow.
        Col c = ramp(red, orange, yellow, clamp01(0.25f + 0.75f * std::pow(heat, 3.0f)));
        const float crust =
            0.55f * valueNoise(float(x), float(y), 8, 8, 1002) + 0.45f * valueNoise(float(x), float(y), 4, 4, 1005);
        // The tests run from the highest threshold down, so each narrower band surrounds the one
        // before it: solid crust above 0.68, a cooling rim down to 0.655, then a glow down to
        // 0.625. Reordering them would let the glow swallow the others.
        if (crust > 0.68f) {
            c = mix(rgb(62, 30, 24), rgb(100, 50, 34), valueNoise(float(x), float(y), 2, 2, 1003));
        } else if (crust > 0.655f) {
            c = mix(c, rgb(110, 24, 8), 0.6f);  // cooling rim
        } else if (crust > 0.625f) {
            c = mix(c, yellow, 0.55f);  // glow right around the crust
        }
        t.at(x, y) = c;
    });
    grain(t, 1004, 0.04f);
    t.base = rgb(218, 82, 18);
}

// ---------------------------------------------------------------- nature / stone

void drawCobbles(Tile& t)
{
    const Col mid = rgb(146, 144, 138);
    forEach([&](int x, int y) {
        const Cell v = voronoi(x, y, 8, 1101, 0.7f);
        const float edge = v.d2 - v.d1;
        if (edge < 1.4f) {
            t.at(x, y) = rgb(66, 64, 62);
            return;
        }
        // Random values are keyed by the stone's id rather than by the pixel, so one stone has a
        // single tint throughout. The factor lies between 0.86 and 1.10.
        const float tint = 0.86f + 0.24f * rnd(v.id, 0, 1102);
        const Col stone = mix(mid, rgb(150, 138, 120), rnd(v.id, 1, 1103) * 0.6f) * tint;
        // Pixels more than 5.5 from the stone's point get no light and fall back to 0.78 of the
        // stone colour.
        const float light = domeLight(v.dx, v.dy, 5.5f);
        Col c = stone * (0.78f + 0.42f * light);
        if (edge < 2.2f) {
            c = c * 0.82f;
        }
        t.at(x, y) = c;
    });
    grain(t, 1104, 0.05f);
    t.base = mid * 0.9f;
}

void drawGravel(Tile& t)
{
    const Col mid = rgb(132, 124, 112);
    const std::array<Col, 4> stones = {rgb(150, 146, 140), rgb(128, 116, 100), rgb(166, 154, 134), rgb(112, 108, 104)};
    forEach([&](int x, int y) {
        const Cell v = voronoi(x, y, 4, 1201, 0.9f);
        if (v.d2 - v.d1 < 0.8f) {
            t.at(x, y) = rgb(84, 76, 66);
            return;
        }
        // The id selects one of four colours, so all pixels of a stone agree, including those
        // across the tile edge.
        const Col s = stones[hash3(v.id, 0, 1202) % stones.size()];
        t.at(x, y) = s * (0.8f + 0.45f * domeLight(v.dx, v.dy, 2.6f));
    });
    grain(t, 1203, 0.06f);
    t.base = mid;
}

// Irregular round rock with top-left lighting.
struct Rock {
    float cx, cy, r;
    uint32_t seed;
    // Two sine waves vary the outline between 0.80 and 1.04 of r. Their angle factors are whole
    // numbers, so the outline closes without a step where atan2 jumps from pi to -pi. The seed
    // only shifts the waves and has seven possible shapes.
    float radiusAt(float dx, float dy) const
    {
        const float a = std::atan2(dy, dx);
        const float s = float(seed % 7);
        return r * (0.92f + 0.07f * std::sin(3.0f * a + s) + 0.05f * std::sin(5.0f * a + 2.0f * s));
    }
    // Tests the pixel's centre against the same outline that drawRock uses, so a shadow made from
    // it matches the painted rock.
    bool inside(int x, int y) const
    {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        return std::hypot(dx, dy) < radiusAt(dx, dy);
    }
};

const Col kRock = rgb(138, 136, 130);

// Paints only pixels inside the outline and leaves the ground as it was. Coordinates are not
// wrapped, so a rock reaching past the tile is cropped.
void drawRock(Tile& t, const Rock& rock, Col base)
{
    forEach([&](int x, int y) {
        const float dx = float(x) + 0.5f - rock.cx, dy = float(y) + 0.5f - rock.cy;
        const float d = std::hypot(dx, dy);
        const float rr = rock.radiusAt(dx, dy);
        if (d >= rr) {
            return;
        }
        // The dome is 8 percent larger than the outline, so the surface has not yet turned fully
        // sideways at the rim and the lit side keeps some light there.
        const float light = domeLight(dx, dy, rr * 1.08f);
        Col c = base * (0.5f + 0.72f * light) * (0.88f + 0.24f * fbm(float(x), float(y), rock.seed));
        const Cell crack = voronoi(x, y, 8, rock.seed + 1, 0.9f);
        // Cracks stop two pixels short of the outline so they don't break up the dark rim.
        if (crack.d2 - crack.d1 < 0.7f && d < rr - 2.0f) {
            c = c * 0.78f;
        }
        if (d > rr - 1.0f) {
            c = c * 0.7f;
        }
        t.at(x, y) = c;
    });
}

void drawBoulder(Tile& t)
{
    grassGround(t, 1301);
    const Rock big{17.5f, 17.0f, 13.8f, 1302};
    // This rock lies over the sample pixels, so that corner shows rock rather than grass, in
    // keeping with the base colour set below.
    const Rock small{4.5f, 4.0f, 4.6f, 1303};
    // Both rocks go into one shadow mask. Two separate calls would darken the ground twice
    // wherever their shadows overlap.
    auto inside = [&](int x, int y) { return big.inside(x, y) || small.inside(x, y); };
    dropShadow(t, inside, 2, 2, 0.4f);
    drawRock(t, big, kRock);
    drawRock(t, small, kRock * 0.96f);
    grain(t, 1304, 0.02f);
    t.base = kRock;
}

// A cluster of leafy domes (bushes and tree canopies).
struct Blob {
    float cx, cy, r;
};

// Applies the same pixel-centre and radius test as drawFoliage, so the shadow has exactly the
// outline of the leaves.
template <size_t N>
bool insideBlobs(const std::array<Blob, N>& blobs, int x, int y)
{
    for (const Blob& b : blobs) {
        if (std::hypot(float(x) + 0.5f - b.cx, float(y) + 0.5f - b.cy) < b.r) {
            return true;
        }
    }
    return false;
}

// For each pixel the dome standing highest there supplies the light, so overlapping blobs meet in
// natural creases and their order in the array matters only for exact ties. The leaf size becomes
// a voronoi cell and so must divide 32. Pixels outside all blobs stay untouched.
template <size_t N>
void drawFoliage(Tile& t, const std::array<Blob, N>& blobs, Col dark, Col mid, Col light, int leaf, uint32_t seed)
{
    forEach([&](int x, int y) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        float bestZ = -1.0f, lit = 0.0f, rim = 0.0f;
        for (const Blob& b : blobs) {
            const float dx = px - b.cx, dy = py - b.cy;
            const float q = (dx * dx + dy * dy) / (b.r * b.r);
            if (q >= 1.0f) {
                continue;
            }
            const float z = std::sqrt(1.0f - q) * b.r;  // height of this dome
            if (z > bestZ) {
                bestZ = z;
                lit = domeLight(dx, dy, b.r);
                rim = std::sqrt(q);
            }
        }
        // Heights are positive wherever a blob covers the pixel, so the initial -1 surviving means
        // that none did.
        if (bestZ < 0.0f) {
            return;
        }
        const Cell v = voronoi(x, y, leaf, seed, 0.9f);
        const float clump = domeLight(v.dx, v.dy, float(leaf) * 0.8f);
        // The terms can total 1.15 before the gap and rim deductions, hence the clamp before ramp.
        float l = 0.25f + 0.55f * lit + 0.35f * clump;
        if (v.d2 - v.d1 < 0.7f) {
            l -= 0.18f;
        }
        if (rim > 0.93f) {
            l -= 0.15f;
        }
        t.at(x, y) = ramp(dark, mid, light, clamp01(l));
    });
}

void drawBush(Tile& t)
{
    grassGround(t, 1401);
    const std::array<Blob, 5> blobs = {
        {{8.0f, 8.0f, 7.6f}, {20.0f, 10.0f, 9.0f}, {12.0f, 20.0f, 9.5f}, {23.0f, 22.0f, 7.5f}, {16.0f, 15.0f, 9.0f}}};
    dropShadow(t, [&](int x, int y) { return insideBlobs(blobs, x, y); }, 2, 2, 0.4f);
    const Col mid = rgb(54, 120, 44);
    drawFoliage(t, blobs, rgb(24, 66, 26), mid, rgb(112, 178, 72), 4, 1402);
    const std::array<std::array<int, 2>, 7> berries = {{{12, 11}, {21, 7}, {24, 17}, {10, 22}, {17, 19}, {27, 24}, {15, 27}}};
    for (const auto& b : berries) {
        t.at(b[0], b[1]) = rgb(206, 36, 48);
        t.at(b[0] + 1, b[1]) = rgb(150, 22, 34);
        t.at(b[0], b[1] - 1) = rgb(250, 130, 130);
    }
    t.base = mid;
}

void drawTree(Tile& t)
{
    grassGround(t, 1501);
    const std::array<Blob, 6> blobs = {{{8.5f, 8.5f, 8.6f},
                                        {22.0f, 8.0f, 8.5f},
                                        {8.0f, 22.5f, 8.0f},
                                        {22.5f, 22.5f, 8.6f},
                                        {15.5f, 15.5f, 12.5f},
                                        {16.0f, 5.5f, 6.0f}}};
    dropShadow(t, [&](int x, int y) { return insideBlobs(blobs, x, y); }, 2, 3, 0.45f);
    const Col mid = rgb(40, 104, 50);
    drawFoliage(t, blobs, rgb(16, 52, 26), mid, rgb(98, 160, 72), 8, 1502);
    t.base = mid;
}

// Top-down conifer: stacked star-shaped tiers of needles, lit from the top-left.
void drawConifer(Tile& t, float cx, float cy, float radius, int tiers, uint32_t seed)
{
    const Col dark = rgb(14, 50, 36), mid = rgb(32, 88, 56), light = rgb(84, 146, 92);
    const std::array<float, 4> scale = {1.0f, 0.74f, 0.5f, 0.27f};
    const std::array<int, 4> tips = {11, 9, 7, 5};
    auto tierRadius = [&](int k, float a) {
        // A full turn adds a whole number of tips to u, so the star closes cleanly where atan2
        // jumps. The tier and seed terms rotate each star so the tips of stacked tiers don't line
        // up.
        const float u = a / (2.0f * kPi) * float(tips[size_t(k)]) + 0.37f * float(k) + float(seed % 5) * 0.1f;
        // Gives 1 halfway between two whole values of u and 0 at the whole values. Squaring it in
        // the next line narrows the tips; the radius varies from 0.68 to 1.0 of the tier's size.
        const float spike = 1.0f - 2.0f * std::abs(u - std::floor(u) - 0.5f);  // triangle wave
        return radius * scale[size_t(k)] * (0.68f + 0.32f * spike * spike);
    };
    forEach([&](int x, int y) {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        const float d = std::hypot(dx, dy), a = std::atan2(dy, dx);
        int tier = -1;
        // Inner tiers lie on top, so the search starts there and stops at the first hit. Counting
        // upwards would find the widest tier first and hide the others.
        for (int k = tiers - 1; k >= 0; --k) {  // innermost tier containing the pixel
            if (d < tierRadius(k, a)) {
                tier = k;
                break;
            }
        }
        if (tier < 0) {
            return;
        }
        // The lower bound on d prevents a division by zero: the small tree in drawPine is centred
        // on 5.5, exactly the centre of pixel 5.
        const float facing = -(0.62f * dx + 0.72f * dy) / std::max(d, 0.7f);  // +1 faces the light
        float l = 0.42f + 0.3f * facing + 0.06f * float(tier);
        l += 0.05f * std::sin(a * float(tips[size_t(tier)]) * 3.0f + d);  // needle streaks
        l += 0.05f * (rnd(x, y, seed) - 0.5f);
        const float outer = tierRadius(tier, a) - d;
        if (outer < 1.3f) {
            l += 0.12f;  // bright branch tips
        }
        // The first condition keeps the table index in range and leaves the topmost tier without a
        // shadow.
        if (tier + 1 < tiers && d - tierRadius(tier + 1, a) < 1.8f) {
            l -= 0.32f;  // shadow under the tier above
        }
        t.at(x, y) = ramp(dark, mid, light, clamp01(l));
    });
}

void drawPine(Tile& t)
{
    grassGround(t, 1601);
    auto near = [](int x, int y, float cx, float cy, float r) {
        return std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) < r;
    };
    // Plain circles stand in for the star shapes, a little smaller than the trees' full radii.
    // Both are in one mask, so overlapping shadows are not darkened twice.
    dropShadow(t, [&](int x, int y) { return near(x, y, 17.0f, 17.0f, 13.5f) || near(x, y, 5.5f, 5.5f, 4.8f); }, 2, 3,
               0.45f);
    drawConifer(t, 5.5f, 5.5f, 5.6f, 2, 1603);
    drawConifer(t, 17.0f, 17.0f, 15.5f, 4, 1604);
    t.base = rgb(32, 88, 56);
}

void drawSwamp(Tile& t)
{
    const Col mid = rgb(48, 68, 48);  // murky water
    forEach([&](int x, int y) {
        Col c = ramp(rgb(28, 40, 32), mid, rgb(70, 88, 56), fbm(float(x), float(y), 1701));
        const float scum = fbm(float(x), float(y), 1702);
        // The chance of weed rises with the noise value, from 0.2 at 0.7 through 0.6 at 0.8 to
        // certain at 0.9, so patches are dense inside and ragged at the border.
        if (scum > 0.7f && rnd(x, y, 1704) < 0.2f + (scum - 0.7f) * 4.0f) {
            c = mix(rgb(96, 134, 44), rgb(130, 160, 60), rnd(x, y, 1706));  // duckweed
        }
        const float s = std::sin(2.0f * kPi * float(3 * y + x) / 32.0f + 5.0f * fbm(float(x), float(y), 1705));
        // Ripples need a scum value under 0.55, well below the weed's 0.7, so they appear only on
        // open water.
        if (s > 0.94f && scum < 0.55f) {
            c = mix(c, rgb(120, 140, 116), 0.5f);  // dull ripples
        }
        t.at(x, y) = c;
    });
    grain(t, 1703, 0.04f);
    // lily pads with a notch
    const std::array<std::array<float, 3>, 3> pads = {{{23.0f, 9.0f, 3.6f}, {9.0f, 24.0f, 3.1f}, {25.0f, 25.0f, 2.6f}}};
    for (const auto& p : pads) {
        forEach([&](int x, int y) {
            const float dx = float(x) + 0.5f - p[0], dy = float(y) + 0.5f - p[1];
            const float d = std::hypot(dx, dy);
            // The second condition cuts the notch, a wedge opening downwards from the centre: two
            // pixels below it, everything less than one pixel to either side stays water.
            if (d >= p[2] || (dy > 0.0f && std::abs(dx) < dy * 0.5f)) {
                return;
            }
            t.at(x, y) = rgb(92, 160, 62) * (0.75f + 0.4f * domeLight(dx, dy, p[2]));
        });
    }
    t.at(22, 8) = rgb(246, 200, 226);
    t.at(23, 8) = rgb(252, 240, 150);
    t.at(22, 7) = rgb(236, 170, 206);
    // clumps of reeds with cattails
    const std::array<std::array<int, 2>, 3> reeds = {{{15, 16}, {4, 31}, {28, 4}}};
    for (const auto& r : reeds) {
        for (int k = -2; k <= 2; ++k) {
            // The five blades are 5, 6, 7, 6 and 5 pixels long.
            const int len = 7 - std::abs(k);
            for (int h = 0; h < len; ++h) {
                // Blades lean outwards as they rise: with k = 2 the shift is 0 at the root and 2
                // pixels by h = 4, while the middle blade stays upright. The cattail below uses
                // the same formula at h = len, so it sits on the tip.
                const int x = r[0] + k + (k * h) / 4;
                t.at(x, r[1] - h) = mix(rgb(96, 120, 48), rgb(178, 200, 104), float(h) / float(len));
            }
            if (k % 2 == 0) {
                const int x = r[0] + k + (k * len) / 4;
                t.at(x, r[1] - len) = rgb(110, 68, 34);
                t.at(x, r[1] - len - 1) = rgb(132, 84, 44);
            }
        }
        t.blend(r[0] + 2, r[1] + 1, rgb(20, 30, 20), 0.5f);
    }
    t.base = rgb(62, 86, 50);  // water and weed together
}

void drawCliff(Tile& t)
{
    const Col mid = rgb(70, 63, 60);
    forEach([&](int x, int y) {
        const Cell v = voronoi(x, y, 8, 1801, 0.95f);
        const float edge = v.d2 - v.d1;
        // each facet is a tilted plane
        const float nx = rnd(v.id, 0, 1802) - 0.5f, ny = rnd(v.id, 1, 1802) - 0.5f;
        // The two random slopes lie between -0.5 and 0.5, and a facet tilted towards the top-left
        // is brighter. With both at -0.5 the factor is 0.85 + 0.39 = 1.24, and with both at 0.5 it
        // is 0.46. The last term adds a slight gradient within the facet.
        float l = 0.85f + 0.6f * (-0.6f * nx - 0.7f * ny) + 0.04f * (v.dx * nx + v.dy * ny);
        l *= 0.9f + 0.2f * fbm(float(x), float(y), 1803);
        Col c = mid * l;
        if (edge < 0.9f) {
            c = rgb(34, 30, 30);
        } else if (edge < 1.7f) {
            c = c * 0.8f;
        }
        t.at(x, y) = c;
    });
    grain(t, 1804, 0.05f);
    t.base = mid;
}

void drawMossStone(Tile& t)
{
    const Col stone = rgb(128, 128, 120), moss = rgb(84, 124, 52);
    forEach([&](int x, int y) {
        const Cell v = voronoi(x, y, 16, 1901, 0.6f);
        const float edge = v.d2 - v.d1;
        // One moss field serves joints and stone faces alike, so patches of moss run across the
        // joints.
        const float m = 0.6f * valueNoise(float(x), float(y), 8, 8, 1902) +
                        0.4f * valueNoise(float(x), float(y), 4, 4, 1906);
        Col c;
        if (edge < 1.5f) {
            c = (m > 0.45f) ? moss * 0.55f : rgb(58, 58, 54);
        } else {
            c = stone * (0.85f + 0.1f * rnd(v.id, 0, 1903)) * (0.75f + 0.45f * domeLight(v.dx, v.dy, 11.0f));
            if (m > 0.42f) {  // moss, thicker toward its middle
                // Fades the moss in between 0.42 and 0.5, so 0.46 is an even mix of moss and
                // stone.
                const float a = smoothstep(0.42f, 0.5f, m);
                const Col mc = ramp(moss * 0.7f, moss, rgb(130, 170, 72), valueNoise(float(x), float(y), 2, 2, 1904));
                c = mix(c, mc, a);
            }
        }
        t.at(x, y) = c;
    });
    grain(t, 1905, 0.05f);
    t.base = rgb(96, 120, 70);
}

void drawCaveFloor(Tile& t)
{
    const Col mid = rgb(78, 70, 64);
    forEach([&](int x, int y) {
        Col c = ramp(rgb(58, 52, 48), mid, rgb(98, 90, 82), fbm(float(x), float(y), 2001));
        const Cell v = voronoi(x, y, 16, 2002, 0.9f);
        // The second noise field interrupts the cell borders, leaving separate cracks rather than
        // closed outlines.
        if (v.d2 - v.d1 < 0.8f && fbm(float(x), float(y), 2003) > 0.4f) {
            c = rgb(36, 32, 30);  // cracks
        }
        t.at(x, y) = c;
    });
    grain(t, 2004, 0.07f);
    Rng r(2005);
    for (int i = 0; i < 10; ++i) {
        const int x = r.range(0, 31), y = r.range(0, 31);
        if (x < 6 && y < 5) {
            continue;
        }
        pebble(t, x, y, rgb(118, 108, 98));
    }
    t.base = mid;
}

// ---------------------------------------------------------------- structures

void drawBrick(Tile& t)
{
    const Col brick = rgb(160, 64, 46), mortar = rgb(178, 170, 156);
    forEach([&](int x, int y) {
        const int course = y / 8, yy = y % 8;
        // Odd courses are shifted by half a brick.
        const int shifted = x + (course % 2) * 8;
        const int xx = shifted % 16;
        if (yy == 7 || xx == 15) {
            t.at(x, y) = mortar * (0.9f + 0.15f * rnd(x, y, 2101));
            return;
        }
        // The remainder lets the brick cut by the tile edge keep one tone. In course 1, x = 0
        // gives a shifted value of 8 and x = 31 gives 39; the quotients 0 and 2 both reduce to 0.
        const int id = course * 4 + (shifted / 16) % 2;
        const float tone = rnd(id, 0, 2102);
        Col c = mix(brick, tone > 0.5f ? rgb(180, 86, 52) : rgb(128, 48, 40), std::abs(tone - 0.5f) * 1.2f);
        c = c * (0.9f + 0.18f * fbm(float(x), float(y), 2103));
        if (yy == 0) {
            c = c * 1.12f;
        } else if (yy == 6 || xx == 14) {
            c = c * 0.82f;
        }
        t.at(x, y) = c;
    });
    grain(t, 2104, 0.05f);
    t.base = brick;
}

void drawStoneWall(Tile& t)
{
    const Col stone = rgb(132, 132, 136);
    // course top rows and the x positions where blocks end (mortar column)
    const std::array<int, 3> tops = {0, 11, 21};
    const std::array<std::array<int, 2>, 3> joints = {{{13, 31}, {5, 21}, {10, 26}}};
    forEach([&](int x, int y) {
        const int course = y >= 21 ? 2 : (y >= 11 ? 1 : 0);
        // The bottom row of each course is its mortar line: rows 10, 20 and 31.
        const int bottom = course == 2 ? 31 : tops[size_t(course) + 1] - 1;
        const auto& j = joints[size_t(course)];
        if (y == bottom || x == j[0] || x == j[1]) {
            t.at(x, y) = rgb(70, 70, 74);
            return;
        }
        // which block of the course, and its left/right edges
        int left, right, id;
        if (x > j[0] && x < j[1]) {
            left = j[0] + 1;
            right = j[1] - 1;
            id = course * 2 + 1;
        } else {
            // Blocks past the second joint continue at x = 0, so the left edge is expressed as a
            // negative column. In the middle course, with joints at 5 and 21, the block runs from
            // -10 to 4.
            left = j[1] + 1 - kTile;  // block wrapping around the tile edge
            right = j[0] - 1;
            id = course * 2;
        }
        // Moves pixels right of the second joint into that same range: column 22 becomes -10 and
        // so gets the left-edge highlight.
        const int lx = (x > j[1]) ? x - kTile : x;
        const float tone = 0.86f + 0.22f * rnd(id, 0, 2201);
        Col c = mix(stone, rgb(140, 132, 120), rnd(id, 1, 2202) * 0.7f) * tone;
        c = c * (0.86f + 0.26f * fbm(float(x), float(y), 2203));
        if (y == tops[size_t(course)] || lx == left) {
            c = c * 1.18f;
        } else if (y == bottom - 1 || lx == right) {
            c = c * 0.78f;
        }
        t.at(x, y) = c;
    });
    grain(t, 2204, 0.05f);
    t.base = stone;
}

// The grain runs along x: a sine over y forms the lines and low-frequency noise makes them wander.
// The plank number sets the tone and shifts the sine, so neighbouring planks differ. Seeds from
// seed to seed + 2 are used.
Col woodGrain(int x, int y, Col wood, uint32_t seed, int plank)
{
    const float tone = 0.88f + 0.2f * rnd(plank, 0, seed);
    const float warp = 3.0f * valueNoise(float(x), float(y), 16, 4, seed + 1);
    const float g = std::sin((float(y) + warp) * 2.4f + float(plank) * 1.7f);
    const float fine = valueNoise(float(x), float(y), 2, 1, seed + 2);
    return wood * tone * (0.95f + 0.07f * g + 0.06f * fine);
}

void drawWoodFloor(Tile& t)
{
    const Col wood = rgb(166, 112, 62);
    const std::array<int, 4> joint = {20, 8, 28, 14};  // end joint per plank row
    forEach([&](int x, int y) {
        const int row = y / 8, yy = y % 8;
        if (yy == 7 || x == joint[size_t(row)]) {
            t.at(x, y) = rgb(84, 52, 28);
            return;
        }
        // Each row is split at its joint into two planks with separate numbers, and so separate
        // tone and grain.
        const int plank = row * 2 + (x > joint[size_t(row)] ? 1 : 0);
        Col c = woodGrain(x, y, wood, 2301, plank);
        if (yy == 0) {
            c = c * 1.1f;
        } else if (yy == 6) {
            c = c * 0.86f;
        }
        t.at(x, y) = c;
    });
    // a couple of knots
    t.blend(26, 11, rgb(96, 58, 30), 0.8f);
    t.blend(27, 11, rgb(110, 68, 36), 0.6f);
    t.blend(6, 27, rgb(96, 58, 30), 0.8f);
    t.blend(5, 27, rgb(110, 68, 36), 0.6f);
    grain(t, 2302, 0.03f);
    t.base = wood;
}

void drawLogWall(Tile& t)
{
    const Col wood = rgb(130, 86, 48);
    forEach([&](int x, int y) {
        const int log = y / 8, yy = y % 8;
        const float v = (float(yy) + 0.5f) / 8.0f;
        // The profile is about 0.2 in the first and last pixel rows of a log and 0.98 in the
        // middle. The extra term below then favours the upper half, as if lit from above.
        const float round = std::sin(kPi * v);  // cylinder profile
        const float bark = valueNoise(float(x), float(y), 4, 1, 2401 + uint32_t(log));
        Col c = wood * (0.45f + 0.6f * round + (v < 0.5f ? 0.08f : -0.04f)) * (0.86f + 0.26f * bark);
        if (yy == 7) {
            c = rgb(40, 26, 16);
        }
        t.at(x, y) = c;
    });
    grain(t, 2402, 0.06f);
    // knots
    const std::array<std::array<int, 2>, 3> knots = {{{22, 3}, {9, 12}, {26, 27}}};
    for (const auto& k : knots) {
        t.at(k[0], k[1]) = rgb(64, 40, 22);
        t.at(k[0] + 1, k[1]) = rgb(80, 50, 28);
    }
    t.base = wood;
}

void drawRoof(Tile& t)
{
    const Col tile = rgb(178, 74, 50);
    // Fish-scale shingles 8 pixels wide in rows 8 apart, alternate rows offset
    // by 4; each scale's round lower edge overlaps the row below. The pattern
    // is shifted down by 3 pixels so that y=2 falls in the middle of a scale.
    auto ext = [](int xx) {
        const float u = (float(xx) + 0.5f - 4.0f) / 4.0f;
        return 4.0f * std::sqrt(std::max(0.0f, 1.0f - u * u));
    };
    forEach([&](int x, int y) {
        // For pixel (2,2) this gives 5, so yy is 5.5 in row 0. The scale above hangs down 3.1
        // there, so the pixel belongs to row 0's own scale, whose lower edge is at 11.7.
        const int sy = wrap(y + 3);
        int row = sy / 8;
        float yy = float(sy % 8) + 0.5f;
        int xx = (x + (row % 2) * 4) % 8;
        // The row above, with row 0 going back to row 3 so that the roof repeats downwards.
        const int rowAbove = (row + 3) % 4;
        const int xxAbove = (x + (rowAbove % 2) * 4) % 8;
        // Any value of 1.5 or more means no shadow; 9 marks pixels belonging to the overhanging
        // scale itself.
        float shadow = 9.0f;
        if (yy < ext(xxAbove)) {  // covered by the overhanging scale above
            row = rowAbove;
            xx = xxAbove;
            // Position is now measured from the top of the upper scale, 8 pixels higher, so that
            // it can be compared with bottom.
            yy += 8.0f;
        } else {
            shadow = yy - ext(xxAbove);
        }
        const float bottom = 8.0f + ext(xx);
        const int id = row * 4 + ((x + (row % 2) * 4) / 8) % 4;
        Col c = mix(tile, rgb(150, 58, 42), rnd(id, 0, 2501) * 0.8f);
        c = c * (0.96f + 0.14f * (yy / bottom));
        const float u = std::abs(float(xx) + 0.5f - 4.0f) / 4.0f;
        if (bottom - yy < 1.0f || u > 0.87f) {
            c = c * 0.6f;  // scale outline
        } else if (shadow < 1.5f) {
            c = c * 0.72f;  // shadow of the row above
        } else if (xx == 2 && yy > 9.0f) {
            c = c * 1.15f;  // glaze highlight
        }
        t.at(x, y) = c;
    });
    grain(t, 2502, 0.05f);
    t.base = tile;
}

void drawDoor(Tile& t)
{
    const Col wood = rgb(128, 82, 44);
    forEach([&](int x, int y) {
        const int plank = x / 8, xx = x % 8;
        // The coordinates are swapped on purpose, as woodGrain draws its lines along its first
        // argument.
        Col c = woodGrain(y, x, wood, 2601, plank);  // grain runs vertically
        if (xx == 7) {
            c = rgb(60, 36, 20);
        } else if (xx == 0) {
            c = c * 1.1f;
        } else if (xx == 6) {
            c = c * 0.85f;
        }
        if (y == 0 || x == 0) {
            c = c * 0.7f;  // frame shadow
        }
        // Comes last so the threshold covers the plank gaps and the frame shadow.
        if (y >= 30) {
            c = rgb(74, 70, 66) * (y == 30 ? 1.2f : 1.0f);  // threshold
        }
        t.at(x, y) = c;
    });
    const Col iron = rgb(58, 58, 64);
    for (int band : {6, 23}) {
        for (int x = 1; x < 31; ++x) {
            t.at(x, band) = iron * 1.5f;
            t.at(x, band + 1) = iron;
            t.at(x, band + 2) = iron * 0.7f;
        }
        // Studs at 3, 11, 19 and 27, one near the middle of each 8-pixel plank.
        for (int x = 3; x < 31; x += 8) {
            t.at(x, band + 1) = rgb(150, 150, 158);
        }
    }
    // ring handle
    for (int a = 0; a < 16; ++a) {
        const float ang = float(a) * 2.0f * kPi / 16.0f;
        const int x = int(std::lround(25.0f + 2.2f * std::cos(ang)));
        const int y = int(std::lround(16.0f + 2.2f * std::sin(ang)));
        t.at(x, y) = (y < 16) ? rgb(200, 176, 90) : rgb(130, 108, 50);
    }
    t.at(25, 13) = rgb(90, 80, 50);
    grain(t, 2602, 0.03f);
    t.base = wood;
}

void drawWindow(Tile& t)
{
    const Col frame = rgb(112, 74, 42), glass = rgb(112, 164, 206);
    forEach([&](int x, int y) {
        const bool border = x < 2 || x > 29 || y < 2 || y > 29;
        const bool mullion = x == 15 || x == 16 || y == 15 || y == 16;
        if (border || mullion) {
            Col c = frame * (0.9f + 0.15f * rnd(x, y, 2701));
            if (x == 0 || y == 0 || x == 17 || y == 17) {
                c = c * 1.15f;
            } else if (x == 31 || y == 31 || x == 14 || y == 14) {
                c = c * 0.75f;
            }
            t.at(x, y) = c;
            return;
        }
        // Converts to a position within one of the four panes. Panes cover columns and rows 2 to
        // 14 and 17 to 29, so lx and ly both run from 0 to 12.
        const int lx = x < 15 ? x - 2 : x - 17;
        const int ly = y < 15 ? y - 2 : y - 17;
        Col c = mix(glass * 1.06f, glass * 0.8f, float(ly) / 13.0f);
        // The sum is constant along a diagonal, so the reflection is a band three pixels wide with
        // a thin line beside it, repeated in each pane.
        const int s = lx + ly;
        if ((s >= 9 && s <= 11) || s == 14) {
            c = mix(c, rgb(220, 238, 250), 0.6f);  // reflection
        }
        if (lx == 12 || ly == 12) {
            c = c * 0.85f;  // inner shadow
        }
        t.at(x, y) = c;
    });
    t.base = glass;
}

void drawCarpet(Tile& t)
{
    const Col red = rgb(150, 32, 44), gold = rgb(214, 170, 72), dark = rgb(98, 18, 32);
    forEach([&](int x, int y) {
        Col c = red * (0.92f + 0.12f * ((x + y) % 2 ? 1.0f : 0.0f) * rnd(x, y, 2801));  // weave
        // Diagonal coordinates turn the diamonds into squares. The period of 16 divides 32, so the
        // lattice continues across tile edges.
        const int a = wrap(x + y) % 16, b = wrap(x - y) % 16;
        // distance to the nearest diamond centre in the 16-pixel lattice
        const int m = std::min(a, 16 - a);
        const int n = std::min(b, 16 - b);
        // The larger of the two diagonal distances equals the horizontal plus the vertical
        // distance to the centre. Pixel (3,3) has a = 6 and b = 0, giving 6, a dark outline; pixel
        // (8,0) has a = 8 and lies on a gold line.
        const int manhattan = std::max(m, n);
        if (a == 8 || b == 8) {
            c = gold;
        } else if (manhattan == 6) {
            c = dark;
        } else if (manhattan <= 1 && ((x + y) % 2 == 0)) {
            c = gold * 0.95f;
        } else if (manhattan <= 1) {
            c = rgb(40, 70, 130);
        }
        t.at(x, y) = c;
    });
    grain(t, 2802, 0.04f);
    t.base = red;
}

void drawMarble(Tile& t)
{
    const Col marble = rgb(226, 224, 218);
    forEach([&](int x, int y) {
        const int lx = x % 16, ly = y % 16;
        if (lx == 15 || ly == 15) {
            t.at(x, y) = rgb(150, 146, 140);
            return;
        }
        // Slabs are numbered 0 to 3, and each takes its own vein direction and noise seed. The
        // veins don't continue from one slab to the next, and the joints separate them.
        const int slab = (x / 16) + 2 * (y / 16);
        const float ang = 0.5f + 1.3f * float(slab);
        const float phase = (float(x) * std::cos(ang) + float(y) * std::sin(ang)) * 0.28f +
                            5.0f * fbm(float(x), float(y), 2901 + uint32_t(slab));
        // Zero on the centre line of a vein. The two calls to smoothstep with falling edges then
        // make a dark core up to 0.16 and a pale halo fading out at 0.4.
        const float vein = std::abs(std::sin(phase));
        Col c = marble * (0.95f + 0.06f * fbm(float(x), float(y), 2905));
        c = mix(c, rgb(132, 132, 146), 0.75f * smoothstep(0.16f, 0.0f, vein));
        c = mix(c, rgb(190, 190, 200), 0.45f * smoothstep(0.4f, 0.16f, vein));
        if (lx == 0 || ly == 0) {
            c = c * 1.04f;
        } else if (lx == 14 || ly == 14) {
            c = c * 0.9f;
        }
        t.at(x, y) = c;
    });
    grain(t, 2906, 0.015f);
    t.base = marble;
}

void drawGrate(Tile& t)
{
    const Col steel = rgb(120, 126, 134);
    forEach([&](int x, int y) {
        const int lx = x % 8, ly = y % 8;
        Col c;
        // Each 8 x 8 cell has a 4 x 4 hole in its lower-right quarter, which leaves bars 4 pixels
        // wide and puts the sample pixels on steel.
        if (lx >= 4 && ly >= 4) {  // hole
            c = (ly == 4) ? rgb(14, 14, 18) : rgb(30, 32, 38);
            if (lx == 7 && ly > 4) {
                c = rgb(56, 60, 66);  // lit inner wall
            }
        } else {
            c = steel * (0.9f + 0.12f * valueNoise(float(x), float(y), 8, 1, 3001));  // brushed
            if (ly == 3 && lx >= 4) {
                c = c * 0.72f;  // edge above a hole
            } else if (lx == 3 && ly >= 4) {
                c = c * 0.8f;
            } else if (ly == 0 || lx == 0) {
                c = c * 1.12f;
            }
        }
        t.at(x, y) = c;
    });
    grain(t, 3002, 0.03f);
    t.base = steel * 0.92f;  // bars, slightly dimmed by the holes
}

// ---------------------------------------------------------------- layout table

struct TileKind {
    const char* name;
    // Paints onto a newly created Tile and must also set its base colour.
    void (*draw)(Tile&);
};

// Indexed by row and then column, and that position decides where the tile lands in the image.
// Reordering entries therefore changes which picture the editor finds in a given slot.
const std::array<std::array<TileKind, kCols>, kRows> kLayout = {{
    {{{"grass", drawGrass},
      {"flowers", drawFlowers},
      {"water", drawWater},
      {"deep water", drawDeepWater},
      {"sand", drawSand},
      {"dirt path", drawDirt},
      {"mud", drawMud},
      {"snow", drawSnow},
      {"ice", drawIce},
      {"lava", drawLava}}},
    {{{"cobblestone", drawCobbles},
      {"gravel", drawGravel},
      {"boulder", drawBoulder},
      {"bush", drawBush},
      {"tree", drawTree},
      {"pine tree", drawPine},
      {"swamp", drawSwamp},
      {"cliff", drawCliff},
      {"moss stone", drawMossStone},
      {"cave floor", drawCaveFloor}}},
    {{{"brick wall", drawBrick},
      {"stone wall", drawStoneWall},
      {"wood floor", drawWoodFloor},
      {"log wall", drawLogWall},
      {"roof tiles", drawRoof},
      {"door", drawDoor},
      {"window", drawWindow},
      {"carpet", drawCarpet},
      {"marble floor", drawMarble},
      {"metal grate", drawGrate}}},
}};

// ---------------------------------------------------------------- BMP output

uint8_t toByte(float v) { return uint8_t(std::lround(std::min(255.0f, std::max(0.0f, v)))); }

// Writes the low byte first, as BMP requires, whatever the byte order of the machine. Bits above
// the lowest 16 are ignored.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Uncompressed 24-bit BMP, BITMAPINFOHEADER, bottom-up rows padded to 4 bytes.
std::vector<uint8_t> encodeBmp(const std::vector<Col>& image, int width, int height)
{
    // Rounds the row length up to a multiple of 4. A width of 320 gives 960 bytes and needs no
    // padding; a width of 5 would give 15 and become 16.
    const uint32_t stride = (uint32_t(width) * 3u + 3u) & ~3u;
    const uint32_t pixelBytes = stride * uint32_t(height);
    const uint32_t offset = 14 + 40;
    std::vector<uint8_t> out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixelBytes);  // file size
    put32(out, 0);                    // reserved
    put32(out, offset);               // pixel data offset
    put32(out, 40);                   // header size
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));     // positive: bottom-up
    put16(out, 1);                    // planes
    put16(out, 24);                   // bits per pixel
    put32(out, 0);                    // no compression
    put32(out, pixelBytes);
    // The field counts pixels per metre, hence the large number.
    put32(out, 2835);                 // 72 dpi
    put32(out, 2835);
    put32(out, 0);                    // palette colours
    put32(out, 0);                    // important colours
    // The last image row is written first, to agree with the positive height in the header.
    for (int y = height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            const Col& c = image[size_t(y * width + x)];
            // BMP stores each pixel as blue, green, red.
            out.push_back(toByte(c.b));
            out.push_back(toByte(c.g));
            out.push_back(toByte(c.r));
        }
        while (out.size() - rowStart < stride) {
            out.push_back(0);
        }
    }
    return out;
}

}  // namespace

// Returns 0 on success, 1 if the file can't be opened or written, and 2 for a wrong argument
// count.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "make_tileset") << " OUTPUT.bmp\n";
        return 2;
    }
    std::vector<Col> image(size_t(kWidth) * size_t(kHeight), Col{0, 0, 0});
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            // A new tile for each slot, so nothing carries over from the previous painter.
            Tile tile;
            kLayout[size_t(row)][size_t(col)].draw(tile);
            // Done after the painter, so that grain and details can't alter these two pixels.
            tile.at(2, 2) = tile.base;  // minimap sample pixels
            tile.at(3, 2) = tile.base;
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                    // For row 1, column 2 and pixel (4,3) the index is (32 + 3) * 320 + 64 + 4 =
                    // 11268.
                    image[size_t((row * kTile + y) * kWidth + col * kTile + x)] = tile.at(x, y);
                }
            }
        }
    }
    const std::vector<uint8_t> bytes = encodeBmp(image, kWidth, kHeight);
    const std::string path = argv[1];
    // Opening with trunc empties an existing file, so the image is fully encoded before this
    // point.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        std::cerr << "make_tileset: cannot open '" << path << "' for writing\n";
        return 1;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes buffered data, and a full disk may show up only then. The stream is
    // therefore tested after the close, which also catches an error from the write.
    file.close();
    if (!file) {
        std::cerr << "make_tileset: failed writing '" << path << "'\n";
        return 1;
    }
    return 0;
}
