#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <Qt>

#include <string>
#include <vector>

#include "core/edit_history.h"
#include "core/editor_state.h"
#include "core/map_grid.h"
#include "platform/surface.h"
#include "views/cursor_square.h"
#include "views/map_view.h"
#include "views/mouse_buttons.h"
#include "views/paint_gestures.h"
#include "views/terrain_brush.h"
#include "views/tile_picker.h"
#include "views/view_scale.h"

class QPainter;

namespace quelt {

// What the canvas's input needs of the window that holds the canvas.
class CanvasInputHost {
public:
    virtual ~CanvasInputHost() = default;
    // The view's first visible column (x) and row (y): the scroll bars.
    virtual QPoint FirstCell() const = 0;
    // Opens the Map menu as a pop-up at canvas position (x, y) and returns
    // once it has closed, after the command chosen from it has run.
    virtual void OpenMapMenu(float x, float y) = 0;
    // A middle click picked `cell` from the map: its tile becomes the
    // selected one.
    virtual void PickTile(const MapCell& cell) = 0;
    // Draws the whole canvas anew from the map (DrawMap); the window then
    // hands the redraw back through CanvasInput::Redraw.
    virtual void Redraw() = 0;
    // What the overlay shows changed inside `area` (canvas pixels).
    virtual void UpdateOverlay(const QRect& area) = 0;
    // Shows the view at `place`: the view takes its cell size, the scroll
    // bars the ranges at that size and its first column and row, and the
    // canvas is drawn anew once (DrawMap, then CanvasInput::Redraw).
    virtual void MoveView(const ViewPlace& place) = 0;
    // The pointer's shape over the canvas: an open hand while Space is
    // held, a closed one while Space + left drag pans, else the arrow.
    virtual void SetPointerShape(Qt::CursorShape shape) = 0;
    // T was pressed but the tileset has no usable terrain: tells the user
    // `reason` ("no Tiles.tsx beside Tiles.bmp", ...).
    virtual void TerrainUnavailable(const std::string& /*reason*/) {}
    // The tile picker picked tileset tile `tile` (column and row): it becomes
    // the selected tile exactly as a palette pick of it at `inTile` (pixels
    // inside its 32-pixel tile) does.
    virtual void SelectTile(CellPlace /*tile*/, QPoint /*inTile*/) {}
};

// The canvas's mouse and keyboard input: it takes the raw events with their
// buttons (views/mouse_buttons.h) and modifiers, decides which gesture a
// press begins, hands that gesture every move until its button comes up,
// and keeps what the overlay shows above the canvas image (the cursor
// square, the outline of a held stamp or of a capture).
//
// A press begins one gesture (GestureFor is the one place that chooses it):
// the left button a path (views/paint_gestures.h) by its modifiers, painted
// with the source (views/cell_sources.h) that the tool and a held stamp
// choose; the middle button a pick, a capture or replace-all. A press of
// another button while one is held interrupts the first. A move with the
// left button alone and no gesture held paints, as a stroke that no press
// began (the press went to another window, or to a pop-up). A change of tool
// ends the gesture in progress: the rest of that drag does nothing.
//
// The view moves with the wheel and the keys: Ctrl + wheel zooms one cell
// size a notch (toward the user smaller, away larger) keeping the cell under
// the pointer; Ctrl+minus, Ctrl+plus (or equal) and Ctrl+0 zoom out, in and
// back to 32 px keeping the cell under the centre of the part in sight; the
// wheel scrolls 3 rows a notch, Shift + wheel and the sideways wheel 3
// columns; Space + left drag pans by whole cells, painting nothing. How many
// cells the canvas has room for is the view's (MapView::Sight).
//
// P opens the tile picker over the canvas (views/tile_picker.h); while it is
// open the canvas's mouse and wheel are the picker's, and P or Escape close
// it with nothing changed.
class CanvasInput {
public:
    // `tiles` is the tileset the view draws from; a held stamp's picture
    // under the pointer is drawn from it too.
    CanvasInput(Map& map, EditorState& state, EditHistory& history, MapView& view, Surface& canvas,
                const Surface& tiles, CanvasInputHost& host);
    CanvasInput(const CanvasInput&) = delete;
    CanvasInput& operator=(const CanvasInput&) = delete;

    // How far, in canvas pixels (Manhattan length, as the toolkit measures
    // it), the pointer must move from a press before a drag begins: a middle
    // click that moves less is a pick, never a capture, and a stamp pressed
    // on the canvas is painted once until the pointer has moved that far.
    // The desktop's setting (QStyleHints::startDragDistance).
    void SetDragDistance(int pixels);

    // Mouse events at canvas position (x, y). `button` is the button that
    // went down or up; `buttons` in a move is the set held. `keys` are the
    // modifiers held; the gesture is chosen by those at the press, and
    // modifiers pressed or released during a drag do not change it.
    void Press(int button, float x, float y, Qt::KeyboardModifiers keys);
    void Move(int buttons, float x, float y, Qt::KeyboardModifiers keys);
    void Release(int button, float x, float y, Qt::KeyboardModifiers keys);

    // A wheel turn over canvas position (x, y): `angleX`/`angleY` in eighths
    // of a degree (120 to a notch, as the toolkit reports them; positive is
    // away from the user, and left for the sideways wheel), with the
    // modifiers held. Turns of less than a notch add up. Returns whether the
    // canvas used it; if not, the window passes it on.
    bool Wheel(int angleX, int angleY, Qt::KeyboardModifiers keys, float x, float y);
    // A key went down or up while either of the editor's windows had the
    // focus (`key` a Qt::Key code; the windows leave out a held key's
    // repeats). Returns whether the canvas used it. Escape cancels; the zoom
    // keys zoom; Space readies the pan; P opens and closes the tile picker.
    bool KeyPress(int key, Qt::KeyboardModifiers keys);
    bool KeyRelease(int key, Qt::KeyboardModifiers keys);
    // The keyboard went to another program: the release of a key held now
    // may never come, so none is taken as held any more.
    void KeysLost();

    // Zooms to `scale`, keeping the cell under canvas position `anchor`
    // under it as far as the new scroll ranges allow.
    void ZoomTo(ViewScale scale, QPointF anchor);
    // Moves the first visible column and row by (columns, rows), kept in the
    // scroll ranges.
    void ScrollBy(int columns, int rows);
    // Whether Space + left drag is panning the view.
    bool Panning() const { return panning_; }

    // Escape: cancels the gesture in progress (a line or rectangle shows
    // the map again; a stroke keeps what it painted) and a capture, and
    // drops the stamp; the rest of that drag changes nothing. With the tile
    // picker open it only closes the picker.
    void Escape();
    // A command is about to change the map (undo, redo, Clear, Fill) while
    // the mouse stays with the canvas: the gesture in progress is cancelled
    // and keeps the drag's moves until its release.
    void CancelGesture();
    // A pop-up, prompt or message box takes the mouse, or the window loses
    // the focus: the release will not come, so every gesture ends here and
    // the cursor square goes back to rest. A pan ends too, and the rest of
    // its drag paints nothing. A key held stays held: its release still
    // reaches the editor (KeysLost is for when it may not).
    void Interrupt();

    // Painting goes back to the selected tile (a pick from the palette).
    void DropStamp();
    // `stamp` is what a left press paints next, as after a capture on the
    // map (a drag across the palette took it); terrain painting ends.
    void HoldStamp(Stamp stamp);

    // The tool in use; setting it writes its label into CurrentTool. Another
    // tool than the one in use ends the gesture in progress and the terrain's
    // outlines, and Terrain Paint drops a held stamp.
    void SetTool(Tool tool);
    Tool CurrentTool() const { return tool_; }

    // Terrain painting: the tileset's corner sets (none, with the reason),
    // and the terrain that a pick of `cell` at (x, y) in its 32-pixel tile
    // chooses. ToggleTerrain (the T key) turns Terrain Paint on and off; with
    // no usable set it changes nothing but tells the host why.
    void SetTerrain(std::vector<TerrainSet> sets, std::string problem);
    // The terrain sets of the program's tileset, read in place, and its
    // tiles' probabilities for Random painting.
    void SetTerrain(const Tileset& tileset);
    void ChooseTerrain(const MapCell& cell, int x, int y) { gestures_.brush.ChooseFrom(cell, x, y, TileSize); }
    const TerrainBrush& Terrain() const { return gestures_.brush; }
    void ToggleTerrain();
    // Ctrl+T: mends the terrain of the whole map for every set
    // (MendTerrain) as one step, none when nothing changed; the cells still
    // unmatched are outlined. Without a usable set it tells the host why.
    // Returns whether the map changed.
    bool MendTerrain();
    // Why the red-outlined cell at canvas position (x, y) has no matching
    // tile; empty over any other cell and while terrain painting is off.
    std::string UnmatchedReasonAt(float x, float y) const;
    const Stamp* HeldStamp() const { return gestures_.stamp.Held(); }
    // The held stamp's variations (one for a capture; empty for none), and
    // holding several, as a stamp slot gives them.
    const StampVariations& HeldVariations() const { return gestures_.stamp.Variations(); }
    void HoldVariations(StampVariations variations);

    // Random painting (the D key): on, every left-button gesture draws each
    // cell's tile from the held stamp's cells or the selected tile
    // (RandomSource); off, back to Normal Paint with the stamp still held.
    void ToggleRandom();
    // How often Random painting draws each tile: its probability in the tileset.
    void SetTileWeight(TileWeight weight) { gestures_.random.SetTileWeight(std::move(weight)); }

    // The brush size of strokes and lines (`]` one larger, `[` one smaller):
    // 1 to 16 cells square; the cursor square outlines it.
    void SetBrushSize(int size);
    int BrushSize() const { return gestures_.stroke.BrushSize(); }
    const TilePicker& Picker() const { return picker_; }

    // The view has just drawn the canvas anew at (firstColumn, firstRow): a
    // preview in progress shows itself again.
    void Redraw(int firstColumn, int firstRow);

    const CursorSquare& Cursor() const { return cursor_; }
    // The outline of a capture in progress or of the held stamp under the
    // pointer, in canvas pixels; empty when neither.
    QRect Outline() const { return outline_; }
    // Paints what lies above the canvas image: the held stamp's tiles under
    // the pointer as a press would paint them (opaque, cut at the map's edge
    // and to the cells the canvas draws; its empty cells show the canvas),
    // the outline, and the cursor square. The canvas image stays as it is.
    void DrawOverlay(QPainter& painter) const;

private:
    // What a drag that a change of tool ended holds until its button comes
    // up: nothing happens.
    class EndedGesture : public PaintGesture {
    public:
        using PaintGesture::PaintGesture;
        void Press(const CanvasPoint&) override {}
    };

    // The gesture that a press of `button` with `keys` begins; none when
    // the button begins none.
    PaintGesture* GestureFor(int button, Qt::KeyboardModifiers keys);
    // The source that `path` paints with now.
    CellSource& SourceFor(const PaintPath& path);
    CanvasPoint At(float x, float y) const;
    void SetCursorColour(QColor colour);
    void MoveCursor(float x, float y);
    void UpdateOutline();
    ViewPlace Place() const;
    void MoveView(const ViewPlace& place);
    // The whole notches in `angle` plus what earlier turns left over.
    static int Notches(long long angle, int& pending);
    void PanTo(float x, float y);
    void EndPan();
    void ShowPointer();
    bool TerrainOn() const { return tool_ == Tool::TerrainPaint; }
    bool RandomOn() const { return tool_ == Tool::RandomPaint; }
    // Whether a left press would paint the held stamp as it is.
    bool PaintsStamp() const { return !TerrainOn() && !RandomOn() && gestures_.stamp.Held(); }
    // The brush square under the pointer, as the cursor square shows it.
    void UpdateCursorBrush();
    // The terrain of a pick from the map at canvas point `at`.
    void ChooseTerrainAt(const MapCell& cell, const CanvasPoint& at);
    // The canvas area of the unmatched cells' outlines.
    QRect UnmatchedArea() const;
    // The held stamp's picture, drawn anew when another stamp (or another
    // of its variations, under the pointer) is held.
    void UpdateStampPicture();
    // The variation of the held stamp that a press under the pointer paints.
    std::size_t HoveredVariation() const;
    // The whole canvas, in canvas pixels.
    QRect CanvasArea() const;
    void OpenPicker();
    void ClosePicker();
    void Chosen(const TilePicker::Choice& choice);

    const Surface& canvas_;
    const Surface& tiles_;
    EditorState& state_;
    CanvasInputHost& host_;
    PaintGestures gestures_;
    EndedGesture ended_{gestures_.context};
    Tool tool_ = Tool::NormalPaint;
    CanvasPoint middlePress_{0, 0, 0, 0};    // where the middle button went down
    std::vector<CellPlace> shownUnmatched_;  // the unmatched cells the overlay shows
    QRect unmatchedArea_;
    CursorSquare cursor_;
    QRect outline_;
    bool stampShown_ = false;  // the outline is the held stamp's, with its picture
    QImage stampPicture_;      // transparent where the stamp's cells are empty
    unsigned stampPictureOf_ = 0;
    std::size_t stampPictureVariation_ = 0;
    int stampPictureSize_ = 0;  // the cell size it was drawn at

    // The gesture a press began, and that press's button: it gets every
    // move until that button comes up.
    PaintGesture* held_ = nullptr;
    int heldButton_ = mouse_button::None;
    // Whether the held gesture is a stroke that a move began (no press was
    // seen): it gets only the moves with the left button alone.
    bool heldWithoutPress_ = false;

    // Wheel turns of less than a notch, across, down and for the zoom.
    int pendingX_ = 0;
    int pendingY_ = 0;
    int pendingZoom_ = 0;
    // Space held, and a Space + left drag with the cell it grabbed: the
    // pointer's position at the press and the view's first cell then.
    bool spaceHeld_ = false;
    bool panning_ = false;
    // The left button went down for something that is not painting (a pan,
    // the picker): until it comes up its drag paints nothing.
    bool leftIdle_ = false;
    QPointF panFrom_;
    QPoint panFirst_;
    TilePicker picker_;
};

}  // namespace quelt
