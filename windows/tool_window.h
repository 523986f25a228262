#pragma once

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/editor_state.h"
#include "core/map_grid.h"
#include "core/status.h"
#include "platform/surface.h"
#include "platform/tick_timer.h"
#include "core/map_edits.h"
#include "views/map_view.h"
#include "views/minimap.h"
#include "views/palette_drag.h"
#include "views/shown_terrain.h"
#include "views/tile_palette.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QScrollBar;

namespace quelt {

class PictureBox;

// The tool window "Tools", docked to the main window's right edge: the tile
// palette, the selected tile, the current tool, the cell under the mouse and
// the minimap. Its GetInfo timer keeps it in step with the main window.
class ToolWindow : public QWidget {
public:
    static constexpr int Width = 151;
    static constexpr int Height = 552;
    static constexpr const char* Caption = "Tools";

    ToolWindow(Map& map, EditorState& state, QWidget* mainWindow);
    ~ToolWindow() override;

    // The load sequence: the tileset (read once for both windows) into
    // Storage, the start tile into the preview, the palette's range, the
    // palette.
    void Load(const QImage& tileset);

    void AllowClose() { closeAllowed_ = true; }

    // Event handlers, public so that tests can drive them as the toolkit does.
    void picDisplay_MouseDown(int button, float x, float y);
    // A left drag from one palette tile to another takes the tiles between
    // them as a stamp (views/palette_drag.h).
    void picDisplay_MouseMove(int buttons, float x, float y);
    void picDisplay_MouseUp(int button, float x, float y);
    void HScroll1_Change(int value);
    // The wheel over the palette: rows, or columns through the scroll bar.
    void picDisplay_Wheel(int angleX, int angleY, bool shift);
    void MiniMap_MouseDown(int button, float x, float y);
    void MiniMap_MouseMove(int buttons, float x, float y);
    void GetInfo_Timer();

    // A tile picked from the map: selected and shown in the preview as a
    // palette pick would be, and the palette scrolls to show it.
    void SelectFromMap(const MapCell& cell);
    // The main view, whose cell size and sight the minimap's rectangle, the
    // minimap press and the cell under the mouse follow; 32 px at the
    // designed size until it is set.
    void FollowView(const MapView* view) { view_ = view; }
    // The keys that reach the tool window and that nothing in it used go
    // to `handler`, which says whether it used them: the canvas's keys work
    // from here as from the main window.
    void ForwardKeys(std::function<bool(QKeyEvent*)> handler) { forwardKeys_ = std::move(handler); }

    // The terrain being painted, nothing while terrain painting is off: the
    // tool label then names it and the Selected Tile box shows its tile.
    void FollowTerrain(std::function<std::optional<ShownTerrain>()> terrain) { terrain_ = std::move(terrain); }

    // Called after each pick from the palette, with the pick's position.
    void OnPalettePick(std::function<void(float x, float y)> handler) { palettePicked_ = std::move(handler); }
    // Called with the stamp that a drag across the palette took.
    void OnPaletteStamp(std::function<void(Stamp)> handler) { paletteStamp_ = std::move(handler); }

    const Surface& Storage() const { return storage_; }
    const Surface& Palette() const { return palette_; }
    const Surface& Selected() const { return selected_; }
    const Surface& MiniMapImage() const { return miniMap_; }
    PictureBox* picDisplay() const { return picDisplay_; }
    PictureBox* picSelected() const { return picSelected_; }
    PictureBox* MiniMap() const { return miniMapBox_; }
    QScrollBar* HScroll1() const { return hScroll_; }
    // The palette's first tile row, which only the wheel and a pick from the
    // map move (the scroll bar moves its first column).
    int PaletteRow() const { return paletteRow_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QLabel* LabelSelectedTool() const { return labelSelectedTool_; }
    QPoint Shape1Position() const { return shape1_; }
    TickTimer& GetInfo() { return getInfo_; }

    // How often GetInfo redrew the minimap (for tests and benchmarks).
    int MiniMapRedraws() const { return miniMapRedraws_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    // Where GetInfo docks the window (see tool_window.cpp).
    QPoint DockedPosition() const;
    void ShowPaletteAt(tile_palette::Position position);
    tile_palette::Position PalettePosition() const;
    void UpdatePaletteOutline();
    QRect Shape1Bounds() const;
    ViewScale Scale() const { return view_ ? view_->Scale() : ViewScale(); }
    ViewSight Sight() const { return view_ ? view_->Sight() : ViewSight(); }
    // Writes the cell under the mouse into the coordinate labels.
    void ShowCellUnderMouse();
    std::optional<ShownTerrain> Terrain() const { return terrain_ ? terrain_() : std::nullopt; }
    // The Selected Tile box: the terrain's tile while one is shown, else the
    // selected tile.
    void ShowTerrainTile(const std::optional<ShownTerrain>& shown);
    void ShowToolName(const QString& text);

    Map& map_;
    EditorState& state_;
    QWidget* mainWindow_;

    Surface storage_;
    Surface palette_;
    Surface selected_;
    Surface miniMap_;
    QPoint shape1_{0, 0};
    QRect shape1Drawn_;  // where the rectangle was last drawn
    int paletteRow_ = 0;
    int paletteRowMaximum_ = 0;
    tile_palette::WheelSteps wheelPending_;

    PictureBox* picDisplay_ = nullptr;
    PictureBox* picSelected_ = nullptr;
    PictureBox* miniMapBox_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* labelSelectedTool_ = nullptr;
    QFont toolNameFont_;  // the label's own font
    TickTimer getInfo_;
    bool closeAllowed_ = false;
    int miniMapRedraws_ = 0;
    std::function<void(float x, float y)> palettePicked_;
    std::function<void(Stamp)> paletteStamp_;
    PaletteDrag paletteDrag_;
    QRect paletteOutline_;  // where the drag's outline was last drawn
    const MapView* view_ = nullptr;
    std::function<bool(QKeyEvent*)> forwardKeys_;
    std::function<std::optional<ShownTerrain>()> terrain_;
    std::optional<MapCell> boxTerrain_;  // the terrain tile in the box; none while it shows the selected tile
};

}  // namespace quelt
