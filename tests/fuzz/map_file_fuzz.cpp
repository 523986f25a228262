// Any bytes as a map file: read, then drawn at the corner views and on the
// minimap. The map must hold exactly the file's first bytes, and nothing may
// read or write outside an image.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "persistence/map_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "views/map_view.h"
#include "views/minimap.h"

using namespace quelt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Surface tiles = fuzz::Tileset();
    Map map = StandardMap();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    QUELT_FUZZ_CHECK(ReadMap(map, in).ok());

    // Whatever was read is byte for byte the file's start; the rest is empty.
    const std::vector<uint8_t> image = EncodeMap(map);
    const size_t read = size < image.size() ? size : image.size();
    QUELT_FUZZ_CHECK(read == 0 || std::memcmp(image.data(), data, read) == 0);
    for (size_t i = read; i < image.size(); ++i) QUELT_FUZZ_CHECK(image[i] == 0);

    EditorState state;
    Surface canvas(640, 528, QColor(239, 239, 239));
    MapView view(map, state, canvas, tiles);
    for (auto [column, row] : {std::pair{0, 0}, {69, 0}, {0, 48}, {69, 48}}) view.DrawMap(column, row);
    Surface miniMap(minimap::Width, minimap::Height, Qt::black);
    minimap::DrawMiniMap(miniMap, map, tiles, state);
    QUELT_FUZZ_CHECK(!state.IsMiniMapDirty());
    QUELT_FUZZ_CHECK(canvas.Width() == 640 && miniMap.Width() == minimap::Width);
    return 0;
}
