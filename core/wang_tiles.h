#pragma once

// INTERIM: until the tileset model gives sets their type and tiles their
// WangId; replaced at the merge.
#include "core/terrain_set.h"
#include "core/wang_id.h"

namespace quelt {

inline WangSetType TypeOf(const TerrainSet&) { return WangSetType::Corner; }

inline WangId WangIdOf(const TerrainTile& tile) {
    WangId id;
    for (std::size_t which = 0; which < 4; ++which) id[WangIdIndexOfCorner[which]] = tile.corners[which];
    return id;
}

}  // namespace quelt
