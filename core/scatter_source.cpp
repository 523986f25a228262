#include "core/scatter_source.h"

#include <algorithm>
#include <cmath>

#include "core/scatter_pattern.h"

namespace quelt {
namespace {

bool Keeps(const MapCell& cell) { return cell.Used <= 0; }

// One ticket per tile and one for every empty cell, their weights summed.
std::vector<ScatterTicket> Merged(const std::vector<ScatterTicket>& tickets) {
    std::vector<ScatterTicket> merged;
    for (const ScatterTicket& ticket : tickets) {
        const double weight = std::isfinite(ticket.weight) && ticket.weight > 0 ? ticket.weight : 0.0;
        const MapCell cell = Keeps(ticket.cell) ? EmptyCell : ticket.cell;
        const auto same = std::find_if(merged.begin(), merged.end(),
                                       [&cell](const ScatterTicket& t) { return t.cell == cell; });
        if (same == merged.end()) merged.push_back({cell, weight});
        else same->weight += weight;
    }
    return merged;
}

// Where the source lies over the pattern: a mix of its tickets, so that two
// sources scattered over the same cells do not pick the same cells.
uint64_t SourceHash(const std::vector<ScatterTicket>& ordered) {
    uint64_t h = 0xcbf29ce484222325ULL;
    const auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 0x100000001b3ULL;
    };
    for (const ScatterTicket& t : ordered) {
        mix(static_cast<uint16_t>(t.cell.TileX));
        mix(static_cast<uint16_t>(t.cell.TileY));
        mix(static_cast<uint16_t>(t.cell.Used));
        mix(static_cast<uint64_t>(std::llround(t.weight * 1e6)));
    }
    return h;
}

}  // namespace

ScatterSource::ScatterSource(std::vector<ScatterTicket> tickets) {
    std::vector<ScatterTicket> merged = Merged(tickets);
    const bool anyWeight = std::any_of(merged.begin(), merged.end(), [](const ScatterTicket& t) { return t.weight > 0; });
    if (!anyWeight)
        for (ScatterTicket& t : merged)
            if (!Keeps(t.cell)) t.weight = 1.0;
    merged.erase(std::remove_if(merged.begin(), merged.end(), [](const ScatterTicket& t) { return t.weight <= 0; }),
                 merged.end());
    if (merged.empty()) return;
    // The rarest first, in an order that the tickets' own order does not change.
    std::sort(merged.begin(), merged.end(), [](const ScatterTicket& a, const ScatterTicket& b) {
        if (a.weight != b.weight) return a.weight < b.weight;
        if (a.cell.TileY != b.cell.TileY) return a.cell.TileY < b.cell.TileY;
        return a.cell.TileX < b.cell.TileX;
    });
    const uint64_t hash = SourceHash(merged);
    const int offsetColumn = static_cast<int>(hash % ScatterPattern::Period);
    const int offsetRow = static_cast<int>((hash >> 32) % ScatterPattern::Period);

    // The cells below a threshold, and those above one, are each spread
    // evenly; a band between two thresholds less so. So the empty ticket
    // takes the top, and the tiles stack up from the bottom, rarest first:
    // all tiles together, and the rarest alone, are spread evenly. Without
    // an empty ticket the tiles take the bottom and the top in turn, rarest
    // first, so that the two rarest are spread evenly and the most common
    // lies between.
    double total = 0;
    for (const ScatterTicket& t : merged) total += t.weight;
    const auto keep = std::find_if(merged.begin(), merged.end(), [](const ScatterTicket& t) { return Keeps(t.cell); });
    std::vector<ScatterTicket> bottom;
    std::vector<ScatterTicket> top;  // from the top down
    if (keep != merged.end()) {
        top.push_back(*keep);
        merged.erase(keep);
        bottom = merged;
    } else {
        for (std::size_t i = 0; i < merged.size(); ++i) (i % 2 == 0 ? bottom : top).push_back(merged[i]);
    }
    std::reverse(top.begin(), top.end());
    bottom.insert(bottom.end(), top.begin(), top.end());
    double upTo = 0;
    for (const ScatterTicket& t : bottom) {
        upTo += t.weight / total;
        bands_.push_back({t.cell, upTo});
    }
    bands_.back().upTo = 1.0;

    // The band of each rank, in one sweep up the thresholds, then of each
    // cell by its rank.
    std::vector<uint32_t> bandOfRank(ScatterPattern::Cells);
    std::size_t band = 0;
    for (int rank = 0; rank < ScatterPattern::Cells; ++rank) {
        const double t = (rank + 0.5) / ScatterPattern::Cells;
        while (band + 1 < bands_.size() && t >= bands_[band].upTo) ++band;
        bandOfRank[static_cast<std::size_t>(rank)] = static_cast<uint32_t>(band);
    }
    const ScatterPattern& pattern = ScatterPattern::Get();
    bandAt_.resize(ScatterPattern::Cells);
    for (int row = 0; row < ScatterPattern::Period; ++row)
        for (int column = 0; column < ScatterPattern::Period; ++column)
            bandAt_[static_cast<std::size_t>(column + row * ScatterPattern::Period)] =
                bandOfRank[static_cast<std::size_t>(pattern.Rank(column + offsetColumn, row + offsetRow))];
}

ScatterSource ScatterSource::FromStamp(const Stamp& stamp, const TileWeight& weightOf) {
    std::vector<ScatterTicket> tickets;
    tickets.reserve(static_cast<std::size_t>(stamp.Columns()) * static_cast<std::size_t>(stamp.Rows()));
    for (int row = 0; row < stamp.Rows(); ++row) {
        for (int column = 0; column < stamp.Columns(); ++column) {
            const MapCell& cell = stamp.At(column, row);
            tickets.push_back({cell, Keeps(cell) || !weightOf ? 1.0 : weightOf(cell)});
        }
    }
    return ScatterSource(std::move(tickets));
}

ScatterSource ScatterSource::FromTile(const MapCell& tile) { return ScatterSource({{tile, 1.0}}); }


}  // namespace quelt
