#pragma once

#include <optional>

#include "core/editor_state.h"
#include "core/map_cell.h"
#include "platform/surface.h"

namespace quelt {

// The palette shows four tile columns by three tile rows of the tileset, from
// the palette scroll bar's value on (and, in a taller tileset, from the row
// that the wheel moved it to), and sets the selection when a tile is picked.
// The preview shows the picked tile as the palette showed it.
namespace tile_palette {

constexpr int Columns = 4;
constexpr int Rows = 3;
constexpr int LeftButton = 1;

// The palette scroll bar's maximum for a tileset `tilesetWidth` pixels wide:
// tile columns minus the four in sight, at least 0. It also stops short of
// positions whose pixel x no longer fits the selection's 16 bits.
int ScrollMaximum(int tilesetWidth);

// The highest first row for a tileset `tilesetHeight` pixels high: tile rows
// minus the three in sight, at least 0, so the palette never shows rows past
// the tileset's last. A tileset of three rows or fewer stays at row 0. It
// also stops short of rows whose pixel y no longer fits 16 bits.
int RowMaximum(int tilesetHeight);

// Where the palette lies over the tileset: its first tile column (the
// palette scroll bar's value) and its first tile row (moved by the wheel).
struct Position {
    int column = 0;
    int row = 0;
    bool operator==(const Position& other) const { return column == other.column && row == other.row; }
};

// `from` moved by whole columns and rows, kept within 0..the maxima.
Position Scrolled(Position from, int columns, int rows, Position maximum);

// The wheel over the palette: one tile row per notch, or one tile column
// with Shift held or from a horizontal wheel. Angles are in eighths of a
// degree as the toolkit reports them, 120 to a notch, positive away from the
// user or to the left. What a fine-grained wheel gives short of a notch waits
// in `pending` for the next turn. Returns the columns and rows to move.
struct WheelSteps {
    int columns = 0;
    int rows = 0;
};
WheelSteps WheelTurn(int angleX, int angleY, bool shift, WheelSteps& pending);

// Redraws the palette from `storage` with tile column `first` at its left
// and tile row `firstRow` at its top. Cells beyond the tileset's edges show
// the palette's background.
void DrawPalette(Surface& palette, const Surface& storage, int first, int firstRow = 0);

// The palette's mouse-down: with the left button, copies the cell under
// (x, y) from the palette to the preview and selects it. Any other button, or
// a position that does not snap, does nothing. Returns whether it picked.
bool Pick(int button, float x, float y, int first, const Surface& palette, Surface& preview, EditorState& state,
          int firstRow = 0);

// Picking from the map: selects the tile of a map cell as a palette pick
// would, with the preview copied from the tileset `storage`. A cell that
// shows no tile (Used 0 or less) or whose tile does not lie whole and
// aligned inside the tileset picks nothing. Returns the picked tile's
// tileset column and row.
std::optional<Position> PickFromMap(const MapCell& cell, const Surface& storage, Surface& preview, EditorState& state);

// The palette scroll value, as close to `first` as can be, that brings
// tileset column `column` into sight, kept within 0..maximum.
int FirstShowing(int column, int first, int maximum);

// The same for a row: the first row, as close to `firstRow` as can be, that
// brings tileset row `row` into sight, kept within 0..maximum.
int FirstRowShowing(int row, int firstRow, int maximum);

}  // namespace tile_palette
}  // namespace quelt
