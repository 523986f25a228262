#pragma once

#include "core/editor_state.h"
#include "core/map_grid.h"
#include "platform/surface.h"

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

// Sizes that Navigate reads at the time of the event.
struct Geometry {
    double rectWidth = 22;      // the viewport rectangle
    double rectHeight = 16.53;
    double mapWidth = 91;       // the minimap surface
    double mapHeight = 65;
};

// The minimap's mouse-down and mouse-move: with the button value exactly 1,
// puts the rectangle's top-left corner at (x, y), kept inside the minimap,
// and asks for that scroll position. Non-finite positions do nothing.
bool Navigate(int button, float x, float y, const Geometry& geometry, EditorState& state);

}  // namespace minimap
}  // namespace quelt
