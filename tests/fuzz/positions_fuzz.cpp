// Any float positions (NaN, infinities, huge, negative) into painting,
// picking, the minimap and the coordinate labels: no overflow, no crash, and
// the map changes only where a position lies on the canvas and in the map.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/map_model.h"
#include "tests/support/click_paint.h"
#include "views/map_view.h"
#include "views/minimap.h"
#include "views/tile_palette.h"

using namespace quelt;

namespace {

// Built once per process; each input starts from an empty map and the start
// selection.
struct Bench {
    Surface tiles = fuzz::Tileset();
    Map map = StandardMap();
    EditorState state;
    Surface canvas{fuzz::CanvasWidth, fuzz::CanvasHeight, fuzz::CanvasBackground};
    Surface palette{128, 96, fuzz::LightGrey};
    Surface preview{32, 32, fuzz::LightGrey};
    MapView view{map, state, canvas, tiles};
    testing::ClickPainter painter{map, state, view, canvas};
    fuzz::MapModel model;

    Bench() { tile_palette::DrawPalette(palette, tiles, 0); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Bench bench;
    Map& map = bench.map;
    EditorState& state = bench.state;
    map.Clear();
    bench.model.Clear();
    state = EditorState{};

    // Each record: a button byte, a view byte, then x and y as floats.
    constexpr size_t Record = 2 + 2 * sizeof(float);
    for (size_t at = 0; at + Record <= size; at += Record) {
        const int button = data[at] % 8;
        const int firstColumn = data[at + 1] % 70;
        const int firstRow = data[at + 1] % 49;
        float x, y;
        std::memcpy(&x, data + at + 2, sizeof x);
        std::memcpy(&y, data + at + 2 + sizeof x, sizeof y);

        // Only a position on the canvas (bounds inclusive) whose cell lies in
        // the map paints, and it paints exactly that cell.
        const QRect painted = bench.painter.Click(x, y, firstColumn, firstRow);
        const bool onCanvas = x >= 0 && x <= fuzz::CanvasWidth && y >= 0 && y <= fuzz::CanvasHeight;
        if (onCanvas) {
            const int column = fuzz::CellOf(x) + firstColumn;
            const int row = fuzz::CellOf(y) + firstRow;
            const bool inMap = column < fuzz::ModelColumns && row < fuzz::ModelRows;
            QUELT_FUZZ_CHECK(painted.isEmpty() == !inMap);
            if (inMap) bench.model.At(column, row) = {state.SelTileX, state.SelTileY, 1};
        } else {
            QUELT_FUZZ_CHECK(painted.isEmpty());
        }

        const int16_t selX = state.SelTileX;
        const bool picked = tile_palette::Pick(button, x, y, 0, bench.palette, bench.preview, state);
        if (!picked) QUELT_FUZZ_CHECK(state.SelTileX == selX);
        if (!std::isfinite(x) || !std::isfinite(y)) QUELT_FUZZ_CHECK(!picked);

        const int16_t scrollX = state.ScrollX;
        const bool navigated = minimap::Navigate(button, x, y, minimap::StandardGeometry, state);
        // Navigate lands exactly in the main window's scroll ranges (0..69, 0..48).
        if (navigated) {
            QUELT_FUZZ_CHECK(state.ScrollX >= 0 && state.ScrollX <= ScrollMaxX(DefaultMapScreens));
            QUELT_FUZZ_CHECK(state.ScrollY >= 0 && state.ScrollY <= ScrollMaxY(DefaultMapScreens));
        } else {
            QUELT_FUZZ_CHECK(state.ScrollX == scrollX);
        }

        const auto column = CellUnder(x, state.ScrollX);
        const auto row = CellUnder(y, state.ScrollY);
        if (!std::isfinite(x)) QUELT_FUZZ_CHECK(!column);
        if (!std::isfinite(y)) QUELT_FUZZ_CHECK(!row);
    }
    QUELT_FUZZ_CHECK(fuzz::SameCells(map, bench.model));
    return 0;
}
