#include "cli_files.h"
#include "commands.h"
#include "platform/image_encoding.h"
#include "views/whole_map.h"

namespace quelt::cli {

int RunRender(const Invocation& invocation) {
    const std::string& file = invocation.files[0];
    const std::string& output = invocation.files[1];
    const std::string format = Extension(output);
    if (format != "png" && format != "bmp") return Usage("render writes .png or .bmp, not '" + output + "'");

    MapInput input;
    if (Status status = ReadMapFile(file, input); !status) return Problem(file, "cannot be read: " + status.message());
    const std::string tilesPath = TilesetPath(invocation);
    QImage tiles;
    if (Status status = LoadTileset(tilesPath, tiles); !status)
        return Problem(tilesPath, "cannot be used as the tileset: " + status.message());
    if (!input.sizeNote.empty()) Problem(file, input.sizeNote);

    // BMP has no transparency here, so empty cells show the canvas's grey.
    const QImage image =
        DrawWholeMap(input.map, tiles, format == "png" ? EmptyCells::Transparent : EmptyCells::CanvasGrey);
    std::vector<uint8_t> bytes;
    if (Status status = EncodeImage(image, format, bytes); !status)
        return Problem(output, "cannot be encoded: " + status.message());
    return WriteOutput(output, bytes);
}

}  // namespace quelt::cli
