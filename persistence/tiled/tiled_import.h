#pragma once

#include <functional>
#include <string>

#include <QByteArray>

#include "core/map_grid.h"
#include "core/status.h"
#include "tiled_document.h"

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

// What the import takes beyond that, and for which tileset.
struct ImportOptions {
    // The editor's tileset (Tiles.bmp) in pixels. When given, the map's
    // tileset may have another tile size, margin or spacing, as long as the
    // editor's tileset holds its grid: as many 32 x 32 tiles across and down.
    int tilesetWidth = 0, tilesetHeight = 0;
    bool pad = false;   // a smaller map lies at the top-left, with empty cells around it
    bool crop = false;  // a larger map keeps its top-left 93 x 65 cells
};

// What the import found, filled in as far as it got, on failure too.
struct ImportReport {
    long long width = 0, height = 0;  // the map's size in tiles, 0 when it gives none
    long long droppedCells = 0;       // used cells beyond 93 x 65 that --crop left out
    bool sizeRefused = false;         // refused for its size alone, which --pad or --crop may allow
    // The files the map names, as written: its external tileset (relative
    // to the map's folder, empty when embedded) and the tileset's image
    // (relative to the file that holds the tileset).
    std::string tilesetFile, imageSource;
};

// The map's most cells, so that no layer data can fill the memory: 4,096 x 4,096.
constexpr long long MaxImportCells = 1LL << 24;

Status ImportTiledMap(TiledFormat format, const QByteArray& bytes, const ReadTilesetFile& readTileset,
                      const ImportOptions& options, Map& map, ImportReport& report);

// The import's own checks, for other readers of Tiled's maps (the stamp
// slots). The tileset as the import takes it, and its grid of tiles; an
// external tileset read in (the `file` it names, by `readTileset`); the cell
// a gid of a checked tileset names, or why it names none.
Status CheckTiledTileset(const TilesetFacts& tileset, const ImportOptions& options, long long& columns,
                         long long& rows);
Status ReadExternalTileset(const ReadTilesetFile& readTileset, TilesetFacts& tileset);
Status CellOfGid(uint32_t gid, long long firstGid, long long columns, long long rows, MapCell& cell);

}  // namespace quelt::tiled
