#include "tiled_import.h"

#include <sstream>

#include "core/geometry.h"
#include "count_text.h"
#include "layer_data.h"
#include "tiled_map.h"
#include "tiled_readers.h"

namespace quelt::tiled {
namespace {

constexpr uint32_t FlipBits = 0xF0000000u;  // horizontal, vertical, diagonal, hexagonal rotation
// More tiles than any gid can name: keeps the tile count of a huge declared image from overflowing.
constexpr long long MaxTiles = 1LL << 33;

std::string Text(const Number& number) { return number ? std::to_string(*number) : std::string("?"); }

std::string Size(const Number& width, const Number& height) { return Text(width) + " x " + Text(height); }

bool Is(const Number& number, long long value) { return number && *number == value; }

Status CheckMapFacts(const MapFacts& facts) {
    if (facts.orientation != "orthogonal")
        return Status::Error(facts.orientation.empty()
                                 ? "the map gives no orientation; only orthogonal maps can be imported"
                                 : "the map is " + facts.orientation + ", not orthogonal");
    if (facts.infinite) return Status::Error("the map is infinite; only fixed-size 93 x 65 maps can be imported");
    if (!Is(facts.width, StandardColumns) || !Is(facts.height, StandardRows))
        return Status::Error("the map is " + Size(facts.width, facts.height) + " tiles, not 93 x 65");
    if (!Is(facts.tileWidth, TileSize) || !Is(facts.tileHeight, TileSize))
        return Status::Error("the map's tiles are " + Size(facts.tileWidth, facts.tileHeight) + " pixels, not 32 x 32");
    if (facts.groups > 0) return Status::Error("the map has group layers; only one tile layer can be imported");
    if (facts.tileLayers != 1)
        return Status::Error("the map has " + std::to_string(facts.tileLayers) + " tile layers, not one");
    if (!Is(facts.layerWidth, StandardColumns) || !Is(facts.layerHeight, StandardRows))
        return Status::Error("the tile layer is " + Size(facts.layerWidth, facts.layerHeight) + " tiles, not 93 x 65");
    if (facts.tilesets.size() != 1)
        return Status::Error("the map has " + std::to_string(facts.tilesets.size()) + " tilesets, not one");
    return Status::Ok();
}

Status CheckTileset(const TilesetFacts& tileset) {
    if (!tileset.firstGid || *tileset.firstGid < 1)
        return Status::Error("the tileset's firstgid is missing or below 1");
    if (!Is(tileset.tileWidth, TileSize) || !Is(tileset.tileHeight, TileSize))
        return Status::Error("the tileset's tiles are " + Size(tileset.tileWidth, tileset.tileHeight) +
                             " pixels, not 32 x 32");
    if (!Is(tileset.margin, 0) || !Is(tileset.spacing, 0))
        return Status::Error("the tileset has a margin of " + Text(tileset.margin) + " and a spacing of " +
                             Text(tileset.spacing) + " pixels, not 0 and 0");
    if (tileset.offsetX.value_or(0) != 0 || tileset.offsetY.value_or(0) != 0)
        return Status::Error("the tileset draws its tiles with an offset of (" + Text(tileset.offsetX) + ", " +
                             Text(tileset.offsetY) + ") pixels");
    if (tileset.tileImages || !tileset.hasImage)
        return Status::Error("the tileset is a collection of single images, not one tileset image");
    if (tileset.animated) return Status::Error("the tileset has animated tiles");
    if (!tileset.imageWidth || !tileset.imageHeight || *tileset.imageWidth < 0 || *tileset.imageHeight < 0)
        return Status::Error("the tileset does not give its image's size");
    const long long fitting = *tileset.imageWidth / TileSize;
    if (!Is(tileset.columns, fitting))
        return Status::Error(
            "the tileset image is " + Size(tileset.imageWidth, tileset.imageHeight) + " pixels, room for " +
            std::to_string(fitting) + " columns of 32 x 32 tiles, but the tileset says " +
            (tileset.columns ? std::to_string(*tileset.columns) : std::string("no number of")) + " columns");
    return Status::Ok();
}

Status LoadExternalTileset(const ReadTilesetFile& readTileset, TilesetFacts& tileset) {
    QByteArray bytes;
    if (Status status = readTileset(tileset.file, bytes); !status)
        return Status::Error("the tileset file " + tileset.file + " cannot be read: " + status.message());
    // The format follows the content, as a .tsx can be named anything.
    const QByteArray start = bytes.trimmed().left(1);
    const Status status = start == "{" ? ReadTsj(bytes, tileset) : ReadTsx(bytes, tileset);
    if (!status) return Status::Error("the tileset file " + tileset.file + ": " + status.message());
    return Status::Ok();
}

std::string Hex(uint32_t gid) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << gid;
    return out.str();
}

// The cell a gid stands for, or why it cannot become one.
struct GidCell {
    MapCell cell;
    std::string problem;
};
GidCell GidToCell(uint32_t gid, long long firstGid, long long columns, long long tiles) {
    if (gid == 0) return {EmptyCell, {}};
    if (gid & FlipBits) return {{}, "the tile is flipped or rotated (gid " + Hex(gid) + ")"};
    if (gid < firstGid || gid - firstGid >= tiles)
        return {{},
                "gid " + std::to_string(gid) + " is past the tileset's " +
                    CountText(static_cast<unsigned long long>(tiles)) + " tiles"};
    const std::optional<MapCell> cell = CellOfTile(gid - firstGid, columns);
    if (!cell) return {{}, "gid " + std::to_string(gid) + " names a tile beyond the map file's reach (32,767 pixels)"};
    return {*cell, {}};
}

Status CellsOfGids(const std::vector<uint32_t>& gids, const TilesetFacts& tileset, Map& map) {
    const long long columns = *tileset.columns, rows = *tileset.imageHeight / TileSize;
    const long long tiles = columns == 0 || rows == 0 ? 0 : rows > MaxTiles / columns ? MaxTiles : columns * rows;
    std::string first;
    int bad = 0;
    for (std::size_t i = 0; i < gids.size(); ++i) {
        const GidCell found = GidToCell(gids[i], *tileset.firstGid, columns, tiles);
        if (found.problem.empty()) {
            map.Cells()[i] = found.cell;
        } else if (bad++ == 0) {
            first = "column " + std::to_string(i % StandardColumns) + ", row " + std::to_string(i / StandardColumns) +
                    ": " + found.problem;
        }
    }
    if (bad == 0) return Status::Ok();
    return Status::Error(first + (bad > 1 ? " (and " + std::to_string(bad - 1) + " more cells)" : ""));
}

}  // namespace

Status ImportTiledMap(TiledFormat format, const QByteArray& bytes, const ReadTilesetFile& readTileset, Map& map) {
    MapFacts facts;
    if (Status status = format == TiledFormat::Tmx ? ReadTmx(bytes, facts) : ReadTmj(bytes, facts); !status)
        return status;
    if (Status status = CheckMapFacts(facts); !status) return status;
    TilesetFacts& tileset = facts.tilesets.front();
    if (!tileset.file.empty())
        if (Status status = LoadExternalTileset(readTileset, tileset); !status) return status;
    if (Status status = CheckTileset(tileset); !status) return status;

    std::vector<uint32_t> gids;
    if (Status status = DecodeLayerData(facts.data, StandardCellCount, gids); !status) return status;
    Map imported = StandardMap();
    if (Status status = CellsOfGids(gids, tileset, imported); !status) return status;
    map = std::move(imported);
    return Status::Ok();
}

}  // namespace quelt::tiled
