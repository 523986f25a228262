#include "canvas_input.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/geometry.h"

namespace quelt {
namespace {

const QColor StampOutlineColour(255, 255, 0);

constexpr int AngleOfNotch = 120;  // eighths of a degree
constexpr int LinesPerNotch = 3;   // rows or columns the wheel scrolls a notch

}  // namespace

CanvasInput::CanvasInput(Map& map, EditorState& state, EditHistory& history, MapView& view, Surface& canvas,
                         CanvasInputHost& host)
    : state_(state),
      host_(host),
      gestures_({map, state, history, view, canvas, [&host] { host.Redraw(); }}) {
    gestures_.capture.OnPick([&host](const MapCell& cell) { host.PickTile(cell); });
}

PaintGesture* CanvasInput::GestureFor(int button, Qt::KeyboardModifiers keys) {
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shift = keys & Qt::ShiftModifier;
    if (button == mouse_button::Left) {
        if (state_.CurrentTool != NormalPaintTool) return nullptr;
        if (ctrl) return shift ? static_cast<PaintGesture*>(&gestures_.rectangle) : &gestures_.flood;
        return shift ? &gestures_.line : &gestures_.Plain();
    }
    if (button == mouse_button::Middle)
        return ctrl ? static_cast<PaintGesture*>(&gestures_.replace) : &gestures_.capture;
    return nullptr;
}

CanvasPoint CanvasInput::At(float x, float y) const {
    const QPoint first = host_.FirstCell();
    return {x, y, first.x(), first.y()};
}

void CanvasInput::Press(int button, float x, float y, Qt::KeyboardModifiers keys) {
    if (button == mouse_button::Left && spaceHeld_) {
        // Space + left drag pans: no gesture, nothing painted.
        if (held_) held_->Cancel();
        held_ = nullptr;
        panning_ = true;
        panFrom_ = QPointF(x, y);
        panFirst_ = host_.FirstCell();
        ShowPointer();
        return;
    }
    if (button == mouse_button::Right) {
        Interrupt();
        // Runs the chosen command before returning, as the menu bar would.
        host_.OpenMapMenu(x, y);
        UpdateOutline();
        return;
    }
    PaintGesture* gesture = GestureFor(button, keys);
    if (!gesture) return;
    // One gesture at a time: a press of another button ends the first
    // where it is, since its own release will not be the end of a drag.
    if (held_) held_->Cancel();
    held_ = gesture;
    heldButton_ = button;
    heldWithoutPress_ = false;
    held_->Press(At(x, y));
    if (button == mouse_button::Left) SetCursorColour(CursorSquare::PaintingColour);
    UpdateOutline();
}

void CanvasInput::Move(int buttons, float x, float y, Qt::KeyboardModifiers) {
    state_.MouseX = x;
    state_.MouseY = y;
    MoveCursor(x, y);
    if (panning_) {
        PanTo(x, y);
        UpdateOutline();
        return;
    }
    const bool leftAlone = buttons == mouse_button::Left && state_.CurrentTool == NormalPaintTool;
    if (!held_ && leftAlone) {
        held_ = &gestures_.Plain();
        heldButton_ = mouse_button::Left;
        heldWithoutPress_ = true;
    }
    if (held_ && (!heldWithoutPress_ || leftAlone)) {
        held_->Move(At(x, y));
        if (heldWithoutPress_) SetCursorColour(CursorSquare::PaintingColour);
    }
    UpdateOutline();
}

void CanvasInput::Release(int button, float x, float y, Qt::KeyboardModifiers) {
    if (panning_ && button == mouse_button::Left) {
        EndPan();
        return;
    }
    if (button == mouse_button::Left) SetCursorColour(CursorSquare::RestColour);
    if (held_ && button == heldButton_) {
        PaintGesture* finished = held_;
        held_ = nullptr;
        finished->Release(At(x, y));
    }
    UpdateOutline();
}

int CanvasInput::Notches(int angle, int& pending) {
    pending += angle;
    const int notches = pending / AngleOfNotch;
    pending -= notches * AngleOfNotch;
    return notches;
}

bool CanvasInput::Wheel(int angleX, int angleY, Qt::KeyboardModifiers keys, float x, float y) {
    if (keys & Qt::ControlModifier) {
        // A notch away from the user is one size larger, toward the user
        // one size smaller.
        const int notches = Notches(angleY != 0 ? angleY : angleX, pendingZoom_);
        ViewScale scale = gestures_.context.view.Scale();
        for (int i = 0; i < notches; ++i) scale = scale.Larger();
        for (int i = 0; i > notches; --i) scale = scale.Smaller();
        ZoomTo(scale, QPointF(x, y));
        return true;
    }
    // A notch toward the user (or to the right) shows what lies further down
    // (or right). With Shift the wheel goes across; a toolkit that turns it
    // into a sideways turn itself gives the same.
    const bool across = keys & Qt::ShiftModifier;
    const int columns = -LinesPerNotch * Notches(across ? angleX + angleY : angleX, pendingX_);
    const int rows = across ? 0 : -LinesPerNotch * Notches(angleY, pendingY_);
    ScrollBy(columns, rows);
    return true;
}

bool CanvasInput::KeyPress(int key, Qt::KeyboardModifiers keys) {
    if (key == Qt::Key_Escape) {
        Escape();
        return true;
    }
    if (key == Qt::Key_Space) {
        spaceHeld_ = true;
        ShowPointer();
        return true;
    }
    if (!(keys & Qt::ControlModifier)) return false;
    const ViewScale scale = gestures_.context.view.Scale();
    if (key == Qt::Key_Minus) ZoomTo(scale.Smaller(), KeyZoomAnchor);
    else if (key == Qt::Key_Plus || key == Qt::Key_Equal) ZoomTo(scale.Larger(), KeyZoomAnchor);
    else if (key == Qt::Key_0) ZoomTo(ViewScale(), KeyZoomAnchor);
    else return false;
    return true;
}

bool CanvasInput::KeyRelease(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Space) return false;
    // A pan in progress goes on until its button comes up.
    spaceHeld_ = false;
    ShowPointer();
    return true;
}

ViewPlace CanvasInput::Place() const {
    const QPoint first = host_.FirstCell();
    return ViewPlace{gestures_.context.view.Scale(), first.x(), first.y()};
}

void CanvasInput::ZoomTo(ViewScale scale, QPointF anchor) {
    const Map& map = gestures_.context.map;
    MoveView(ZoomedAt(Place(), scale, anchor, map.Columns(), map.Rows()));
}

void CanvasInput::ScrollBy(int columns, int rows) {
    const Map& map = gestures_.context.map;
    ViewPlace place = Place();
    place.firstColumn = std::clamp(place.firstColumn + columns, 0, place.scale.ScrollMaxColumn(map.Columns()));
    place.firstRow = std::clamp(place.firstRow + rows, 0, place.scale.ScrollMaxRow(map.Rows()));
    MoveView(place);
}

void CanvasInput::MoveView(const ViewPlace& place) {
    const ViewPlace now = Place();
    if (place.scale == now.scale && place.firstColumn == now.firstColumn && place.firstRow == now.firstRow) return;
    host_.MoveView(place);
    // The cursor square takes the new size over the cell under the pointer.
    const QRect before = cursor_.Bounds();
    if (cursor_.SetScale(place.scale, state_.MouseX, state_.MouseY)) {
        host_.UpdateOverlay(before);
        host_.UpdateOverlay(cursor_.Bounds());
    }
    UpdateOutline();
}

// The cell grabbed at the press stays under the pointer, in whole cells, as
// far as the scroll ranges allow.
void CanvasInput::PanTo(float x, float y) {
    const Map& map = gestures_.context.map;
    ViewPlace place = Place();
    const double size = place.scale.CellSize();
    const double column = panFirst_.x() + std::floor(panFrom_.x() / size) - std::floor(x / size);
    const double row = panFirst_.y() + std::floor(panFrom_.y() / size) - std::floor(y / size);
    if (!std::isfinite(column) || !std::isfinite(row)) return;
    place.firstColumn = static_cast<int>(std::clamp(column, 0.0, double(place.scale.ScrollMaxColumn(map.Columns()))));
    place.firstRow = static_cast<int>(std::clamp(row, 0.0, double(place.scale.ScrollMaxRow(map.Rows()))));
    MoveView(place);
}

void CanvasInput::EndPan() {
    panning_ = false;
    ShowPointer();
}

void CanvasInput::ShowPointer() {
    host_.SetPointerShape(panning_ ? Qt::ClosedHandCursor : spaceHeld_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void CanvasInput::Escape() {
    CancelGesture();
    gestures_.capture.Cancel();
    gestures_.stamp.Drop();
    UpdateOutline();
}

void CanvasInput::CancelGesture() {
    if (held_) held_->Cancel();
}

void CanvasInput::Interrupt() {
    if (held_) held_->Cancel();
    held_ = nullptr;
    // The key's release may not come either.
    if (panning_ || spaceHeld_) {
        panning_ = false;
        spaceHeld_ = false;
        ShowPointer();
    }
    SetCursorColour(CursorSquare::RestColour);
    UpdateOutline();
}

void CanvasInput::DropStamp() {
    gestures_.stamp.Drop();
    UpdateOutline();
}

void CanvasInput::Redraw(int firstColumn, int firstRow) {
    if (held_) held_->Redraw(firstColumn, firstRow);
}

void CanvasInput::DrawOverlay(QPainter& painter) const {
    if (!outline_.isEmpty()) DrawOutline(painter, outline_, 1, StampOutlineColour);
    // The square marks only a cell that a press would paint: none past the
    // cells the canvas draws or past the map.
    const QRect square = cursor_.Bounds();
    const QPoint first = host_.FirstCell();
    if (gestures_.context.view.CellAt(square.x(), square.y(), first.x(), first.y()))
        DrawOutline(painter, square, CursorSquare::BorderWidth, cursor_.Colour());
}

void CanvasInput::SetCursorColour(QColor colour) {
    if (cursor_.SetColour(colour)) host_.UpdateOverlay(cursor_.Bounds());
}

void CanvasInput::MoveCursor(float x, float y) {
    const QRect before = cursor_.Bounds();
    if (cursor_.MoveTo(x, y)) {
        host_.UpdateOverlay(before);
        host_.UpdateOverlay(cursor_.Bounds());
    }
}

void CanvasInput::UpdateOutline() {
    QRect outline;
    const QPoint first = host_.FirstCell();
    if (gestures_.capture.InProgress()) {
        outline = gestures_.capture.Outline(first.x(), first.y());
    } else if (const Stamp* held = gestures_.stamp.Held()) {
        const int size = gestures_.context.view.Scale().CellSize();
        outline = QRect(cursor_.Bounds().topLeft(), QSize(held->Columns() * size, held->Rows() * size));
    }
    if (outline == outline_) return;
    host_.UpdateOverlay(outline_);
    outline_ = outline;
    host_.UpdateOverlay(outline_);
}

}  // namespace quelt
