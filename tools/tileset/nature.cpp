// Nature and stone tiles: cobblestone, gravel, boulder, bush, tree, pine
// tree, swamp, cliff, moss stone and cave floor.
#include <array>
#include <cmath>

#include "tile_families.h"

namespace tileset {

namespace {

// Irregular round rock with top-left lighting.
struct Rock {
    float cx, cy, r;
    uint32_t seed;
    // The sines use whole multiples of the angle, so the outline closes where atan2 jumps from pi
    // to -pi. The result stays between 0.80 and 1.04 of r: 11.0 to 14.4 pixels for the big
    // boulder's 13.8.
    float radiusAt(float dx, float dy) const {
        const float a = std::atan2(dy, dx);
        const float s = float(seed % 7);
        return r * (0.92f + 0.07f * std::sin(3.0f * a + s) + 0.05f * std::sin(5.0f * a + 2.0f * s));
    }
    // Same pixel-centre test as drawRock's, so a shadow made from it has the rock's own outline.
    bool inside(int x, int y) const {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        return std::hypot(dx, dy) < radiusAt(dx, dy);
    }
};

const Col kRock = rgb(138, 136, 130);

void drawRock(Tile& t, const Rock& rock, Col base) {
    forEach([&](int x, int y) {
        const float dx = float(x) + 0.5f - rock.cx, dy = float(y) + 0.5f - rock.cy;
        const float d = std::hypot(dx, dy);
        const float rr = rock.radiusAt(dx, dy);
        if (d >= rr) {
            return;
        }
        const float light = domeLight(dx, dy, rr * 1.08f);
        Col c = base * (0.5f + 0.72f * light) * (0.88f + 0.24f * fbm(float(x), float(y), rock.seed));
        const Cell crack = voronoi(x, y, 8, rock.seed + 1, 0.9f);
        // Cracks stop 2 pixels inside the outline, so they don't meet the rim, which is darkened
        // over the last pixel.
        if (crack.d2 - crack.d1 < 0.7f && d < rr - 2.0f) {
            c = c * 0.78f;
        }
        if (d > rr - 1.0f) {
            c = c * 0.7f;
        }
        t.at(x, y) = c;
    });
}

// A cluster of leafy domes (bushes and tree canopies).
struct Blob {
    float cx, cy, r;
};

// The distance test is the one drawFoliage makes as q < 1, so shadow and leaves share their
// outline.
template <size_t N>
bool insideBlobs(const std::array<Blob, N>& blobs, int x, int y) {
    for (const Blob& b : blobs) {
        if (std::hypot(float(x) + 0.5f - b.cx, float(y) + 0.5f - b.cy) < b.r) {
            return true;
        }
    }
    return false;
}

// Where domes overlap, the highest one at the pixel gives the light. Pixels outside the domes keep
// what was drawn earlier, so ground and shadow must come first.
template <size_t N>
void drawFoliage(Tile& t, const std::array<Blob, N>& blobs, Col dark, Col mid, Col light, int leaf, uint32_t seed) {
    forEach([&](int x, int y) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        float bestZ = -1.0f, lit = 0.0f, rim = 0.0f;
        for (const Blob& b : blobs) {
            const float dx = px - b.cx, dy = py - b.cy;
            const float q = (dx * dx + dy * dy) / (b.r * b.r);
            if (q >= 1.0f) {
                continue;
            }
            // A half sphere: 7.5 pixels from its centre a dome of radius 12.5 is 10 high and hides
            // the top of one with radius 8.6. The height is above 0 here, which leaves the start
            // value -1 to mean no dome at all.
            const float z = std::sqrt(1.0f - q) * b.r;  // height of this dome
            if (z > bestZ) {
                bestZ = z;
                lit = domeLight(dx, dy, b.r);
                rim = std::sqrt(q);
            }
        }
        if (bestZ < 0.0f) {
            return;
        }
        const Cell v = voronoi(x, y, leaf, seed, 0.9f);
        const float clump = domeLight(v.dx, v.dy, float(leaf) * 0.8f);
        float l = 0.25f + 0.55f * lit + 0.35f * clump;
        if (v.d2 - v.d1 < 0.7f) {
            l -= 0.18f;
        }
        // This close to its rim a dome is less than 0.37 of its radius high, so a neighbour that
        // covers the pixel tends to win, and the dark line mainly follows the outline of the whole
        // cluster.
        if (rim > 0.93f) {
            l -= 0.15f;
        }
        t.at(x, y) = ramp(dark, mid, light, clamp01(l));
    });
}

// Top-down conifer: stacked star-shaped tiers of needles, lit from the top-left.
void drawConifer(Tile& t, float cx, float cy, float radius, int tiers, uint32_t seed) {
    const Col dark = rgb(14, 50, 36), mid = rgb(32, 88, 56), light = rgb(84, 146, 92);
    // Four tiers is the limit of these tables; a smaller tree takes the first, widest entries.
    const std::array<float, 4> scale = {1.0f, 0.74f, 0.5f, 0.27f};
    const std::array<int, 4> tips = {11, 9, 7, 5};
    auto tierRadius = [&](int k, float a) {
        // A whole number of tips per turn makes the star close where the angle wraps; 0.37 * k
        // turns each tier so that its tips don't line up with those below.
        const float u = a / (2.0f * kPi) * float(tips[size_t(k)]) + 0.37f * float(k) + float(seed % 5) * 0.1f;
        // 0 halfway between tips and 1 at a tip; squaring it in the next line narrows the points.
        // Tier 0 of the big pine thus runs from 10.5 to 15.5 pixels.
        const float spike = 1.0f - 2.0f * std::abs(u - std::floor(u) - 0.5f);  // triangle wave
        return radius * scale[size_t(k)] * (0.68f + 0.32f * spike * spike);
    };
    forEach([&](int x, int y) {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        const float d = std::hypot(dx, dy), a = std::atan2(dy, dx);
        int tier = -1;
        for (int k = tiers - 1; k >= 0; --k) {  // innermost tier containing the pixel
            if (d < tierRadius(k, a)) {
                tier = k;
                break;
            }
        }
        if (tier < 0) {
            return;
        }
        // The small pine's centre, 5.5, is exactly the centre of pixel (5, 5), where d is 0; the
        // lower limit of 0.7 avoids dividing by it.
        const float facing = -(0.62f * dx + 0.72f * dy) / std::max(d, 0.7f);  // +1 faces the light
        float l = 0.42f + 0.3f * facing + 0.06f * float(tier);
        l += 0.05f * std::sin(a * float(tips[size_t(tier)]) * 3.0f + d);  // needle streaks
        l += 0.05f * (rnd(x, y, seed) - 0.5f);
        const float outer = tierRadius(tier, a) - d;
        if (outer < 1.3f) {
            l += 0.12f;  // bright branch tips
        }
        // The first test keeps the lookup inside the tables for the top tier. The difference can't
        // be negative, since the search would then have chosen the tier above.
        if (tier + 1 < tiers && d - tierRadius(tier + 1, a) < 1.8f) {
            l -= 0.32f;  // shadow under the tier above
        }
        t.at(x, y) = ramp(dark, mid, light, clamp01(l));
    });
}

}  // namespace

void drawCobbles(Tile& t) {
    const Col mid = rgb(146, 144, 138);
    forEach([&](int x, int y) {
        const Cell v = voronoi(x, y, 8, 1101, 0.7f);
        const float edge = v.d2 - v.d1;
        if (edge < 1.4f) {
            t.at(x, y) = rgb(66, 64, 62);
            return;
        }
        // Tint and hue both depend on v.id but use different arguments and seeds, so a light stone
        // can be grey or brown.
        const float tint = 0.86f + 0.24f * rnd(v.id, 0, 1102);
        const Col stone = mix(mid, rgb(150, 138, 120), rnd(v.id, 1, 1103) * 0.6f) * tint;
        const float light = domeLight(v.dx, v.dy, 5.5f);
        Col c = stone * (0.78f + 0.42f * light);
        if (edge < 2.2f) {
            c = c * 0.82f;
        }
        t.at(x, y) = c;
    });
    finish(t, 1104, 0.05f, mid * 0.9f);
}

void drawGravel(Tile& t) {
    const Col mid = rgb(132, 124, 112);
    const std::array<Col, 4> stones = {rgb(150, 146, 140), rgb(128, 116, 100), rgb(166, 154, 134), rgb(112, 108, 104)};
    forEach([&](int x, int y) {
        const Cell v = voronoi(x, y, 4, 1201, 0.9f);
        if (v.d2 - v.d1 < 0.8f) {
            t.at(x, y) = rgb(84, 76, 66);
            return;
        }
        const Col s = stones[hash3(v.id, 0, 1202) % stones.size()];
        t.at(x, y) = s * (0.8f + 0.45f * domeLight(v.dx, v.dy, 2.6f));
    });
    finish(t, 1203, 0.06f, mid);
}

void drawBoulder(Tile& t) {
    grassGround(t, 1301);
    const Rock big{17.5f, 17.0f, 13.8f, 1302};
    // Covers the minimap's sample pixels (2,2) and (3,2): their centres lie 2.5 and 1.8 pixels
    // from its centre, and its radius is at least 3.68.
    const Rock small{4.5f, 4.0f, 4.6f, 1303};
    // One test for both rocks, so their shadow is laid in a single pass, and before the rocks,
    // which then cover the part under them.
    auto inside = [&](int x, int y) { return big.inside(x, y) || small.inside(x, y); };
    dropShadow(t, inside, 2, 2, 0.4f);
    drawRock(t, big, kRock);
    drawRock(t, small, kRock * 0.96f);
    finish(t, 1304, 0.02f, kRock);
}

void drawBush(Tile& t) {
    grassGround(t, 1401);
    const std::array<Blob, 5> blobs = {
        {{8.0f, 8.0f, 7.6f}, {20.0f, 10.0f, 9.0f}, {12.0f, 20.0f, 9.5f}, {23.0f, 22.0f, 7.5f}, {16.0f, 15.0f, 9.0f}}};
    dropShadow(
        t, [&](int x, int y) { return insideBlobs(blobs, x, y); }, 2, 2, 0.4f);
    const Col mid = rgb(54, 120, 44);
    drawFoliage(t, blobs, rgb(24, 66, 26), mid, rgb(112, 178, 72), 4, 1402);
    // Each berry also uses the pixel to its right and the one above, so x has to stay at 30 or
    // less and y at 1 or more.
    const std::array<std::array<int, 2>, 7> berries = {
        {{12, 11}, {21, 7}, {24, 17}, {10, 22}, {17, 19}, {27, 24}, {15, 27}}};
    for (const auto& b : berries) {
        t.at(b[0], b[1]) = rgb(206, 36, 48);
        t.at(b[0] + 1, b[1]) = rgb(150, 22, 34);
        t.at(b[0], b[1] - 1) = rgb(250, 130, 130);
    }
    t.base = mid;
}

void drawTree(Tile& t) {
    grassGround(t, 1501);
    const std::array<Blob, 6> blobs = {{{8.5f, 8.5f, 8.6f},
                                        {22.0f, 8.0f, 8.5f},
                                        {8.0f, 22.5f, 8.0f},
                                        {22.5f, 22.5f, 8.6f},
                                        {15.5f, 15.5f, 12.5f},
                                        {16.0f, 5.5f, 6.0f}}};
    dropShadow(
        t, [&](int x, int y) { return insideBlobs(blobs, x, y); }, 2, 3, 0.45f);
    const Col mid = rgb(40, 104, 50);
    drawFoliage(t, blobs, rgb(16, 52, 26), mid, rgb(98, 160, 72), 8, 1502);
    t.base = mid;
}

void drawPine(Tile& t) {
    grassGround(t, 1601);
    auto near = [](int x, int y, float cx, float cy, float r) {
        return std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) < r;
    };
    // Plain circles stand in for the stars and are smaller than the reach of the tips, 13.5
    // against 15.5 and 4.8 against 5.6, as the gaps between tips pull the outline inward.
    dropShadow(
        t, [&](int x, int y) { return near(x, y, 17.0f, 17.0f, 13.5f) || near(x, y, 5.5f, 5.5f, 4.8f); }, 2, 3, 0.45f);
    // The small tree goes first, so that the big one's branches lie over it where they meet.
    drawConifer(t, 5.5f, 5.5f, 5.6f, 2, 1603);
    drawConifer(t, 17.0f, 17.0f, 15.5f, 4, 1604);
    t.base = rgb(32, 88, 56);
}

void drawSwamp(Tile& t) {
    const Col mid = rgb(48, 68, 48);  // murky water
    forEach([&](int x, int y) {
        Col c = ramp(rgb(28, 40, 32), mid, rgb(70, 88, 56), fbm(float(x), float(y), 1701));
        const float scum = fbm(float(x), float(y), 1702);
        // The chance of weed grows from 0.2 at scum 0.7 to 1 at 0.9, so patches are loose at the
        // edge and closed in the middle.
        if (scum > 0.7f && rnd(x, y, 1704) < 0.2f + (scum - 0.7f) * 4.0f) {
            c = mix(rgb(96, 134, 44), rgb(130, 160, 60), rnd(x, y, 1706));  // duckweed
        }
        // The phase gains one full turn across the tile and three down it, so the sine's own
        // pattern continues into the next tile.
        const float s = std::sin(2.0f * kPi * float(3 * y + x) / float(kTile) + 5.0f * fbm(float(x), float(y), 1705));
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
            // The notch is a wedge opening downward: 2 pixels below the centre it spans less than
            // 1 pixel to either side.
            if (d >= p[2] || (dy > 0.0f && std::abs(dx) < dy * 0.5f)) {
                return;
            }
            t.at(x, y) = rgb(92, 160, 62) * (0.75f + 0.4f * domeLight(dx, dy, p[2]));
        });
    }
    // A flower on the first pad; its pixels are fixed, so they must move with that pad.
    t.at(22, 8) = rgb(246, 200, 226);
    t.at(23, 8) = rgb(252, 240, 150);
    t.at(22, 7) = rgb(236, 170, 206);
    // clumps of reeds with cattails
    const std::array<std::array<int, 2>, 3> reeds = {{{15, 16}, {4, 31}, {28, 4}}};
    for (const auto& r : reeds) {
        for (int k = -2; k <= 2; ++k) {
            const int len = 7 - std::abs(k);
            for (int h = 0; h < len; ++h) {
                // Integer division bends the blades outward in steps: for k = 2 the shift is 0, 0,
                // 1, 1, 2 as h grows, while the middle blade stays straight.
                const int x = r[0] + k + (k * h) / 4;
                t.at(x, r[1] - h) = mix(rgb(96, 120, 48), rgb(178, 200, 104), float(h) / float(len));
            }
            // Three of the five blades, k = -2, 0 and 2, carry a head, placed with the same lean
            // just above the tip.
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

void drawCliff(Tile& t) {
    const Col mid = rgb(70, 63, 60);
    forEach([&](int x, int y) {
        const Cell v = voronoi(x, y, 8, 1801, 0.95f);
        const float edge = v.d2 - v.d1;
        // each facet is a tilted plane
        const float nx = rnd(v.id, 0, 1802) - 0.5f, ny = rnd(v.id, 1, 1802) - 0.5f;
        // Light comes from the top left: with nx and ny both -0.5 the facet gets about 1.24, with
        // both 0.5 about 0.46. The last term adds a slight slope within it.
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
    finish(t, 1804, 0.05f, mid);
}

void drawMossStone(Tile& t) {
    const Col stone = rgb(128, 128, 120), moss = rgb(84, 124, 52);
    forEach([&](int x, int y) {
        const Cell v = voronoi(x, y, 16, 1901, 0.6f);
        const float edge = v.d2 - v.d1;
        const float m =
            0.6f * valueNoise(float(x), float(y), 8, 8, 1902) + 0.4f * valueNoise(float(x), float(y), 4, 4, 1906);
        Col c;
        if (edge < 1.5f) {
            c = (m > 0.45f) ? moss * 0.55f : rgb(58, 58, 54);
        } else {
            c = stone * (0.85f + 0.1f * rnd(v.id, 0, 1903)) * (0.75f + 0.45f * domeLight(v.dx, v.dy, 11.0f));
            if (m > 0.42f) {  // moss, thicker toward its middle
                // The weight is 0 at 0.42, where this branch starts, 0.5 at 0.46 and 1 from 0.5
                // on, so the moss fades in without a hard outline.
                const float a = smoothstep(0.42f, 0.5f, m);
                const Col mc = ramp(moss * 0.7f, moss, rgb(130, 170, 72), valueNoise(float(x), float(y), 2, 2, 1904));
                c = mix(c, mc, a);
            }
        }
        t.at(x, y) = c;
    });
    finish(t, 1905, 0.05f, rgb(96, 120, 70));
}

void drawCaveFloor(Tile& t) {
    const Col mid = rgb(78, 70, 64);
    forEach([&](int x, int y) {
        Col c = ramp(rgb(58, 52, 48), mid, rgb(98, 90, 82), fbm(float(x), float(y), 2001));
        const Cell v = voronoi(x, y, 16, 2002, 0.9f);
        // The second noise interrupts the crack lines; without it they would be drawn along the
        // whole pattern.
        if (v.d2 - v.d1 < 0.8f && fbm(float(x), float(y), 2003) > 0.4f) {
            c = rgb(36, 32, 30);  // cracks
        }
        t.at(x, y) = c;
    });
    grain(t, 2004, 0.07f);
    scatterPebbles(t, 2005, 10, [](int) { return rgb(118, 108, 98); });
    t.base = mid;
}

}  // namespace tileset
