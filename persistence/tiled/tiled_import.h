#pragma once

#include <functional>
#include <string>

#include <QByteArray>

#include "core/map_grid.h"
#include "core/status.h"

namespace quelt::tiled {

enum class TiledFormat { Tmx, Tmj };

// Reads the external tileset file that a map names (`source`, relative to the
// map's folder, as written in the map).
using ReadTilesetFile = std::function<Status(const std::string& source, QByteArray& bytes)>;

// Turns a Tiled map into the editor's 93 x 65 map. Takes what Tiled writes:
// one orthogonal 93 x 65 map of 32 x 32 tiles with one tile layer (in any
// encoding) and one tileset, embedded or external, whose image size matches
// its columns. Anything else is refused with a message that says what was
// found; `map` is only replaced on success.
Status ImportTiledMap(TiledFormat format, const QByteArray& bytes, const ReadTilesetFile& readTileset, Map& map);

}  // namespace quelt::tiled
