/*
 * Exports a map to Tiled's XML or JSON format, chosen by the output's extension. RunExport refuses
 * bad names and outputs that would overwrite an input, then loads the map and tileset, checks the
 * cells, and only at the end writes the output. TilesetFor supplies the tileset's relative name
 * and pixel size for the writers.
 */
#include <QDir>
#include <QFileInfo>

#include "cli_files.h"
#include "commands.h"
#include "persistence/tiled/tiled_writers.h"

namespace quelt::cli {
namespace {

// The tileset as the exported map names it: its path from the output's
// folder, so that the map and the tileset can move together.
tiled::TilesetImage TilesetFor(const std::string& output, const std::string& tilesPath, const QImage& tiles) {
    const QFileInfo tilesFile(FileName(tilesPath));
    const QDir outputFolder = QFileInfo(FileName(output)).absoluteDir();
    tiled::TilesetImage image;
    // With the output in /maps/out and the tileset at /maps/Tiles.bmp, this gives "../Tiles.bmp".
    image.source = outputFolder.relativeFilePath(tilesFile.absoluteFilePath()).toStdString();
    image.name = tilesFile.completeBaseName().toStdString();
    image.width = tiles.width();
    image.height = tiles.height();
    return image;
}

}  // namespace

int RunExport(const Invocation& invocation) {
    const std::string& file = invocation.files[0];
    const std::string& output = invocation.files[1];
    const std::string format = Extension(output);
    if (format != "tmx" && format != "tmj") return Usage("export writes .tmx or .tmj, not '" + output + "'");

    if (const int refused = RefuseOutputOverInputs("export", output, {invocation.files[0], TilesetPath(invocation)});
        refused != Done)
        return refused;

    MapAndTileset loaded;
    if (const int status = LoadMapAndTileset(invocation, loaded); status != Done) return status;
    const MapInput& input = loaded.input;
    const QImage& tiles = loaded.tiles;

    Map map = input.map;
    const std::vector<tiled::CellProblem> problems = tiled::CheckCells(map, tiles.width(), tiles.height());
    // Without --lossy a single problem cell stops the export before anything is written.
    if (!problems.empty() && !invocation.lossy) {
        ReportCells(file, problems);
        return Problem(file, "not exported: Tiled cannot hold " + std::to_string(problems.size()) +
                                 (problems.size() == 1 ? " cell" : " cells") +
                                 " (--lossy writes them as their tile or as empty cells)");
    }
    if (invocation.lossy) {
        int changed = 0;
        // Counts the altered cells in `changed`, which is reported even when it is 0; the export
        // goes on either way.
        map = tiled::RepresentableMap(input.map, tiles.width(), tiles.height(), changed);
        Problem(file,
                "--lossy: " + std::to_string(changed) + (changed == 1 ? " cell" : " cells") + " changed to fit Tiled");
    }

    const tiled::TilesetImage tileset = TilesetFor(output, loaded.tilesPath, tiles);
    // Resolves the name from the output, as a reader of the exported map would, and compares it
    // with the image really loaded. A mismatch is only reported; the map is still written.
    if (!SameFile(Beside(output, tileset.source), loaded.tilesPath))
        Problem(output, "names its tileset image '" + tileset.source + "', which is not '" + loaded.tilesPath +
                            "': a name that is no UTF-8 cannot be held exactly in XML or JSON");
    // Takes `map`, not input.map, so that the --lossy changes reach the output.
    const tiled::TileLayer layer{map.Columns(), map.Rows(), tiled::GidsOfMap(map, tileset.Columns())};
    return WriteOutput(output,
                       Bytes(format == "tmx" ? tiled::WriteTmx(layer, tileset) : tiled::WriteTmj(layer, tileset)));
}

}  // namespace quelt::cli
