/*
 * Turns a left-button drag over the tile palette into a stamp of the tiles it spans. Press fixes
 * one corner, Move carries the other once the pointer has gone the drag distance, and Release
 * yields the stamp, or nothing when both corners are the same tile. Corners are kept with the
 * scroll position added, so scrolling in mid-drag leaves the first one on its tile.
 */
#include "views/palette_drag.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/grid_math.h"

namespace quelt {

std::optional<PaletteDrag::Tile> PaletteDrag::TileUnder(float x, float y, tile_palette::Position at, bool nearest) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    // The palette's cells, as its pick snaps a position.
    const auto cell = [nearest](float v, int count) -> std::optional<int> {
        // The upper limit stays below count * TileSize, which the range test below refuses.
        const double clamped = nearest ? std::clamp<double>(v, 0, count * TileSize - 1) : v;
        const auto snapped = TrySnapToGrid(clamped, TileSize);
        if (!snapped || *snapped < 0 || *snapped >= count * TileSize) return std::nullopt;
        return *snapped / TileSize;
    };
    const auto column = cell(x, tile_palette::Columns);
    const auto row = cell(y, tile_palette::Rows);
    if (!column || !row) return std::nullopt;
    return Tile{at.column + *column, at.row + *row};
}

void PaletteDrag::Press(int button, float x, float y, tile_palette::Position at) {
    // A press with another button, or outside the palette, also drops a drag in progress.
    active_ = false;
    if (button != tile_palette::LeftButton) return;
    const auto tile = TileUnder(x, y, at, false);
    if (!tile) return;
    active_ = true;
    dragging_ = false;
    pressedAt_ = QPointF(x, y);
    from_ = to_ = *tile;
}

void PaletteDrag::Move(float x, float y, tile_palette::Position at) {
    if (!active_) return;
    if (!dragging_) {
        if ((QPointF(x, y) - pressedAt_).manhattanLength() < dragDistance_) return;
        dragging_ = true;
    }
    if (const auto tile = TileUnder(x, y, at, true)) to_ = *tile;
}

std::optional<Stamp> PaletteDrag::Release(int button, float x, float y, tile_palette::Position at, int tilesetWidth,
                                          int tilesetHeight) {
    if (!active_ || button != tile_palette::LeftButton) return std::nullopt;
    // The release position counts as a last move and may itself complete the drag distance.
    Move(x, y, at);
    active_ = false;
    if (!dragging_ || to_ == from_) return std::nullopt;
    const int left = std::min(from_.column, to_.column);
    const int top = std::min(from_.row, to_.row);
    // Cut to the tileset's whole tiles: columns 2 to 9 of a tileset 8 tiles wide give 2 to 7,
    // while a drag starting at column 8 gives nothing.
    const int right = std::min(std::max(from_.column, to_.column), tilesetWidth / TileSize - 1);
    const int bottom = std::min(std::max(from_.row, to_.row), tilesetHeight / TileSize - 1);
    if (right < left || bottom < top) return std::nullopt;
    return Stamp::OfTiles({left, top}, {right, bottom});
}

QRect PaletteDrag::Outline(tile_palette::Position at) const {
    if (!active_ || !dragging_ || to_ == from_) return {};
    // Negative once the corner has scrolled off to the left.
    const int left = std::min(from_.column, to_.column) - at.column;
    const int top = std::min(from_.row, to_.row) - at.row;
    const int right = std::max(from_.column, to_.column) - at.column;
    const int bottom = std::max(from_.row, to_.row) - at.row;
    return QRect(left * TileSize, top * TileSize, (right - left + 1) * TileSize, (bottom - top + 1) * TileSize);
}

}  // namespace quelt
