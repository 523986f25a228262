/*
 * Holds a map's cells against the size of its tileset, either to explain what is wrong or to drop
 * what cannot be kept. CheckCells lists the problems and RepresentableMap returns a cleaned copy;
 * neither alters the map it is given.
 */
#include "map_check.h"

#include "core/whole_tile.h"

namespace quelt::tiled {
namespace {

std::string TileName(const MapCell& cell) {
    return "tile (" + std::to_string(cell.TileX) + ", " + std::to_string(cell.TileY) + ")";
}

// Why a cell breaks the rules, or an empty text when it keeps them.
std::string ProblemOf(const MapCell& cell, int tilesetWidth, int tilesetHeight) {
    // The first broken rule decides the text, so a cell gets at most one problem. An unused cell
    // must name tile (0, 0): Used 0 with tile (32, 0) is reported.
    if (cell.Used == 0)
        return cell.TileX == 0 && cell.TileY == 0 ? std::string() : "empty cell (Used 0) that names " + TileName(cell);
    if (cell.Used != CellUsed) return "Used is " + std::to_string(cell.Used) + ", not 0 or 1";
    if (!TileAligned(cell)) return TileName(cell) + " is not on the 32-pixel grid";
    if (!TileInside(cell, tilesetWidth, tilesetHeight))
        return TileName(cell) + " lies outside the " + std::to_string(tilesetWidth) + " x " +
               std::to_string(tilesetHeight) + " tileset";
    return {};
}

}  // namespace

std::vector<CellProblem> CheckCells(const Map& map, int tilesetWidth, int tilesetHeight) {
    std::vector<CellProblem> problems;
    for (int row = 0; row < map.Rows(); ++row)
        for (int column = 0; column < map.Columns(); ++column) {
            std::string what = ProblemOf(map.Cell(column, row), tilesetWidth, tilesetHeight);
            if (!what.empty()) problems.push_back({column, row, std::move(what)});
        }
    return problems;
}

MapCell RepresentableCell(const MapCell& cell, int tilesetWidth, int tilesetHeight) {
    // Built anew with CellUsed rather than passed through, so a kept cell has just these three
    // values.
    if (ShowsWholeTile(cell, tilesetWidth, tilesetHeight)) return MapCell{cell.TileX, cell.TileY, CellUsed};
    return EmptyCell;
}

Map RepresentableMap(const Map& map, int tilesetWidth, int tilesetHeight, int& changed) {
    Map result = map;
    changed = 0;
    for (MapCell& cell : result.Cells()) {
        const MapCell kept = RepresentableCell(cell, tilesetWidth, tilesetHeight);
        // Compared before the overwrite below, so only cells whose value really changes are
        // counted; a cell that already equals EmptyCell is not.
        if (kept != cell) ++changed;
        cell = kept;
    }
    return result;
}

}  // namespace quelt::tiled
