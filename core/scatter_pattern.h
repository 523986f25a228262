#pragma once

#include <cstdint>
#include <vector>

namespace quelt {

// A blue-noise threshold pattern: a square of Period x Period cells, each
// with its own rank 0..Period² - 1, tiled over the plane. The cells whose
// rank is below any k are spread evenly, with no two close where they can be
// apart, for every k at once, so one threshold scatters a share of the cells
// without clumps and without a visible repeat inside the period. Made once,
// the same on every run, by void and cluster (Ulichney): each rank goes to
// the cell farthest from those ranked before it, distance measured by a
// Gaussian of the wrapped offset.
class ScatterPattern {
public:
    static constexpr int Period = 64;
    static constexpr int Cells = Period * Period;

    // The one pattern, made on first use.
    static const ScatterPattern& Get();

    int Rank(int column, int row) const { return rank_[Index(column, row)]; }
    // The cell's place in [0, 1): (rank + 1/2) / Cells, so a share s of the
    // cells has a threshold below s.
    double Threshold(int column, int row) const { return (Rank(column, row) + 0.5) / Cells; }

private:
    ScatterPattern();
    static std::size_t Index(int column, int row) {
        const auto wrap = [](int v) { return static_cast<std::size_t>(((v % Period) + Period) % Period); };
        return wrap(column) + wrap(row) * Period;
    }

    std::vector<uint16_t> rank_;
};

}  // namespace quelt
