#include "minimap.h"

#include <algorithm>
#include <cmath>

#include "core/grid_math.h"

namespace quelt::minimap {

void DrawMiniMap(Surface& miniMap, const Map& map, const Surface& storage, EditorState& state) {
    miniMap.Clear();
    // The four 2 x 1 copies of a cell, written out: on both of its rows,
    // pixel c takes the tile's pixel (2, 2), pixel c + 1 takes (2, 2) too
    // (the second copy lands over the first one's right half), or (3, 2)
    // where (2, 2) lies outside the tileset, and pixel c + 2 takes (3, 2).
    // Sources outside the tileset and targets outside the minimap are left
    // out exactly as the rectangle copy clips them.
    QImage& image = miniMap.Image();
    const int width = image.width();
    const int height = image.height();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const QImage& tiles = storage.Image();
    const int tilesWidth = tiles.width();
    const int tilesHeight = tiles.height();
    const uchar* tileBits = tiles.constBits();
    const qsizetype tileStride = tiles.bytesPerLine();
    const int columns = map.Columns();
    const std::vector<MapCell>& cells = map.Cells();
    for (int row = 0; row < map.Rows() && row < height; ++row) {
        const MapCell* line = cells.data() + static_cast<std::size_t>(row) * columns;
        auto* top = reinterpret_cast<QRgb*>(bits + row * stride);
        auto* bottom = row + 1 < height ? reinterpret_cast<QRgb*>(bits + (row + 1) * stride) : nullptr;
        for (int column = 0; column < columns && column < width; ++column) {
            const MapCell& cell = line[column];
            if (cell.Used != CellUsed) continue;  // exactly 1: a file's 2 is left out
            const long long srcX = cell.TileX + 2LL;
            const long long srcY = cell.TileY + 2LL;
            if (!FitsInt16(srcX) || !FitsInt16(srcY) || srcY < 0 || srcY >= tilesHeight) continue;
            const auto* source = reinterpret_cast<const QRgb*>(tileBits + srcY * tileStride);
            const bool hasFirst = srcX >= 0 && srcX < tilesWidth;
            const bool hasSecond = srcX + 1 >= 0 && srcX + 1 < tilesWidth;
            if (!hasFirst && !hasSecond) continue;
            const QRgb first = hasFirst ? source[srcX] : 0;
            const QRgb second = hasSecond ? source[srcX + 1] : 0;
            // The cell's own row, then the one below it where there is one.
            for (QRgb* pixels : {top, bottom}) {
                if (!pixels) continue;
                if (hasFirst) pixels[column] = first;
                if (column + 1 < width) pixels[column + 1] = hasFirst ? first : second;
                if (hasSecond && column + 2 < width) pixels[column + 2] = second;
            }
        }
    }
    miniMap.Show();
    state.MiniMapDirty = FalseFlag;
}

namespace {

// Whether the designed rectangle stands for the view along a side: at 32 px
// with the window not enlarged along it.
bool DesignedAcross(ViewScale scale, const ViewSight& sight) { return scale.IsStandard() && !sight.Wider(); }
bool DesignedDown(ViewScale scale, const ViewSight& sight) { return scale.IsStandard() && !sight.Higher(); }

}  // namespace

QSizeF RectSize(ViewScale scale, int mapColumns, int mapRows, const ViewSight& sight) {
    const double width = DesignedAcross(scale, sight) ? RectWidth : std::min(sight.ColumnsInSight(scale), mapColumns);
    const double height = DesignedDown(scale, sight) ? RectHeight : std::min(sight.RowsInSight(scale), mapRows);
    return QSizeF(width, height);
}

QRect RectBounds(QPoint position, ViewScale scale, int mapColumns, int mapRows, const ViewSight& sight) {
    const QSizeF size = RectSize(scale, mapColumns, mapRows, sight);
    return QRect(position, QSize(static_cast<int>(RoundHalfToEven(size.width())),
                                 static_cast<int>(RoundHalfToEven(size.height()))));
}

Geometry GeometryAt(ViewScale scale, int mapColumns, int mapRows, const ViewSight& sight) {
    const QSizeF size = RectSize(scale, mapColumns, mapRows, sight);
    const double width = DesignedAcross(scale, sight) ? Width : mapColumns;
    const double height = DesignedDown(scale, sight) ? Height : mapRows;
    return Geometry{size.width(), size.height(), width, height};
}

bool Navigate(int button, float x, float y, const Geometry& geometry, EditorState& state) {
    if (button != LeftButton || !std::isfinite(x) || !std::isfinite(y)) return false;
    double left = x;
    double top = y;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left + geometry.rectWidth > geometry.mapWidth) left = geometry.mapWidth - geometry.rectWidth;
    if (top + geometry.rectHeight > geometry.mapHeight) top = geometry.mapHeight - geometry.rectHeight;
    const double scrollX = RoundHalfToEven(left);
    const double scrollY = RoundHalfToEven(top);
    if (!FitsInt16(scrollX) || !FitsInt16(scrollY)) return false;
    state.ScrollX = static_cast<int16_t>(scrollX);
    state.ScrollY = static_cast<int16_t>(scrollY);
    return true;
}

}  // namespace quelt::minimap
