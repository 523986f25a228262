// The drawing routine of every tile kind, by family. Each one draws a whole
// tile on a fresh canvas and sets the tile's typical colour.
#pragma once

#include <cstdint>

#include "tile_canvas.h"

namespace tileset {

// terrain.cpp
void drawGrass(Tile& t);
void drawFlowers(Tile& t);
void drawWater(Tile& t);
void drawDeepWater(Tile& t);
void drawSand(Tile& t);
void drawDirt(Tile& t);
void drawMud(Tile& t);
void drawSnow(Tile& t);
void drawIce(Tile& t);
void drawLava(Tile& t);

// The grass that nature tiles stand their objects on.
void grassGround(Tile& t, uint32_t seed);

// nature.cpp
void drawCobbles(Tile& t);
void drawGravel(Tile& t);
void drawBoulder(Tile& t);
void drawBush(Tile& t);
void drawTree(Tile& t);
void drawPine(Tile& t);
void drawSwamp(Tile& t);
void drawCliff(Tile& t);
void drawMossStone(Tile& t);
void drawCaveFloor(Tile& t);

// structures.cpp
void drawBrick(Tile& t);
void drawStoneWall(Tile& t);
void drawWoodFloor(Tile& t);
void drawLogWall(Tile& t);
void drawRoof(Tile& t);
void drawDoor(Tile& t);
void drawWindow(Tile& t);
void drawCarpet(Tile& t);
void drawMarble(Tile& t);
void drawGrate(Tile& t);

}  // namespace tileset
