/*
 * Turns a cell's place into one number and walks the variations' running sum of shares until it
 * passes that number's part of the total.
 */
#include "core/stamp_variations.h"

#include <cmath>

#include "core/place_number.h"

namespace quelt {
namespace {

// Keeps the choice of a variation apart from the other choices fixed by place.
constexpr uint64_t VariationSalt = 0x5354414d50ULL;

// A single NaN or infinity would otherwise spoil the sum for every variation.
double Share(double probability) { return std::isfinite(probability) && probability > 0 ? probability : 0.0; }

}  // namespace

std::size_t ChooseVariation(const StampVariations& variations, CellPlace at) {
    const double number = PlaceNumber(at.column, at.row, VariationSalt);
    double total = 0;
    for (const StampVariation& v : variations) total += Share(v.probability);
    if (total <= 0) return static_cast<std::size_t>(number * static_cast<double>(variations.size()));
    // Shares 1, 0, 3 and number 0.5 give reach 2: not below 1, but below 4, so index 2.
    const double reach = number * total;
    double upTo = 0;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < variations.size(); ++i) {
        const double share = Share(variations[i].probability);
        if (share <= 0) continue;
        // Set before the test, so the last variation with a share stands if rounding keeps the sum
        // from passing `reach`.
        chosen = i;
        upTo += share;
        if (reach < upTo) break;
    }
    return chosen;
}

}  // namespace quelt
