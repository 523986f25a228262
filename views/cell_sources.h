#pragma once

#include <optional>
#include <vector>

#include "core/cell_patch.h"
#include "core/edit_history.h"
#include "core/editor_state.h"
#include "core/map_edits.h"
#include "core/map_grid.h"
#include "core/scatter_source.h"
#include "core/stamp_variations.h"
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
    // Whether a stroke and a line paint the brush square around each cell
    // of their path with it (a stamp is painted as it is).
    virtual bool Brushed() const { return true; }

    // One step of a stroke: sets in `patch` (empty) what painting `places`,
    // in order, gives on `map`, which holds what the stroke painted so far.
    virtual void StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) = 0;
    // The stroke ended (its release, or a cancel: what it painted stays).
    virtual void EndStroke() {}

    // Where the pointer is in a cell: pixels from the cell's top-left
    // corner, in a cell of `size` pixels (the view's cell size).
    struct InCell {
        int x = 0;
        int y = 0;
        int size = TileSize;
    };
    // The release of a stroke that never left its pressed cell: sets in
    // `patch` (empty) what that click adds to the stroke. Nothing by
    // default, since the press painted the cell.
    virtual void Click(const Map& /*map*/, CellPlace /*cell*/, InCell /*at*/, CellPatch& /*patch*/) {}

    // A shape: sets `patch` (empty) to what painting all of `places` gives on
    // `map`, which the shape has not written.
    virtual void Shape(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
        StrokeStep(map, places, patch);
    }
    // The same, knowing the shape: a line (its places in order from `from`)
    // or a rectangle (its places row by row) between the cells `from` and
    // `to`. By default Shape.
    enum class ShapeKind { Line, Rectangle };
    virtual void ShapeBetween(const Map& map, ShapeKind /*kind*/, CellPlace /*from*/, CellPlace /*to*/,
                              const std::vector<CellPlace>& places, CellPatch& patch) {
        Shape(map, places, patch);
    }
    // The shape's preview went without being written (a cancel).
    virtual void DropShape() {}

    // A flood from `start`, a cell on the map, written through `history` as
    // one step; returns whether the map changed. By default the region of
    // matching cells (FloodSpans) painted as a shape.
    virtual bool Flood(Map& map, EditHistory& history, CellPlace start);
    // The same from a click at `at` in the cell `start`. By default Flood.
    virtual bool FloodAt(Map& map, EditHistory& history, CellPlace start, InCell /*at*/) {
        return Flood(map, history, start);
    }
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
// the map as it is, and what falls off the map is cut off. A stamp taken
// from a slot may have several variations: each place paints the one that
// the place chooses (ChooseVariation), so the same place always gets the
// same one.
class StampSource : public CellSource {
public:
    void Hold(Stamp stamp) { Hold(StampVariations{{std::move(stamp), 1.0}}); }
    void Hold(StampVariations variations) {
        variations_ = std::move(variations);
        ++holds_;
    }
    void Drop() { variations_.clear(); }
    // The stamp held (the first variation), or null.
    const Stamp* Held() const { return variations_.empty() ? nullptr : &variations_.front().stamp; }
    const StampVariations& Variations() const { return variations_; }
    // The variation a press at `place` paints: its index in Variations().
    std::size_t VariationAt(CellPlace place) const {
        return variations_.size() < 2 ? 0 : ChooseVariation(variations_, place);
    }
    // Counts the stamps held so far: a picture of the held stamp is stale
    // when this has changed.
    unsigned Holds() const { return holds_; }

    bool Ready() const override { return !variations_.empty(); }
    bool WaitsForDrag() const override { return true; }
    bool Brushed() const override { return false; }
    void StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) override;

private:
    StampVariations variations_;
    unsigned holds_ = 0;
};

// Random painting: each place gets one draw of a ScatterSource whose
// tickets are the held stamp's cells (of every variation, each weighted by
// its variation's probability too), or the selected tile when no stamp is
// held; each tile weighted by its probability in the tileset. The draw is
// fixed by the place, so a line, a rectangle and a flood preview exactly the
// tiles their release writes, and a stroke that passes a cell again leaves
// it as it is.
class RandomSource : public CellSource {
public:
    RandomSource(const EditorState& state, const StampSource& stamp) : state_(state), stamp_(stamp) {}
    // How often each tile is drawn: its probability in the tileset.
    void SetTileWeight(TileWeight weight) {
        weight_ = std::move(weight);
        built_ = false;
    }

    // The tickets are taken from what is held at the press (made again only
    // when that changed).
    void Begin() override;
    void StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) override;
    const ScatterSource& Scatter() const { return scatter_; }

private:
    const EditorState& state_;
    const StampSource& stamp_;
    TileWeight weight_;
    ScatterSource scatter_;
    // What scatter_ was made from: the stamp held (by its count of holds) or
    // the selected tile.
    bool built_ = false;
    unsigned builtHolds_ = 0;
    bool builtFromStamp_ = false;
    MapCell builtTile_;
};

// The brush's terrain, through the one terrain solver (core/terrain_solver):
// the places take it, and the cells around them the tiles it needs. A
// stroke's fixed places accumulate from step to step (TerrainStroke); a
// shape is solved afresh on the unchanged map at each move; the flood is
// SolveFlood. The cells no tile matches go to the brush.
// With an edge set the path joins its cells (core/edge_joins): a stroke or a
// line joins each cell to the next by their shared edge, a rectangle its
// border cells all round, and a click (or a Ctrl+click) the cell to the
// neighbour whose edge is nearest the pointer.
class TerrainSource : public CellSource {
public:
    explicit TerrainSource(TerrainBrush& brush) : brush_(brush) {}

    bool Ready() const override { return brush_.Set() != nullptr; }
    // A fence or wall runs along the path's own cells, one cell wide.
    bool Brushed() const override { return !Edges(); }
    // The outlines of the last terrain gesture go.
    void Begin() override {
        brush_.SetUnmatched({});
        last_.reset();
    }
    void StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) override;
    void EndStroke() override {
        stroke_.reset();
        last_.reset();
    }
    void Click(const Map& map, CellPlace cell, InCell at, CellPatch& patch) override;
    void Shape(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) override;
    void ShapeBetween(const Map& map, ShapeKind kind, CellPlace from, CellPlace to,
                      const std::vector<CellPlace>& places, CellPatch& patch) override;
    void DropShape() override { brush_.SetUnmatched({}); }
    bool Flood(Map& map, EditHistory& history, CellPlace start) override;
    bool FloodAt(Map& map, EditHistory& history, CellPlace start, InCell at) override;

private:
    bool Edges() const { return brush_.Set() && brush_.Set()->Type() == WangSetType::Edge; }
    // One step of the open stroke (begun here when there is none).
    void Step(const Map& map, const TerrainRequest& request, CellPatch& patch);

    TerrainBrush& brush_;
    std::optional<TerrainStroke> stroke_;  // the open stroke's
    TerrainSolution flood_;                // the last flood's, kept for its room
    std::optional<CellPlace> last_;        // an edge stroke's last cell, which its next step joins from
};

}  // namespace quelt
