#pragma once

#include <optional>

#include "core/editor_state.h"
#include "core/map_cell.h"
#include "platform/surface.h"

namespace quelt {

// The palette shows four tile columns by three tile rows of the tileset, from
// the palette scroll bar's value on, and sets the selection when a tile is
// picked. The preview shows the picked tile as the palette showed it.
namespace tile_palette {

constexpr int Columns = 4;
constexpr int Rows = 3;
constexpr int LeftButton = 1;

// The palette scroll bar's maximum for a tileset `tilesetWidth` pixels wide:
// tile columns minus the four in sight, at least 0. It also stops short of
// positions whose pixel x no longer fits the selection's 16 bits.
int ScrollMaximum(int tilesetWidth);

// Redraws the palette from `storage` with tile column `first` at its left.
// Cells beyond the tileset's edges show the palette's background.
void DrawPalette(Surface& palette, const Surface& storage, int first);

// The palette's mouse-down: with the left button, copies the cell under
// (x, y) from the palette to the preview and selects it. Any other button, or
// a position that does not snap, does nothing. Returns whether it picked.
bool Pick(int button, float x, float y, int first, const Surface& palette, Surface& preview, EditorState& state);

// Picking from the map: selects the tile of a map cell as a palette pick
// would, with the preview copied from the tileset `storage`. A cell that
// shows no tile (Used 0 or less) or whose tile does not lie whole and
// aligned inside the part of the tileset the palette shows picks nothing.
// Returns the picked tile's tileset column.
std::optional<int> PickFromMap(const MapCell& cell, const Surface& storage, Surface& preview, EditorState& state);

// The palette scroll value, as close to `first` as can be, that brings
// tileset column `column` into sight, kept within 0..maximum.
int FirstShowing(int column, int first, int maximum);

}  // namespace tile_palette
}  // namespace quelt
