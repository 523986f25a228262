#pragma once

#include <optional>
#include <vector>

#include "core/cell_patch.h"
#include "core/edit_history.h"
#include "core/editor_state.h"
#include "core/map_edits.h"
#include "core/map_grid.h"
#include "core/terrain_solver.h"
#include "views/terrain_brush.h"

namespace quelt {

// What a painting gesture writes where its path goes: the path
// (views/paint_gestures.h) finds the places, in the order the pointer reached
// them, and the source says which cell each place gets, as a patch of the
// map that nothing has written yet. So a stroke, a line, a rectangle and a
// flood paint with any source, and the preview of a shape shows exactly the
// patch its release commits.
class CellSource {
public:
    virtual ~CellSource() = default;

    // Whether the source has anything to paint with now.
    virtual bool Ready() const { return true; }
    // Whether a stroke that a press began paints nothing more until the
    // pointer has moved the drag distance from the press (a hand's jitter
    // paints a stamp once).
    virtual bool WaitsForDrag() const { return false; }
    // A press begins a gesture with the source.
    virtual void Begin() {}

    // One step of a stroke: sets in `patch` (empty) what painting `places`,
    // in order, gives on `map`, which holds what the stroke painted so far.
    virtual void StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) = 0;
    // The stroke ended (its release, or a cancel: what it painted stays).
    virtual void EndStroke() {}

    // A shape: sets `patch` (empty) to what painting all of `places` gives on
    // `map`, which the shape has not written.
    virtual void Shape(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
        StrokeStep(map, places, patch);
    }
    // The shape's preview went without being written (a cancel).
    virtual void DropShape() {}

    // A flood from `start`, a cell on the map, written through `history` as
    // one step; returns whether the map changed. By default the region of
    // matching cells (FloodSpans) painted as a shape.
    virtual bool Flood(Map& map, EditHistory& history, CellPlace start);
};

// The selected tile, in every place.
class SelectedTileSource : public CellSource {
public:
    explicit SelectedTileSource(const EditorState& state) : state_(state) {}
    MapCell Tile() const { return {state_.SelTileX, state_.SelTileY, CellUsed}; }

    void StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) override;
    // The region is found once, as spans, and kept with the cells it held:
    // the rest of the map is never copied or compared.
    bool Flood(Map& map, EditHistory& history, CellPlace start) override;

private:
    const EditorState& state_;
};

// A held stamp, with its top-left cell at each place; its empty cells leave
// the map as it is, and what falls off the map is cut off.
class StampSource : public CellSource {
public:
    void Hold(Stamp stamp) {
        stamp_ = std::move(stamp);
        ++holds_;
    }
    void Drop() { stamp_.reset(); }
    const Stamp* Held() const { return stamp_ ? &*stamp_ : nullptr; }
    // Counts the stamps held so far: a picture of the held stamp is stale
    // when this has changed.
    unsigned Holds() const { return holds_; }

    bool Ready() const override { return stamp_.has_value(); }
    bool WaitsForDrag() const override { return true; }
    void StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) override;

private:
    std::optional<Stamp> stamp_;
    unsigned holds_ = 0;
};

// The brush's terrain, through the one terrain solver (core/terrain_solver):
// the places take it, and the cells around them the tiles it needs. A
// stroke's fixed places accumulate from step to step (TerrainStroke); a
// shape is solved afresh on the unchanged map at each move; the flood is
// SolveFlood. The cells no tile matches go to the brush.
class TerrainSource : public CellSource {
public:
    explicit TerrainSource(TerrainBrush& brush) : brush_(brush) {}

    bool Ready() const override { return brush_.Set() != nullptr; }
    // The outlines of the last terrain gesture go.
    void Begin() override { brush_.SetUnmatched({}); }
    void StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) override;
    void EndStroke() override { stroke_.reset(); }
    void Shape(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) override;
    void DropShape() override { brush_.SetUnmatched({}); }
    bool Flood(Map& map, EditHistory& history, CellPlace start) override;

private:
    TerrainBrush& brush_;
    std::optional<TerrainStroke> stroke_;  // the open stroke's
};

}  // namespace quelt
