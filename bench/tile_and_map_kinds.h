#pragma once

// The kinds of tileset and map that the benchmarks measure on: flat
// pixel art, checkers and noise; sparse, full and large blocks.
#include <cstdint>

#include "core/map_grid.h"
#include "platform/surface.h"

namespace quelt::bench {

inline uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

// A 320 x 96 tileset: one colour a tile, 4-pixel checkers, or noise.
enum class Tiles { Flat, Checkers, Noise };
inline Surface MakeTiles(Tiles kind) {
    Surface tiles(320, 96, Qt::black);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint32_t tile = static_cast<uint32_t>(x / 32 + 10 * (y / 32));
            const uint32_t flat = Hash(tile) | 0xff000000U;
            const uint32_t pixel = kind == Tiles::Flat       ? flat
                                   : kind == Tiles::Checkers ? (((x / 4 + y / 4) % 2) ? flat : 0xff202020U)
                                                             : Hash(static_cast<uint32_t>(x + 320 * y)) | 0xff000000U;
            tiles.Image().setPixel(x, y, pixel);
        }
    return tiles;
}

// The same kinds for a tileset image of any size.
inline Surface MakeTiles(Tiles kind, int width, int height) {
    Surface tiles(width, height, Qt::black);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t flat = Hash(static_cast<uint32_t>(x / 32 + 100 * (y / 32))) | 0xff000000U;
            const uint32_t pixel = kind == Tiles::Flat       ? flat
                                   : kind == Tiles::Checkers ? (((x / 4 + y / 4) % 2) ? flat : 0xff202020U)
                                                             : Hash(static_cast<uint32_t>(x + 4096 * y)) | 0xff000000U;
            tiles.Image().setPixel(x, y, pixel);
        }
    return tiles;
}

inline MapCell TileNumber(uint32_t n) {
    return {static_cast<int16_t>(n % 10 * 32), static_cast<int16_t>(n / 10 % 3 * 32), 1};
}

// One cell in ten used, every cell used, or 8 x 8 blocks of one tile.
enum class Cells { Sparse, Full, Blocks };
inline Map MakeMap(Cells kind) {
    Map map = StandardMap();
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c) {
            const uint32_t h = Hash(static_cast<uint32_t>(c + 1000 * r));
            MapCell& cell = map.Cell(c, r);
            if (kind == Cells::Sparse) cell = h % 10 == 0 ? TileNumber(h >> 8) : EmptyCell;
            if (kind == Cells::Full) cell = TileNumber(h);
            if (kind == Cells::Blocks) cell = TileNumber(Hash(static_cast<uint32_t>(c / 8 + 100 * (r / 8))));
        }
    return map;
}

}  // namespace quelt::bench
