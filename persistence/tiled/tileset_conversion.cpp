/*
 * Turns a sheet of 8, 16 or 32 pixel tiles, with or without margin and spacing, into a packed
 * image of 32 pixel tiles. LayoutOfTileset derives the cut from a tileset's facts, CheckSheetGrid
 * judges it against the sheet's size, and ConvertSheet repeats that check before it copies,
 * flattens and enlarges the pixels. Check and conversion count with the same TilesAlong, so they
 * agree on the grid.
 */
#include "tileset_conversion.h"

#include <algorithm>
#include <new>

#include "core/geometry.h"
#include "count_text.h"
#include "platform/image_reading.h"
#include "platform/image_scaling.h"

namespace quelt::tiled {
namespace {

std::string Pixels(long long count) { return CountText(static_cast<unsigned long long>(count)); }

// Tile size times factor is 32 in each accepted case: 8 x 4, 16 x 2, 32 x 1. On an error `factor`
// keeps its old value.
Status FactorFor(int tileSize, int& factor) {
    switch (tileSize) {
        case 8: factor = 4; return Status::Ok();
        case 16: factor = 2; return Status::Ok();
        case TileSize: factor = 1; return Status::Ok();
        default:
            return Status::Error("tiles of " + std::to_string(tileSize) + " x " + std::to_string(tileSize) +
                                 " pixels cannot become 32 x 32 tiles by a whole factor; only 8, 16 and 32 pixel tiles "
                                 "can be converted");
    }
}

}  // namespace

long long TilesAlong(long long length, long long tileSize, long long margin, long long spacing) {
    if (tileSize <= 0 || margin < 0 || spacing < 0 || length - margin < tileSize) return 0;
    // n tiles take n * tileSize + (n - 1) * spacing pixels, so one spacing is added before
    // dividing. Length 100, tile 32, margin 1 and spacing 1 give (100 - 1 + 1) / 33 = 3.
    return (length - margin + spacing) / (tileSize + spacing);
}

Status LayoutOfTileset(const TilesetFacts& tileset, TileGrid& layout) {
    if (tileset.tileImages || !tileset.hasImage)
        return Status::Error("the tileset is a collection of single images, not one tileset image");
    if (tileset.imageSource.empty()) return Status::Error("the tileset's image names no file (its source is empty)");
    // A size that the reader could not take as a whole number is empty here, and the message shows
    // it as "?".
    if (!tileset.tileWidth || !tileset.tileHeight || *tileset.tileWidth != *tileset.tileHeight)
        return Status::Error("the tileset's tiles are not square (" +
                             (tileset.tileWidth ? std::to_string(*tileset.tileWidth) : std::string("?")) + " x " +
                             (tileset.tileHeight ? std::to_string(*tileset.tileHeight) : std::string("?")) +
                             " pixels)");
    if (!tileset.margin || !tileset.spacing || *tileset.margin < 0 || *tileset.spacing < 0 || *tileset.margin > 4096 ||
        *tileset.spacing > 4096)
        return Status::Error("the tileset's margin and spacing are no pixel counts");
    if (*tileset.tileWidth < 1 || *tileset.tileWidth > 4096)
        return Status::Error("the tileset's tiles are " + std::to_string(*tileset.tileWidth) + " pixels wide");
    // The ranges checked above make the casts to int exact, here and for margin and spacing.
    // `layout` is written only once all checks have passed.
    const int size = static_cast<int>(*tileset.tileWidth);
    layout = TileGrid{size, size, 1, static_cast<int>(*tileset.margin), static_cast<int>(*tileset.spacing)};
    return Status::Ok();
}

Status CheckSheetGrid(QSize sheet, const TileGrid& layout) {
    int factor = 1;
    // Only the status matters here; the factor itself is not used further.
    if (Status status = FactorFor(layout.tileWidth, factor); !status) return status;
    const long long columns = TilesAlong(sheet.width(), layout.tileWidth, layout.margin, layout.spacing);
    const long long rows = TilesAlong(sheet.height(), layout.tileWidth, layout.margin, layout.spacing);
    const std::string size = Pixels(sheet.width()) + " x " + Pixels(sheet.height());
    if (columns == 0 || rows == 0)
        return Status::Error("the " + size + " pixel image holds no whole tile of " + std::to_string(layout.tileWidth) +
                             " pixels with a margin of " + std::to_string(layout.margin) + " and a spacing of " +
                             std::to_string(layout.spacing));
    const std::string grid = Pixels(columns) + " x " + Pixels(rows) + " tiles";
    // Bounding each side first also keeps columns * rows below at 1024 * 1024 at most.
    if (columns > MaxTilesetTiles || rows > MaxTilesetTiles)
        return Status::Error("the image holds " + grid + "; a map cell reaches only " + Pixels(MaxTilesetTiles) +
                             " x " + Pixels(MaxTilesetTiles) + " tiles of 32 x 32");
    // The pixel limit expressed in 32 x 32 tiles. If it comes out as 0, the test below is not
    // applied.
    const long long mostTiles = MaxTilesetPixels() / (TileSize * TileSize);
    if (mostTiles > 0 && columns * rows > mostTiles) {
        // The largest square grid within the limit, for the message: with mostTiles = 50 it stops
        // at 7, as 8 * 8 = 64 is too many.
        long long side = 1;
        while ((side + 1) * (side + 1) <= mostTiles) ++side;
        return Status::Error("the image holds " + grid + ", a " + Pixels(columns * TileSize) + " x " +
                             Pixels(rows * TileSize) + " pixel tileset, more than the editor loads: at most " +
                             Pixels(mostTiles) + " tiles of 32 x 32, such as " + Pixels(side) + " x " + Pixels(side) +
                             ", or " + Pixels(columns) + " x " + Pixels(mostTiles / columns) + " with these columns");
    }
    return Status::Ok();
}

Status ConvertSheet(const QImage& sheet, const TileGrid& layout, QRgb background, ConvertedTileset& converted,
                    std::optional<QRgb> transparent) {
    if (Status status = CheckSheetGrid(sheet.size(), layout); !status) return status;
    int factor = 1;
    // The status can be ignored, because CheckSheetGrid has already accepted this tile size.
    FactorFor(layout.tileWidth, factor);
    const long long columns = TilesAlong(sheet.width(), layout.tileWidth, layout.margin, layout.spacing);
    const long long rows = TilesAlong(sheet.height(), layout.tileWidth, layout.margin, layout.spacing);

    // QImage reports a failed allocation as a null image, not as an exception, so the isNull tests
    // are needed beside the catch.
    try {
        // The tiles side by side at their own size, then flattened and enlarged.
        const int size = layout.tileWidth, step = layout.tileWidth + layout.spacing;
        QImage packed(static_cast<int>(columns) * size, static_cast<int>(rows) * size, QImage::Format_ARGB32);
        if (packed.isNull()) return Status::Error("out of memory");
        // ARGB32 holds one QRgb per pixel, which the casts of the scan lines below rely on.
        const QImage source = sheet.convertToFormat(QImage::Format_ARGB32);
        if (source.isNull()) return Status::Error("out of memory");
        for (int y = 0; y < packed.height(); ++y) {
            const int row = y / size;
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(layout.margin + row * step + y % size));
            auto* out = reinterpret_cast<QRgb*>(packed.scanLine(y));
            for (int column = 0; column < columns; ++column)
                std::copy_n(in + layout.margin + column * step, size, out + column * size);
            // Tiled shows the colour key as transparent.
            if (transparent)
                for (int x = 0; x < packed.width(); ++x)
                    if (out[x] == (*transparent | 0xFF000000u)) out[x] = qRgba(0, 0, 0, 0);
        }
        long long changed = 0;
        // Flattening comes before enlarging, so `changed` counts pixels at the sheet's own size
        // and not their 4 or 16 copies. Pixels of the colour key have become transparent by now
        // and are flattened like the others.
        const QImage flat = FlattenOnto(packed, background, changed);
        QImage image = ScaleByWholeFactor(flat, factor);
        if (image.isNull()) return Status::Error("out of memory");
        converted = {std::move(image), static_cast<int>(columns), static_cast<int>(rows), factor, changed};
    } catch (const std::bad_alloc&) {
        return Status::Error("out of memory");
    }
    return Status::Ok();
}

}  // namespace quelt::tiled
