#include <cstdio>

#include <QFileInfo>

#include "cli_files.h"
#include "commands.h"
#include "persistence/map_file.h"
#include "persistence/tiled/count_text.h"
#include "persistence/tiled/tiled_import.h"

namespace quelt::cli {
namespace {

// Which option would take a map of another size.
std::string SizeHint(const tiled::ImportReport& report, const Invocation& invocation) {
    if (!report.sizeRefused || report.width <= 0 || report.height <= 0) return {};
    const bool smaller = report.width < StandardColumns || report.height < StandardRows;
    const bool larger = report.width > StandardColumns || report.height > StandardRows;
    std::string hint;
    if (smaller && !invocation.Has("pad")) hint += "--pad places a smaller map at the top-left";
    if (larger && !invocation.Has("crop"))
        hint += std::string(hint.empty() ? "" : "; ") + "--crop keeps a larger map's top-left 93 x 65 cells";
    return hint.empty() ? hint : " (" + hint + ")";
}

}  // namespace

int RunImport(const Invocation& invocation) {
    const std::string& file = invocation.files[0];
    const std::string& output = invocation.files[1];
    const std::string format = Extension(file);
    if (format != "tmx" && format != "tmj" && format != "json")
        return Usage("import reads .tmx or .tmj, not '" + file + "'");
    // The output is a map file: a Tiled name there is almost surely a slip
    // of the arguments' order, and would bury a Tiled file under map bytes.
    const std::string outputFormat = Extension(output);
    for (const char* tiledFormat : {"tmx", "tmj", "json", "tsx", "tsj"})
        if (outputFormat == tiledFormat)
            return Usage("import writes a map file, not the Tiled file '" + output + "' (import IN.tmx OUT.map)");
    if (const int refused = RefuseOutputOverInputs("import", output, {file, TilesetPath(invocation)}); refused != Done) return refused;

    QByteArray bytes;
    if (Status status = ReadTiledFile(file, bytes); !status)
        return Problem(file, "cannot be read: " + status.message());
    // Every cell is checked against the tileset that the editor will use.
    const std::string tilesPath = TilesetPath(invocation);
    QImage tiles;
    if (Status status = LoadTileset(tilesPath, tiles); !status)
        return Problem(tilesPath, "cannot be used as the tileset: " + status.message());
    // An external tileset's name is relative to the map's folder.
    const tiled::ReadTilesetFile readTileset = [&file](const std::string& source, QByteArray& tileset) {
        return ReadTiledFile(Beside(file, source), tileset);
    };
    Map map;
    const tiled::TiledFormat tiledFormat = format == "tmx" ? tiled::TiledFormat::Tmx : tiled::TiledFormat::Tmj;
    const tiled::ImportOptions options{tiles.width(), tiles.height(), invocation.Has("pad"), invocation.Has("crop")};
    tiled::ImportReport report;
    if (Status status = tiled::ImportTiledMap(tiledFormat, bytes, readTileset, options, map, report); !status)
        return Problem(file, "not imported: " + status.message() + SizeHint(report, invocation));
    // The external tileset and the image that the tileset names are inputs
    // too, known only once the map is read.
    std::vector<std::string> named;
    const std::string tilesetFile = report.tilesetFile.empty() ? file : Beside(file, report.tilesetFile);
    if (!report.tilesetFile.empty()) named.push_back(tilesetFile);
    if (!report.imageSource.empty()) named.push_back(Beside(tilesetFile, report.imageSource));
    if (const int refused = RefuseOutputOverInputs("import", output, named); refused != Done) return refused;

    const std::vector<tiled::CellProblem> problems = tiled::CheckCells(map, tiles.width(), tiles.height());
    if (!problems.empty()) {
        ReportCells(file, problems);
        return Problem(file, "not imported: the tileset " + tilesPath + " (" + std::to_string(tiles.width()) + " x " +
                                 std::to_string(tiles.height()) + " pixels) cannot hold " +
                                 tiled::CountText(problems.size()) + (problems.size() == 1 ? " cell" : " cells"));
    }
    if (const int status = WriteOutput(output, EncodeMap(map)); status != Done) return status;
    if (report.width != StandardColumns || report.height != StandardRows) {
        const std::string size = std::to_string(report.width) + " x " + std::to_string(report.height);
        if (report.width <= StandardColumns && report.height <= StandardRows)
            std::printf("%s: the %s map lies at the top-left, with empty cells around it\n", file.c_str(),
                        size.c_str());
        else std::printf("%s: the %s map was cropped to its top-left 93 x 65 cells\n", file.c_str(), size.c_str());
    }
    // Cropping that lost painted cells is done, and says so in its status.
    if (report.droppedCells > 0)
        return Problem(file, "--crop: " + tiled::CountText(static_cast<unsigned long long>(report.droppedCells)) +
                                 (report.droppedCells == 1 ? " used cell" : " used cells") +
                                 " beyond 93 x 65 were dropped; " + output + " holds the rest");
    return Done;
}

}  // namespace quelt::cli
