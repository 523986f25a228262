#pragma once

#include <QPointF>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

#include "core/edit_history.h"
#include "core/editor_state.h"
#include "core/map_edits.h"
#include "core/map_grid.h"
#include "platform/surface.h"
#include "views/map_view.h"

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

// One tool's mouse gesture, from the press that begins it to the release
// that ends it. Every change of the map a gesture makes is one step of the
// edit history, and a gesture that changes nothing makes none. Which gesture
// a press begins, and which events reach it, is decided by CanvasInput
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

protected:
    MapCell SelectedTile() const { return {context_.state.SelTileX, context_.state.SelTileY, CellUsed}; }
    // The map cell under a position that PaintTile would paint, if any.
    std::optional<CellPlace> CellAt(const CanvasPoint& at) const;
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

    GestureContext& context_;
};

// Plain painting: the press and every move paint the selected tile into the
// cell under the pointer, and a move every cell on the straight line
// (LineCells) from the cell of the move before, so that a fast drag leaves
// no gaps; the release ends the stroke.
class StrokeGesture : public PaintGesture {
public:
    using PaintGesture::PaintGesture;
    void Press(const CanvasPoint& at) override;
    void Move(const CanvasPoint& at) override;
    void Release(const CanvasPoint&) override { EndStroke(); }
    // The cells painted so far stay, as one step.
    void Cancel() override { EndStroke(); }

private:
    void EndStroke();

    std::optional<CellPlace> last_;  // the cell under the pointer at the last move
};

// A shape from the pressed cell to the cell under the pointer, shown on the
// canvas while the button is held and written at the release. Each move
// redraws only the cells that joined or left the shape.
class ShapeGesture : public PaintGesture {
public:
    using PaintGesture::PaintGesture;
    void Press(const CanvasPoint& at) override;
    void Move(const CanvasPoint& at) override;
    void Release(const CanvasPoint& at) override;
    void Cancel() override;
    void Redraw(int firstColumn, int firstRow) override;

    bool InProgress() const { return active_; }

protected:
    virtual std::vector<CellPlace> Cells(CellPlace from, CellPlace to) const = 0;

private:
    void ShowPreview(std::vector<CellPlace> cells);
    void ShowCell(int index, const MapCell& cell);

    bool active_ = false;
    CellPlace from_;
    CellPlace to_;
    MapCell tile_;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    std::vector<int> shown_;     // the cells the preview shows, by index
    std::vector<char> inShown_;  // per map cell: whether it is in shown_
    std::vector<char> inNext_;
};

// Shift + left drag: the straight line of cells.
class LineGesture : public ShapeGesture {
public:
    using ShapeGesture::ShapeGesture;

protected:
    std::vector<CellPlace> Cells(CellPlace from, CellPlace to) const override { return LineCells(from, to); }
};

// Ctrl+Shift + left drag: the filled rectangle.
class RectangleGesture : public ShapeGesture {
public:
    using ShapeGesture::ShapeGesture;

protected:
    std::vector<CellPlace> Cells(CellPlace from, CellPlace to) const override { return RectangleCells(from, to); }
};

// Ctrl + left click: fills the region of matching cells around the clicked
// one, over the whole map.
class FloodGesture : public PaintGesture {
public:
    using PaintGesture::PaintGesture;
    void Press(const CanvasPoint& at) override;
};

// Ctrl + middle click: every cell of the map that matches the clicked one
// takes the selected tile.
class ReplaceGesture : public PaintGesture {
public:
    using PaintGesture::PaintGesture;
    void Press(const CanvasPoint& at) override;
};

// Painting with a held stamp: the press paints it with its top-left cell
// under the pointer, and a drag again at each new cell the pointer enters
// and at every cell on the straight line from the one before. After the
// press, a hand's jitter paints nothing: the drag begins once the pointer
// has moved the drag distance from where it was pressed.
class StampGesture : public PaintGesture {
public:
    using PaintGesture::PaintGesture;
    // In canvas pixels, measured as the toolkit does (Manhattan length).
    void SetDragDistance(int pixels) { dragDistance_ = pixels; }
    void Press(const CanvasPoint& at) override;
    void Move(const CanvasPoint& at) override;
    void Release(const CanvasPoint&) override { EndStroke(); }
    // What the stroke painted so far stays, as one step.
    void Cancel() override { EndStroke(); }

    void Hold(Stamp stamp) {
        stamp_ = std::move(stamp);
        ++holds_;
    }
    void Drop() { stamp_.reset(); }
    const Stamp* Held() const { return stamp_ ? &*stamp_ : nullptr; }
    // Counts the stamps held so far: a picture of the held stamp is stale
    // when this has changed.
    unsigned Holds() const { return holds_; }

private:
    void EndStroke();
    // Paints the stamp at the cell under `at` and along the line to it.
    void PaintToward(const CanvasPoint& at);
    void PaintAt(CellPlace place, int firstColumn, int firstRow);

    std::optional<Stamp> stamp_;
    unsigned holds_ = 0;
    int dragDistance_ = 0;
    std::optional<CellPlace> last_;  // the cell under the pointer when the stroke last painted
    bool pressed_ = false;           // a press began the stroke, at pressedAt_
    bool dragging_ = false;          // the pointer has moved the drag distance since
    QPointF pressedAt_;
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
    CaptureGesture(GestureContext& context, StampGesture& stamp) : PaintGesture(context), stamp_(stamp) {}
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
    StampGesture& stamp_;
    Pick pick_;
    int dragDistance_ = 0;
    bool active_ = false;
    bool dragging_ = false;  // the pointer has moved the drag distance
    QPointF pressedAt_;
    CellPlace from_;
    CellPlace to_;
};

// The canvas's gestures, one object per tool, sharing one context.
class PaintGestures {
public:
    explicit PaintGestures(GestureContext c) : context(std::move(c)) {}

    // The gesture of a left press with no modifier: the stamp once one is
    // held, else plain painting.
    PaintGesture& Plain() { return stamp.Held() ? static_cast<PaintGesture&>(stamp) : stroke; }

    GestureContext context;
    StrokeGesture stroke{context};
    LineGesture line{context};
    RectangleGesture rectangle{context};
    FloodGesture flood{context};
    ReplaceGesture replace{context};
    StampGesture stamp{context};
    CaptureGesture capture{context, stamp};
};

}  // namespace quelt
