#pragma once

#include <cstdint>

// The map's built-in geometry. The map size and the scroll ranges follow from
// these numbers; nothing here is configurable at run time.
namespace quelt {

constexpr int16_t TileSize = 32;    // edge of a tile and of a map cell, in pixels
constexpr int16_t ScreenCols = 23;  // columns in one screen of the map
constexpr int16_t ScreenRows = 16;  // rows in one screen of the map
constexpr int16_t DefaultMapScreens = 4;

// Highest column/row index of a map that is `screens` screens wide/high.
// The map has one column and one row more than its screens hold: 0..92, 0..64.
constexpr int16_t HighestColumn(int16_t screensX) { return static_cast<int16_t>(screensX * ScreenCols); }
constexpr int16_t HighestRow(int16_t screensY) { return static_cast<int16_t>(screensY * ScreenRows); }

// Highest first visible column/row: the scroll bars' maxima.
constexpr int16_t ScrollMaxX(int16_t screensX) { return static_cast<int16_t>((screensX - 1) * ScreenCols); }
constexpr int16_t ScrollMaxY(int16_t screensY) { return static_cast<int16_t>((screensY - 1) * ScreenRows); }

// The map the editor allocates at start: 93 columns (0..92) by 65 rows (0..64).
constexpr int16_t StandardHighestColumn = HighestColumn(DefaultMapScreens);
constexpr int16_t StandardHighestRow = HighestRow(DefaultMapScreens);
constexpr int StandardColumns = StandardHighestColumn + 1;
constexpr int StandardRows = StandardHighestRow + 1;
constexpr int StandardCellCount = StandardColumns * StandardRows;

}  // namespace quelt
