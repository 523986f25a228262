#include "core/scatter_pattern.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace quelt {
namespace {

constexpr int N = ScatterPattern::Period;
constexpr int Cells = ScatterPattern::Cells;
// The Gaussian's width in cells. Narrower keeps more draws of a share apart
// from each other but lines them up on diagonals that show; wider (the
// usual 1.5) lets a quarter of the cells touch more often than half as
// often as independent draws do.
constexpr double Sigma = 1.3;

// Energies are whole numbers (the Gaussian scaled by 2^24) so that sums and
// ties come out the same on every machine.
class Energy {
public:
    Energy() : weight_(Cells), energy_(Cells, 0) {
        for (int dy = 0; dy < N; ++dy) {
            for (int dx = 0; dx < N; ++dx) {
                const int wx = std::min(dx, N - dx);
                const int wy = std::min(dy, N - dy);
                const double w = std::exp(-(wx * wx + wy * wy) / (2 * Sigma * Sigma));
                weight_[static_cast<std::size_t>(dx + dy * N)] = static_cast<int64_t>(std::llround(w * (1 << 24)));
            }
        }
    }

    // Adds (sign 1) or takes away (-1) the Gaussian around cell `at`.
    void Change(int at, int sign) {
        const int ax = at % N;
        const int ay = at / N;
        static_assert((N & (N - 1)) == 0, "offsets wrap by a mask");
        for (int y = 0; y < N; ++y) {
            const int dy = (y - ay) & (N - 1);
            const int64_t* row = &weight_[static_cast<std::size_t>(dy * N)];
            int64_t* out = &energy_[static_cast<std::size_t>(y * N)];
            for (int x = 0; x < N; ++x) out[x] += sign * row[(x - ax) & (N - 1)];
        }
    }

    // The set cell in the tightest cluster (highest energy) or the unset
    // cell in the largest void (lowest); the first in storage order on a tie.
    int Tightest(const std::vector<char>& set) const { return Find(set, true); }
    int Largest(const std::vector<char>& set) const { return Find(set, false); }

private:
    int Find(const std::vector<char>& set, bool among) const {
        int best = -1;
        for (int i = 0; i < Cells; ++i) {
            if ((set[static_cast<std::size_t>(i)] != 0) != among) continue;
            const int64_t e = energy_[static_cast<std::size_t>(i)];
            if (best < 0 || (among ? e > energy_[static_cast<std::size_t>(best)] : e < energy_[static_cast<std::size_t>(best)]))
                best = i;
        }
        return best;
    }

    std::vector<int64_t> weight_;  // by wrapped offset dx + dy * N
    std::vector<int64_t> energy_;
};

// A fixed stream of numbers for the starting points (SplitMix64).
uint64_t Next(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

const ScatterPattern& ScatterPattern::Get() {
    static const ScatterPattern pattern;
    return pattern;
}

ScatterPattern::ScatterPattern() : rank_(Cells, 0) {
    // A tenth of the cells set at fixed random places, then moved from the
    // tightest cluster to the largest void until no move is left.
    std::vector<char> start(Cells, 0);
    Energy energy;
    int points = 0;
    uint64_t seed = 0x5175656c74ULL;
    while (points < Cells / 10) {
        const int at = static_cast<int>(Next(seed) % Cells);
        if (start[static_cast<std::size_t>(at)]) continue;
        start[static_cast<std::size_t>(at)] = 1;
        energy.Change(at, 1);
        ++points;
    }
    for (int moves = 0; moves < Cells; ++moves) {
        const int cluster = energy.Tightest(start);
        start[static_cast<std::size_t>(cluster)] = 0;
        energy.Change(cluster, -1);
        const int gap = energy.Largest(start);
        start[static_cast<std::size_t>(gap)] = 1;
        energy.Change(gap, 1);
        if (gap == cluster) break;
    }

    // Ranks below the start's count: take the tightest cluster away, last
    // rank first, from a copy.
    {
        std::vector<char> set = start;
        Energy down = energy;
        for (int r = points - 1; r >= 0; --r) {
            const int cluster = down.Tightest(set);
            set[static_cast<std::size_t>(cluster)] = 0;
            down.Change(cluster, -1);
            rank_[static_cast<std::size_t>(cluster)] = static_cast<uint16_t>(r);
        }
    }
    // The ranks above: fill the largest void, one rank at a time. (The
    // Gaussian of the unset cells is the whole sum less that of the set, so
    // its tightest cluster is this same cell past half.)
    std::vector<char> set = start;
    for (int r = points; r < Cells; ++r) {
        const int gap = energy.Largest(set);
        set[static_cast<std::size_t>(gap)] = 1;
        energy.Change(gap, 1);
        rank_[static_cast<std::size_t>(gap)] = static_cast<uint16_t>(r);
    }
}

}  // namespace quelt
