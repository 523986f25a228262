#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

#include "core/map_edits.h"

class QPainter;

namespace quelt {

class Surface;

// The whole tileset shown over the canvas to pick from (the P key): from the
// canvas's top-left corner, over the map dimmed, at the largest of 32, 16, 8
// and 4 px per tile at which every tile fits in the part of the canvas in
// sight. A tileset too large even at 4 px shows at 4 px and scrolls.
//
// A left click on a tile picks it; a left drag from one tile to another
// takes the rectangle of tiles between them. A press anywhere else, or of
// another button, closes the picker with nothing chosen. The picker itself
// changes nothing: whoever opened it does what its choice says.
class TilePicker {
public:
    static constexpr int Sizes[] = {32, 16, 8, 4};

    // What a press or release ended with.
    struct Choice {
        enum Kind { None, Closed, Tile, Tiles } kind = None;
        CellPlace from{0, 0};  // the tile pressed (tileset column and row)
        CellPlace to{0, 0};    // the tile of the release, for Tiles
        QPoint inTile;         // where the press lay inside its tile, in tile pixels (0..31)
    };

    bool IsOpen() const { return open_; }
    // Opens over a canvas with `sight` pixels in sight, showing `tiles`.
    void Open(const Surface& tiles, QSize sight);
    // The canvas's sight changed while open: the size per tile is chosen anew.
    void Fit(QSize sight);
    void Close();

    // How far the pointer must move from a press before it is a drag, in
    // canvas pixels (Manhattan length).
    void SetDragDistance(int pixels) { dragDistance_ = pixels; }

    int ShownSize() const { return size_; }
    // The tileset's whole tiles across and down.
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // The first tile column and row shown, moved by Scroll.
    QPoint First() const { return first_; }
    // Moves the tiles shown by whole columns and rows, as far as the last
    // ones stay in sight. Returns whether they moved.
    bool Scroll(int columns, int rows);

    // The tile under canvas position `at`; nothing off the tiles shown.
    std::optional<CellPlace> TileAt(QPointF at) const;
    // The canvas square of tile (column, row), wherever it lies.
    QRect TileRect(CellPlace tile) const;

    // The mouse over the canvas while the picker is open.
    Choice Press(int button, QPointF at);
    void Move(QPointF at);
    Choice Release(int button, QPointF at);
    // The release will not come (a pop-up took the mouse): a press on a tile
    // chooses nothing.
    void CancelPress() { pressed_ = false; }
    // What the outlines cover: the tile under the pointer, or the drag's
    // rectangle of tiles. Empty when neither shows.
    QRect Marked() const;

    // Dims `canvas` (the canvas's drawable area) and draws the tiles and
    // their outline above it.
    void Draw(QPainter& painter, const QRect& canvas) const;

private:
    // The tile under `at`, kept on the tileset, for a drag that left it.
    CellPlace TileToward(QPointF at) const;
    void MakePicture(const Surface& tiles);
    void KeepInRange();

    bool open_ = false;
    int size_ = 32;
    int columns_ = 0;
    int rows_ = 0;
    QSize sight_;
    QPoint first_;
    QImage picture_;  // every tile at size_, side by side as in the tileset
    const Surface* tiles_ = nullptr;
    int dragDistance_ = 0;
    std::optional<CellPlace> hover_;
    bool pressed_ = false;
    CellPlace pressedTile_{0, 0};
    CellPlace dragTile_{0, 0};
    QPointF pressedAt_;
    bool dragging_ = false;
};

}  // namespace quelt
