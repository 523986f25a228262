// Any bytes as the .tsx beside a tileset image of 32 x 32 tiles. The reader
// may refuse, but never crashes or runs away, and what it accepts holds
// together: each set's tiles lie on the image's grid and are found again
// from their cell, their colours are the set's own, and mending a map of
// every tile of a set gives only tiles of the set, in cells of the set.
#include <cstdint>

#include <QByteArray>

#include "core/map_grid.h"
#include "core/terrain_mend.h"
#include "persistence/tiled/tsx_terrain_reader.h"
#include "tests/fuzz/fuzz_support.h"

using namespace quelt;

namespace {

constexpr int ImageSize = 32 * 32;

void CheckSet(const TerrainSet& set) {
    QUELT_FUZZ_CHECK(set.ColourCount() >= 1 && set.ColourCount() <= MaxTerrainColours);
    QUELT_FUZZ_CHECK(set.Type() != WangSetType::Mixed);
    const uint8_t coloured = SlotMaskOf(set.Type());
    for (std::size_t i = 0; i < set.Tiles().size(); ++i) {
        const TerrainTile& tile = set.Tiles()[i];
        QUELT_FUZZ_CHECK(tile.tileX >= 0 && tile.tileY >= 0 && tile.tileX % 32 == 0 && tile.tileY % 32 == 0);
        QUELT_FUZZ_CHECK(tile.tileX + 32 <= ImageSize && tile.tileY + 32 <= ImageSize);
        QUELT_FUZZ_CHECK(set.TileIndexOf({tile.tileX, tile.tileY, CellUsed}) == static_cast<int>(i));
        QUELT_FUZZ_CHECK(tile.probability >= 0);
        const WangId& id = tile.wangId;
        for (int slot = 0; slot < WangSlots; ++slot) {
            if (!(coloured >> slot & 1)) QUELT_FUZZ_CHECK(id[slot] == NoTerrain);
            QUELT_FUZZ_CHECK(id[slot] <= set.ColourCount());
        }
    }
    if (set.Tiles().empty()) return;
    // Every tile of the set in turn, row by row: seams everywhere.
    Map map = StandardMap();
    for (std::size_t at = 0; at < map.Cells().size(); ++at) {
        const TerrainTile& tile = set.Tiles()[at % set.Tiles().size()];
        map.Cells()[at] = {tile.tileX, tile.tileY, CellUsed};
    }
    const TerrainMend mend = MendTerrain(map, set);
    for (const PatchCell& cell : mend.patch.Cells()) {
        QUELT_FUZZ_CHECK(cell.index < map.Cells().size());
        QUELT_FUZZ_CHECK(set.TileIndexOf(cell.cell) >= 0);
    }
    for (const UnmatchedCell& cell : mend.unmatched) {
        QUELT_FUZZ_CHECK(map.Contains(cell.cell.column, cell.cell.row));
        QUELT_FUZZ_CHECK(!cell.reason.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tiled::TilesetTerrain terrain;
    if (!tiled::ReadTerrainTsx(bytes, ImageSize, ImageSize, terrain)) {
        QUELT_FUZZ_CHECK(terrain.sets.empty());
        return 0;
    }
    QUELT_FUZZ_CHECK(!terrain.sets.empty());
    for (const TerrainSet& set : terrain.sets) CheckSet(set);
    return 0;
}
