#pragma once

#include "core/map_grid.h"
#include "platform/surface.h"

namespace quelt::bench {

// A 320 x 96 tileset whose pixels all differ.
inline Surface Tileset() {
    Surface tiles(320, 96, Qt::black);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 320; ++x) tiles.Image().setPixel(x, y, qRgb(x, y, x ^ y));
    return tiles;
}

// Every cell used, with tiles from all over the tileset.
inline Map FullMap() {
    Map map = StandardMap();
    int n = 0;
    for (MapCell& cell : map.Cells()) {
        cell = MapCell{static_cast<int16_t>((n % 10) * 32), static_cast<int16_t>((n / 10 % 3) * 32), 1};
        ++n;
    }
    return map;
}

}  // namespace quelt::bench
