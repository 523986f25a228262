#pragma once

#include <QPointF>
#include <QRect>

#include <optional>

#include "core/map_edits.h"
#include "views/tile_palette.h"

namespace quelt {

// A left drag on the palette from one tile to another takes the tiles of the
// tileset between them as a stamp, as a middle drag captures one from the
// map. The press itself is the palette's pick (tile_palette::Pick), which
// stays as it is: a release on the pressed tile, or before the pointer has
// moved the drag distance, takes nothing more. A drag that leaves the
// palette points at its nearest tile, and the stamp is cut to the tileset.
class PaletteDrag {
public:
    // In palette pixels, measured as the toolkit does (Manhattan length).
    void SetDragDistance(int pixels) { dragDistance_ = pixels; }

    // The palette's mouse events at (x, y) in its pixels, with the palette
    // lying at `at` over a tileset of that size.
    void Press(int button, float x, float y, tile_palette::Position at);
    void Move(float x, float y, tile_palette::Position at);
    // The stamp the drag took, if it took one.
    std::optional<Stamp> Release(int button, float x, float y, tile_palette::Position at, int tilesetWidth,
                                 int tilesetHeight);
    // The drag ends without a stamp (the palette's window lost the mouse).
    void Cancel() { active_ = false; }

    bool InProgress() const { return active_; }
    // The tiles the drag spans so far, in palette pixels with the palette at
    // `at`; empty when it spans one tile or none.
    QRect Outline(tile_palette::Position at) const;

private:
    struct Tile {
        int column = 0;
        int row = 0;
        bool operator==(const Tile& other) const { return column == other.column && row == other.row; }
    };
    static std::optional<Tile> TileUnder(float x, float y, tile_palette::Position at, bool nearest);

    int dragDistance_ = 0;
    bool active_ = false;
    bool dragging_ = false;
    QPointF pressedAt_;
    Tile from_;
    Tile to_;
};

}  // namespace quelt
