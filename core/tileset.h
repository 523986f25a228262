#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/map_cell.h"
#include "core/terrain_set.h"

namespace quelt {

// How a tileset image is cut into tiles, as Tiled cuts it: tile `id` lies in
// column id % columns and row id / columns, `margin` pixels in from the
// image's top-left corner and `spacing` pixels between neighbours. The one
// description of a tileset's grid: the editor's own tileset, a sheet being
// converted and the tiles a .tsx names all use it.
struct TileGrid {
    int tileWidth = 32;
    int tileHeight = 32;
    int columns = 1;
    int margin = 0;
    int spacing = 0;
};

// The tileset cell (TileX, TileY: the tile's top-left pixel) of tile `id`.
// Nothing when the id is negative or the position does not fit 16 bits.
std::optional<MapCell> CellOfTileId(const TileGrid& grid, long long id);
// The id of the tile whose top-left pixel a cell names; nothing for an empty
// cell or a position off the grid.
std::optional<long long> TileIdOfCell(const TileGrid& grid, const MapCell& cell);

// The editor's tileset as one model, with no toolkit: its grid of 32-pixel
// tiles over the image, each tile's probability and its Wang sets of every
// type. It is loaded in one place (persistence/tiled/tileset_loading.h) for
// the editor and every quelt-map command; the program owns it, and the
// windows and the canvas input read it.
class Tileset {
public:
    Tileset() = default;
    // A tileset image of `width` x `height` pixels cut into 32-pixel tiles.
    Tileset(int width, int height);

    const TileGrid& Grid() const { return grid_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Columns() const { return grid_.columns; }
    int Rows() const { return rows_; }
    long long TileCount() const { return static_cast<long long>(grid_.columns) * rows_; }

    // Tile <-> cell; nothing for an id or cell outside the image.
    std::optional<MapCell> CellOf(long long id) const;
    std::optional<long long> IdOf(const MapCell& cell) const;

    // The tile's probability (1 unless the .tsx gives another).
    double Probability(long long id) const;
    void SetProbability(long long id, double probability);

    // The Wang sets the terrain painting can use, in the file's order.
    const std::vector<TerrainSet>& Sets() const { return sets_; }
    // Wang sets read but left out of painting (mixed sets, sets of
    // one colour), each with the reason.
    struct LeftOut {
        TerrainSet set;
        std::string reason;
    };
    const std::vector<LeftOut>& LeftOutSets() const { return leftOut_; }
    void AddSet(TerrainSet set) { sets_.push_back(std::move(set)); }
    void LeaveOut(TerrainSet set, std::string reason) { leftOut_.push_back({std::move(set), std::move(reason)}); }

    // Why no terrain can be painted ("no Tiles.tsx beside Tiles.bmp", or what
    // is wrong with it); empty when some set can.
    const std::string& TerrainProblem() const { return terrainProblem_; }
    void SetTerrainProblem(std::string problem) { terrainProblem_ = std::move(problem); }

private:
    TileGrid grid_;
    int width_ = 0;
    int height_ = 0;
    int rows_ = 0;
    std::unordered_map<long long, double> probabilities_;  // only those the file gives
    std::vector<TerrainSet> sets_;
    std::vector<LeftOut> leftOut_;
    std::string terrainProblem_ = "no Tiles.tsx beside Tiles.bmp";
};

}  // namespace quelt
