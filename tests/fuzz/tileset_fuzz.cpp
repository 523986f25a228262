// Any bytes as Tiles.bmp: either the load fails cleanly, or the palette, the
// preview, painting, the map view and the minimap all work with the image,
// whatever its size.
#include <cstdint>

#include <QtGlobal>

#include "core/geometry.h"
#include "tests/fuzz/map_model.h"
#include "tests/support/click_paint.h"
#include "views/map_view.h"
#include "views/minimap.h"
#include "views/tile_palette.h"

using namespace quelt;

namespace {

// Qt reports odd images on stderr; printing a line per input would take
// longer than the input itself.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Built once per process; each input gets a fresh 1 x 1 tileset to load into
// and an empty map.
struct Bench {
    Surface tiles{1, 1, Qt::black};
    Map map = StandardMap();
    EditorState state;
    Surface palette{128, 96, fuzz::LightGrey};
    Surface preview{32, 32, fuzz::LightGrey};
    Surface canvas{fuzz::CanvasWidth, fuzz::CanvasHeight, fuzz::CanvasBackground};
    MapView view{map, state, canvas, tiles};
    testing::ClickPainter painter{map, state, view, canvas};
    Surface miniMap{minimap::Width, minimap::Height, Qt::black};
    fuzz::MapModel model;
    fuzz::MiniMapModel miniModel;

    Bench() { qInstallMessageHandler(Quiet); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Bench bench;
    Surface& tiles = bench.tiles;
    tiles = Surface(1, 1, Qt::black);
    if (!tiles.LoadFromMemory(data, size).ok()) {
        QUELT_FUZZ_CHECK(tiles.Width() == 1 && tiles.Height() == 1);  // a failed load changes nothing
        return 0;
    }
    QUELT_FUZZ_CHECK(tiles.Width() > 0 && tiles.Height() > 0);

    EditorState& state = bench.state;
    state = EditorState{};
    Surface& palette = bench.palette;
    Surface& preview = bench.preview;
    const int maximum = tile_palette::ScrollMaximum(tiles.Width());
    QUELT_FUZZ_CHECK(maximum >= 0 && maximum * TileSize + 3 * TileSize <= 32767);

    bench.map.Clear();
    bench.model.Clear();
    MapView& view = bench.view;
    for (const int first : {0, maximum / 2, maximum}) {
        tile_palette::DrawPalette(palette, tiles, first);
        for (int row = 0; row < tile_palette::Rows; ++row) {
            for (int column = 0; column < tile_palette::Columns; ++column) {
                QUELT_FUZZ_CHECK(
                    tile_palette::Pick(1, column * 32.0f + 5, row * 32.0f + 5, first, palette, preview, state));
                QUELT_FUZZ_CHECK(state.SelTileX == first * 32 + column * 32 && state.SelTileY == row * 32);
                const float x = column * 32.0f + row * 100;
                const QRect painted = bench.painter.Click(x, row * 32.0f, 0, 0);
                QUELT_FUZZ_CHECK(!painted.isEmpty());
                bench.model.At(fuzz::CellOf(x), row) = {state.SelTileX, state.SelTileY, 1};
            }
        }
    }
    view.DrawMap(0, 0);
    fuzz::CheckView(bench.canvas, tiles, bench.model, 0, 0);
    minimap::DrawMiniMap(bench.miniMap, bench.map, tiles, state);
    bench.miniModel.Draw(bench.model, tiles);
    bench.miniModel.Check(bench.miniMap);
    return 0;
}
