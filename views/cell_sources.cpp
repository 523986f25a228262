/*
 * Turns the places that a stroke, shape, click or flood covers into new cells: the selected tile,
 * a stamp's cells, weighted random tiles or solved terrain. Stroke steps, shapes and clicks read
 * the map and write only into the caller's patch; the floods alone change the map, each through
 * the edit history. Random painting notices another stamp or tile only in Begin, so that runs
 * before the steps that draw. Terrain carries its stroke and last cell from step to step and hands
 * unmatched cells to the brush.
 */
#include "cell_sources.h"

#include <cstdlib>

#include "core/edge_joins.h"

namespace quelt {
namespace {

// Cells are numbered row by row, so on a map 10 columns wide (3, 2) is 23. The place must be
// inside the map: a negative one would wrap to a huge index.
std::size_t IndexOf(const Map& map, CellPlace place) {
    return static_cast<std::size_t>(place.column) +
           static_cast<std::size_t>(place.row) * static_cast<std::size_t>(map.Columns());
}

}  // namespace

// Lists the flooded region cell by cell and hands it to Shape, so a source that defines only Shape
// gets a flood as well. The region is complete before anything is committed.
bool CellSource::Flood(Map& map, EditHistory& history, CellPlace start) {
    std::vector<CellPlace> places;
    const int columns = map.Columns();
    for (const CellSpan& span : FloodSpans(map, start))
        for (uint32_t i = 0; i < span.count; ++i) {
            // Undoes the row-by-row numbering: with 10 columns, index 23 is column 3, row 2.
            const int index = static_cast<int>(span.first + i);
            places.push_back({index % columns, index / columns});
        }
    CellPatch patch(map.Cells().size());
    Shape(map, places, patch);
    return history.Commit(map, patch);
}

void SelectedTileSource::StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    const MapCell tile = Tile();
    const unsigned columns = static_cast<unsigned>(map.Columns());
    const unsigned rows = static_cast<unsigned>(map.Rows());
    for (const CellPlace& place : places) {
        // Unsigned, a place left of or above the map is past its end too.
        const unsigned column = static_cast<unsigned>(place.column);
        const unsigned row = static_cast<unsigned>(place.row);
        // Column -1 becomes 4294967295 and fails the first test, so one comparison for each axis
        // covers both edges.
        if (column < columns && row < rows) patch.Set(std::size_t{column} + std::size_t{row} * columns, tile);
    }
}

// The fill edits the map directly inside RecordFill instead of building a patch. The qualified
// name is needed because plain Flood would find this member function.
bool SelectedTileSource::Flood(Map& map, EditHistory& history, CellPlace start) {
    const MapCell tile = Tile();
    // A region that already holds the tile changes nothing and is no step.
    return history.RecordFill(map, [&] { return quelt::Flood(map, start, tile); });
}

// Each place is the top-left corner of a whole stamp, and the variation is chosen anew for every
// place.
void StampSource::StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    if (variations_.empty()) return;
    for (const CellPlace& place : places) {
        const Stamp& stamp = variations_[VariationAt(place)].stamp;
        for (int row = 0; row < stamp.Rows(); ++row)
            for (int column = 0; column < stamp.Columns(); ++column) {
                const MapCell& cell = stamp.At(column, row);
                // Widened before adding, so a place near the limit of int cannot overflow ahead of
                // the bounds test.
                const long long c = static_cast<long long>(place.column) + column;
                const long long r = static_cast<long long>(place.row) + row;
                // Empty stamp cells leave the map's cell alone, and a stamp across the edge is cut
                // cell by cell.
                if (cell.Used <= 0 || !map.Contains(c, r)) continue;
                patch.Set(IndexOf(map, {static_cast<int>(c), static_cast<int>(r)}), cell);
            }
    }
}

// Rebuilds the draw only if what it was built from differs: the tile while no stamp is held,
// otherwise the stamp's Holds value. A changed tile therefore causes no rebuild while a stamp is
// held.
void RandomSource::Begin() {
    const StampVariations& held = stamp_.Variations();
    const MapCell tile{state_.SelTileX, state_.SelTileY, CellUsed};
    const bool same = held.empty() ? !builtFromStamp_ && builtTile_ == tile
                                   : builtFromStamp_ && builtHolds_ == stamp_.Holds();
    if (built_ && same) return;
    built_ = true;
    builtHolds_ = stamp_.Holds();
    builtFromStamp_ = !held.empty();
    builtTile_ = tile;
    if (held.empty()) {
        scatter_ = ScatterSource::FromTile(tile);
        return;
    }
    std::vector<ScatterTicket> tickets;
    for (const StampVariation& variation : held) {
        for (const MapCell& cell : variation.stamp.Cells()) {
            // A tile weight of 0.5 in a variation of probability 0.2 gives a ticket of 0.1. Empty
            // cells, and all cells when no weight function is set, count as 1 before the
            // variation's factor.
            const double tile = cell.Used <= 0 || !weight_ ? 1.0 : weight_(cell);
            tickets.push_back({cell, tile * variation.probability});
        }
    }
    scatter_ = ScatterSource(std::move(tickets));
}

void RandomSource::StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    for (const CellPlace& place : places) {
        if (!map.Contains(place.column, place.row)) continue;
        // A null draw leaves that cell out of the patch.
        if (const MapCell* drawn = scatter_.TileAt(place.column, place.row)) patch.Set(IndexOf(map, place), *drawn);
    }
}

namespace {

void CopyInto(const CellPatch& from, CellPatch& patch) {
    for (const PatchCell& cell : from.Cells()) patch.Set(cell.index, cell.cell);
}

}  // namespace

// Shared by edge strokes and clicks, so both continue the same stroke. It dereferences the brush's
// set, so callers must have established that there is one.
void TerrainSource::Step(const Map& map, const TerrainRequest& request, CellPatch& patch) {
    if (!stroke_) stroke_.emplace(*brush_.Set(), brush_.Colour());
    const TerrainSolution step = stroke_->Step(map, request);
    brush_.AddStep(step.Changed(map), step.unmatched);
    CopyInto(step.patch, patch);
}

void TerrainSource::StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    const TerrainSet* set = brush_.Set();
    if (!set || places.empty()) return;
    if (Edges()) {
        // The step joins on from the stroke's last cell, unless the path
        // starts anew away from it (it left the view, or the view moved).
        std::vector<CellPlace> path;
        // Diagonal neighbours count: after (5, 5), a path starting at (6, 6) joins on, one at (7,
        // 5) does not.
        const bool beside = last_ && std::abs(last_->column - places.front().column) <= 1 &&
                            std::abs(last_->row - places.front().row) <= 1;
        if (beside) path.push_back(*last_);
        path.insert(path.end(), places.begin(), places.end());
        // Stored before the early return below, so that the step after a lone press can join from
        // the pressed cell.
        last_ = places.back();
        // A press alone joins nothing: its release may be a click.
        if (path.size() < 2) return;
        Step(map, JoinRequest(JoinPath(path), brush_.Colour(), map.Columns(), map.Rows()), patch);
        return;
    }
    // A drag that goes on after an undo ended its stroke starts a new one,
    // on the map as the undo left it.
    if (!stroke_) stroke_.emplace(*set, brush_.Colour());
    const TerrainSolution step = stroke_->Paint(map, places);
    brush_.AddStep(step.Changed(map), step.unmatched);
    CopyInto(step.patch, patch);
}

// Solves from the map as given and leaves the stroke untouched, so repeated calls for a growing
// shape do not build on each other here.
void TerrainSource::Shape(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    const TerrainSet* set = brush_.Set();
    if (!set) return;
    TerrainSolution shape = SolveShape(map, *set, brush_.Colour(), places);
    CopyInto(shape.patch, patch);
    brush_.SetUnmatched(std::move(shape.unmatched));
}

// Supplies the join that a lone press left out, toward the neighbour nearest to the position
// inside the cell.
void TerrainSource::Click(const Map& map, CellPlace cell, InCell at, CellPatch& patch) {
    if (!Edges()) return;
    const EdgeJoin join = JoinToNearestNeighbour(cell, at.x, at.y, at.size, map.Columns(), map.Rows());
    Step(map, JoinRequest(join, brush_.Colour(), map.Columns(), map.Rows()), patch);
}

void TerrainSource::ShapeBetween(const Map& map, ShapeKind kind, CellPlace from, CellPlace to,
                                 const std::vector<CellPlace>& places, CellPatch& patch) {
    // Edge sets ignore the covered places and work from the two end cells: a rectangle joins along
    // its border, any other kind along the line between them.
    if (!Edges()) return Shape(map, places, patch);
    const EdgeJoin join = kind == ShapeKind::Rectangle ? JoinRectangleBorder(from, to) : JoinPath(LineCells(from, to));
    TerrainSolution shape =
        SolveTerrain(map, *brush_.Set(), JoinRequest(join, brush_.Colour(), map.Columns(), map.Rows()));
    CopyInto(shape.patch, patch);
    brush_.SetUnmatched(std::move(shape.unmatched));
}

// On an edge set a Ctrl+click joins as a click does.
bool TerrainSource::FloodAt(Map& map, EditHistory& history, CellPlace start, InCell at) {
    if (!Edges()) return Flood(map, history, start);
    const EdgeJoin join = JoinToNearestNeighbour(start, at.x, at.y, at.size, map.Columns(), map.Rows());
    // Solved on the map itself and committed at once, without the running stroke that Click uses.
    TerrainSolution click =
        SolveTerrain(map, *brush_.Set(), JoinRequest(join, brush_.Colour(), map.Columns(), map.Rows()));
    brush_.SetUnmatched(std::move(click.unmatched));
    return history.Commit(map, click.patch);
}

bool TerrainSource::Flood(Map& map, EditHistory& history, CellPlace start) {
    const TerrainSet* set = brush_.Set();
    if (!set) return false;
    // Replaces the base class's flood through Shape. The result lives in a member, whose unmatched
    // list is moved out before the patch is committed.
    SolveFlood(map, *set, brush_.Colour(), start, flood_);
    brush_.SetUnmatched(std::move(flood_.unmatched));
    return history.Commit(map, flood_.patch);
}

}  // namespace quelt
