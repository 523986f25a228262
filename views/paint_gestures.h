#pragma once

#include <QPointF>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

#include "core/cell_patch.h"
#include "core/edit_history.h"
#include "core/editor_state.h"
#include "core/map_edits.h"
#include "core/map_grid.h"
#include "platform/surface.h"
#include "views/cell_sources.h"
#include "views/map_view.h"
#include "views/terrain_brush.h"

namespace quelt {

// A mouse position on the canvas, with the view's first visible column and
// row at the time it was reported.
struct CanvasPoint {
    float x;
    float y;
    int firstColumn;
    int firstRow;
};

// What the gestures work on. `redraw` draws the whole view anew from the map
// (the main window's DrawMap, which also brings back a preview in progress).
struct GestureContext {
    Map& map;
    EditorState& state;
    EditHistory& history;
    MapView& view;
    Surface& canvas;
    std::function<void()> redraw;
};

// One mouse gesture, from the press that begins it to the release that ends
// it. Every change of the map a gesture makes is one step of the edit
// history, and a gesture that changes nothing makes none. Which gesture a
// press begins, and which events reach it, is decided by CanvasInput
// (views/canvas_input.h).
class PaintGesture {
public:
    explicit PaintGesture(GestureContext& context) : context_(context) {}
    virtual ~PaintGesture() = default;
    PaintGesture(const PaintGesture&) = delete;
    PaintGesture& operator=(const PaintGesture&) = delete;

    virtual void Press(const CanvasPoint& at) = 0;
    virtual void Move(const CanvasPoint&) {}
    // The button came up: the gesture finishes and writes what it shows.
    virtual void Release(const CanvasPoint&) {}
    // The gesture is interrupted (Escape, an undo, a pop-up that takes the
    // mouse): a preview goes away and leaves the map as it was; what a
    // stroke painted stays, as a step. Moves after it change nothing, except
    // that a stroke goes on painting as a new step.
    virtual void Cancel() {}
    // The canvas was drawn anew from the map: a preview shows itself again.
    virtual void Redraw(int /*firstColumn*/, int /*firstRow*/) {}
    // The view moved (a zoom, a scroll) while the gesture is held, with the
    // pointer now at `pointer`.
    virtual void ViewMoved(const CanvasPoint& /*pointer*/) {}

protected:
    // The map cell under a position that a press would paint, if any.
    std::optional<CellPlace> CellAt(const CanvasPoint& at) const;
    // Where in that cell the position lies, at the view's cell size.
    std::optional<CellSource::InCell> InCellAt(const CanvasPoint& at) const;
    // The map cell under a position anywhere, even off the canvas, kept on
    // the map: where a drag that left the view points.
    std::optional<CellPlace> CellToward(const CanvasPoint& at) const;
    // The cell under a position anywhere, off the canvas and the map too:
    // one end of the pointer's path between two moves. Nothing only for a
    // position too far out to snap.
    std::optional<CellPlace> CellUnderPointer(const CanvasPoint& at) const;
    // Whether a press could paint map cell `cell` with the view as at `at`:
    // the view's own cell lookup decides, for a position inside the cell.
    bool Paintable(CellPlace cell, const CanvasPoint& at) const;
    // The map cells that the view draws with its first column and row at
    // (firstColumn, firstRow), found from a cell's index: most cells of a long
    // shape lie outside the view, and are passed over at the cost of one
    // division.
    class DrawnCells {
    public:
        DrawnCells(const Map& map, const MapView& view, int firstColumn, int firstRow);
        // Whether map cell `index` is drawn, and where on the map it is.
        bool Find(std::size_t index, CellPlace& place) const {
            const std::size_t row = index / mapColumns_;
            const std::size_t column = index - row * mapColumns_;
            if (column - firstColumn_ >= columns_ || row - firstRow_ >= rows_) return false;
            place = {static_cast<int>(column), static_cast<int>(row)};
            return true;
        }

    private:
        std::size_t mapColumns_;
        std::size_t firstColumn_, firstRow_;  // wrapping below zero: unsigned differences test both ends
        std::size_t columns_, rows_;
    };
    // Draws the cells of `patch` as it holds them, where the view shows them.
    void ShowPatch(const CellPatch& patch, int firstColumn, int firstRow);
    // Draws map cell `index` as `cell`, where `drawn` has it.
    void ShowCell(const DrawnCells& drawn, std::size_t index, const MapCell& cell, int firstColumn, int firstRow);

    GestureContext& context_;
};

// A painting gesture: a path over the map's cells, painted with whichever
// cell source the press chose (views/cell_sources.h). The path decides which
// places the pointer reaches and when the patch is written; the source what
// the places get.
class PaintPath : public PaintGesture {
public:
    using PaintGesture::PaintGesture;
    // The source the next press (or move, for a stroke no press began)
    // paints with.
    void Use(CellSource& source) { source_ = &source; }
    // The brush: with a size n above 1 each cell of the path stands for the
    // n x n square around it (core/brush_square.h), where the path takes a
    // brush and its source is painted with one. The start is 1.
    void SetBrushSize(int size);
    int BrushSize() const { return brushSize_; }

protected:
    bool Brushed() const { return brushSize_ > 1 && source_ && source_->Brushed(); }

    CellSource* source_ = nullptr;
    int brushSize_ = 1;
};

// Along the pointer: the press and every move paint the cell under the
// pointer, and a move every cell on the straight line (LineCells) from the
// cell of the move before, where a press could paint them, so that a fast
// drag leaves no gaps. Each move's patch is written at once, and the stroke
// is one step from press to release. A source that waits for a drag paints
// once at the press until the pointer has moved the drag distance.
class StrokePath : public PaintPath {
public:
    using PaintPath::PaintPath;
    // In canvas pixels, measured as the toolkit does (Manhattan length).
    void SetDragDistance(int pixels) { dragDistance_ = pixels; }
    void Press(const CanvasPoint& at) override;
    void Move(const CanvasPoint& at) override;
    // A release in the pressed cell, which the pointer never left, is a
    // click: the source may add to the stroke there (CellSource::Click).
    void Release(const CanvasPoint& at) override;
    // The cells painted so far stay, as one step.
    void Cancel() override { EndStroke(); }
    // The path starts anew from the cell now under the pointer: the cells
    // between it and the cell before the view moved were never crossed.
    void ViewMoved(const CanvasPoint& pointer) override;

private:
    void EndStroke();
    void PaintToward(const CanvasPoint& at);

    int dragDistance_ = 0;
    std::vector<char> reached_;       // per map cell: the stroke's brush squares reached it
    std::optional<CellPlace> last_;   // the cell under the pointer when the stroke last painted
    std::optional<CellPlace> start_;  // where the path starts anew, not yet painted
    bool pressed_ = false;            // a press began the stroke, at pressedAt_
    std::optional<CellPlace> pressedCell_;  // the cell of that press
    bool leftPressedCell_ = false;          // the stroke has painted another cell since
    bool dragging_ = false;           // the pointer has moved the drag distance since
    QPointF pressedAt_;
    CellPatch step_;                  // the patch of one move
};

// A shape from the pressed cell to the cell under the pointer: while the
// button is held the canvas shows its patch over the map, and the release
// writes exactly that patch as one step. Each move redraws only the cells
// whose picture changed.
class ShapePath : public PaintPath {
public:
    using Cells = std::vector<CellPlace> (*)(CellPlace from, CellPlace to);
    // `cells`: the shape between two cells (LineCells, RectangleCells), of
    // the kind `kind`.
    ShapePath(GestureContext& context, Cells cells, CellSource::ShapeKind kind)
        : PaintPath(context), cells_(cells), kind_(kind) {}
    void Press(const CanvasPoint& at) override;
    void Move(const CanvasPoint& at) override;
    void Release(const CanvasPoint& at) override;
    void Cancel() override;
    void Redraw(int firstColumn, int firstRow) override;

    bool InProgress() const { return active_; }

private:
    void ShowPreview();

    Cells cells_;
    CellSource::ShapeKind kind_;
    bool active_ = false;
    CellPlace from_;
    CellPlace to_;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    CellPatch shown_;          // the patch the canvas shows
    CellPatch next_;
    std::vector<char> stays_;  // per cell of shown_: whether next_ holds it too
};

// A click: the flood of the source from the clicked cell, over the whole map.
class FloodPath : public PaintPath {
public:
    using PaintPath::PaintPath;
    void Press(const CanvasPoint& at) override;
};

// Ctrl + middle click: every cell of the map that matches the clicked one
// takes the selected tile.
class ReplaceGesture : public PaintGesture {
public:
    ReplaceGesture(GestureContext& context, const SelectedTileSource& tile) : PaintGesture(context), tile_(tile) {}
    void Press(const CanvasPoint& at) override;

private:
    const SelectedTileSource& tile_;
};

// Middle press: picks the tile of the pressed cell and goes back to painting
// with it; a drag from there captures the rectangle between the pressed cell
// and the cell of the release as the stamp to paint with. A release on the
// pressed cell, or before the pointer has moved the drag distance, captures
// nothing (that click is the pick alone, even one that slipped over a cell's
// border).
class CaptureGesture : public PaintGesture {
public:
    using Pick = std::function<void(const MapCell&)>;
    CaptureGesture(GestureContext& context, StampSource& stamp) : PaintGesture(context), stamp_(stamp) {}
    // What a pick does with the picked cell (selects its tile).
    void OnPick(Pick pick) { pick_ = std::move(pick); }
    // In canvas pixels, measured as the toolkit does (Manhattan length).
    void SetDragDistance(int pixels) { dragDistance_ = pixels; }

    void Press(const CanvasPoint& at) override;
    void Move(const CanvasPoint& at) override;
    void Release(const CanvasPoint& at) override;
    void Cancel() override { active_ = false; }

    bool InProgress() const { return active_; }
    // The rectangle captured so far, in canvas pixels; empty when none.
    QRect Outline(int firstColumn, int firstRow) const;

private:
    StampSource& stamp_;
    Pick pick_;
    int dragDistance_ = 0;
    bool active_ = false;
    bool dragging_ = false;  // the pointer has moved the drag distance
    QPointF pressedAt_;
    CellPlace from_;
    CellPlace to_;
};

// The middle button while terrain painting is on: picks the tile under the
// pointer and its terrain, and captures nothing.
class TerrainPickGesture : public PaintGesture {
public:
    using Pick = std::function<void(const MapCell& cell, const CanvasPoint& at)>;
    using PaintGesture::PaintGesture;
    void OnPick(Pick pick) { pick_ = std::move(pick); }
    void Press(const CanvasPoint& at) override;

private:
    Pick pick_;
};

// The canvas's gestures and the sources they paint with, sharing one
// context: one object per path, per source and per pick.
class PaintGestures {
public:
    explicit PaintGestures(GestureContext c) : context(std::move(c)) {}

    GestureContext context;
    TerrainBrush brush;

    SelectedTileSource tile{context.state};
    StampSource stamp;
    TerrainSource terrain{brush};
    RandomSource random{context.state, stamp};

    StrokePath stroke{context};
    ShapePath line{context, LineCells, CellSource::ShapeKind::Line};
    ShapePath rectangle{context, RectangleCells, CellSource::ShapeKind::Rectangle};
    FloodPath flood{context};

    ReplaceGesture replace{context, tile};
    CaptureGesture capture{context, stamp};
    TerrainPickGesture pick{context};
};

}  // namespace quelt
