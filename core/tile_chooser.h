#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/map_cell.h"
#include "core/place_number.h"
#include "core/terrain_set.h"

namespace quelt {

// TerrainSet::ChooseAmong for one list of candidates over many cells, as a
// large paint of one terrain asks: the same tile for every cell, without the
// weighted search for most of them. The place numbers are cut into buckets;
// where every number of a bucket makes the same choice (the choice only moves
// forward as the number grows, so the two ends of the bucket tell), the
// bucket holds that tile, and only the numbers of the other buckets are
// searched.
class TileChooser {
public:
    // `candidates`: a TilesWith() list of `set` that is not empty; both must
    // outlive the chooser.
    TileChooser(const TerrainSet& set, const std::vector<int>& candidates);

    // The bucket of the place number of cell (column, row): the same for
    // every chooser, so a paint of much of the map may work them out once.
    static uint8_t BucketOf(int column, int row) {
        return static_cast<uint8_t>(PlaceBits(column, row) >> (64 - BucketBits));
    }

    MapCell At(int column, int row) const { return At(column, row, BucketOf(column, row)); }
    // The same where `bucket` is BucketOf(column, row).
    MapCell At(int column, int row, uint8_t bucket) const {
        const MapCell& chosen = chosen_[bucket];
        if (chosen.Used != Searched.Used) return chosen;
        return Search(PlaceNumber(column, row));
    }

private:
    MapCell Search(double number) const;

    static constexpr int BucketBits = 8;
    static constexpr int Buckets = 1 << BucketBits;
    // A bucket whose numbers are searched: a chosen tile is always used.
    static constexpr MapCell Searched{0, 0, 0};

    const TerrainSet& set_;
    const std::vector<int>& candidates_;
    // Per bucket: the cell every number of it chooses, or Searched.
    std::array<MapCell, Buckets> chosen_{};
};

}  // namespace quelt
