#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "core/status.h"
#include "core/tileset.h"

namespace quelt::tiled {

// What the terrain side of a load found, for the program to tell: whether
// the .tsx is there at all, the problem that left the tileset without
// terrain (none when a set paints), and the Wang sets left out.
struct TerrainLoadReport {
    bool present = false;
    std::string problem;
    std::vector<std::string> notes;
};

// The one loader of the editor's tileset, for the editor and every quelt-map
// command: the image at `imagePath` (the system's bytes) through
// ReadTilesetImage, then the .tsx named after it beside it (Tiles.bmp ->
// Tiles.tsx) through LoadTerrainBeside. A failure of the image is the
// returned error; a .tsx that is missing or cannot be used leaves the
// tileset without terrain, with the reason in `report` and in
// Tileset::TerrainProblem().
Status LoadTileset(const std::string& imagePath, QImage& image, Tileset& tileset, TerrainLoadReport& report);

// The terrain part alone, for an image already read.
void LoadTilesetTerrain(const std::string& imagePath, Tileset& tileset, TerrainLoadReport& report);

}  // namespace quelt::tiled
