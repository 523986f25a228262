#include "terrain_painting.h"

namespace quelt {

std::optional<Corners> CellCorners(const Map& map, const TerrainSet& set, CellPlace cell) {
    if (!map.Contains(cell.column, cell.row)) return std::nullopt;
    return set.CornersOf(map.Cell(cell.column, cell.row));
}

TerrainChange ApplySolution(Map& map, const TerrainSolution& solution) {
    solution.patch.ApplyTo(map);
    return TerrainChange{solution.Changed(map), solution.unmatched};
}

TerrainChange TerrainPainter::PaintCells(Map& map, const std::vector<CellPlace>& cells) {
    return ApplySolution(map, stroke_.Paint(map, cells));
}

TerrainChange TerrainPainter::PaintCorners(Map& map, const std::vector<CornerPlace>& corners) {
    std::vector<WangPlace> places;
    places.reserve(corners.size());
    // Each corner named as the top-left of the cell below and right of it,
    // which may lie one past the map's last column or row.
    for (const CornerPlace& corner : corners) places.push_back({{corner.x, corner.y}, SlotTopLeft});
    return ApplySolution(map, stroke_.Fix(map, places));
}

TerrainChange FloodTerrain(Map& map, const TerrainSet& set, TerrainColour terrain, CellPlace start) {
    return ApplySolution(map, SolveFlood(map, set, terrain, start));
}

}  // namespace quelt
