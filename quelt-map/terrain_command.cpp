/*
 * Mends the terrain of one map in memory and writes the result to the output file. The output is
 * first refused if it would replace an input, then the map, its tileset and the terrain sets must
 * load, and a step that fails ends the command with its status before anything is written. Cells
 * that no tile matches are reported and counted, but do not make the command fail.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli_files.h"
#include "commands.h"
#include "core/terrain_mend.h"
#include "persistence/map_file.h"
#include "terrain_sets.h"

namespace quelt::cli {

int RunTerrainFix(const Invocation& invocation) {
    const std::string& input = invocation.files[0];
    const std::string& output = invocation.files[1];
    const std::string tilesPath = TilesetPath(invocation);
    if (const int refused = RefuseOutputOverInputs("terrain fix", output, {input, tilesPath, TerrainPathOf(tilesPath)});
        refused != Done)
        return refused;

    MapAndTileset loaded;
    if (const int status = LoadMapAndTileset(invocation, loaded); status != Done) return status;
    if (const int status = UsableTerrainSets(loaded.tilesPath, loaded.tileset); status != Done) return status;

    Map& map = loaded.input.map;
    const TerrainMend mend = MendTerrain(map, loaded.tileset.Sets());
    // The map is patched in place, inside what was loaded, so EncodeMap below writes the mended
    // cells.
    mend.patch.ApplyTo(map);
    ReportCells(input, UnmatchedProblems(mend.unmatched));
    if (const int status = WriteOutput(output, EncodeMap(map)); status != Done) return status;
    std::string summary = output + ": " + Counted(mend.patch.Size(), "cell changed", "cells changed");
    if (!mend.unmatched.empty())
        summary += ", " + Counted(mend.unmatched.size(), "cell that no tile matches kept its tile",
                                  "cells that no tile matches kept their tiles");
    std::printf("%s\n", summary.c_str());
    return Done;
}

}  // namespace quelt::cli
