// Structure tiles: brick wall, stone wall, wood floor, log wall, roof tiles,
// door, window, carpet, marble floor and metal grate.
#include <array>
#include <cmath>

#include "tile_families.h"

namespace tileset {
namespace {

// Planks: a tone per plank and a wavy grain along x.
Col woodGrain(int x, int y, Col wood, uint32_t seed, int plank) {
    const float tone = 0.88f + 0.2f * rnd(plank, 0, seed);
    const float warp = 3.0f * valueNoise(float(x), float(y), 16, 4, seed + 1);
    // The sine repeats about every 2.6 pixels across the grain; warp bends the lines by up to 3
    // pixels, and the plank term shifts the phase so that lines don't run straight on into the
    // next board.
    const float g = std::sin((float(y) + warp) * 2.4f + float(plank) * 1.7f);
    const float fine = valueNoise(float(x), float(y), 2, 1, seed + 2);
    return wood * tone * (0.95f + 0.07f * g + 0.06f * fine);
}

}  // namespace

void drawBrick(Tile& t) {
    const Col brick = rgb(160, 64, 46), mortar = rgb(178, 170, 156);
    forEach([&](int x, int y) {
        const int course = y / 8, yy = y % 8;
        const int shifted = x + (course % 2) * 8;
        const int xx = shifted % 16;
        if (yy == 7 || xx == 15) {
            t.at(x, y) = mortar * (0.9f + 0.15f * rnd(x, y, 2101));
            return;
        }
        // Modulo 2 joins the brick cut by the tile edge: in course 1, x = 0 gives shifted 8 and x
        // = 31 gives 39, whose brick numbers 0 and 2 both become id 4, so both halves share a
        // tone.
        const int id = course * 4 + (shifted / 16) % 2;
        const float tone = rnd(id, 0, 2102);
        Col c = mix(brick, tone > 0.5f ? rgb(180, 86, 52) : rgb(128, 48, 40), std::abs(tone - 0.5f) * 1.2f);
        c = c * (0.9f + 0.18f * fbm(float(x), float(y), 2103));
        c = bevel(c, yy == 0, yy == 6 || xx == 14, 1.12f, 0.82f);
        t.at(x, y) = c;
    });
    finish(t, 2104, 0.05f, brick);
}

void drawStoneWall(Tile& t) {
    const Col stone = rgb(132, 132, 136);
    // course top rows and the x positions where blocks end (mortar column)
    const std::array<int, 3> tops = {0, 11, 21};
    const std::array<std::array<int, 2>, 3> joints = {{{13, 31}, {5, 21}, {10, 26}}};
    forEach([&](int x, int y) {
        // These row limits repeat the values in tops, so a change to a course height has to be
        // made in both places. The bottoms come out as 10, 20 and 31, each a mortar row.
        const int course = y >= 21 ? 2 : (y >= 11 ? 1 : 0);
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
            left = j[1] + 1 - kTile;  // block wrapping around the tile edge
            right = j[0] - 1;
            id = course * 2;
        }
        // Pixels right of the second joint move one tile left, into the same range as the rest of
        // their block. In course 1 that block runs from -10 to 4, so x = 22 becomes -10 and is
        // found as the left edge; without this the wrapped block would lose its edge there.
        const int lx = (x > j[1]) ? x - kTile : x;
        const float tone = 0.86f + 0.22f * rnd(id, 0, 2201);
        Col c = mix(stone, rgb(140, 132, 120), rnd(id, 1, 2202) * 0.7f) * tone;
        c = c * (0.86f + 0.26f * fbm(float(x), float(y), 2203));
        c = bevel(c, y == tops[size_t(course)] || lx == left, y == bottom - 1 || lx == right, 1.18f, 0.78f);
        t.at(x, y) = c;
    });
    finish(t, 2204, 0.05f, stone);
}

void drawWoodFloor(Tile& t) {
    const Col wood = rgb(166, 112, 62);
    const std::array<int, 4> joint = {20, 8, 28, 14};  // end joint per plank row
    forEach([&](int x, int y) {
        const int row = y / 8, yy = y % 8;
        if (yy == 7 || x == joint[size_t(row)]) {
            t.at(x, y) = rgb(84, 52, 28);
            return;
        }
        const int plank = row * 2 + (x > joint[size_t(row)] ? 1 : 0);
        Col c = woodGrain(x, y, wood, 2301, plank);
        c = bevel(c, yy == 0, yy == 6, 1.1f, 0.86f);
        t.at(x, y) = c;
    });
    // a couple of knots
    t.blend(26, 11, rgb(96, 58, 30), 0.8f);
    t.blend(27, 11, rgb(110, 68, 36), 0.6f);
    t.blend(6, 27, rgb(96, 58, 30), 0.8f);
    t.blend(5, 27, rgb(110, 68, 36), 0.6f);
    finish(t, 2302, 0.03f, wood);
}

void drawLogWall(Tile& t) {
    const Col wood = rgb(130, 86, 48);
    forEach([&](int x, int y) {
        const int log = y / 8, yy = y % 8;
        const float v = (float(yy) + 0.5f) / 8.0f;
        const float round = std::sin(kPi * v);  // cylinder profile
        const float bark = valueNoise(float(x), float(y), 4, 1, 2401 + uint32_t(log));
        // The v test lights the upper half of the log: rows 3 and 4 both have round near 0.98, but
        // row 3 comes to about 1.12 and row 4 to 1.00 before bark is applied.
        Col c = wood * (0.45f + 0.6f * round + (v < 0.5f ? 0.08f : -0.04f)) * (0.86f + 0.26f * bark);
        if (yy == 7) {
            c = rgb(40, 26, 16);
        }
        t.at(x, y) = c;
    });
    // The grain goes on before the knots, so these keep their exact colours.
    grain(t, 2402, 0.06f);
    // knots
    const std::array<std::array<int, 2>, 3> knots = {{{22, 3}, {9, 12}, {26, 27}}};
    for (const auto& k : knots) {
        t.at(k[0], k[1]) = rgb(64, 40, 22);
        t.at(k[0] + 1, k[1]) = rgb(80, 50, 28);
    }
    t.base = wood;
}

void drawRoof(Tile& t) {
    const Col tile = rgb(178, 74, 50);
    // Fish-scale shingles 8 pixels wide in rows 8 apart, alternate rows offset
    // by 4; each scale's round lower edge overlaps the row below. The pattern
    // is shifted down by 3 pixels so that y=2 falls in the middle of a scale.
    auto ext = [](int xx) {
        const float u = (float(xx) + 0.5f - 4.0f) / 4.0f;
        return 4.0f * std::sqrt(std::max(0.0f, 1.0f - u * u));
    };
    forEach([&](int x, int y) {
        const int sy = wrap(y + 3);
        int row = sy / 8;
        float yy = float(sy % 8) + 0.5f;
        int xx = (x + (row % 2) * 4) % 8;
        // Row 0 takes row 3 as the one above, so the overlap carries on over the tile's edge; the
        // even number of rows keeps the offset alternating there.
        const int rowAbove = (row + 3) % 4;
        const int xxAbove = (x + (rowAbove % 2) * 4) % 8;
        float shadow = 9.0f;
        // A covered pixel is handed to the scale above and measured 8 further down. At sy = 8, yy
        // is 0.5, less than the smallest overhang, so that whole pixel row moves to row 0 with yy
        // = 8.5. Its shadow stays at 9, beyond the 1.5 limit, since a scale casts none on itself.
        if (yy < ext(xxAbove)) {  // covered by the overhanging scale above
            row = rowAbove;
            xx = xxAbove;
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
    finish(t, 2502, 0.05f, tile);
}

void drawDoor(Tile& t) {
    const Col wood = rgb(128, 82, 44);
    forEach([&](int x, int y) {
        const int plank = x / 8, xx = x % 8;
        Col c = woodGrain(y, x, wood, 2601, plank);  // swapped axes: the grain runs vertically
        // planks with a gap between them
        c = (xx == 7) ? rgb(60, 36, 20) : bevel(c, xx == 0, xx == 6, 1.1f, 0.85f);
        if (y == 0 || x == 0) {
            c = c * 0.7f;  // frame shadow
        }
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
        // Starting at 3 with steps of 8 puts a rivet in the middle of each plank: x = 3, 11, 19
        // and 27.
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
    finish(t, 2602, 0.03f, wood);
}

void drawWindow(Tile& t) {
    const Col frame = rgb(112, 74, 42), glass = rgb(112, 164, 206);
    forEach([&](int x, int y) {
        const bool border = x < 2 || x > 29 || y < 2 || y > 29;
        const bool mullion = x == 15 || x == 16 || y == 15 || y == 16;
        if (border || mullion) {
            Col c = frame * (0.9f + 0.15f * rnd(x, y, 2701));
            c = bevel(c, x == 0 || y == 0 || x == 17 || y == 17, x == 31 || y == 31 || x == 14 || y == 14, 1.15f,
                      0.75f);
            t.at(x, y) = c;
            return;
        }
        // Each pane is 13 pixels wide and high, so lx and ly run from 0 to 12 in all four, and the
        // panes get the same shading and reflection.
        const int lx = x < 15 ? x - 2 : x - 17;
        const int ly = y < 15 ? y - 2 : y - 17;
        Col c = mix(glass * 1.06f, glass * 0.8f, float(ly) / 13.0f);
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

void drawCarpet(Tile& t) {
    const Col red = rgb(150, 32, 44), gold = rgb(214, 170, 72), dark = rgb(98, 18, 32);
    forEach([&](int x, int y) {
        Col c = red * (0.92f + 0.12f * ((x + y) % 2 ? 1.0f : 0.0f) * rnd(x, y, 2801));  // weave
        // wrap comes before the modulo because x - y can be negative: -3 becomes 29 and then 13.
        // As 16 divides the tile size, the pattern meets at the edges.
        const int a = wrap(x + y) % 16, b = wrap(x - y) % 16;
        // distance to the nearest diamond centre in the 16-pixel lattice
        const int m = std::min(a, 16 - a);
        const int n = std::min(b, 16 - b);
        // The larger of the two diagonal distances equals the steps across plus the steps down
        // from the centre: pixel (3,1) has a = 4 and b = 2, which gives 4.
        const int manhattan = std::max(m, n);
        if (a == 8 || b == 8) {
            c = gold;
        } else if (manhattan == 6) {
            c = dark;
        } else if (manhattan <= 1 && ((x + y) % 2 == 0)) {
            // x + y has the same parity as the distance, so this even case within 1 is the centre
            // pixel alone; its four neighbours fall to the next branch.
            c = gold * 0.95f;
        } else if (manhattan <= 1) {
            c = rgb(40, 70, 130);
        }
        t.at(x, y) = c;
    });
    finish(t, 2802, 0.04f, red);
}

void drawMarble(Tile& t) {
    const Col marble = rgb(226, 224, 218);
    forEach([&](int x, int y) {
        const int lx = x % 16, ly = y % 16;
        if (lx == 15 || ly == 15) {
            t.at(x, y) = rgb(150, 146, 140);
            return;
        }
        const int slab = (x / 16) + 2 * (y / 16);
        // Each slab gets its own vein direction and noise seed. The phase isn't periodic over the
        // tile and needn't be, because the grout at 15 and 31 separates the slabs.
        const float ang = 0.5f + 1.3f * float(slab);
        const float phase = (float(x) * std::cos(ang) + float(y) * std::sin(ang)) * 0.28f +
                            5.0f * fbm(float(x), float(y), 2901 + uint32_t(slab));
        const float vein = std::abs(std::sin(phase));
        Col c = marble * (0.95f + 0.06f * fbm(float(x), float(y), 2905));
        // Veins follow the zeros of the sine. The edges are given high to low so that the weight
        // rises as vein falls towards 0: a dark core below 0.16 and, with the next line, a paler
        // halo out to 0.4.
        c = mix(c, rgb(132, 132, 146), 0.75f * smoothstep(0.16f, 0.0f, vein));
        c = mix(c, rgb(190, 190, 200), 0.45f * smoothstep(0.4f, 0.16f, vein));
        c = bevel(c, lx == 0 || ly == 0, lx == 14 || ly == 14, 1.04f, 0.9f);
        t.at(x, y) = c;
    });
    finish(t, 2906, 0.015f, marble);
}

void drawGrate(Tile& t) {
    const Col steel = rgb(120, 126, 134);
    forEach([&](int x, int y) {
        // Each 8-pixel cell has a 4 by 4 hole at its lower right, so row 3 and column 3 border the
        // cell's own hole, while row 0 and column 0 border the holes of the cells above and to the
        // left.
        const int lx = x % 8, ly = y % 8;
        Col c;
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
    finish(t, 3002, 0.03f, steel * 0.92f);  // bars, slightly dimmed by the holes
}

}  // namespace tileset
