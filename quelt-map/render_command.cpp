#include <optional>
#include <string>

#include "cli_files.h"
#include "commands.h"
#include "platform/image_encoding.h"
#include "views/view_scale.h"
#include "views/whole_map.h"

namespace quelt::cli {
namespace {

// One of the view's cell sizes, read as every numeric option is.
std::optional<int> CellSizeNamed(const std::string& text) {
    const auto number = WholeNumber(text);
    for (const int size : ViewScale::Sizes)
        if (number == size) return size;
    return std::nullopt;
}

}  // namespace

int RunRender(const Invocation& invocation) {
    const std::string& output = invocation.files[1];
    const std::string format = Extension(output);
    if (format != "png" && format != "bmp") return Usage("render writes .png or .bmp, not '" + output + "'");
    // Checked before any file is read, as every usage error is.
    int cellSize = TileSize;
    if (invocation.Has("cell-size")) {
        const std::string given = invocation.Value("cell-size");
        const auto size = CellSizeNamed(given);
        if (!size) return Usage("render's --cell-size is 32, 16, 8 or 4, not '" + given + "'");
        cellSize = *size;
    }

    if (const int refused = RefuseOutputOverInputs("render", output, {invocation.files[0], TilesetPath(invocation)});
        refused != Done)
        return refused;

    MapAndTileset loaded;
    if (const int status = LoadMapAndTileset(invocation, loaded); status != Done) return status;

    // BMP has no transparency here, so empty cells show the canvas's grey.
    const QImage image = DrawWholeMap(loaded.input.map, loaded.tiles,
                                      format == "png" ? EmptyCells::Transparent : EmptyCells::CanvasGrey, cellSize);
    if (image.isNull()) return Problem(output, "cannot be drawn: out of memory");
    std::vector<uint8_t> bytes;
    if (Status status = EncodeImage(image, format, bytes); !status)
        return Problem(output, "cannot be encoded: " + status.message());
    return WriteOutput(output, bytes);
}

}  // namespace quelt::cli
