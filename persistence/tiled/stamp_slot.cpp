/*
 * Converts a set of stamp variations to and from a small TMX map with one tile layer per
 * variation, and moves that map to and from disk. Loading reads the bytes under a size cap, parses
 * them into a MapFacts record, then checks the map, the tileset and each layer in that order,
 * because later steps dereference optional numbers that earlier ones proved present. Gids become
 * cells through the importer's own helpers, so both readers judge tiles alike. Saving checks the
 * stamps before it touches the disk.
 */
#include "stamp_slot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/geometry.h"
#include "layer_data.h"
#include "map_check.h"
#include "platform/file_system.h"
#include "platform/input_file.h"
#include "platform/locations.h"
#include "tiled_readers.h"
#include "tiled_writers.h"

namespace quelt::tiled {
namespace {

// A slot holds a few stamps of at most the map's size: far less than this.
constexpr qint64 MaxSlotFileBytes = 16 << 20;

// The text comes from the file, so it is cut to 40 bytes to keep a long name from swamping the
// message.
std::string Quoted(const std::string& text) { return "\"" + text.substr(0, 40) + "\""; }

// Messages count from 1: an unnamed layer at index 2 is called "number 3".
std::string LayerName(const TileLayerFacts& layer, std::size_t index) {
    return layer.name.empty() ? "number " + std::to_string(index + 1) : Quoted(layer.name);
}

std::string SizeText(const Number& width, const Number& height) {
    const auto text = [](const Number& n) { return n ? std::to_string(*n) : std::string("?"); };
    return text(width) + " x " + text(height);
}

// Success is what lets ReadStampSlot dereference the width and height, narrow them to int and take
// the only tileset without testing again.
Status CheckSlotMap(const MapFacts& facts) {
    if (facts.orientation != "orthogonal")
        return Status::Error("it is not an orthogonal map (" +
                             (facts.orientation.empty() ? std::string("no orientation") : facts.orientation) + ")");
    if (facts.infinite) return Status::Error("it is an infinite map; a stamp is a map of fixed size");
    if (facts.groups > 0) return Status::Error("it has group layers; each variation is a tile layer of its own");
    if (facts.tileLayers == 0) return Status::Error("it has no tile layer");
    // Presence is tested before the values are read; the limits on the next line are likewise
    // reached only when both numbers exist.
    const bool sized = facts.width && facts.height && *facts.width > 0 && *facts.height > 0;
    if (!sized || *facts.width > StandardColumns || *facts.height > StandardRows)
        return Status::Error("the stamp is " + SizeText(facts.width, facts.height) + " cells; a stamp is 1 x 1 to " +
                             std::to_string(StandardColumns) + " x " + std::to_string(StandardRows));
    if (facts.tilesets.size() != 1)
        return Status::Error("it has " + std::to_string(facts.tilesets.size()) + " tilesets, not one");
    // An empty Number differs from every value, so a map that gives no tile size is refused here
    // too.
    if (facts.tileWidth != TileSize || facts.tileHeight != TileSize)
        return Status::Error("its tiles are " + SizeText(facts.tileWidth, facts.tileHeight) + " pixels, not 32 x 32");
    return Status::Ok();
}

Status Probability(const TileLayerFacts& layer, std::size_t index, double& probability) {
    probability = 1.0;
    if (!layer.hasProbability) return Status::Ok();
    bool ok = false;
    probability = QString::fromStdString(layer.probability).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(probability) || probability < 0)
        return Status::Error("layer " + LayerName(layer, index) + " has the probability " +
                             Quoted(layer.probability) + ", not a number of 0 or more");
    return Status::Ok();
}

// The layer's cells as a stamp of the map's size: its empty cells count
// (in Random painting each is a ticket that leaves a cell as it is).
Status StampOfCells(std::vector<MapCell> cells, int columns, int rows, const std::string& name, Stamp& stamp) {
    // Single empty cells are kept, but a layer made of nothing else is refused, as it would be a
    // stamp that paints nothing.
    if (std::none_of(cells.begin(), cells.end(), [](const MapCell& cell) { return cell.Used > 0; }))
        return Status::Error("layer " + name + " holds no tile");
    stamp = Stamp::OfCells(columns, rows, std::move(cells));
    return Status::Ok();
}

// One byte more than the limit is asked for, so a file of exactly 16 MiB passes and a longer one
// is recognised without reading it whole.
Status ReadFileBytes(const std::string& path, QByteArray& bytes) {
    QFile file;
    if (Status status = OpenInputFile(path, file); !status) return status;
    if (Status status = ReadInputStart(file, MaxSlotFileBytes + 1, bytes); !status) return status;
    if (bytes.size() > MaxSlotFileBytes)
        return Status::Error("it is larger than " + std::to_string(MaxSlotFileBytes >> 20) + " MiB");
    return Status::Ok();
}

}  // namespace

std::string StampSlotPath(const std::string& stampsFolder, int slot) {
    return stampsFolder + "/" + std::to_string(slot) + ".tmx";
}

TilesetImage StampSlotTileset(int tilesetWidth, int tilesetHeight, const std::string& imageSource) {
    return {imageSource, "Tiles", tilesetWidth, tilesetHeight};
}

Status CheckStampForSlot(const Stamp& stamp, int tilesetWidth, int tilesetHeight) {
    if (stamp.IsEmpty()) return Status::Error("the stamp has no cells");
    Map cells;
    // CheckCells takes a Map, so the stamp's cells are put into one of the same size. Allocate
    // gets one less than each count, 2 and 1 for a 3 x 2 stamp.
    cells.Allocate(stamp.Columns() - 1, stamp.Rows() - 1);
    cells.Cells() = stamp.Cells();
    const std::vector<CellProblem> problems = CheckCells(cells, tilesetWidth, tilesetHeight);
    if (problems.empty()) return Status::Ok();
    const CellProblem& first = problems.front();
    return Status::Error("the stamp's cell at column " + std::to_string(first.column) + ", row " +
                         std::to_string(first.row) + " holds no tile of the tileset (" + first.what + ")");
}

QByteArray WriteStampSlot(const StampVariations& variations, const TilesetImage& tileset) {
    int columns = 1;
    int rows = 1;
    // Width and height are maximised separately: stamps of 3 x 1 and 1 x 2 give layers of 3 x 2,
    // larger than either.
    for (const StampVariation& v : variations) {
        columns = std::max(columns, v.stamp.Columns());
        rows = std::max(rows, v.stamp.Rows());
    }
    std::vector<NamedTileLayer> layers;
    for (std::size_t i = 0; i < variations.size(); ++i) {
        const Stamp& stamp = variations[i].stamp;
        NamedTileLayer named;
        named.name = "Variation " + std::to_string(i + 1);
        named.probability = variations[i].probability;
        named.visible = i == 0;
        // Gid 0 is an empty cell, so whatever a smaller stamp does not cover below stays empty.
        named.layer = {columns, rows, Gids(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0)};
        for (int row = 0; row < stamp.Rows(); ++row)
            for (int column = 0; column < stamp.Columns(); ++column)
                named.layer.gids[static_cast<std::size_t>(column + row * columns)] =
                    GidOfCell(stamp.At(column, row), tileset.Columns());
        layers.push_back(std::move(named));
    }
    return WriteTmx(layers, tileset);
}

Status ReadStampSlot(const QByteArray& bytes, const ReadTilesetFile& readTileset, int tilesetWidth,
                     int tilesetHeight, StampVariations& variations) {
    MapFacts facts;
    if (Status status = ReadTmx(bytes, facts); !status) return status;
    if (Status status = CheckSlotMap(facts); !status) return status;
    // Not const, because an external tileset file is read into this same record before it is
    // checked.
    TilesetFacts& tileset = facts.tilesets.front();
    if (!tileset.file.empty())
        if (Status status = ReadExternalTileset(readTileset, tileset); !status) return status;
    // Giving the editor's size makes the check accept other tile sizes, margins and spacings. It
    // compares the grids only for those layouts, so the test after it is what also covers plain 32
    // x 32 tilesets: tile 10 is column 0, row 1 in a grid 10 wide, but column 10, row 0 in one 20
    // wide.
    ImportOptions options;
    options.tilesetWidth = tilesetWidth;
    options.tilesetHeight = tilesetHeight;
    long long gridColumns = 0;
    long long gridRows = 0;
    if (Status status = CheckTiledTileset(tileset, options, gridColumns, gridRows); !status) return status;
    // Its gids name tiles by their place in its grid: that grid must be the
    // editor's, or the tiles would land elsewhere.
    if (gridColumns != tilesetWidth / TileSize || gridRows != tilesetHeight / TileSize)
        return Status::Error("its tileset is " + std::to_string(gridColumns) + " x " + std::to_string(gridRows) +
                             " tiles, but the editor's Tiles.bmp holds " + std::to_string(tilesetWidth / TileSize) +
                             " x " + std::to_string(tilesetHeight / TileSize));

    // The casts cannot lose anything, since CheckSlotMap limits both to the standard map's size.
    const int columns = static_cast<int>(*facts.width);
    const int rows = static_cast<int>(*facts.height);
    // Layers gather in a local list, so a fault in the last one leaves the caller's variations as
    // they were.
    StampVariations read;
    for (std::size_t i = 0; i < facts.layers.size(); ++i) {
        const TileLayerFacts& layer = facts.layers[i];
        const std::string name = LayerName(layer, i);
        if (layer.width != columns || layer.height != rows)
            return Status::Error("layer " + name + " is " + SizeText(layer.width, layer.height) +
                                 " cells, not the map's " + SizeText(facts.width, facts.height));
        StampVariation variation;
        if (Status status = Probability(layer, i, variation.probability); !status) return status;
        std::vector<uint32_t> gids;
        // The first layer's own `data` is not filled, so its cells have to come from the map's
        // record.
        const LayerData& data = i == 0 ? facts.data : layer.data;
        if (Status status = DecodeLayerData(data, static_cast<std::size_t>(columns) * rows, gids); !status)
            return Status::Error("layer " + name + ": " + status.message());
        std::vector<MapCell> cells(gids.size());
        for (std::size_t at = 0; at < gids.size(); ++at) {
            // The first gid is present because CheckTiledTileset refuses a tileset without one.
            // The message turns the index back into a place: index 7 in a stamp 3 wide is column
            // 1, row 2.
            if (Status status = CellOfGid(gids[at], *tileset.firstGid, gridColumns, gridRows, cells[at]); !status)
                return Status::Error("layer " + name + ", column " + std::to_string(at % columns) + ", row " +
                                     std::to_string(at / columns) + ": " + status.message());
        }
        if (Status status = StampOfCells(std::move(cells), columns, rows, name, variation.stamp); !status)
            return status;
        read.push_back(std::move(variation));
    }
    variations = std::move(read);
    return Status::Ok();
}

Status LoadStampSlot(const std::string& path, int tilesetWidth, int tilesetHeight, StampVariations& variations,
                     bool& present) {
    std::error_code error;
    // A failed lookup counts as present, so a slot that could not be examined is not mistaken for
    // an unused one. It is set before reading, so the caller can rely on it when the load fails.
    present = std::filesystem::exists(std::filesystem::path(path), error) || error;
    QByteArray bytes;
    if (Status status = ReadFileBytes(path, bytes); !status) return status;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A relative name is resolved against the slot's folder, not the working directory. The
    // tileset file passes through the same size limit as the slot. The captured folder is a local,
    // so the function must not outlive this call.
    const ReadTilesetFile readTileset = [&folder](const std::string& source, QByteArray& tileset) {
        const bool absolute = !source.empty() && source.front() == '/';
        return ReadFileBytes(absolute ? source : folder + "/" + source, tileset);
    };
    return ReadStampSlot(bytes, readTileset, tilesetWidth, tilesetHeight, variations);
}

Status SaveStampSlot(const std::string& path, const StampVariations& variations, const TilesetImage& tileset) {
    if (variations.empty()) return Status::Error("there is no stamp to keep");
    // Every stamp is checked before the folder is made, so a refused save leaves nothing behind on
    // disk.
    for (const StampVariation& v : variations)
        if (Status status = CheckStampForSlot(v.stamp, tileset.width, tileset.height); !status) return status;
    if (Status status = MakeFolder(std::filesystem::path(path).parent_path().string()); !status) return status;
    const QByteArray bytes = WriteStampSlot(variations, tileset);
    return WriteFileAtomically(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace quelt::tiled
