// Any bytes as Tiles.bmp: either the load fails cleanly, or the palette, the
// preview, painting, the map view and the minimap all work with the image,
// whatever its size.
#include <cstdint>

#include "core/geometry.h"
#include "tests/fuzz/fuzz_support.h"
#include "views/map_view.h"
#include "views/minimap.h"
#include "views/tile_palette.h"

using namespace quelt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Surface tiles(1, 1, Qt::black);
    if (!tiles.LoadFromMemory(data, size).ok()) {
        QUELT_FUZZ_CHECK(tiles.Width() == 1 && tiles.Height() == 1);  // a failed load changes nothing
        return 0;
    }
    QUELT_FUZZ_CHECK(tiles.Width() > 0 && tiles.Height() > 0);

    EditorState state;
    Surface palette(128, 96, QColor(192, 192, 192));
    Surface preview(32, 32, QColor(192, 192, 192));
    const int maximum = tile_palette::ScrollMaximum(tiles.Width());
    QUELT_FUZZ_CHECK(maximum >= 0 && maximum * TileSize + 3 * TileSize <= 32767);

    Map map = StandardMap();
    Surface canvas(640, 528, QColor(239, 239, 239));
    MapView view(map, state, canvas, tiles);
    for (const int first : {0, maximum / 2, maximum}) {
        tile_palette::DrawPalette(palette, tiles, first);
        for (int row = 0; row < tile_palette::Rows; ++row) {
            for (int column = 0; column < tile_palette::Columns; ++column) {
                QUELT_FUZZ_CHECK(
                    tile_palette::Pick(1, column * 32.0f + 5, row * 32.0f + 5, first, palette, preview, state));
                QUELT_FUZZ_CHECK(state.SelTileX == first * 32 + column * 32 && state.SelTileY == row * 32);
                const QRect painted = view.PaintTile(column * 32.0f + row * 100, row * 32.0f, 0, 0);
                QUELT_FUZZ_CHECK(!painted.isEmpty());
            }
        }
    }
    view.DrawMap(0, 0);
    Surface miniMap(minimap::Width, minimap::Height, Qt::black);
    minimap::DrawMiniMap(miniMap, map, tiles, state);
    return 0;
}
