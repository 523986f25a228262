/*
 * Builds the text of cells and of whole rows, where a row is its number followed by its cells'
 * tokens.
 */
#include "map_text.h"

namespace quelt::cli {

std::string CellToken(const MapCell& cell) {
    if (cell == EmptyCell) return ".";
    const std::string tile = std::to_string(cell.TileX) + "," + std::to_string(cell.TileY);
    if (cell.Used == CellUsed) return tile;
    // A tile with Used 0 lands here too: 32,0 gives [32,0,0].
    return "[" + tile + "," + std::to_string(cell.Used) + "]";
}

std::string RowText(const Map& map, int row) {
    std::string text = (row < 10 ? " " : "") + std::to_string(row);
    for (int column = 0; column < map.Columns(); ++column) text += " " + CellToken(map.Cell(column, row));
    return text;
}

}  // namespace quelt::cli
