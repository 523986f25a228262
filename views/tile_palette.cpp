#include "tile_palette.h"

#include <algorithm>
#include <limits>

#include "core/geometry.h"
#include "core/grid_math.h"
#include "core/whole_tile.h"
#include "platform/rect_copy.h"

namespace quelt::tile_palette {

int ScrollMaximum(int tilesetWidth) {
    // The rightmost palette cell of the last position must still have a
    // 16-bit pixel x: first * 32 + 96 <= 32767.
    constexpr int Highest = (std::numeric_limits<int16_t>::max() - (Columns - 1) * TileSize) / TileSize;
    const int maximum = tilesetWidth / TileSize - Columns;
    return std::clamp(maximum, 0, Highest);
}

void DrawPalette(Surface& palette, const Surface& storage, int first) {
    palette.Clear();
    for (int y = 0; y < Rows * TileSize; y += TileSize) {
        int destX = 0;
        for (int x = first * TileSize; x <= first * TileSize + (Columns - 1) * TileSize; x += TileSize) {
            CopyRect(palette, destX, y, TileSize, TileSize, storage, x, y);
            destX += TileSize;
        }
    }
    palette.Show();
}

bool Pick(int button, float x, float y, int first, const Surface& palette, Surface& preview, EditorState& state) {
    if (button != LeftButton) return false;
    const auto px = TrySnapToGrid(x, TileSize);
    const auto py = TrySnapToGrid(y, TileSize);
    if (!px || !py) return false;
    const long long selX = static_cast<long long>(first) * TileSize + *px;
    if (!FitsInt16(static_cast<double>(selX))) return false;

    CopyRect(preview, 0, 0, TileSize, TileSize, palette, *px, *py);
    preview.Show();
    state.SelTileX = static_cast<int16_t>(selX);
    state.SelTileY = *py;
    return true;
}

std::optional<int> PickFromMap(const MapCell& cell, const Surface& storage, Surface& preview, EditorState& state) {
    // Only a tile of the palette's three rows can be picked.
    if (!ShowsWholeTile(cell, storage.Width(), std::min(storage.Height(), Rows * TileSize))) return std::nullopt;

    CopyRect(preview, 0, 0, TileSize, TileSize, storage, cell.TileX, cell.TileY);
    preview.Show();
    state.SelTileX = cell.TileX;
    state.SelTileY = cell.TileY;
    return cell.TileX / TileSize;
}

int FirstShowing(int column, int first, int maximum) {
    if (column < first) first = column;
    if (column > first + Columns - 1) first = column - (Columns - 1);
    return std::clamp(first, 0, std::max(maximum, 0));
}

}  // namespace quelt::tile_palette
