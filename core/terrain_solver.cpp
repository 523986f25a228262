#include "terrain_solver.h"

#include <algorithm>
#include <optional>

#include "core/terrain_painting.h"

namespace quelt {

namespace {

TerrainSolution SolutionOf(const Map& before, const Map& after, const TerrainChange& change) {
    TerrainSolution solution;
    solution.patch = CellPatch(after.Cells().size());
    for (const CellPlace& place : change.changed)
        solution.patch.Set(static_cast<std::size_t>(place.column + place.row * after.Columns()),
                           after.Cell(place.column, place.row));
    (void)before;
    solution.unmatched = change.unmatched;
    return solution;
}

CornerPlace CornerOfPlace(const WangPlace& place) {
    const int x = place.cell.column + (place.slot == SlotTopRight || place.slot == SlotBottomRight ? 1 : 0);
    const int y = place.cell.row + (place.slot == SlotBottomLeft || place.slot == SlotBottomRight ? 1 : 0);
    return {x, y};
}

}  // namespace

std::vector<CellPlace> TerrainSolution::Changed(const Map& map) const {
    std::vector<CellPlace> places;
    places.reserve(patch.Size());
    const std::size_t columns = static_cast<std::size_t>(map.Columns());
    for (const PatchCell& cell : patch.Cells())
        places.push_back({static_cast<int>(cell.index % columns), static_cast<int>(cell.index / columns)});
    std::sort(places.begin(), places.end(),
              [](CellPlace a, CellPlace b) { return a.row < b.row || (a.row == b.row && a.column < b.column); });
    return places;
}

TerrainRequest PaintCellsRequest(const TerrainSet&, TerrainColour colour, const std::vector<CellPlace>& cells) {
    TerrainRequest request;
    request.painted = cells;
    for (const CellPlace& cell : cells)
        for (int slot : {SlotTopLeft, SlotTopRight, SlotBottomRight, SlotBottomLeft})
            request.fixed.push_back({{cell, slot}, colour});
    return request;
}

TerrainSolution SolveTerrain(const Map& map, const TerrainSet& set, const TerrainRequest& request) {
    Map after = map;
    TerrainChange change;
    if (!request.fixed.empty()) {
        TerrainPainter painter(set, request.fixed.front().colour);
        std::vector<CornerPlace> corners;
        for (const FixedPlace& fixed : request.fixed) corners.push_back(CornerOfPlace(fixed.place));
        change = request.painted.empty() ? painter.PaintCorners(after, corners) : painter.PaintCells(after, request.painted);
    }
    return SolutionOf(map, after, change);
}

TerrainSolution SolveShape(const Map& map, const TerrainSet& set, TerrainColour colour,
                           const std::vector<CellPlace>& cells) {
    return SolveTerrain(map, set, PaintCellsRequest(set, colour, cells));
}

TerrainSolution SolveFlood(const Map& map, const TerrainSet& set, TerrainColour colour, CellPlace start) {
    Map after = map;
    const TerrainChange change = FloodTerrain(after, set, colour, start);
    return SolutionOf(map, after, change);
}

struct TerrainStroke::State {
    State(const TerrainSet& s, TerrainColour c) : set(s), colour(c), painter(s, c) {}
    const TerrainSet& set;
    TerrainColour colour;
    TerrainPainter painter;
    Map overlay;
    CellPatch patch;
};

TerrainStroke::TerrainStroke(const TerrainSet& set, TerrainColour colour)
    : state_(std::make_unique<State>(set, colour)) {}
TerrainStroke::~TerrainStroke() = default;
TerrainStroke::TerrainStroke(TerrainStroke&&) noexcept = default;
TerrainStroke& TerrainStroke::operator=(TerrainStroke&&) noexcept = default;

const TerrainSet& TerrainStroke::Set() const { return state_->set; }
TerrainColour TerrainStroke::Colour() const { return state_->colour; }
const CellPatch& TerrainStroke::Patch() const { return state_->patch; }

TerrainSolution TerrainStroke::Paint(const Map& map, const std::vector<CellPlace>& cells) {
    Map after = map;
    state_->patch.ApplyTo(after);
    Map before = after;
    const TerrainChange change = state_->painter.PaintCells(after, cells);
    TerrainSolution solution = SolutionOf(before, after, change);
    for (const PatchCell& cell : solution.patch.Cells()) state_->patch.Set(cell.index, cell.cell);
    return solution;
}

TerrainSolution TerrainStroke::Fix(const Map& map, const std::vector<WangPlace>& places) {
    Map after = map;
    state_->patch.ApplyTo(after);
    Map before = after;
    std::vector<CornerPlace> corners;
    for (const WangPlace& place : places) corners.push_back(CornerOfPlace(place));
    const TerrainChange change = state_->painter.PaintCorners(after, corners);
    TerrainSolution solution = SolutionOf(before, after, change);
    for (const PatchCell& cell : solution.patch.Cells()) state_->patch.Set(cell.index, cell.cell);
    return solution;
}

}  // namespace quelt
