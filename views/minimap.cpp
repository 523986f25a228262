#include "minimap.h"

#include <cmath>
#include <limits>

#include "core/grid_math.h"
#include "platform/rect_copy.h"

namespace quelt::minimap {
namespace {

bool FitsInt16(long long value) {
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

}  // namespace

void DrawMiniMap(Surface& miniMap, const Map& map, const Surface& storage, EditorState& state) {
    miniMap.Clear();
    const int columns = map.Columns();
    const std::vector<MapCell>& cells = map.Cells();
    for (int row = 0; row < map.Rows(); ++row) {
        for (int column = 0; column < columns; ++column) {
            const MapCell& cell = cells[static_cast<std::size_t>(column + row * columns)];
            if (cell.Used != 1) continue;
            const long long srcX = cell.TileX + 2LL;
            const long long srcY = cell.TileY + 2LL;
            if (!FitsInt16(srcX) || !FitsInt16(srcY)) continue;
            CopyRect(miniMap, column, row, 2, 1, storage, srcX, srcY);
            CopyRect(miniMap, column + 1, row, 2, 1, storage, srcX, srcY);
            CopyRect(miniMap, column, row + 1, 2, 1, storage, srcX, srcY);
            CopyRect(miniMap, column + 1, row + 1, 2, 1, storage, srcX, srcY);
        }
    }
    miniMap.Show();
    state.MiniMapDirty = FalseFlag;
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
    const auto fits = [](double v) {
        return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
    };
    if (!fits(scrollX) || !fits(scrollY)) return false;
    state.ScrollX = static_cast<int16_t>(scrollX);
    state.ScrollY = static_cast<int16_t>(scrollY);
    return true;
}

}  // namespace quelt::minimap
