/*
 * Turns the record parsed from a TMX or TMJ file into the editor's standard map, or into a message
 * saying why it cannot. The steps run in a fixed order: the map's facts, the external tileset if
 * there is one, the tileset's layout, the agreement of tile sizes, then decoding and placing the
 * gids. Each check proves present the optional numbers that later steps dereference, so the order
 * must be kept. The report is filled along the way, while the caller's map is replaced only at the
 * end. The last three functions offer the tileset and gid steps to other readers.
 */
#include "tiled_import.h"

#include <sstream>

#include "core/geometry.h"
#include "count_text.h"
#include "layer_data.h"
#include "tiled_map.h"
#include "tiled_readers.h"
#include "tileset_conversion.h"

namespace quelt::tiled {
namespace {

constexpr uint32_t FlipBits = 0xF0000000u;  // horizontal, vertical, diagonal, hexagonal rotation
// More tiles than any gid can name: keeps the tile count of a huge declared image from overflowing.
constexpr long long MaxTiles = 1LL << 33;

// A number the file did not give is shown as "?", so messages can be built from unchecked facts.
std::string Text(const Number& number) { return number ? std::to_string(*number) : std::string("?"); }

std::string Size(const Number& width, const Number& height) { return Text(width) + " x " + Text(height); }

// A missing number equals nothing, so callers treat absence as a mismatch without a separate test.
bool Is(const Number& number, long long value) { return number && *number == value; }

// Whether the map's size is 93 x 65, or one that --pad or --crop allows.
bool SizeAllowed(const MapFacts& facts, const ImportOptions& options) {
    const bool sized = facts.width && facts.height && *facts.width > 0 && *facts.height > 0;
    // A map can be both: 100 x 50 is too wide and too short, so it needs crop and pad together.
    const bool smaller = sized && (*facts.width < StandardColumns || *facts.height < StandardRows);
    const bool larger = sized && (*facts.width > StandardColumns || *facts.height > StandardRows);
    return sized && (!smaller || options.pad) && (!larger || options.crop);
}

// On success the width and height are present and positive, the layer has the same size, and there
// is exactly one tileset. ImportTiledMap relies on all of this afterwards.
Status CheckMapFacts(const MapFacts& facts, const ImportOptions& options) {
    if (facts.orientation != "orthogonal")
        return Status::Error(facts.orientation.empty()
                                 ? "the map gives no orientation; only orthogonal maps can be imported"
                                 : "the map is " + facts.orientation + ", not orthogonal");
    if (facts.infinite) return Status::Error("the map is infinite; only fixed-size 93 x 65 maps can be imported");
    if (!SizeAllowed(facts, options))
        return Status::Error("the map is " + Size(facts.width, facts.height) + " tiles, not 93 x 65");
    // Dividing avoids the overflow that multiplying two huge sizes could cause, and SizeAllowed
    // has already ruled out a height of 0. With 2,048 rows the limit is 8,192 columns: 8,192
    // passes and 8,193 is refused.
    if (*facts.width > MaxImportCells / *facts.height)
        return Status::Error("the map is " + Size(facts.width, facts.height) + " tiles, more than the " +
                             CountText(MaxImportCells) + " cells that import reads");
    if (facts.groups > 0) return Status::Error("the map has group layers; only one tile layer can be imported");
    if (facts.tileLayers != 1)
        return Status::Error("the map has " + std::to_string(facts.tileLayers) + " tile layers, not one");
    if (!Is(facts.layerWidth, *facts.width) || !Is(facts.layerHeight, *facts.height))
        return Status::Error("the tile layer is " + Size(facts.layerWidth, facts.layerHeight) + " tiles, not " +
                             Size(facts.width, facts.height));
    if (facts.tilesets.size() != 1)
        return Status::Error("the map has " + std::to_string(facts.tilesets.size()) + " tilesets, not one");
    return Status::Ok();
}

// The map draws every cell with one of the tileset's tiles: both sizes agree.
Status CheckMapTiles(const MapFacts& facts, const TilesetFacts& tileset) {
    // Dereferences the tileset's tile size, so it must run after CheckTileset has accepted the
    // tileset.
    if (!Is(facts.tileWidth, *tileset.tileWidth) || !Is(facts.tileHeight, *tileset.tileHeight))
        return Status::Error("the map's tiles are " + Size(facts.tileWidth, facts.tileHeight) + " pixels, not " +
                             Size(tileset.tileWidth, tileset.tileHeight));
    return Status::Ok();
}

// The tileset's grid of tiles, as Tiled cuts its image.
struct Grid {
    // Stays 0 x 0 when CheckTileset refuses a tileset before measuring its image.
    long long columns = 0, rows = 0;
};

// Whether the tileset is cut as the editor's own: 32 x 32 tiles from the
// top-left corner, nothing between them.
bool EditorLayout(const TilesetFacts& tileset) {
    return Is(tileset.tileWidth, TileSize) && Is(tileset.tileHeight, TileSize) && Is(tileset.margin, 0) &&
           Is(tileset.spacing, 0);
}

// Works in two modes. Without the editor's tileset size only the editor's own layout passes; with
// it, other tile sizes, margins and spacings pass if the grids agree. Either way, success means
// that the first gid, tile size, margin, spacing and image size are all present.
Status CheckTileset(const TilesetFacts& tileset, const ImportOptions& options, Grid& grid) {
    // Gid 0 is reserved for the empty cell, so a tileset's numbering cannot start below 1.
    if (!tileset.firstGid || *tileset.firstGid < 1)
        return Status::Error("the tileset's firstgid is missing or below 1");
    // Another layout needs the editor's tileset, to be checked against.
    const bool otherLayouts = options.tilesetWidth > 0 && options.tilesetHeight > 0;
    if (!otherLayouts && (!Is(tileset.tileWidth, TileSize) || !Is(tileset.tileHeight, TileSize)))
        return Status::Error("the tileset's tiles are " + Size(tileset.tileWidth, tileset.tileHeight) +
                             " pixels, not 32 x 32");
    // The lower bound keeps a zero or negative tile size out of the grid computation further down.
    if (otherLayouts && (!tileset.tileWidth || !tileset.tileHeight || *tileset.tileWidth < 1 ||
                         *tileset.tileHeight < 1 || *tileset.tileWidth > 4096 || *tileset.tileHeight > 4096))
        return Status::Error("the tileset's tiles are " + Size(tileset.tileWidth, tileset.tileHeight) + " pixels");
    if (!otherLayouts && (!Is(tileset.margin, 0) || !Is(tileset.spacing, 0)))
        return Status::Error("the tileset has a margin of " + Text(tileset.margin) + " and a spacing of " +
                             Text(tileset.spacing) + " pixels, not 0 and 0");
    if (otherLayouts && (!tileset.margin || !tileset.spacing || *tileset.margin < 0 || *tileset.spacing < 0 ||
                         *tileset.margin > 4096 || *tileset.spacing > 4096))
        return Status::Error("the tileset has a margin of " + Text(tileset.margin) + " and a spacing of " +
                             Text(tileset.spacing) + " pixels");
    // A tileset that gives no offset counts as having none.
    if (tileset.offsetX.value_or(0) != 0 || tileset.offsetY.value_or(0) != 0)
        return Status::Error("the tileset draws its tiles with an offset of (" + Text(tileset.offsetX) + ", " +
                             Text(tileset.offsetY) + ") pixels");
    if (tileset.tileImages || !tileset.hasImage)
        return Status::Error("the tileset is a collection of single images, not one tileset image");
    if (tileset.animated) return Status::Error("the tileset has animated tiles");
    if (!tileset.imageWidth || !tileset.imageHeight || *tileset.imageWidth < 0 || *tileset.imageHeight < 0)
        return Status::Error("the tileset does not give its image's size");
    const bool editorLayout = EditorLayout(tileset);
    grid.columns = TilesAlong(*tileset.imageWidth, *tileset.tileWidth, *tileset.margin, *tileset.spacing);
    grid.rows = TilesAlong(*tileset.imageHeight, *tileset.tileHeight, *tileset.margin, *tileset.spacing);
    const std::string cut =
        editorLayout ? std::string()
                     : " with a margin of " + Text(tileset.margin) + " and a spacing of " + Text(tileset.spacing);
    // Gids are split into column and row by this count. If the file's count differed from what the
    // image holds, tiles past the first row would land in the wrong place.
    if (!Is(tileset.columns, grid.columns))
        return Status::Error("the tileset image is " + Size(tileset.imageWidth, tileset.imageHeight) +
                             " pixels, room for " + std::to_string(grid.columns) + " columns of " +
                             Size(tileset.tileWidth, tileset.tileHeight) + " tiles" + cut + ", but the tileset says " +
                             (tileset.columns ? std::to_string(*tileset.columns) : std::string("no number of")) +
                             " columns");
    // A tile of another size lands in the editor's tileset by its column and
    // row: the editor's tileset must hold the same grid (as one that
    // quelt-map tileset made from this tileset's image does).
    const long long columns = options.tilesetWidth / TileSize, rows = options.tilesetHeight / TileSize;
    // A 32 x 32 layout without gaps is not compared here, whatever its grid; a caller that needs
    // equal grids for it as well, as the stamp slots do, has to compare them itself. Without the
    // editor's size, the checks above let only that layout reach this point.
    if (!editorLayout && (grid.columns != columns || grid.rows != rows))
        return Status::Error("its tileset is " + std::to_string(grid.columns) + " x " + std::to_string(grid.rows) +
                             " tiles of " + Size(tileset.tileWidth, tileset.tileHeight) + " pixels" + cut +
                             ", but the editor's tileset holds " + std::to_string(columns) + " x " +
                             std::to_string(rows) + " tiles of 32 x 32; quelt-map tileset makes one with that grid");
    return Status::Ok();
}

// Fills the record the map already started, so the tileset's facts are complete only after this
// succeeds. Failures are prefixed with the file's name, to tell them from faults in the map
// itself.
Status LoadExternalTileset(const ReadTilesetFile& readTileset, TilesetFacts& tileset) {
    QByteArray bytes;
    if (Status status = readTileset(tileset.file, bytes); !status)
        return Status::Error("the tileset file " + tileset.file + " cannot be read: " + status.message());
    // The format follows the content, as a .tsx can be named anything.
    const QByteArray start = bytes.trimmed().left(1);
    // A JSON tileset is an object, so its first character after white space is a brace. Anything
    // else, an empty file included, goes to the XML reader, whose message is then reported.
    const Status status = start == "{" ? ReadTsj(bytes, tileset) : ReadTsx(bytes, tileset);
    if (!status) return Status::Error("the tileset file " + tileset.file + ": " + status.message());
    return Status::Ok();
}

// Used for flipped gids, whose flags are easy to see in hexadecimal: 2147483649 reads as
// 0x80000001, tile 1 with the top bit set.
std::string Hex(uint32_t gid) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << gid;
    return out.str();
}

// The cell a gid stands for, or why it cannot become one.
struct GidCell {
    // Meaningful only while `problem` is empty.
    MapCell cell;
    std::string problem;
};
GidCell GidToCell(uint32_t gid, long long firstGid, long long columns, long long tiles) {
    if (gid == 0) return {EmptyCell, {}};
    // Tested before the range, because the flag bits make the number huge and the message would
    // otherwise blame the tileset's size.
    if (gid & FlipBits) return {{}, "the tile is flipped or rotated (gid " + Hex(gid) + ")"};
    // The comparison is done in long long, so the subtraction cannot wrap. With a first gid of 1
    // and 99 tiles, gid 99 is the last one accepted and gid 100 is refused.
    if (gid < firstGid || gid - firstGid >= tiles)
        return {{},
                "gid " + std::to_string(gid) + " is past the tileset's " +
                    CountText(static_cast<unsigned long long>(tiles)) + " tiles"};
    // The index counts from 0 along the rows: index 25 in a grid 20 wide is column 5, row 1. The
    // column count is not 0 here, since a grid without columns has no tiles and fails the range
    // test.
    const std::optional<MapCell> cell = CellOfTile(gid - firstGid, columns);
    if (!cell) return {{}, "gid " + std::to_string(gid) + " names a tile beyond the map file's reach (32,767 pixels)"};
    return {*cell, {}};
}

// The gids of a layer `width` cells wide, as cells of the editor's map: its
// top-left 93 x 65 cells at most, the rest counted in `dropped` when used.
Status CellsOfGids(const std::vector<uint32_t>& gids, long long width, const TilesetFacts& tileset, const Grid& grid,
                   Map& map, long long& dropped) {
    const long long columns = grid.columns, rows = grid.rows;
    // The zero test must come before the division by the column count.
    const long long tiles = columns == 0 || rows == 0 ? 0 : rows > MaxTiles / columns ? MaxTiles : columns * rows;
    std::string first;
    int bad = 0;
    for (std::size_t i = 0; i < gids.size(); ++i) {
        // Split by the layer's own width, not the editor's: in a layer 100 wide, index 205 is
        // column 5, row 2.
        const long long column = static_cast<long long>(i) % width, row = static_cast<long long>(i) / width;
        if (column >= StandardColumns || row >= StandardRows) {
            // Only used cells count as dropped. They are skipped before GidToCell, so a flipped
            // tile outside the kept area does not refuse the map.
            dropped += gids[i] != 0;
            continue;
        }
        const GidCell found = GidToCell(gids[i], *tileset.firstGid, columns, tiles);
        if (found.problem.empty()) {
            map.Cell(static_cast<int>(column), static_cast<int>(row)) = found.cell;
        } else if (bad++ == 0) {
            // The scan goes on after the first bad cell just to count the rest, so three bad cells
            // give the first one's place and "(and 2 more cells)".
            first = "column " + std::to_string(column) + ", row " + std::to_string(row) + ": " + found.problem;
        }
    }
    if (bad == 0) return Status::Ok();
    return Status::Error(first + (bad > 1 ? " (and " + std::to_string(bad - 1) + " more cells)" : ""));
}

}  // namespace

// The default options give no editor tileset and neither pad nor crop, which is the strict form of
// the import. The report is discarded.
Status ImportTiledMap(TiledFormat format, const QByteArray& bytes, const ReadTilesetFile& readTileset, Map& map) {
    ImportReport report;
    return ImportTiledMap(format, bytes, readTileset, ImportOptions{}, map, report);
}

Status ImportTiledMap(TiledFormat format, const QByteArray& bytes, const ReadTilesetFile& readTileset,
                      const ImportOptions& options, Map& map, ImportReport& report) {
    MapFacts facts;
    if (Status status = format == TiledFormat::Tmx ? ReadTmx(bytes, facts) : ReadTmj(bytes, facts); !status)
        return status;
    // Filled before any check, so a refusal can still be shown with the map's size.
    report.width = facts.width.value_or(0);
    report.height = facts.height.value_or(0);
    if (Status status = CheckMapFacts(facts, options); !status) {
        // Repeats the two tests that CheckMapFacts makes before the size, so the flag is set only
        // when the size was what failed. A map over MaxImportCells does not set it, because
        // SizeAllowed accepted that one and other options would not help.
        report.sizeRefused = facts.orientation == "orthogonal" && !facts.infinite && !SizeAllowed(facts, options);
        return status;
    }
    TilesetFacts& tileset = facts.tilesets.front();
    // Recorded before loading, so the caller knows the file's name when it cannot be read. The
    // image source waits until afterwards, since an external tileset supplies it.
    report.tilesetFile = tileset.file;
    if (!tileset.file.empty())
        if (Status status = LoadExternalTileset(readTileset, tileset); !status) return status;
    report.imageSource = tileset.imageSource;
    Grid grid;
    if (Status status = CheckTileset(tileset, options, grid); !status) return status;
    if (Status status = CheckMapTiles(facts, tileset); !status) return status;

    std::vector<uint32_t> gids;
    // CheckMapFacts has bounded the product by MaxImportCells, so it neither overflows nor asks
    // for unbounded memory.
    const auto cells = static_cast<std::size_t>(*facts.width * *facts.height);
    if (Status status = DecodeLayerData(facts.data, cells, gids); !status) return status;
    // Cells the layer does not reach keep this fresh map's contents, which is how a padded map
    // gets its surroundings.
    Map imported = StandardMap();
    long long dropped = 0;
    if (Status status = CellsOfGids(gids, *facts.width, tileset, grid, imported, dropped); !status) return status;
    report.droppedCells = dropped;
    map = std::move(imported);
    return Status::Ok();
}

// The grid is handed back on failure too, as 0 x 0 if the image was not measured, so the status
// must be looked at first.
Status CheckTiledTileset(const TilesetFacts& tileset, const ImportOptions& options, long long& columns,
                         long long& rows) {
    Grid grid;
    const Status status = CheckTileset(tileset, options, grid);
    columns = grid.columns;
    rows = grid.rows;
    return status;
}

Status ReadExternalTileset(const ReadTilesetFile& readTileset, TilesetFacts& tileset) {
    return LoadExternalTileset(readTileset, tileset);
}

// Expects the first gid and grid of a tileset that passed CheckTiledTileset. Gid 0 succeeds with
// an empty cell; on failure `cell` is left untouched.
Status CellOfGid(uint32_t gid, long long firstGid, long long columns, long long rows, MapCell& cell) {
    const long long tiles = columns == 0 || rows == 0 ? 0 : rows > MaxTiles / columns ? MaxTiles : columns * rows;
    const GidCell found = GidToCell(gid, firstGid, columns, tiles);
    if (!found.problem.empty()) return Status::Error(found.problem);
    cell = found.cell;
    return Status::Ok();
}

}  // namespace quelt::tiled
