#pragma once

#include <memory>
#include <vector>

#include "core/cell_patch.h"
#include "core/map.h"
#include "core/map_edits.h"
#include "core/terrain_set.h"
#include "core/wang_id.h"

namespace quelt {

// The one terrain solver. Every way of painting terrain (a stroke, a line, a
// rectangle, a flood, and a mend of the whole map) says which Wang places
// are fixed to which colour and which cells are painted, and the solver
// answers with the patch of cells whose tiles must change and the cells no
// tile matches. It never writes the map: the caller previews the patch, or
// commits it (CellPatch::ApplyTo, or through the history).
//
// Places are Wang slots of cells (core/wang_id.h): a corner set's places are
// the corners (odd slots), an edge set's the edges (even slots). A place is
// shared by the cells around it (a corner by four, an edge by two) and any
// of them may name it.

// A Wang place of the map: slot `slot` of cell `cell`.
struct WangPlace {
    CellPlace cell;
    int slot = SlotTopLeft;
};

// A place fixed to a colour.
struct FixedPlace {
    WangPlace place;
    TerrainColour colour = NoTerrain;
};

// What the solver answers: the cells whose tiles change with their new
// tiles (each once, the patch in row order), and the cells it could not
// match (they keep their tiles, and the canvas outlines them), row by row.
struct TerrainSolution {
    CellPatch patch;
    std::vector<CellPlace> unmatched;

    // The patch's cells as places, row by row.
    std::vector<CellPlace> Changed(const Map& map) const;
};

// What is fixed for one solve.
struct TerrainRequest {
    // Places that take a colour; a place fixed twice keeps the last colour.
    std::vector<FixedPlace> fixed;
    // Places that take a colour unless no tile matches it there: then, like
    // a place that is not fixed, they may take a joining colour instead (the
    // colours a mend of the whole map decides).
    std::vector<FixedPlace> preferred;
    // Cells that take a tile of the set even when their present tile is in no
    // set (the cells the user painted). Other cells in no set never change.
    std::vector<CellPlace> painted;
};

// Solves one region on `map` as it is. The region is the cells around the
// fixed places; where no tile matches, places that are not fixed, at most
// one place beyond the fixed ones, may take a colour that joins both sides.
// A tile in no set is replaced only in a painted cell. The same request on
// the same map always gives the same patch: a tile's choice among equals is
// weighted by probability and fixed by the cell's place alone. Corner and
// edge sets are solved alike (a cell's four corners, or its four edges); on
// a mixed set the painted cells come back unmatched and nothing changes.
// Places of a slot that the set's type does not colour, and places off the
// map, are ignored.
TerrainSolution SolveTerrain(const Map& map, const TerrainSet& set, const TerrainRequest& request);

// The places of the set's type of each cell, fixed to `colour`: what painting
// the cells means (all four corners of a corner set's cell).
TerrainRequest PaintCellsRequest(const TerrainSet& set, TerrainColour colour, const std::vector<CellPlace>& cells);

// A shape (a line or a rectangle of cells) painted with one colour on the
// unchanged map: the patch of the whole shape, for its preview and its
// release alike.
TerrainSolution SolveShape(const Map& map, const TerrainSet& set, TerrainColour colour,
                           const std::vector<CellPlace>& cells);

// The terrain flood: on a cell whose places are all one colour, the
// 4-connected region of places of that colour around it (a place's colour
// is the one the cells of the set around it agree on) takes `colour`. On a
// cell in no set (an empty cell too), the 4-connected region of cells that
// hold its tile is painted with `colour`, as SolveShape paints cells.
// Nothing on any other cell, with its own colour, or for an edge set.
TerrainSolution SolveFlood(const Map& map, const TerrainSet& set, TerrainColour colour, CellPlace start);
// The same into `solution`, whose patch and list are emptied first and keep
// their room: a flood over most of the map then allocates nothing.
void SolveFlood(const Map& map, const TerrainSet& set, TerrainColour colour, CellPlace start,
                TerrainSolution& solution);

// A stroke: the places it fixed accumulate from move to move, and a place
// fixed earlier in the stroke never takes a joining colour later. Each step
// is solved against `map` with the stroke's own patch laid over it, so the
// caller may write each step's patch into the map as it goes or keep the map
// unchanged until the release; either way the answers are the same.
class TerrainStroke {
public:
    TerrainStroke(const TerrainSet& set, TerrainColour colour);
    ~TerrainStroke();
    TerrainStroke(TerrainStroke&&) noexcept;
    TerrainStroke& operator=(TerrainStroke&&) noexcept;

    const TerrainSet& Set() const;
    TerrainColour Colour() const;

    // Paints `cells` (the cells the path reached since the last step) and
    // returns the patch of the cells this step changes, against the map as
    // the stroke has left it.
    TerrainSolution Paint(const Map& map, const std::vector<CellPlace>& cells);
    // Fixes places to the stroke's colour without painting any cell: cells in
    // no set keep their tiles.
    TerrainSolution Fix(const Map& map, const std::vector<WangPlace>& places);

    // Solves any request as a step of the stroke (an edge set's joins,
    // edge_joins.h); its places stay fixed for the rest of the stroke.
    TerrainSolution Step(const Map& map, const TerrainRequest& request);

    // Every cell the stroke changed so far with its newest tile: the patch
    // its release commits.
    const CellPatch& Patch() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quelt
