#include <QDir>
#include <QFileInfo>

#include "cli_files.h"
#include "commands.h"
#include "persistence/map_file.h"
#include "persistence/tiled/tiled_import.h"

namespace quelt::cli {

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
    if (const int refused = RefuseOutputOverInputs("import", output, {file}); refused != Done) return refused;

    QByteArray bytes;
    if (Status status = ReadTiledFile(file, bytes); !status)
        return Problem(file, "cannot be read: " + status.message());
    // An external tileset's name is relative to the map's folder.
    const QDir folder = QFileInfo(QString::fromStdString(file)).absoluteDir();
    const tiled::ReadTilesetFile readTileset = [&folder](const std::string& source, QByteArray& tileset) {
        return ReadTiledFile(folder.filePath(QString::fromStdString(source)).toStdString(), tileset);
    };
    Map map;
    const tiled::TiledFormat tiledFormat = format == "tmx" ? tiled::TiledFormat::Tmx : tiled::TiledFormat::Tmj;
    if (Status status = tiled::ImportTiledMap(tiledFormat, bytes, readTileset, map); !status)
        return Problem(file, "not imported: " + status.message());
    return WriteOutput(output, EncodeMap(map));
}

}  // namespace quelt::cli
