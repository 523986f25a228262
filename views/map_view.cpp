#include "map_view.h"

#include "core/geometry.h"
#include "core/grid_math.h"
#include "platform/rect_copy.h"

namespace quelt {

void MapView::DrawMap(int firstColumn, int firstRow) {
    canvas_.Clear();
    const int originX = GridToPixel(firstColumn, TileSize);
    const int originY = GridToPixel(firstRow, TileSize);
    for (int row = firstRow; row < firstRow + DrawnRows; ++row) {
        for (int column = firstColumn; column < firstColumn + DrawnColumns; ++column) {
            if (!map_.Contains(column, row)) continue;
            const MapCell& cell = map_.Cell(column, row);
            if (cell.Used <= 0) continue;
            CopyRect(canvas_, GridToPixel(column, TileSize) - originX, GridToPixel(row, TileSize) - originY, TileSize,
                     TileSize, tiles_, cell.TileX, cell.TileY);
        }
    }
    canvas_.Show();
    state_.MiniMapDirty = TrueFlag;
}

QRect MapView::PaintTile(float x, float y, int firstColumn, int firstRow) {
    // Written so that NaN fails the test as well.
    const bool inside = x >= 0 && x <= canvas_.Width() && y >= 0 && y <= canvas_.Height();
    if (!inside) return {};
    const int px = SnapToGrid(x, TileSize);
    const int py = SnapToGrid(y, TileSize);
    const long long column = px / TileSize + firstColumn;
    const long long row = py / TileSize + firstRow;
    // A window enlarged beyond its designed size reaches past the map's last
    // column or row; such positions leave both the map and the canvas alone.
    if (!map_.Contains(column, row)) return {};

    CopyRect(canvas_, px, py, TileSize, TileSize, tiles_, state_.SelTileX, state_.SelTileY);
    map_.Cell(column, row) = MapCell{state_.SelTileX, state_.SelTileY, 1};
    state_.MiniMapDirty = TrueFlag;
    return QRect(px, py, TileSize, TileSize);
}

}  // namespace quelt
