#pragma once

#include <QMainWindow>
#include <QScrollBar>

#include <memory>
#include <string>

#include "core/edit_history.h"
#include "core/editor_state.h"
#include "core/map_grid.h"
#include "core/status.h"
#include "platform/surface.h"
#include "platform/tick_timer.h"
#include "views/canvas_input.h"
#include "views/cursor_square.h"
#include "views/map_view.h"

class QAction;
class QMenu;

namespace quelt {

class PictureBox;

// What a digit key does with its stamp slot: Ctrl+N keeps the held stamp in
// slot N, N takes it, Ctrl+Shift+N adds the held stamp as a variation.
enum class StampSlotAction { Keep, Take, AddVariation };

// What the main window's menus run that belongs to the program as a whole.
class MainWindowCommands {
public:
    virtual ~MainWindowCommands() = default;
    virtual void SaveMap() = 0;
    virtual void LoadMap() = 0;
    virtual void ExportView() = 0;
    virtual void QuitProgram() = 0;
    virtual void ArrangeWindows() = 0;
    virtual bool IsQuitting() const = 0;
    // A middle-button press on the canvas over a map cell.
    virtual void PickTile(const MapCell& cell) = 0;
    // T found no usable terrain: tells the user why.
    virtual void TerrainUnavailable(const std::string& reason) = 0;
    // A digit key for stamp slot `slot` (1 to 9).
    virtual void StampSlot(int /*slot*/, StampSlotAction /*action*/) {}
    // The tile picker picked tileset tile `tile`, at `inTile` inside it: the
    // same as a palette pick of that tile.
    virtual void SelectTile(CellPlace tile, QPoint inTile) = 0;
};

// The main window "Start": the map canvas with its scroll bars, the menus
// and the ChangeValue timer that brings ScrollX/ScrollY into the scroll bars.
// It tells the edit history where paint strokes begin and end and which
// commands changed the map; Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo.
// The canvas's mouse, wheel and key events go to CanvasInput
// (views/canvas_input.h), which chooses and runs the gestures; the window
// forwards them, draws the overlay that CanvasInput keeps, and does for it
// what needs the window (the Map pop-up, a pick, a redraw).
class MainWindow : public QMainWindow, private CanvasInputHost {
public:
    static constexpr int CanvasWidth = 640;
    static constexpr int CanvasHeight = 528;
    // Verbatim: the file commands' dialogs say "Quelt Editor 2.0" and
    // "QueltEdit 2.0"; the three names differ on purpose.
    static constexpr const char* Caption = "Quelt Map Editor 2.0";

    MainWindow(Map& map, EditorState& state, EditHistory& history, MainWindowCommands& commands);
    ~MainWindow() override;

    // The load's first step: the tileset, read once for both windows, into
    // the hidden surface Tiles.
    void LoadTileset(const QImage& tileset);
    void SetScrollMaxima(int horizontal, int vertical) {
        hScroll_->setMaximum(horizontal);
        vScroll_->setMaximum(vertical);
    }

    // Redraws the canvas from the map at the scroll bars' position.
    void DrawMap();
    // The cell size the canvas shows the map at (32 px at start).
    ViewScale Scale() const { return view_.Scale(); }
    // The map view: its cell size and how much of the map it has room for.
    const MapView& View() const { return view_; }
    // A key from either window for the canvas (a held key's repeats are left
    // out). Returns whether the canvas used it.
    bool CanvasKey(QKeyEvent* event);

    // Event handlers, public so that tests and benchmarks can drive them
    // exactly as the toolkit does. Buttons are the codes of
    // views/mouse_buttons.h; `keys` are the modifiers held.
    void Canvas_MouseDown(int button, float x, float y, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void Canvas_MouseMove(int buttons, float x, float y, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void Canvas_MouseUp(int button, float x, float y, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);
    void ChangeValue_Timer();
    void clear_Click();
    void fillscreen_Click();
    void normal_Click();
    void undo_Activated();
    void redo_Activated();
    // Escape: cancels a line or rectangle in progress, ends a stroke and a
    // capture and goes back to painting the selected tile.
    void escape_Activated() { input_.Escape(); }
    // Painting goes back to the selected tile (a pick from the palette).
    void DropStamp() { input_.DropStamp(); }
    // Holds `stamp` as a middle-button capture on the map would.
    void HoldStamp(Stamp stamp) { input_.HoldStamp(std::move(stamp)); }
    void HoldVariations(StampVariations variations) { input_.HoldVariations(std::move(variations)); }
    const StampVariations& HeldVariations() const { return input_.HeldVariations(); }
    // How often Random painting draws each tile.
    void SetTileWeight(TileWeight weight) { input_.SetTileWeight(std::move(weight)); }
    int BrushSize() const { return input_.BrushSize(); }
    // A pop-up, prompt or message box takes the mouse, or the window loses
    // the focus: the release will not come, so every gesture ends here.
    void EndGestures() { input_.Interrupt(); }
    const Stamp* HeldStamp() const { return input_.HeldStamp(); }
    const TilePicker& Picker() const { return input_.Picker(); }
    // Terrain painting (T): the tileset's corner sets, or none with the
    // reason; and the terrain that a palette pick of `cell` at (x, y) in
    // its tile chooses.
    void SetTerrain(std::vector<TerrainSet> sets, std::string problem) {
        input_.SetTerrain(std::move(sets), std::move(problem));
    }
    // The same from the program's tileset, which outlives the window.
    void SetTerrain(const Tileset& tileset) { input_.SetTerrain(tileset); }
    void ChooseTerrain(const MapCell& cell, int x, int y) { input_.ChooseTerrain(cell, x, y); }
    const TerrainBrush& Terrain() const { return input_.Terrain(); }
    // The canvas's tool (CanvasInput::SetTool), whose label CurrentTool holds.
    void SetTool(Tool tool) { input_.SetTool(tool); }

    Surface& Canvas() { return canvas_; }
    // The canvas image as far as it is in the window: what Export writes.
    Surface CanvasAsShown() const;
    const Surface& Tiles() const { return tiles_; }
    PictureBox* CanvasWidget() const { return canvasWidget_; }
    QScrollBar* HScroll1() const { return hScroll_; }
    QScrollBar* VScroll1() const { return vScroll_; }
    QWidget* Picture1() const { return picture1_; }
    QMenu* MapMenu() const { return mmap_; }
    const CursorSquare& Shape1() const { return input_.Cursor(); }
    TickTimer& ChangeValue() { return changeValue_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Sees every key release of the program, wherever it goes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildShortcuts();
    void BuildCanvas();
    // The canvas widget has a new size: the scroll bars go to the edges of
    // the part in sight, and when that part changed the scroll ranges and
    // the cells drawn follow it.
    void CanvasResized(QSize size);
    void PlaceScrollBars(const ViewSight& sight);

    // What the canvas's input asks of the window.
    QPoint FirstCell() const override { return {hScroll_->value(), vScroll_->value()}; }
    void OpenMapMenu(float x, float y) override;
    void PickTile(const MapCell& cell) override { commands_.PickTile(cell); }
    void Redraw() override { DrawMap(); }
    void UpdateOverlay(const QRect& area) override;
    void MoveView(const ViewPlace& place) override;
    void SetPointerShape(Qt::CursorShape shape) override;
    void TerrainUnavailable(const std::string& reason) override { commands_.TerrainUnavailable(reason); }
    void SelectTile(CellPlace tile, QPoint inTile) override { commands_.SelectTile(tile, inTile); }

    Map& map_;
    EditorState& state_;
    EditHistory& history_;
    MainWindowCommands& commands_;

    Surface canvas_;
    Surface tiles_;
    MapView view_;
    CanvasInput input_;

    PictureBox* canvasWidget_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QWidget* picture1_ = nullptr;
    QMenu* mmap_ = nullptr;
    TickTimer changeValue_;
};

}  // namespace quelt
