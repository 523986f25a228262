// Any bytes as a Tiled map to import. The first byte picks what the rest is:
//   0: a TMX file, 1: a TMJ file (an external tileset named in it reads the
//      same bytes, except Tiles.tsx, a valid tileset);
//   2-4: a zlib, gzip or zstd stream, 5: raw gids, as base64 layer data of a
//      valid TMX (even second byte) or TMJ (odd) map;
//   6: the text of a CSV layer in a valid TMX map.
// An import may fail but never crash, and what it accepts is a map that check
// accepts and that exports and imports back to the same cells.
#include <cstdint>
#include <string>

#include <QByteArray>

#include "persistence/tiled/map_check.h"
#include "persistence/tiled/tiled_import.h"
#include "persistence/tiled/tiled_writers.h"
#include "tests/fuzz/fuzz_support.h"

using namespace quelt;
using namespace quelt::tiled;

namespace {

// The largest tileset a map file can address: 1024 x 1024 tiles.
const TilesetImage Widest{"Tiles.bmp", "Tiles", 32768, 32768};

const char* Tsx = R"(<tileset name="Tiles" tilewidth="32" tileheight="32" tilecount="30" columns="10">
 <image source="Tiles.bmp" width="320" height="96"/></tileset>)";

QByteArray Template(TiledFormat format) {
    const Map map = StandardMap();
    const TileLayer layer{93, 65, GidsOfMap(map, 10)};
    const TilesetImage tileset{"Tiles.bmp", "Tiles", 320, 96};
    return format == TiledFormat::Tmx ? WriteTmx(layer, tileset) : WriteTmj(layer, tileset);
}

// A valid map whose layer data is replaced by `data` with these attributes.
QByteArray WithLayerData(TiledFormat format, const QByteArray& encoding, const QByteArray& compression,
                         const QByteArray& data) {
    static const QByteArray tmx = Template(TiledFormat::Tmx), tmj = Template(TiledFormat::Tmj);
    if (format == TiledFormat::Tmx) {
        const qsizetype from = tmx.indexOf("<data"), to = tmx.indexOf("</data>") + 7;
        const QByteArray attributes =
            "encoding=\"" + encoding + "\"" + (compression.isEmpty() ? "" : " compression=\"" + compression + "\"");
        return QByteArray(tmx).replace(from, to - from, "<data " + attributes + ">" + data + "</data>");
    }
    const qsizetype from = tmj.indexOf("\"data\""), to = tmj.indexOf("]", from) + 1;
    return QByteArray(tmj).replace(
        from, to - from,
        "\"compression\": \"" + compression + "\", \"encoding\": \"" + encoding + "\", \"data\": \"" + data + "\"");
}

void CheckAccepted(const Map& map) {
    QUELT_FUZZ_CHECK(map.Columns() == 93 && map.Rows() == 65);
    QUELT_FUZZ_CHECK(CheckCells(map, Widest.width, Widest.height).empty());
    for (const TiledFormat format : {TiledFormat::Tmx, TiledFormat::Tmj}) {
        const TileLayer layer{93, 65, GidsOfMap(map, Widest.Columns())};
        const QByteArray bytes = format == TiledFormat::Tmx ? WriteTmx(layer, Widest) : WriteTmj(layer, Widest);
        Map again;
        QUELT_FUZZ_CHECK(ImportTiledMap(format, bytes, {}, again).ok());
        QUELT_FUZZ_CHECK(again.Cells() == map.Cells());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int mode = data[0] % 7;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const TiledFormat format = (mode < 2 ? mode == 1 : (data[1] & 1) != 0) ? TiledFormat::Tmj : TiledFormat::Tmx;

    QByteArray file;
    if (mode < 2) file = rest;
    else if (mode < 6) {
        static const char* const compressions[] = {"zlib", "gzip", "zstd", ""};
        file = WithLayerData(format, "base64", compressions[mode - 2], rest.mid(1).toBase64());
    } else file = WithLayerData(TiledFormat::Tmx, "csv", "", rest);

    const ReadTilesetFile readTileset = [&rest](const std::string& source, QByteArray& bytes) {
        bytes = source == "Tiles.tsx" ? QByteArray(Tsx) : rest;
        return Status::Ok();
    };
    // With the editor's tileset given and both --pad and --crop, any size and
    // tile grid may be taken: a refusal still leaves the map alone, and what
    // is taken is 93 x 65 cells, each empty or a tile of the tileset's grid.
    {
        Map sized = StandardMap();
        sized.Cell(0, 0) = MapCell{1, 2, 3};
        ImportReport report;
        const ImportOptions options{Widest.width, Widest.height, true, true};
        if (ImportTiledMap(format, file, readTileset, options, sized, report).ok()) {
            QUELT_FUZZ_CHECK(sized.Columns() == 93 && sized.Rows() == 65 && report.droppedCells >= 0);
            QUELT_FUZZ_CHECK(CheckCells(sized, Widest.width, Widest.height).empty());
        } else {
            QUELT_FUZZ_CHECK((sized.Cell(0, 0) == MapCell{1, 2, 3}));
        }
    }

    Map map = StandardMap();
    map.Cell(0, 0) = MapCell{1, 2, 3};
    const Status status = ImportTiledMap(format, file, readTileset, map);
    if (!status) {
        QUELT_FUZZ_CHECK(!status.message().empty());
        QUELT_FUZZ_CHECK((map.Cell(0, 0) == MapCell{1, 2, 3}));  // a refused import leaves the map alone
        return 0;
    }
    CheckAccepted(map);
    return 0;
}
