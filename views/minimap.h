#pragma once

#include "core/editor_state.h"
#include "core/map_grid.h"
#include "platform/surface.h"
#include "views/view_scale.h"
#include "views/view_sight.h"

#include <QRect>
#include <QSizeF>

namespace quelt {

// The minimap: one pixel per map cell on black, coloured from each used
// cell's tile, with a rectangle marking the part of the map in view.
namespace minimap {

constexpr int LeftButton = 1;

// Redraws the minimap from the map and clears MiniMapDirty. Each cell whose
// Used is exactly 1 copies the 2 x 1 pixels at (TileX + 2, TileY + 2) of the
// tileset to (c, r), (c + 1, r), (c, r + 1) and (c + 1, r + 1), in storage
// order, so a cell's colour spills right and down into empty neighbours.
// A source position beyond 16 bits (possible only from a file) draws nothing.
void DrawMiniMap(Surface& miniMap, const Map& map, const Surface& storage, EditorState& state);

// The minimap surface: 1370 x 975 twips, whose drawable area holds 91 x 65
// whole pixels. Map columns 91 and 92 fall beyond its right edge.
constexpr int Width = 91;
constexpr int Height = 65;

// The viewport rectangle Shape1: 330 x 248 twips, 22 x 16.53 pixels. Navigate
// works with the exact size; it is drawn 17 pixels high.
constexpr double RectWidth = 330.0 / 15.0;
constexpr double RectHeight = 248.0 / 15.0;

// Sizes that Navigate reads at the time of the event.
struct Geometry {
    double rectWidth;  // the viewport rectangle
    double rectHeight;
    double mapWidth;  // the minimap surface
    double mapHeight;
};

// The sizes the tool window's minimap has.
constexpr Geometry StandardGeometry{RectWidth, RectHeight, Width, Height};

// The viewport rectangle's size at the view's scale and sight, in minimap
// pixels (one a cell): 22 x 16.53 at 32 px at the window's designed size;
// at the smaller sizes, and along a side that an enlarged window widened,
// the whole cells in sight, as far as the map reaches (39 x 32, 78 x 64, and
// 93 x 65 for the standard map at the designed size).
QSizeF RectSize(ViewScale scale, int mapColumns, int mapRows, const ViewSight& sight = ViewSight());

// The rectangle as drawn with its top-left corner at `position`: its size
// rounded to whole pixels (22 x 17 at 32 px).
QRect RectBounds(QPoint position, ViewScale scale, int mapColumns, int mapRows, const ViewSight& sight = ViewSight());

// The sizes Navigate works with at the view's scale and sight:
// StandardGeometry at 32 px at the designed size. Otherwise, along each side,
// the rectangle moves over the map's columns (rows) rather than the
// minimap's 91 x 65 pixels, so that a press reaches every first column and
// row that keeps the map in sight (0..54 and 0..33 at 16 px).
Geometry GeometryAt(ViewScale scale, int mapColumns, int mapRows, const ViewSight& sight = ViewSight());

// The minimap's mouse-down and mouse-move: with the button value exactly 1,
// puts the rectangle's top-left corner at (x, y), kept inside the minimap,
// and asks for that scroll position. Non-finite positions do nothing.
bool Navigate(int button, float x, float y, const Geometry& geometry, EditorState& state);

}  // namespace minimap
}  // namespace quelt
