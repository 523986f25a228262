#pragma once

// A plain model of the map, and what the map view and the minimap must show
// for it, written straight from the file format and the drawing rules. It
// shares no code with core/, persistence/ or views/ (only the minimap's
// size), so a fault there cannot hide itself by being in the model too; for
// the same reason it spells out the map's size rather than deriving it.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/map_grid.h"
#include "platform/surface.h"
#include "tests/fuzz/fuzz_support.h"
#include "views/minimap.h"

namespace quelt::fuzz {

constexpr int ModelColumns = 93;
constexpr int ModelRows = 65;
constexpr int ModelCells = ModelColumns * ModelRows;
constexpr int ModelFileSize = ModelCells * 6;

// The part of the canvas in sight: 19.5 x 16 cells left of and above the
// scroll bars.
constexpr int VisibleWidth = 624;
constexpr int VisibleHeight = 512;

struct ModelCell {
    int16_t x = 0;
    int16_t y = 0;
    int16_t used = 0;
};

class MapModel {
public:
    std::array<ModelCell, ModelCells> cells{};

    ModelCell& At(int column, int row) { return cells[column + row * ModelColumns]; }
    const ModelCell& At(int column, int row) const { return cells[column + row * ModelColumns]; }

    void Clear() { cells.fill(ModelCell{}); }
    void Fill(int16_t x, int16_t y) { cells.fill(ModelCell{x, y, 1}); }

    // An empty map with the file's first bytes over it.
    void Load(const uint8_t* data, std::size_t size);

    // What saving the map over a file holding `old` leaves in it.
    std::string SavedOver(std::string old) const;
};

// A pixel of a 32-bit image, without QImage::pixel's format dispatch.
inline QRgb PixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0xFFFFFF;
}

// Whether the map holds exactly the model's cells.
bool SameCells(const Map& map, const MapModel& model);

// A canvas or palette position in whole cells: the pixel it lies in, divided
// by 32 (only for positions >= 0).
inline int CellOf(float position) { return static_cast<int>(std::floor(position)) / 32; }

// Checks sample pixels of every visible cell of the view at (h, v): a used
// cell shows its tile's pixel wherever that lies in the tileset and the
// background elsewhere; an empty (or negative) cell shows background. The
// part in sight is the canvas left of and above the scroll bars, or all of
// a smaller canvas.
void CheckView(const Surface& canvas, const Surface& tiles, const MapModel& model, int h, int v);

// The minimap as its drawing rule says: black, then for each cell whose Used
// is exactly 1, in storage order, four copies of the 2 x 1 pixels at
// (TileX + 2, TileY + 2) to (c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1),
// each pixel clipped at both images' edges.
class MiniMapModel {
public:
    void Draw(const MapModel& model, const Surface& storage);
    void Check(const Surface& miniMap) const;

private:
    std::array<QRgb, minimap::Width * minimap::Height> pixels_{};
};

}  // namespace quelt::fuzz
