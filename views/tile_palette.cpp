#include "tile_palette.h"

#include <algorithm>
#include <limits>

#include "core/geometry.h"
#include "core/grid_math.h"
#include "core/whole_tile.h"
#include "platform/rect_copy.h"
#include "views/view_scale.h"

namespace quelt::tile_palette {

int ScrollMaximum(int tilesetWidth) {
    // The rightmost palette cell of the last position must still have a
    // 16-bit pixel x: first * 32 + 96 <= 32767.
    constexpr int Highest = (std::numeric_limits<int16_t>::max() - (Columns - 1) * TileSize) / TileSize;
    const int maximum = tilesetWidth / TileSize - Columns;
    return std::clamp(maximum, 0, Highest);
}

int RowMaximum(int tilesetHeight) {
    // The bottom palette cell of the last row must still have a 16-bit pixel
    // y: firstRow * 32 + 64 <= 32767.
    constexpr int Highest = (std::numeric_limits<int16_t>::max() - (Rows - 1) * TileSize) / TileSize;
    return std::clamp(tilesetHeight / TileSize - Rows, 0, Highest);
}

Position Scrolled(Position from, int columns, int rows, Position maximum) {
    // In long long, so that no count of wheel steps can overflow.
    const auto move = [](int first, int steps, int highest) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + steps, 0, std::max(highest, 0)));
    };
    return {move(from.column, columns, maximum.column), move(from.row, rows, maximum.row)};
}

WheelSteps WheelTurn(int angleX, int angleY, bool shift, WheelSteps& pending) {
    constexpr int Notch = 120;
    // Whole notches leave `pending`; a turn back the other way cancels the
    // part of a notch that waited.
    const auto take = [](int& waiting, long long angle) {
        const long long total = std::clamp<long long>(waiting + angle, -1000000, 1000000);
        const long long notches = total / Notch;
        waiting = static_cast<int>(total - notches * Notch);
        return static_cast<int>(-notches);
    };
    WheelSteps steps;
    steps.columns = take(pending.columns, static_cast<long long>(angleX) + (shift ? angleY : 0));
    steps.rows = take(pending.rows, shift ? 0 : angleY);
    return steps;
}

void DrawPalette(Surface& palette, const Surface& storage, int first, int firstRow) {
    palette.Clear();
    const int top = firstRow * TileSize;
    for (int y = top; y < top + Rows * TileSize; y += TileSize) {
        int destX = 0;
        for (int x = first * TileSize; x <= first * TileSize + (Columns - 1) * TileSize; x += TileSize) {
            CopyRect(palette, destX, y - top, TileSize, TileSize, storage, x, y);
            destX += TileSize;
        }
    }
    palette.Show();
}

bool Pick(int button, float x, float y, int first, const Surface& palette, Surface& preview, EditorState& state,
          int firstRow) {
    if (button != LeftButton) return false;
    // The palette's cells are whole tiles, taken as the view takes its cells.
    const auto px = ViewScale().Snap(x);
    const auto py = ViewScale().Snap(y);
    if (!px || !py) return false;
    const long long selX = static_cast<long long>(first) * TileSize + *px;
    const long long selY = static_cast<long long>(firstRow) * TileSize + *py;
    if (!FitsInt16(static_cast<double>(selX)) || !FitsInt16(static_cast<double>(selY))) return false;

    CopyRect(preview, 0, 0, TileSize, TileSize, palette, *px, *py);
    preview.Show();
    state.SelTileX = static_cast<int16_t>(selX);
    state.SelTileY = static_cast<int16_t>(selY);
    return true;
}

std::optional<Position> PickFromMap(const MapCell& cell, const Surface& storage, Surface& preview, EditorState& state) {
    if (!ShowsWholeTile(cell, storage.Width(), storage.Height())) return std::nullopt;

    CopyRect(preview, 0, 0, TileSize, TileSize, storage, cell.TileX, cell.TileY);
    preview.Show();
    state.SelTileX = cell.TileX;
    state.SelTileY = cell.TileY;
    return Position{cell.TileX / TileSize, cell.TileY / TileSize};
}

namespace {

// The first of `shown` consecutive tiles, as close to `first` as can be,
// that has tile `tile` among them, kept within 0..maximum.
int FirstOfWindowShowing(int tile, int first, int shown, int maximum) {
    if (tile < first) first = tile;
    if (tile > first + shown - 1) first = tile - (shown - 1);
    return std::clamp(first, 0, std::max(maximum, 0));
}

}  // namespace

int FirstShowing(int column, int first, int maximum) { return FirstOfWindowShowing(column, first, Columns, maximum); }

int FirstRowShowing(int row, int firstRow, int maximum) { return FirstOfWindowShowing(row, firstRow, Rows, maximum); }

}  // namespace quelt::tile_palette
