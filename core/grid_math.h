#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace quelt {

// Whether a value lies in the range of the signed 16-bit fields (map cells,
// editor state, SnapToGrid and GridToPixel results): -32768..32767.
constexpr bool FitsInt16(double value) {
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4). NaN and infinities come back unchanged.
double RoundHalfToEven(double value);

// Snaps a pixel coordinate to the grid: round half to even, divide by size
// truncating toward zero, multiply by size. The intermediates are 32-bit; only
// the result is narrowed to 16 bits. SnapToGrid(47, 32) = 32, (-40, 32) = -32.
// Throws std::overflow_error when a step does not fit (a non-finite value, a
// rounded value outside 32 bits, or a result outside 16 bits) and
// std::domain_error for size 0.
int16_t SnapToGrid(double value, int16_t size);

// value * size, rounded half to even and narrowed to 16 bits; same failures.
int16_t GridToPixel(double value, int16_t size);

// The same arithmetic for callers that must not fail (mouse positions from
// far outside a window): nullopt wherever the throwing form would throw.
std::optional<int16_t> TrySnapToGrid(double value, int16_t size);
std::optional<int16_t> TryGridToPixel(double value, int16_t size);

}  // namespace quelt
