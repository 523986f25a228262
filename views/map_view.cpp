#include "map_view.h"

#include <QRegion>

#include "core/geometry.h"
#include "core/grid_math.h"
#include "platform/rect_copy.h"
#include "views/cell_drawing.h"

namespace quelt {

std::optional<int> CellUnder(float position, int firstVisible) {
    const auto snapped = TrySnapToGrid(position, TileSize);
    if (!snapped) return std::nullopt;
    return *snapped / TileSize + firstVisible;
}

void MapView::DrawMap(int firstColumn, int firstRow) {
    // Each pixel of the drawn grid is written by DrawCellRow alone (cells
    // past the map's edge count as empty); only the canvas outside the grid
    // is cleared beforehand. That is the same image as clearing the whole
    // canvas and copying the used cells, with half the memory traffic.
    const QRect grid(0, 0, DrawnColumns * TileSize, DrawnRows * TileSize);
    for (const QRect& outside : QRegion(canvas_.Image().rect()) - QRegion(grid)) canvas_.Fill(outside);
    QImage& image = canvas_.Image();
    const QRgb background = canvas_.Background().rgb();
    for (int row = firstRow; row < firstRow + DrawnRows; ++row) {
        // A cell's place is GridToPixel(cell) - GridToPixel(first); in whole
        // cells of a 16-bit map that is plain integer arithmetic.
        const int y = (row - firstRow) * TileSize;
        const int lastColumn = firstColumn + DrawnColumns - 1;
        if (map_.Contains(firstColumn, row) && map_.Contains(lastColumn, row)) {
            const MapCell* cells = map_.Cells().data() + firstColumn + row * map_.Columns();
            DrawCellRow(image, 0, y, cells, DrawnColumns, tiles_.Image(), background);
            continue;
        }
        MapCell cells[DrawnColumns];
        for (int i = 0, column = firstColumn; i < DrawnColumns; ++i, ++column)
            cells[i] = map_.Contains(column, row) ? map_.Cells()[column + row * map_.Columns()] : EmptyCell;
        DrawCellRow(image, 0, y, cells, DrawnColumns, tiles_.Image(), background);
    }
    canvas_.Show();
    state_.MiniMapDirty = TrueFlag;
}

std::optional<MapView::CellOnCanvas> MapView::CellAt(float x, float y, int firstColumn, int firstRow) const {
    // Written so that NaN fails the test as well.
    const bool inside = x >= 0 && x <= drawable_.width() && y >= 0 && y <= drawable_.height();
    if (!inside) return std::nullopt;
    const int px = SnapToGrid(x, TileSize);
    const int py = SnapToGrid(y, TileSize);
    const long long column = px / TileSize + firstColumn;
    const long long row = py / TileSize + firstRow;
    // A window enlarged beyond its designed size reaches past the map's last
    // column or row.
    if (!map_.Contains(column, row)) return std::nullopt;
    return CellOnCanvas{static_cast<int>(column), static_cast<int>(row), px, py};
}

QRect MapView::PaintTile(float x, float y, int firstColumn, int firstRow) {
    // Positions whose cell is not on the map leave both the map and the
    // canvas alone.
    const auto cell = CellAt(x, y, firstColumn, firstRow);
    if (!cell) return {};
    // The cell is drawn as every redraw draws it: where the selected tile
    // lies (partly) outside the tileset, which a pick at the palette's far
    // edge gives, that part shows background, not the cell's old picture.
    const MapCell painted{state_.SelTileX, state_.SelTileY, CellUsed};
    DrawCell(canvas_.Image(), cell->x, cell->y, painted, tiles_.Image(), canvas_.Background().rgb());
    map_.Cell(cell->column, cell->row) = painted;
    state_.MiniMapDirty = TrueFlag;
    return QRect(cell->x, cell->y, TileSize, TileSize);
}

void MapView::FitCanvasTo(QSize size) {
    // The persistent image only grows, so nothing drawn is lost when the
    // window shrinks; nothing can be drawn past the whole map's pixels. If
    // the larger image cannot be allocated, the old one stays and bounds the
    // drawable area. Nothing is redrawn.
    const QSize mapPixels(StandardColumns * TileSize, StandardRows * TileSize);
    const QSize wanted = size.boundedTo(mapPixels).expandedTo(QSize(canvas_.Width(), canvas_.Height()));
    canvas_.Resize(wanted.width(), wanted.height());
    drawable_ = size.boundedTo(QSize(canvas_.Width(), canvas_.Height()));
}

Surface MapView::Shown() const {
    Surface shown(drawable_.width(), drawable_.height(), canvas_.Background());
    shown.Image() = canvas_.Image().copy(QRect(QPoint(0, 0), drawable_));
    return shown;
}

QRect MapView::ShowCell(int column, int row, const MapCell& shown, int firstColumn, int firstRow) {
    const int viewColumn = column - firstColumn;
    const int viewRow = row - firstRow;
    if (viewColumn < 0 || viewRow < 0 || viewColumn >= DrawnColumns || viewRow >= DrawnRows) return {};
    const QRect area(viewColumn * TileSize, viewRow * TileSize, TileSize, TileSize);
    DrawCell(canvas_.Image(), area.x(), area.y(), shown, tiles_.Image(), canvas_.Background().rgb());
    return area;
}

}  // namespace quelt
