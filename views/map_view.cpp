#include "map_view.h"

#include <algorithm>

#include <QRegion>

#include "core/geometry.h"
#include "core/grid_math.h"
#include "views/cell_drawing.h"

namespace quelt {

std::optional<int> CellUnder(float position, int firstVisible) { return ViewScale().CellUnder(position, firstVisible); }

void MapView::DrawMap(int firstColumn, int firstRow) {
    // Each pixel of the drawn grid is written once, by DrawCellRow or by the
    // fill of the cells past the map's edge; only the canvas outside the
    // grid is cleared beforehand. That is the same image as clearing the
    // whole canvas and copying the used cells, with half the memory traffic.
    const int size = scale_.CellSize();
    const ViewSight sight = Sight();
    const QRect grid(0, 0, sight.DrawnColumns(scale_) * size, sight.DrawnRows(scale_) * size);
    for (const QRect& outside : QRegion(canvas_.Image().rect()) - QRegion(grid)) canvas_.Fill(outside);
    QImage& image = canvas_.Image();
    const QRgb background = canvas_.Background().rgb();
    const TileSource source = TileSource::Of(tiles_, size);
    // Cells wholly past the canvas image's edge would be clipped away.
    const int columns = std::min(sight.DrawnColumns(scale_), (image.width() + size - 1) / size);
    const int rows = std::min(sight.DrawnRows(scale_), (image.height() + size - 1) / size);
    // The view columns [onMapFrom, onMapTo) and rows [rowsFrom, rowsTo) are
    // map cells; around them the drawn grid shows background, each side
    // filled as one block.
    const int onMapFrom = std::clamp(-firstColumn, 0, columns);
    const int onMapTo = std::clamp(map_.Columns() - firstColumn, onMapFrom, columns);
    const int rowsFrom = std::clamp(-firstRow, 0, rows);
    const int rowsTo = std::clamp(map_.Rows() - firstRow, rowsFrom, rows);
    canvas_.Fill(QRect(0, 0, columns * size, rowsFrom * size));
    canvas_.Fill(QRect(0, rowsTo * size, columns * size, (rows - rowsTo) * size));
    canvas_.Fill(QRect(0, rowsFrom * size, onMapFrom * size, (rowsTo - rowsFrom) * size));
    canvas_.Fill(QRect(onMapTo * size, rowsFrom * size, (columns - onMapTo) * size, (rowsTo - rowsFrom) * size));
    if (onMapFrom < onMapTo) {
        for (int viewRow = rowsFrom; viewRow < rowsTo; ++viewRow) {
            // A cell's place is GridToPixel(cell) - GridToPixel(first); in
            // whole cells of a 16-bit map that is plain integer arithmetic.
            const int row = firstRow + viewRow;
            const MapCell* cells = map_.Cells().data() + (firstColumn + onMapFrom) + row * map_.Columns();
            DrawCellRow(image, onMapFrom * size, viewRow * size, cells, onMapTo - onMapFrom, source, background);
        }
    }
    canvas_.Show();
    state_.MiniMapDirty = TrueFlag;
}

bool MapView::Draws(int viewColumn, int viewRow) const {
    const ViewSight sight = Sight();
    return viewColumn >= 0 && viewRow >= 0 && viewColumn < sight.DrawnColumns(scale_) &&
           viewRow < sight.DrawnRows(scale_);
}

std::optional<MapView::CellOnCanvas> MapView::CellAt(float x, float y, int firstColumn, int firstRow) const {
    // Written so that NaN fails the test as well.
    const bool inside = x >= 0 && x <= drawable_.width() && y >= 0 && y <= drawable_.height();
    if (!inside) return std::nullopt;
    const auto px = scale_.Snap(x);
    const auto py = scale_.Snap(y);
    if (!px || !py) return std::nullopt;
    const int size = scale_.CellSize();
    // Only the cells that DrawMap draws are painted; a smaller cell size or
    // an enlarged window shows canvas past the map's last column or row.
    if (!Draws(*px / size, *py / size)) return std::nullopt;
    const long long column = *px / size + static_cast<long long>(firstColumn);
    const long long row = *py / size + static_cast<long long>(firstRow);
    if (!map_.Contains(column, row)) return std::nullopt;
    return CellOnCanvas{static_cast<int>(column), static_cast<int>(row), *px, *py};
}

std::optional<CellPlace> MapView::CellToward(float x, float y, int firstColumn, int firstRow) const {
    const auto column = scale_.CellUnder(x, firstColumn);
    const auto row = scale_.CellUnder(y, firstRow);
    if (!column || !row) return std::nullopt;
    return CellPlace{std::clamp(*column, 0, map_.UpperBoundColumn()), std::clamp(*row, 0, map_.UpperBoundRow())};
}

QRect MapView::CellRect(int column, int row, int firstColumn, int firstRow) const {
    const int size = scale_.CellSize();
    return QRect(scale_.PixelOf(column, firstColumn), scale_.PixelOf(row, firstRow), size, size);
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
    if (!Draws(column - firstColumn, row - firstRow)) return {};
    const QRect area = CellRect(column, row, firstColumn, firstRow);
    DrawCell(canvas_.Image(), area.x(), area.y(), shown, TileSource::Of(tiles_, scale_.CellSize()),
             canvas_.Background().rgb());
    return area;
}

}  // namespace quelt
