// Built without coverage and sanitizer instrumentation in fuzzing builds: the
// model is the yardstick, not the code being searched, and it runs on every input.
#include "tests/fuzz/map_model.h"

#include <cstdio>
#include <cstring>

namespace quelt::fuzz {

// A cell is the file's 6-byte record read on a little-endian host, so the
// model keeps the file image itself: loading is a copy, comparing a compare.
static_assert(sizeof(ModelCell) == 6 && sizeof(MapCell) == 6, "cells are 6-byte records");
// With matching byte order, the file bytes 2C 01 copied into x read back as 300, so no field needs
// decoding.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the model reads records in the host's byte order");

// Bytes beyond ModelFileSize are ignored and a shorter input is padded with zeros. Input may stop
// inside a record: 8 bytes fill cell 0 and the x of cell 1.
void MapModel::Load(const uint8_t* data, std::size_t size) {
    if (size > ModelFileSize) size = ModelFileSize;
    auto* image = reinterpret_cast<uint8_t*>(cells.data());
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) std::memcpy(image, data, size);
    std::memset(image + size, 0, ModelFileSize - size);
}

// Overwrites the first ModelFileSize bytes and keeps whatever `old` has after them; a shorter
// `old` grows to exactly that size.
std::string MapModel::SavedOver(std::string old) const {
    if (old.size() < ModelFileSize) old.resize(ModelFileSize);
    for (int i = 0; i < ModelCells; ++i) {
        const int16_t fields[3] = {cells[i].x, cells[i].y, cells[i].used};
        for (int f = 0; f < 3; ++f) {
            // Going through unsigned makes the shift below bring in zeros: -2 becomes 0xFFFE and
            // is stored as FE, FF.
            const auto bits = static_cast<uint16_t>(fields[f]);
            old[6 * i + 2 * f] = static_cast<char>(bits & 0xFF);
            old[6 * i + 2 * f + 1] = static_cast<char>(bits >> 8);
        }
    }
    return old;
}

bool SameCells(const Map& map, const MapModel& model) {
    // Must come before the memcmp, which reads ModelFileSize bytes whatever size the map has.
    if (map.Columns() != ModelColumns || map.Rows() != ModelRows) return false;
    return std::memcmp(map.Cells().data(), model.cells.data(), ModelFileSize) == 0;
}

void CheckView(const Surface& canvas, const Surface& tiles, const MapModel& model, int h, int v) {
    // Corners and middle of each cell: with every tileset pixel different,
    // these tell a wrong tile, a shifted tile and a stale cell apart.
    static constexpr int Samples[][2] = {{0, 0}, {31, 0}, {0, 31}, {31, 31}, {15, 16}, {16, 15}};
    const QImage& image = canvas.Image();
    const QImage& tileset = tiles.Image();
    // PixelAt drops the alpha byte, so the background has to drop it too.
    const QRgb background = CanvasBackground.rgb() & 0xFFFFFF;
    const int width = image.width() < VisibleWidth ? image.width() : VisibleWidth;
    const int height = image.height() < VisibleHeight ? image.height() : VisibleHeight;
    for (int row = 0; row * 32 < height; ++row) {
        for (int column = 0; column * 32 < width; ++column) {
            // At does not check its indices, so the caller keeps h and v in the scroll ranges: at
            // h = 69 the twentieth visible column is 88, still below 93.
            const ModelCell& cell = model.At(h + column, v + row);
            for (const auto& sample : Samples) {
                const int x = column * 32 + sample[0];
                const int y = row * 32 + sample[1];
                if (x >= width || y >= height) continue;
                const int tx = cell.x + sample[0];
                const int ty = cell.y + sample[1];
                // Decided per sample, since a tile may hang over the tileset's edge: with x = 310
                // in a 320 wide tileset, sample 0 comes from the tile and sample 31 is background.
                const bool fromTile =
                    cell.used > 0 && tx >= 0 && ty >= 0 && tx < tileset.width() && ty < tileset.height();
                const QRgb expected = fromTile ? PixelAt(tileset, tx, ty) : background;
                if (PixelAt(image, x, y) == expected) continue;
                std::fprintf(stderr, "view (%d, %d): cell (%d, %d) pixel (%d, %d) is %06x, not %06x\n", h, v,
                             h + column, v + row, sample[0], sample[1], PixelAt(image, x, y), expected);
                // A negated string literal is false, so this always aborts and prints the text.
                QUELT_FUZZ_CHECK(!"the view shows the map");
            }
        }
    }
}

void MiniMapModel::Draw(const MapModel& model, const Surface& storage) {
    const QImage& tiles = storage.Image();
    const uchar* bits = tiles.constBits();
    const qsizetype stride = tiles.bytesPerLine();
    const int tilesWidth = tiles.width();
    const int tilesHeight = tiles.height();
    pixels_.fill(qRgb(0, 0, 0));
    // Copies of neighbouring cells overlap, so the storage order decides which pixel stays: cell
    // (5, 3) writes columns 5 to 7 of rows 3 and 4, then cell (6, 3) overwrites 6 and 7.
    for (int r = 0; r < ModelRows; ++r) {
        for (int c = 0; c < ModelColumns; ++c) {
            const ModelCell& cell = model.At(c, r);
            // Stricter than the view, which draws any positive value.
            if (cell.used != 1) continue;
            const int sy = cell.y + 2;
            // Tested before the line pointer is formed; all four copies read this one source row.
            if (sy < 0 || sy >= tilesHeight) continue;
            const auto* line = reinterpret_cast<const QRgb*>(bits + sy * stride);
            static constexpr int Copies[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (const auto& to : Copies) {
                for (int k = 0; k < 2; ++k) {
                    const int sx = cell.x + 2 + k;
                    const int dx = c + to[0] + k;
                    const int dy = r + to[1];
                    if (sx < 0 || sx >= tilesWidth || dx >= minimap::Width || dy >= minimap::Height) continue;
                    pixels_[dx + dy * minimap::Width] = 0xFF000000 | line[sx];
                }
            }
        }
    }
}

void MiniMapModel::Check(const Surface& miniMap) const {
    const QImage& image = miniMap.Image();
    QUELT_FUZZ_CHECK(image.width() == minimap::Width && image.height() == minimap::Height);
    for (int y = 0; y < minimap::Height; ++y) {
        const QRgb* expected = pixels_.data() + y * minimap::Width;
        // Fast path. It also compares alpha, so a mismatch here only leads to the pixel loop,
        // which ignores alpha and decides.
        if (std::memcmp(image.constScanLine(y), expected, minimap::Width * sizeof(QRgb)) == 0) continue;
        for (int x = 0; x < minimap::Width; ++x) {
            if (PixelAt(image, x, y) == (expected[x] & 0xFFFFFF)) continue;
            std::fprintf(stderr, "minimap pixel (%d, %d) is %06x, not %06x\n", x, y, PixelAt(image, x, y),
                         expected[x] & 0xFFFFFF);
            QUELT_FUZZ_CHECK(!"the minimap shows the map");
        }
    }
}

}  // namespace quelt::fuzz
