/*
 * Tabulates the choice for each bucket of place numbers at construction, so that Search runs only
 * where a bucket's two ends disagree.
 */
#include "tile_chooser.h"

namespace quelt {

TileChooser::TileChooser(const TerrainSet& set, const std::vector<int>& candidates)
    : set_(set),
      candidates_(candidates) {
    for (int bucket = 0; bucket < Buckets; ++bucket) {
        // The lowest and the highest place number of the bucket.
        const uint64_t lowBits = static_cast<uint64_t>(bucket) << (64 - BucketBits);
        const TerrainTile& low = set.ChooseTileAt(candidates, PlaceNumberOf(lowBits));
        // The mask fills the low 56 bits, so bucket 3 ends one below 4 << 56, where bucket 4
        // starts.
        const TerrainTile& high = set.ChooseTileAt(candidates, PlaceNumberOf(lowBits | (~uint64_t{0} >> BucketBits)));
        chosen_[static_cast<std::size_t>(bucket)] = &low == &high ? MapCell{low.tileX, low.tileY, CellUsed} : Searched;
    }
}

MapCell TileChooser::Search(double number) const {
    const TerrainTile& tile = set_.ChooseTileAt(candidates_, number);
    return {tile.tileX, tile.tileY, CellUsed};
}

}  // namespace quelt
