#include "whole_map.h"

#include <system_error>
#include <thread>
#include <vector>

#include "core/geometry.h"
#include "views/cell_drawing.h"

namespace quelt {
namespace {

// Bands of map rows are drawn on threads of their own: most of the time
// goes into the first touch of the fresh 24 MB image, which spreads well.
constexpr int Bands = 8;

void DrawRows(const Map& map, const QImage& tiles, QRgb empty, int first, int last, QImage& image) {
    for (int row = first; row < last; ++row)
        for (int column = 0; column < map.Columns(); ++column)
            DrawCell(image, column * TileSize, row * TileSize, map.Cells()[column + row * map.Columns()], tiles, empty);
}

}  // namespace

QImage DrawWholeMap(const Map& map, const QImage& tileset, EmptyCells empty) {
    // The tileset as the editor holds it: opaque 32-bit pixels.
    const QImage tiles = tileset.convertToFormat(QImage::Format_RGB32);
    const bool transparent = empty == EmptyCells::Transparent;
    QImage image(map.Columns() * TileSize, map.Rows() * TileSize,
                 transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return image;
    const QRgb emptyColour = transparent ? qRgba(0, 0, 0, 0) : CanvasGrey;
    // Detached once here, so the threads only write pixels.
    image.bits();
    std::vector<std::thread> workers;
    for (int band = 0; band < Bands; ++band) {
        const int first = map.Rows() * band / Bands, last = map.Rows() * (band + 1) / Bands;
        // Where no thread can be started, the band is drawn here.
        try {
            workers.emplace_back(DrawRows, std::cref(map), std::cref(tiles), emptyColour, first, last, std::ref(image));
        } catch (const std::system_error&) {
            DrawRows(map, tiles, emptyColour, first, last, image);
        }
    }
    for (std::thread& worker : workers) worker.join();
    return image;
}

}  // namespace quelt
