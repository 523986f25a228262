// Any bytes as a map file, decoded straight from memory, then drawn on the
// map view and the minimap. The map must hold exactly the file's first bytes
// over an empty map, and both pictures must show that map; nothing may read
// or write outside an image.
#include <algorithm>
#include <cstdint>

#include "persistence/map_file.h"
#include "tests/fuzz/map_model.h"
#include "views/map_view.h"
#include "views/minimap.h"

using namespace quelt;

namespace {

// A canvas of 4.5 x 3.5 cells: every cell of the drawn grid still goes
// through the drawing's rules, but only these are drawn in pixels (which on
// the full canvas would be most of the time of a run). Cells cut at its right
// and bottom edges clip as the window's canvas clips its last row.
constexpr int CanvasWidth = 144;
constexpr int CanvasHeight = 112;

// Built once per process; each input only overwrites what it is checked on.
struct Bench {
    Surface tiles = fuzz::Tileset();
    Map map = StandardMap();
    EditorState state;
    Surface canvas{CanvasWidth, CanvasHeight, fuzz::CanvasBackground};
    MapView view{map, state, canvas, tiles};
    Surface miniMap{minimap::Width, minimap::Height, Qt::black};
    fuzz::MapModel model;
    fuzz::MiniMapModel miniModel;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Bench bench;
    Map& map = bench.map;
    if (size < MapFileSize) map.Clear();  // as Load does; a whole image overwrites every cell anyway
    DecodeMap(map, data, size);
    bench.model.Load(data, size);
    QUELT_FUZZ_CHECK(fuzz::SameCells(map, bench.model));

    // The view (within the scroll ranges) that shows the cell where the
    // file's data ends near its middle, so that the cells the input sets, a
    // partial record and the empty cells after it come into sight.
    const size_t lastCell = (size < fuzz::ModelFileSize ? size : fuzz::ModelFileSize - 1) / 6;
    const int column = static_cast<int>(lastCell % fuzz::ModelColumns);
    const int row = static_cast<int>(lastCell / fuzz::ModelColumns);
    const int h = std::clamp(column - 2, 0, static_cast<int>(ScrollMaxX(DefaultMapScreens)));
    const int v = std::clamp(row - 1, 0, static_cast<int>(ScrollMaxY(DefaultMapScreens)));
    bench.view.DrawMap(h, v);
    QUELT_FUZZ_CHECK(bench.state.IsMiniMapDirty());
    fuzz::CheckView(bench.canvas, bench.tiles, bench.model, h, v);

    minimap::DrawMiniMap(bench.miniMap, map, bench.tiles, bench.state);
    QUELT_FUZZ_CHECK(!bench.state.IsMiniMapDirty());
    bench.miniModel.Draw(bench.model, bench.tiles);
    bench.miniModel.Check(bench.miniMap);
    return 0;
}
