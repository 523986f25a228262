/*
 * Turns the cells a gesture passes through, or the position of one click, into the edges between
 * cells, and those into a request for the terrain solver. Lines, rectangle borders and clicks are
 * all joined by JoinPath, which hands PathJoiner one move at a time to fill an EdgeJoin. That join
 * may name cells off the map until JoinRequest drops or renames them. EdgeTerrainOfPick goes the
 * other way, from a tile to a colour.
 */
#include "edge_joins.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quelt {
namespace {

// The edges of a cell clockwise from the top, with the step to the
// neighbour across each.
struct EdgeStep {
    int slot, dx, dy;
};
// EdgeDistances fills its array in this order and the two are read by one index, so they change
// together. The order also settles ties between edges.
constexpr std::array<EdgeStep, 4> EdgeSteps{
    {{SlotTop, 0, -1}, {SlotRight, 1, 0}, {SlotBottom, 0, 1}, {SlotLeft, -1, 0}}};

// How far the pointer at (x, y) in a tile is from each edge, in the order of
// EdgeSteps, measured from the pixel's centre.
std::array<int, 4> EdgeDistances(int x, int y, int tileSize) {
    x = std::clamp(x, 0, tileSize - 1);
    y = std::clamp(y, 0, tileSize - 1);
    // Doubled, so that the half pixel to the centre stays a whole number: in a tile of 32, x = 0
    // is 1 from the left edge and 63 from the right.
    return {2 * y + 1, 2 * (tileSize - x) - 1, 2 * (tileSize - y) - 1, 2 * x + 1};
}

class PathJoiner {
public:
    explicit PathJoiner(EdgeJoin& join) : join_(join) {}

    // Joins two cells that touch at a side or a corner.
    void Step(CellPlace from, CellPlace to) {
        if (from.column != to.column && from.row != to.row) {
            // From (2, 3) to (3, 4) the path goes through (3, 3), which joins the right edge of
            // (2, 3) and the bottom edge of (3, 3).
            const CellPlace beside{to.column, from.row};
            Side(from, beside);
            Side(beside, to);
        } else if (from != to) {
            Side(from, to);
        }
    }

private:
    // The cells must differ in one coordinate only: columns are compared first, and equal cells
    // would end as SlotTop.
    void Side(CellPlace from, CellPlace to) {
        const int slot = to.column > from.column   ? SlotRight
                         : to.column < from.column ? SlotLeft
                         : to.row > from.row       ? SlotBottom
                                                   : SlotTop;
        join_.edges.push_back({from, slot});
        Reach(from);
        Reach(to);
    }
    // Keeps a cell once, however often the path returns to it. Edges have no such check, so one
    // crossed twice is listed twice.
    void Reach(CellPlace cell) {
        if (std::find(join_.cells.begin(), join_.cells.end(), cell) == join_.cells.end()) join_.cells.push_back(cell);
    }

    EdgeJoin& join_;
};

}  // namespace

EdgeJoin JoinPath(const std::vector<CellPlace>& path) {
    EdgeJoin join;
    PathJoiner joiner(join);
    // Starts at the second cell, so a path of none or one joins nothing.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const CellPlace from = path[i - 1];
        const CellPlace to = path[i];
        if (std::abs(to.column - from.column) <= 1 && std::abs(to.row - from.row) <= 1) {
            joiner.Step(from, to);
            continue;
        }
        const std::vector<CellPlace> line = LineCells(from, to);
        for (std::size_t k = 1; k < line.size(); ++k) joiner.Step(line[k - 1], line[k]);
    }
    return join;
}

EdgeJoin JoinRectangleBorder(CellPlace a, CellPlace b) {
    const int left = std::min(a.column, b.column);
    const int right = std::max(a.column, b.column);
    const int top = std::min(a.row, b.row);
    const int bottom = std::max(a.row, b.row);
    // Around a line, the ring below would go out and back over the same edges.
    if (left == right || top == bottom) return JoinPath(LineCells({left, top}, {right, bottom}));
    // Clockwise from the top-left cell, and back to it.
    std::vector<CellPlace> ring;
    for (int column = left; column <= right; ++column) ring.push_back({column, top});
    for (int row = top + 1; row <= bottom; ++row) ring.push_back({right, row});
    for (int column = right - 1; column >= left; --column) ring.push_back({column, bottom});
    // Ends on the top-left cell again, which adds the closing edge: a 2 x 2 rectangle gives five
    // entries, four edges and four cells.
    for (int row = bottom - 1; row >= top; --row) ring.push_back({left, row});
    return JoinPath(ring);
}

EdgeJoin JoinToNearestNeighbour(CellPlace cell, int x, int y, int tileSize, int columns, int rows) {
    const std::array<int, 4> distance = EdgeDistances(x, y, tileSize);
    int best = -1;
    for (int k = 0; k < 4; ++k) {
        const EdgeStep& step = EdgeSteps[static_cast<std::size_t>(k)];
        const int column = cell.column + step.dx;
        const int row = cell.row + step.dy;
        if (column < 0 || row < 0 || column >= columns || row >= rows) continue;
        // Only a strictly nearer edge replaces the best. At (0, 0) in the top-left cell of a
        // larger map, top and left lead off it, right and bottom are both 63 away in a tile of 32,
        // and right wins.
        if (best < 0 || distance[static_cast<std::size_t>(k)] < distance[static_cast<std::size_t>(best)]) best = k;
    }
    if (best < 0) return {};
    const EdgeStep& step = EdgeSteps[static_cast<std::size_t>(best)];
    return JoinPath({cell, {cell.column + step.dx, cell.row + step.dy}});
}

TerrainRequest JoinRequest(const EdgeJoin& join, TerrainColour colour, int columns, int rows) {
    const auto onMap = [&](CellPlace c) { return c.column >= 0 && c.row >= 0 && c.column < columns && c.row < rows; };
    TerrainRequest request;
    for (const WangPlace& edge : join.edges) {
        if (onMap(edge.cell)) {
            request.fixed.push_back({edge, colour});
            continue;
        }
        // An edge of the map's border, named by the cell inside.
        for (const EdgeStep& step : EdgeSteps) {
            if (step.slot != edge.slot) continue;
            const CellPlace across{edge.cell.column + step.dx, edge.cell.row + step.dy};
            // The right edge of (-1, 2) becomes the left edge of (0, 2). With both cells off the
            // map the edge is dropped.
            if (onMap(across)) request.fixed.push_back({{across, OppositeEdge(edge.slot)}, colour});
        }
    }
    for (const CellPlace& cell : join.cells)
        if (onMap(cell)) request.painted.push_back(cell);
    return request;
}

std::optional<TerrainColour> EdgeTerrainOfPick(const TerrainSet& set, const MapCell& cell, int x, int y, int tileSize) {
    const int tile = set.TileIndexOf(cell);
    if (tile < 0) return std::nullopt;
    const WangId& id = set.Tiles()[static_cast<std::size_t>(tile)].wangId;
    TerrainColour only = NoTerrain;
    bool one = true;
    for (const EdgeStep& step : EdgeSteps) {
        const TerrainColour c = id[step.slot];
        if (c == NoTerrain) continue;
        // Once two colours differ, `one` stays false, even though `only` moves on to the latest
        // colour.
        if (only != NoTerrain && c != only) one = false;
        only = c;
    }
    if (one && only != NoTerrain) return only;
    const std::array<int, 4> distance = EdgeDistances(x, y, tileSize);
    // The first of equal distances is taken, the same tie rule as for a click that joins.
    const auto nearest = std::min_element(distance.begin(), distance.end()) - distance.begin();
    const TerrainColour c = id[EdgeSteps[static_cast<std::size_t>(nearest)].slot];
    if (c == NoTerrain) return std::nullopt;
    return c;
}

}  // namespace quelt
