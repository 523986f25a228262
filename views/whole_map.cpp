#include "whole_map.h"

#include "core/geometry.h"
#include "platform/image_scaling.h"
#include "platform/run_in_bands.h"
#include "views/cell_drawing.h"
#include "views/view_scale.h"

namespace quelt {
namespace {

// Bands of map rows are drawn on threads of their own: most of the time
// goes into the first touch of the fresh 24 MB image, which spreads well.
constexpr int Bands = 8;

// Map rows [first, last) into `band`, whose top edge is row `first`.
void DrawRows(const Map& map, const TileSource& tiles, QRgb empty, int first, int last, QImage& band) {
    for (int row = first; row < last; ++row)
        DrawCellRow(band, 0, (row - first) * tiles.size, map.Cells().data() + row * map.Columns(), map.Columns(), tiles,
                    empty);
}

}  // namespace

QImage DrawWholeMap(const Map& map, const QImage& tileset, EmptyCells empty, int cellSize) {
    const auto scale = ViewScale::OfSize(cellSize);
    if (!scale) return {};
    // The tileset as the editor holds it: opaque 32-bit pixels, and its copy
    // reduced to the cell size, made once before the bands share it.
    const QImage tiles = tileset.convertToFormat(QImage::Format_RGB32);
    if (tiles.isNull() && !tileset.isNull()) return {};  // out of memory
    const QImage reduced = scale->IsStandard() ? QImage() : ReduceImage(tiles, scale->Reduction());
    const TileSource source{tiles, scale->IsStandard() ? tiles : reduced, cellSize};
    const bool transparent = empty == EmptyCells::Transparent;
    QImage image(map.Columns() * cellSize, map.Rows() * cellSize,
                 transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return image;
    const QRgb emptyColour = transparent ? qRgba(0, 0, 0, 0) : CanvasGrey;
    // The pixels are taken once, here: every band draws through an image of
    // its own over its rows, since QImage's non-const calls (bits(),
    // scanLine()) detach and count on the shared image, which no two threads
    // may do at once. The tileset is only read, through const calls.
    uchar* const pixels = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const QImage::Format format = image.format();
    const bool drawn = RunInBands(Bands, [&](int band) {
        const int first = map.Rows() * band / Bands, last = map.Rows() * (band + 1) / Bands;
        if (first == last) return true;
        QImage rows(pixels + first * cellSize * stride, map.Columns() * cellSize, (last - first) * cellSize, stride,
                    format);
        if (rows.isNull()) return false;
        DrawRows(map, source, emptyColour, first, last, rows);
        return true;
    });
    return drawn ? image : QImage();
}

}  // namespace quelt
