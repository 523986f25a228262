#pragma once

#include <string>

#include <QByteArray>

#include "core/stamp_variations.h"
#include "core/status.h"
#include "tiled_import.h"
#include "tiled_map.h"

namespace quelt::tiled {

// The stamp slots that the digit keys reach: 1 to 9.
constexpr int FirstStampSlot = 1;
constexpr int LastStampSlot = 9;

// A slot is a Tiled map, `N.tmx` in the stamps folder (`stamps` in the
// folder where maps are saved, platform/locations.h), so that Tiled opens,
// renders and edits it and git shows it: CSV data, the tileset embedded with
// its image (`../Tiles.bmp` beside the maps), one tile layer per variation
// (all of the map's size; only the first one shown, so that Tiled draws one
// stamp at a time), and on a layer whose probability is not 1 a float
// property "probability".
std::string StampSlotPath(const std::string& stampsFolder, int slot);

// The tileset a slot names: the editor's `Tiles.bmp` of that size, at
// `imageSource` (relative to the stamps folder).
TilesetImage StampSlotTileset(int tilesetWidth, int tilesetHeight, const std::string& imageSource = "../Tiles.bmp");

// Whether every cell of the stamp can be kept in a slot (empty, or a whole
// tile inside the tileset); the message names the first cell that cannot.
Status CheckStampForSlot(const Stamp& stamp, int tilesetWidth, int tilesetHeight);

// The slot's file for these variations (not empty, each checked). The map
// is as large as the largest; a smaller variation lies at its top-left with
// empty cells to its right and below, and is read back so.
QByteArray WriteStampSlot(const StampVariations& variations, const TilesetImage& tileset);

// Reads a slot written so (or by Tiled, or by hand in that form) for the
// editor's tileset of that size: every tile layer a variation of the map's
// size, empty cells included (they leave the map's cells as they are, and
// are tickets in Random painting). What cannot be used is refused with a
// message that says what the file holds; `variations` is only replaced on
// success.
Status ReadStampSlot(const QByteArray& bytes, const ReadTilesetFile& readTileset, int tilesetWidth,
                     int tilesetHeight, StampVariations& variations);

// The file at `path` read and checked as ReadStampSlot does, through
// OpenInputFile; an external tileset it names is read from beside it.
// `present` tells a slot with no file (a fault of its own: "no such file")
// from a file that cannot be used.
Status LoadStampSlot(const std::string& path, int tilesetWidth, int tilesetHeight, StampVariations& variations,
                     bool& present);

// Writes the slot's file safely, as a map is saved (platform/file_system.h),
// making its folder first when it is missing.
Status SaveStampSlot(const std::string& path, const StampVariations& variations, const TilesetImage& tileset);

}  // namespace quelt::tiled
