// Terrain tiles: grass, flowers, water, deep water, sand, dirt path, mud,
// snow, ice and lava.
#include <array>
#include <cmath>

#include "tile_families.h"

namespace tileset {

namespace {

const Col kGrass = rgb(74, 146, 52);

void waterSurface(Tile& t, Col deep, Col mid, Col hi, uint32_t seed, float threshold) {
    forEach([&](int x, int y) {
        const float n = fbm(float(x), float(y), seed);
        Col c = ramp(deep, mid, mid * 1.08f, n);
        // 4 * y + x makes four whole waves down the tile and one across, so the phase differs by a
        // multiple of 2 pi between opposite edges and the crests meet. The noise term repeats with
        // the tile and bends them.
        const float phase = 2.0f * kPi * float(4 * y + x) / float(kTile) + 5.0f * fbm(float(x), float(y), seed + 9);
        const float s = std::sin(phase);
        const float gate = valueNoise(float(x), float(y), 8, 4, seed + 13);
        // A higher threshold gives thinner crests: 0.86 keeps about 17 percent of each wave and
        // 0.93 about 12. gate then breaks the lines up; a crest that fails it keeps the plain
        // colour.
        if (s > threshold && gate > 0.45f) {
            c = mix(c, hi, 0.75f);
        } else if (s < -0.85f) {
            c = c * 0.9f;
        }
        t.at(x, y) = c;
    });
    grain(t, seed + 21, 0.025f);
}
}  // namespace

void grassGround(Tile& t, uint32_t seed) {
    const Col dark = rgb(50, 112, 40), light = rgb(108, 172, 64);
    forEach([&](int x, int y) { t.at(x, y) = ramp(dark, kGrass, light, fbm(float(x), float(y), seed)); });
    grain(t, seed + 5, 0.05f);
    Rng r(seed);
    for (int i = 0; i < 110; ++i) {  // short blades: light tip over a dark root
        const int x = r.coordinate(), y = r.coordinate();
        t.blend(x, y, rgb(130, 190, 80), 0.55f);
        t.blend(x, y + 1, rgb(40, 92, 32), 0.45f);
    }
}

void drawGrass(Tile& t) {
    grassGround(t, 101);
    t.base = kGrass;
}

void drawFlowers(Tile& t) {
    grassGround(t, 202);
    // A different seed from the ground's 202: with the same one the tufts would start on the very
    // coordinates the grass blades used.
    Rng r(203);
    // keep the top-left sample area plain grass
    auto nearSample = [](int x, int y) {
        // The smaller of the two wrapped differences is the distance around the tile: x = 31 gives
        // 28 and 4, so it counts as 4 from column 3 and falls within the protected square.
        const int dx = std::min(wrap(x - 3), wrap(3 - x)), dy = std::min(wrap(y - 2), wrap(2 - y));
        return dx < 5 && dy < 5;
    };
    // tall grass tufts: three blades fanning out, dark at the root
    for (int i = 0; i < 22; ++i) {
        const int x = r.coordinate(), y = r.coordinate();
        if (nearSample(x, y - 2)) {
            continue;
        }
        for (int b = -1; b <= 1; ++b) {
            const int len = (b == 0) ? 5 : 4;
            for (int h = 0; h < len; ++h) {
                const Col c = mix(rgb(34, 84, 28), rgb(150, 204, 90), float(h) / float(len - 1));
                // The division truncates towards zero, so the outer blades lean evenly to both
                // sides: for h = 0..3 the offsets are 0, 1, 1, 2 and their negatives.
                t.at(x + b * (h + 1) / 2, y - h) = c;
            }
        }
    }
    const std::array<Col, 5> petals = {rgb(248, 248, 242), rgb(232, 64, 80), rgb(252, 206, 56), rgb(170, 116, 240),
                                       rgb(250, 136, 190)};
    int placed = 0;
    // placed rises just when a flower is drawn, so skipped spots don't disturb the petal cycle,
    // and the limit of 400 tries ends the loop even if fewer than 14 find a place.
    for (int tries = 0; tries < 400 && placed < 14; ++tries) {
        const int x = r.coordinate(), y = r.coordinate();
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
        // Of the five petal colours just the yellow passes this test; it gets an orange centre, as
        // the usual yellow one would hardly show.
        t.at(x, y) = (p.g > 200.0f && p.r > 240.0f && p.b < 100.0f) ? rgb(200, 110, 30) : rgb(252, 222, 80);
        ++placed;
    }
    t.base = kGrass;
}

void drawWater(Tile& t) {
    const Col mid = rgb(52, 116, 196);
    waterSurface(t, rgb(36, 88, 168), mid, rgb(160, 206, 244), 301, 0.86f);
    t.base = mid;
}

void drawDeepWater(Tile& t) {
    const Col mid = rgb(26, 58, 132);
    waterSurface(t, rgb(16, 38, 100), mid, rgb(70, 112, 190), 401, 0.93f);
    t.base = mid;
}

void drawSand(Tile& t) {
    const Col mid = rgb(222, 196, 132);
    forEach([&](int x, int y) {
        const float n = fbm(float(x), float(y), 501);
        // x + 3 * y over 16 gives two whole waves across and six down, so the ripples meet at the
        // edges; they change the brightness by 5 percent at most.
        const float ripple = std::sin(2.0f * kPi * float(x + 3 * y) / 16.0f + 4.0f * fbm(float(x), float(y), 502));
        Col c = ramp(rgb(200, 172, 110), mid, rgb(236, 214, 156), n);
        c = c * (1.0f + 0.05f * ripple);
        t.at(x, y) = c;
    });
    grain(t, 503, 0.04f);
    Rng r(504);
    for (int i = 0; i < 40; ++i) {
        const int x = r.coordinate(), y = r.coordinate();
        t.at(x, y) = (i % 3 == 0) ? rgb(246, 234, 196) : rgb(176, 146, 94);
    }
    t.base = mid;
}

void drawDirt(Tile& t) {
    const Col mid = rgb(142, 100, 62);
    forEach([&](int x, int y) {
        t.at(x, y) = ramp(rgb(112, 76, 46), mid, rgb(166, 124, 80), fbm(float(x), float(y), 601));
    });
    grain(t, 602, 0.07f);
    scatterPebbles(t, 603, 14, [](int i) { return (i % 2) ? rgb(168, 150, 124) : rgb(126, 108, 90); });
    t.base = mid;
}

void drawMud(Tile& t) {
    const Col mid = rgb(92, 66, 42);
    forEach([&](int x, int y) {
        Col c = ramp(rgb(68, 48, 30), mid, rgb(112, 82, 54), fbm(float(x), float(y), 701));
        const float wet = fbm(float(x), float(y), 702);
        if (wet > 0.62f) {  // puddles reflecting the sky
            c = mix(rgb(54, 42, 32), rgb(82, 70, 58), valueNoise(float(x), float(y), 8, 2, 703));
            // Glints need more wetness than the puddle itself, which keeps them off its outer rim,
            // and then appear on about 8 percent of those pixels.
            if (wet > 0.66f && rnd(x, y, 704) > 0.92f) {
                c = rgb(150, 150, 150);  // glint
            }
        } else if (wet > 0.57f) {
            c = c * 0.72f;  // wet rim
        }
        t.at(x, y) = c;
    });
    finish(t, 705, 0.05f, mid);
}

void drawSnow(Tile& t) {
    const Col mid = rgb(232, 238, 248);
    forEach([&](int x, int y) {
        const float n = fbm(float(x), float(y), 801);
        Col c = ramp(rgb(196, 208, 230), mid, rgb(250, 252, 255), n);
        // soft drift shadows
        const float drift =
            std::sin(2.0f * kPi * float(x + 2 * y) / float(kTile) + 6.0f * fbm(float(x), float(y), 802));
        if (drift > 0.9f) {
            c = c * 0.93f;
        }
        t.at(x, y) = c;
    });
    grain(t, 803, 0.015f);
    Rng r(804);
    for (int i = 0; i < 18; ++i) {
        // (coordinates drawn one per statement: argument order is unspecified)
        const int sx = r.coordinate(), sy = r.coordinate();
        t.at(sx, sy) = rgb(255, 255, 255);
        const int dx = r.coordinate(), dy = r.coordinate();
        t.blend(dx, dy, rgb(170, 186, 214), 0.6f);
    }
    t.base = mid;
}

void drawIce(Tile& t) {
    const Col mid = rgb(168, 214, 238);
    forEach([&](int x, int y) {
        Col c = ramp(rgb(138, 192, 226), mid, rgb(200, 232, 248), fbm(float(x), float(y), 901));
        const Cell v = voronoi(x, y, 16, 902, 0.9f);
        // d2 - d1 is 0 where two feature points are equally near, so small values trace the
        // borders between cells. Going straight from one point towards the other it changes by 2
        // per pixel, which makes the crack about 0.9 pixels wide there, with the darker band on
        // both sides of it.
        if (v.d2 - v.d1 < 0.9f) {
            c = mix(c, rgb(236, 248, 255), 0.7f);  // cracks
        } else if (v.d2 - v.d1 < 1.8f) {
            c = c * 0.92f;
        }
        const int diag = wrap(x - y);
        if (diag >= 10 && diag <= 12) {
            c = mix(c, rgb(240, 250, 255), 0.45f);  // sheen
        } else if (diag == 21) {
            c = mix(c, rgb(240, 250, 255), 0.3f);
        }
        t.at(x, y) = c;
    });
    finish(t, 903, 0.015f, mid);
}

void drawLava(Tile& t) {
    const Col red = rgb(196, 48, 12), orange = rgb(240, 112, 22), yellow = rgb(255, 218, 96);
    forEach([&](int x, int y) {
        // swirling hot streaks over a red-orange flow
        const float swirl =
            std::sin(2.0f * kPi * float(x + 2 * y) / float(kTile) + 7.0f * fbm(float(x), float(y), 1001));
        const float heat = 0.5f + 0.5f * swirl;
        // Cubing pulls middling heat down towards red and saves yellow for the peaks: heat 0.5
        // gives 0.34, while heat 1 gives 1.
        Col c = ramp(red, orange, yellow, clamp01(0.25f + 0.75f * std::pow(heat, 3.0f)));
        const float crust =
            0.55f * valueNoise(float(x), float(y), 8, 8, 1002) + 0.45f * valueNoise(float(x), float(y), 4, 4, 1005);
        // Tested from high to low, so from the outside in a patch passes through glow, rim and
        // crust; in another order the widest test, above 0.625, would swallow the others.
        if (crust > 0.68f) {
            c = mix(rgb(62, 30, 24), rgb(100, 50, 34), valueNoise(float(x), float(y), 2, 2, 1003));
        } else if (crust > 0.655f) {
            c = mix(c, rgb(110, 24, 8), 0.6f);  // cooling rim
        } else if (crust > 0.625f) {
            c = mix(c, yellow, 0.55f);  // glow right around the crust
        }
        t.at(x, y) = c;
    });
    finish(t, 1004, 0.04f, rgb(218, 82, 18));
}

}  // namespace tileset
