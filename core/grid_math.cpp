/*
 * Converts between pixels and grid positions in 16-bit results, rounding halves to even first. The
 * Try functions return nothing when a result does not fit, and SnapToGrid and GridToPixel turn
 * that into an overflow_error through OrThrow.
 */
#include "grid_math.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace quelt {
namespace {

template <typename Int>
std::optional<Int> ToInteger(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Tested before the cast, which is undefined for a value out of range. The limits of int32_t
    // are exact as doubles.
    if (value < static_cast<double>(std::numeric_limits<Int>::min()) ||
        value > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(value);
}

std::optional<int16_t> Narrow16(int64_t value) {
    if (!FitsInt16(static_cast<double>(value))) return std::nullopt;
    return static_cast<int16_t>(value);
}

int16_t OrThrow(std::optional<int16_t> result, const char* what) {
    if (!result) throw std::overflow_error(what);
    return *result;
}

}  // namespace

double RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5) return floor;
    if (fraction > 0.5) return floor + 1.0;
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::optional<int16_t> TrySnapToGrid(double value, int16_t size) {
    // Throws even from the Try form, since no value can be snapped to a grid of 0.
    if (size == 0) throw std::domain_error("SnapToGrid: grid size 0");
    const std::optional<int32_t> rounded = ToInteger<int32_t>(RoundHalfToEven(value));
    if (!rounded) return std::nullopt;
    // With size 32, 47.5 rounds to 48 and snaps to 32, while -40 snaps to -32.
    const int32_t cells = *rounded / size;  // truncates toward zero
    return Narrow16(static_cast<int64_t>(cells) * size);
}

std::optional<int16_t> TryGridToPixel(double value, int16_t size) {
    // Rounds after multiplying, so fractions of a cell count: 1.5 cells of 32 give 48.
    const std::optional<int64_t> product = ToInteger<int32_t>(RoundHalfToEven(value * size));
    if (!product) return std::nullopt;
    return Narrow16(*product);
}

int16_t SnapToGrid(double value, int16_t size) { return OrThrow(TrySnapToGrid(value, size), "SnapToGrid: overflow"); }

int16_t GridToPixel(double value, int16_t size) {
    return OrThrow(TryGridToPixel(value, size), "GridToPixel: overflow");
}

}  // namespace quelt
