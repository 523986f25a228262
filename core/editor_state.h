#pragma once

#include <cstdint>
#include <string>

#include "geometry.h"

namespace quelt {

// Truth values kept in 16-bit fields: -1 is true, 0 is false.
constexpr int16_t TrueFlag = -1;
constexpr int16_t FalseFlag = 0;

constexpr const char* NormalPaintTool = "Normal Paint";
// The tool while terrain painting is on (the T key).
constexpr const char* TerrainPaintTool = "Terrain Paint";
// The tool while Random painting is on (the D key).
constexpr const char* RandomPaintTool = "Random Paint";

// The canvas's tools. The tool in use is set in one place (CanvasInput's
// SetTool), which writes its label into CurrentTool.
enum class Tool { NormalPaint, TerrainPaint, RandomPaint };
constexpr const char* LabelOf(Tool tool) {
    return tool == Tool::TerrainPaint  ? TerrainPaintTool
           : tool == Tool::RandomPaint ? RandomPaintTool
                                       : NormalPaintTool;
}

// The values the two windows share. One instance lives for the whole run;
// both windows read and write it directly (everything runs on one thread).
struct EditorState {
    int16_t ScrollX = 0;    // first visible map column that the system asks for
    int16_t ScrollY = 0;    // first visible map row
    int16_t SelTileX = 0;   // selected tile's top-left pixel in the tileset
    int16_t SelTileY = 0;
    float MouseX = 0.0f;    // last mouse position over the main canvas, in pixels
    float MouseY = 0.0f;
    std::string CurrentTool;  // the label of the tool in use (LabelOf)
    int16_t MiniMapDirty = FalseFlag;
    int16_t MapScreensX = DefaultMapScreens;
    int16_t MapScreensY = DefaultMapScreens;

    bool IsMiniMapDirty() const { return MiniMapDirty != FalseFlag; }
};

}  // namespace quelt
