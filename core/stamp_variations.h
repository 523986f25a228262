#pragma once

#include <cstddef>
#include <vector>

#include "core/map_edits.h"

namespace quelt {

// One of the stamps a stamp slot keeps, and how often it is chosen.
struct StampVariation {
    Stamp stamp;
    double probability = 1.0;
};
using StampVariations = std::vector<StampVariation>;

// The variation that a press at `at` paints: chosen by a number that only
// the cell fixes, weighted by the variations' probabilities, so the same
// place gives the same variation in every run. Variations of probability 0
// are chosen only when all of them have 0 (then alike). `variations` must
// not be empty.
std::size_t ChooseVariation(const StampVariations& variations, CellPlace at);

}  // namespace quelt
