#pragma once

#include <optional>
#include <vector>

#include "core/map_cell.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"
#include "core/terrain_solver.h"

namespace quelt {

// What an edge-set gesture joins: the edges between the cells it went
// through, each named by a cell of the map, and those cells, each once in
// the order reached, which then take the tiles their edges need.
struct EdgeJoin {
    std::vector<WangPlace> edges;
    std::vector<CellPlace> cells;
};

// The cells of a path joined one to the next by their shared edge. A
// diagonal step goes through the cell beside it in the row it starts from,
// so the path stays joined; a step to the same cell joins nothing, and a
// longer one (a path of LineCells has none) is joined along the straight
// line between.
EdgeJoin JoinPath(const std::vector<CellPlace>& path);

// The border cells of the rectangle with opposite corners `a` and `b`, in
// either order, joined all the way round; a rectangle one cell wide or high
// is a line, and a single cell joins nothing.
EdgeJoin JoinRectangleBorder(CellPlace a, CellPlace b);

// A click at (x, y), in pixels from the top-left of `cell` (0 to
// tileSize - 1): the cell joined to the neighbour whose shared edge is
// nearest the pointer, among the neighbours on a map of `columns` x `rows`;
// of two edges as near, the first clockwise from the top. Nothing joins on a
// map of one cell.
EdgeJoin JoinToNearestNeighbour(CellPlace cell, int x, int y, int tileSize, int columns, int rows);

// The request that gives the joined edges `colour` and paints the joined
// cells, leaving out what lies off a map of `columns` x `rows`.
TerrainRequest JoinRequest(const EdgeJoin& join, TerrainColour colour, int columns, int rows);

// The terrain a pick of an edge set's tile chooses: the one colour of a tile
// whose edges have one colour (edges without a colour aside), else the
// colour of the edge nearest (x, y), in pixels from the tile's top-left.
// Nothing for a cell in no set or an edge without a colour.
std::optional<TerrainColour> EdgeTerrainOfPick(const TerrainSet& set, const MapCell& cell, int x, int y,
                                               int tileSize = 32);

}  // namespace quelt
