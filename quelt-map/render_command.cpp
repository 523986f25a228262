#include "cli_files.h"
#include "commands.h"
#include "platform/image_encoding.h"
#include "views/whole_map.h"

namespace quelt::cli {

int RunRender(const Invocation& invocation) {
    const std::string& output = invocation.files[1];
    const std::string format = Extension(output);
    if (format != "png" && format != "bmp") return Usage("render writes .png or .bmp, not '" + output + "'");

    if (const int refused = RefuseOutputOverInputs("render", output, {invocation.files[0], TilesetPath(invocation)});
        refused != Done)
        return refused;

    MapAndTileset loaded;
    if (const int status = LoadMapAndTileset(invocation, loaded); status != Done) return status;

    // BMP has no transparency here, so empty cells show the canvas's grey.
    const QImage image = DrawWholeMap(loaded.input.map, loaded.tiles,
                                      format == "png" ? EmptyCells::Transparent : EmptyCells::CanvasGrey);
    if (image.isNull()) return Problem(output, "cannot be drawn: out of memory");
    std::vector<uint8_t> bytes;
    if (Status status = EncodeImage(image, format, bytes); !status)
        return Problem(output, "cannot be encoded: " + status.message());
    return WriteOutput(output, bytes);
}

}  // namespace quelt::cli
