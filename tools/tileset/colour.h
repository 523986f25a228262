// Colours of the tileset generator: RGB in floats from 0 to 255, mixed and
// shaded freely and only rounded to bytes when the image is written.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tileset {

constexpr float kPi = 3.14159265358979f;

struct Col {
    float r, g, b;
};

inline Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Col operator*(Col a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Col mix(Col a, Col b, float t) { return a * (1.0f - t) + b * t; }
inline Col rgb(int r, int g, int b) { return {float(r), float(g), float(b)}; }

inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
inline float smoothstep(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Three-stop ramp for noise values in [0,1].
inline Col ramp(Col lo, Col mid, Col hi, float t) {
    return t < 0.5f ? mix(lo, mid, t * 2.0f) : mix(mid, hi, (t - 0.5f) * 2.0f);
}

// "#rrggbb", as Tiled writes a colour.
inline std::string Hex(Col c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(c.r)), int(std::lround(c.g)),
                  int(std::lround(c.b)));
    return text;
}

}  // namespace tileset
