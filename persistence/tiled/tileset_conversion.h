#pragma once

#include <optional>

#include <QImage>

#include "core/status.h"
#include "core/tileset.h"
#include "tiled_document.h"

namespace quelt::tiled {

// A sheet is cut as every tileset is (TileGrid, core/tileset.h), with square
// tiles (tileWidth = tileHeight); its columns follow from the sheet's width.

// The whole tiles along one edge of `length` pixels. As in Tiled, the margin
// counts at the start only, so a last tile may end at the very edge.
long long TilesAlong(long long length, long long tileSize, long long margin, long long spacing);

// The most tile columns or rows of the editor's tileset: the last tile's
// pixel position must fit a map cell's 16 bits (1,023 x 32 = 32,736).
constexpr int MaxTilesetTiles = 1024;

// The layout that a TSX or TSJ gives: square tiles, a margin and a spacing
// that are not negative, and one image for the whole tileset.
Status LayoutOfTileset(const TilesetFacts& tileset, TileGrid& layout);

// Whether a sheet of `sheet` pixels, cut by `layout`, can become a tileset
// that the editor loads: tiles of 8, 16 or 32 pixels, at least one whole
// tile, at most MaxTilesetTiles columns and rows, and no more tiles than the
// editor's image limit holds (platform/image_reading.h). Takes the size
// alone, so that a sheet is judged before any of it is decoded; the failure
// says the largest grid that works.
Status CheckSheetGrid(QSize sheet, const TileGrid& layout);

struct ConvertedTileset {
    QImage image;  // RGB32, columns x 32 by rows x 32 pixels
    int columns = 0, rows = 0;
    int factor = 1;               // how many times each tile was enlarged
    long long changedPixels = 0;  // pixels of the sheet's tiles that were not opaque
};

// The editor's tileset made from `sheet`: its whole tiles under `layout`, in
// the same columns and rows, as 32 x 32 tiles packed from the top-left corner
// without margin or spacing, after CheckSheetGrid. Tiles of 8 or 16 pixels are enlarged 4 or 2
// times, nearest neighbour; any other size but 32 is refused. Pixels that are
// not opaque, and those of the colour key `transparent` when there is one,
// are drawn over `background`.
Status ConvertSheet(const QImage& sheet, const TileGrid& layout, QRgb background, ConvertedTileset& converted,
                    std::optional<QRgb> transparent = std::nullopt);

}  // namespace quelt::tiled
