#include "tile_chooser.h"

namespace quelt {

TileChooser::TileChooser(const TerrainSet& set, const std::vector<int>& candidates)
    : set_(set),
      candidates_(candidates) {
    cells_.reserve(candidates.size());
    for (int i : candidates) {
        const TerrainTile& tile = set.Tiles()[static_cast<std::size_t>(i)];
        cells_.push_back({tile.tileX, tile.tileY, CellUsed});
    }
    // Where in candidates_ the tile for `number` stands.
    const auto positionAt = [&](double number) {
        const TerrainTile* chosen = &set.ChooseTileAt(candidates, number);
        for (std::size_t k = 0; k < candidates.size(); ++k)
            if (&set.Tiles()[static_cast<std::size_t>(candidates[k])] == chosen) return static_cast<int16_t>(k);
        return Searched;
    };
    // A list longer than a bucket's index reaches is searched throughout.
    const bool indexable = candidates.size() <= 0x7FFF;
    for (int bucket = 0; bucket < Buckets; ++bucket) {
        // The lowest and the highest place number of the bucket.
        const uint64_t lowBits = static_cast<uint64_t>(bucket) << (64 - BucketBits);
        const double low = PlaceNumberOf(lowBits);
        const double high = PlaceNumberOf(lowBits | (~uint64_t{0} >> BucketBits));
        const int16_t first = indexable ? positionAt(low) : Searched;
        chosen_[static_cast<std::size_t>(bucket)] = first != Searched && positionAt(high) == first ? first : Searched;
    }
}

MapCell TileChooser::Search(double number) const {
    const TerrainTile& tile = set_.ChooseTileAt(candidates_, number);
    return {tile.tileX, tile.tileY, CellUsed};
}

}  // namespace quelt
