#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QByteArray>

#include "core/status.h"
#include "core/terrain_set.h"

namespace quelt::tiled {

// The corner and edge terrain sets of the editor's tileset, read from the Tiles.tsx
// that Tiled writes beside Tiles.bmp. Only read: the editor never writes it.
struct TilesetTerrain {
    std::vector<TerrainSet> sets;     // the usable corner and edge sets, in the file's order
    std::vector<std::string> notes;   // Wang sets left out, and why
    std::vector<TerrainSet> leftOut;  // those sets, read whole, one per note
    // The probabilities the file gives tiles, by tile id on the image's own
    // grid of 32-pixel tiles.
    std::vector<std::pair<long long, double>> probabilities;
};

// The name of the terrain file beside the tileset image.
constexpr const char* TerrainFileName = "Tiles.tsx";

// The most bytes of a Tiles.tsx that are read; a set of every combination of
// 254 colours is far smaller.
constexpr long long MaxTerrainFileBytes = 16LL << 20;

// Reads the corner and edge Wang sets of a .tsx tileset (XML, as Tiled
// writes it) that describes the editor's tileset image of `imageWidth` x
// `imageHeight` pixels. It is used when its tiles are 32 x 32, its <image>
// names `imageName` (Tiles.bmp), every tile id lies on the image's 32-pixel
// grid and at least one <wangset type="corner"> or type="edge" has two
// colours or more. Tile and colour probabilities default to 1. Mixed sets,
// and sets of one colour, are read whole but left out of painting with a
// note. Anything malformed, unknown or out of
// range is an error that says what and where, and no set is kept.
Status ReadTerrainTsx(const QByteArray& bytes, int imageWidth, int imageHeight, TilesetTerrain& terrain,
                      const std::string& imageName = "Tiles.bmp");

// The .tsx named after a tileset image: Tiles.bmp -> Tiles.tsx.
std::string TsxNameOf(const std::string& imageName);

// Reads the .tsx named after `imageName` in `folder` (the system's bytes, as
// every file name: see platform/input_file.h), opened through
// OpenInputFile. `present` tells a missing file (an error too: "no
// Tiles.tsx beside Tiles.bmp") from one that could not be used, a link that
// leads nowhere among them. Every message names the file; running out of
// memory is one of them, never an exception.
Status LoadTerrainBeside(const std::string& folder, int imageWidth, int imageHeight, TilesetTerrain& terrain,
                         bool& present, const std::string& imageName = "Tiles.bmp");

}  // namespace quelt::tiled
