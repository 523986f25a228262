#include "canvas_input.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/brush_square.h"
#include "core/geometry.h"
#include "core/terrain_mend.h"
#include "core/unmatched_reason.h"
#include "views/cell_drawing.h"

namespace quelt {
namespace {

const QColor StampOutlineColour(255, 255, 0);
const QColor UnmatchedOutlineColour(255, 0, 0);

// Two pixels wide, but never so wide that a 4 px cell is filled red and its
// tile hidden.
int UnmatchedOutlineWidth(ViewScale scale) { return std::min(2, scale.CellSize() / 4); }

constexpr int AngleOfNotch = 120;  // eighths of a degree
constexpr int LinesPerNotch = 3;   // rows or columns the wheel scrolls a notch

}  // namespace

CanvasInput::CanvasInput(Map& map, EditorState& state, EditHistory& history, MapView& view, Surface& canvas,
                         const Surface& tiles, CanvasInputHost& host)
    : canvas_(canvas),
      tiles_(tiles),
      state_(state),
      host_(host),
      gestures_({map, state, history, view, canvas, [&host] { host.Redraw(); }}),
      cursor_(view.Scale()) {
    gestures_.capture.OnPick([this, &host](const MapCell& cell) {
        host.PickTile(cell);
        ChooseTerrainAt(cell, middlePress_);
    });
    gestures_.pick.OnPick([this, &host](const MapCell& cell, const CanvasPoint& at) {
        host.PickTile(cell);
        ChooseTerrainAt(cell, at);
    });
}

void CanvasInput::SetDragDistance(int pixels) {
    gestures_.capture.SetDragDistance(pixels);
    gestures_.stroke.SetDragDistance(pixels);
    picker_.SetDragDistance(pixels);
}

PaintGesture* CanvasInput::GestureFor(int button, Qt::KeyboardModifiers keys) {
    // The left button's paths, by the modifiers held at the press.
    struct PathRow {
        Qt::KeyboardModifiers keys;
        PaintPath* path;
    };
    const PathRow paths[] = {
        {Qt::NoModifier, &gestures_.stroke},
        {Qt::ShiftModifier, &gestures_.line},
        {Qt::ControlModifier, &gestures_.flood},
        {Qt::ControlModifier | Qt::ShiftModifier, &gestures_.rectangle},
    };
    const Qt::KeyboardModifiers held = keys & (Qt::ControlModifier | Qt::ShiftModifier);
    if (button == mouse_button::Left) {
        for (const PathRow& row : paths)
            if (row.keys == held) {
                row.path->Use(SourceFor(*row.path));
                return row.path;
            }
        return nullptr;
    }
    if (button == mouse_button::Middle) {
        if (held & Qt::ControlModifier) return &gestures_.replace;
        return TerrainOn() ? static_cast<PaintGesture*>(&gestures_.pick) : &gestures_.capture;
    }
    return nullptr;
}

// Terrain Paint paints the terrain along every path and Random Paint its
// draws; Normal Paint a held stamp along the pointer, and else the selected
// tile.
CellSource& CanvasInput::SourceFor(const PaintPath& path) {
    if (TerrainOn()) return gestures_.terrain;
    if (RandomOn()) return gestures_.random;
    if (&path == &gestures_.stroke && gestures_.stamp.Held()) return gestures_.stamp;
    return gestures_.tile;
}

CanvasPoint CanvasInput::At(float x, float y) const {
    const QPoint first = host_.FirstCell();
    return {x, y, first.x(), first.y()};
}

void CanvasInput::Press(int button, float x, float y, Qt::KeyboardModifiers keys) {
    if (picker_.IsOpen()) {
        if (button == mouse_button::Left) leftIdle_ = true;
        Chosen(picker_.Press(button, QPointF(x, y)));
        return;
    }
    if (button == mouse_button::Left && spaceHeld_) {
        // Space + left drag pans: no gesture, nothing painted.
        if (held_) held_->Cancel();
        held_ = nullptr;
        panning_ = true;
        leftIdle_ = true;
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
    if (button == mouse_button::Middle) middlePress_ = At(x, y);
    held_->Press(At(x, y));
    if (button == mouse_button::Left) SetCursorColour(CursorSquare::PaintingColour);
    UpdateOutline();
}

void CanvasInput::Move(int buttons, float x, float y, Qt::KeyboardModifiers) {
    state_.MouseX = x;
    state_.MouseY = y;
    MoveCursor(x, y);
    // The left button came up where the canvas did not see it.
    if (leftIdle_ && !(buttons & mouse_button::Left)) {
        leftIdle_ = false;
        if (panning_) EndPan();
    }
    if (picker_.IsOpen()) {
        const QRect before = picker_.Marked();
        picker_.Move(QPointF(x, y));
        if (picker_.Marked() != before) {
            host_.UpdateOverlay(before);
            host_.UpdateOverlay(picker_.Marked());
        }
        return;
    }
    if (panning_) {
        PanTo(x, y);
        UpdateOutline();
        return;
    }
    if (leftIdle_) {  // the rest of an ended pan's drag
        UpdateOutline();
        return;
    }
    const bool leftAlone = buttons == mouse_button::Left;
    if (!held_ && leftAlone) {
        gestures_.stroke.Use(SourceFor(gestures_.stroke));
        held_ = &gestures_.stroke;
        heldButton_ = mouse_button::Left;
        heldWithoutPress_ = true;
    }
    if (held_ && (!heldWithoutPress_ || leftAlone)) {
        held_->Move(At(x, y));
        if (heldWithoutPress_ && held_ != &ended_) SetCursorColour(CursorSquare::PaintingColour);
    }
    UpdateOutline();
}

void CanvasInput::Release(int button, float x, float y, Qt::KeyboardModifiers) {
    if (button == mouse_button::Left && leftIdle_) {
        leftIdle_ = false;
        if (panning_) EndPan();
        if (picker_.IsOpen()) Chosen(picker_.Release(button, QPointF(x, y)));
        return;
    }
    if (picker_.IsOpen()) return;
    if (button == mouse_button::Left) SetCursorColour(CursorSquare::RestColour);
    if (held_ && button == heldButton_) {
        PaintGesture* finished = held_;
        held_ = nullptr;
        finished->Release(At(x, y));
    }
    UpdateOutline();
}

int CanvasInput::Notches(long long angle, int& pending) {
    // Summed in 64 bits, so that the largest turns cannot wrap around; what
    // is left over is less than a notch.
    const long long sum = pending + angle;
    const long long notches = sum / AngleOfNotch;
    pending = static_cast<int>(sum - notches * AngleOfNotch);
    return static_cast<int>(notches);
}

bool CanvasInput::Wheel(int angleX, int angleY, Qt::KeyboardModifiers keys, float x, float y) {
    if (picker_.IsOpen()) {
        // The wheel moves the tiles when they do not all fit; it never zooms
        // the map under the picker.
        if (keys & Qt::ControlModifier) return true;
        const bool across = keys & Qt::ShiftModifier;
        const int columns = -LinesPerNotch * Notches(across ? angleX + angleY : angleX, pendingX_);
        const int rows = across ? 0 : -LinesPerNotch * Notches(angleY, pendingY_);
        if (picker_.Scroll(columns, rows)) host_.UpdateOverlay(CanvasArea());
        return true;
    }
    if (keys & Qt::ControlModifier) {
        // A notch away from the user is one size larger, toward the user
        // one size smaller.
        // More notches than there are sizes go no further.
        constexpr int Steps = static_cast<int>(std::size(ViewScale::Sizes));
        const int notches = std::clamp(Notches(angleY != 0 ? angleY : angleX, pendingZoom_), -Steps, Steps);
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
    const int columns = -LinesPerNotch * Notches(across ? static_cast<long long>(angleX) + angleY : angleX, pendingX_);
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
    if (key == Qt::Key_P && !(keys & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (picker_.IsOpen()) ClosePicker();
        else OpenPicker();
        return true;
    }
    if (!(keys & Qt::ControlModifier)) return false;
    const MapView& view = gestures_.context.view;
    const ViewScale scale = view.Scale();
    const QPointF centre = view.Sight().Centre();
    if (key == Qt::Key_Minus) ZoomTo(scale.Smaller(), centre);
    else if (key == Qt::Key_Plus || key == Qt::Key_Equal) ZoomTo(scale.Larger(), centre);
    else if (key == Qt::Key_0) ZoomTo(ViewScale(), centre);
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

void CanvasInput::KeysLost() {
    if (!spaceHeld_) return;
    spaceHeld_ = false;
    ShowPointer();
}

ViewPlace CanvasInput::Place() const {
    const QPoint first = host_.FirstCell();
    return ViewPlace{gestures_.context.view.Scale(), first.x(), first.y()};
}

void CanvasInput::ZoomTo(ViewScale scale, QPointF anchor) {
    const Map& map = gestures_.context.map;
    MoveView(ZoomedAt(Place(), scale, anchor, map.Columns(), map.Rows(), gestures_.context.view.Sight()));
}

void CanvasInput::ScrollBy(int columns, int rows) {
    const Map& map = gestures_.context.map;
    const ViewSight sight = gestures_.context.view.Sight();
    ViewPlace place = Place();
    const auto moved = [](int first, int by, int maximum) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + by, 0, maximum));
    };
    place.firstColumn = moved(place.firstColumn, columns, sight.ScrollMaxColumn(place.scale, map.Columns()));
    place.firstRow = moved(place.firstRow, rows, sight.ScrollMaxRow(place.scale, map.Rows()));
    MoveView(place);
}

void CanvasInput::MoveView(const ViewPlace& place) {
    const ViewPlace now = Place();
    if (place.scale == now.scale && place.firstColumn == now.firstColumn && place.firstRow == now.firstRow) return;
    const QRect before = cursor_.Bounds();
    host_.MoveView(place);
    // A gesture held goes on from the cell now under the pointer.
    if (held_) held_->ViewMoved(At(state_.MouseX, state_.MouseY));
    // A pan goes on from here in cells of the new size.
    if (panning_ && place.scale != now.scale) {
        panFrom_ = QPointF(state_.MouseX, state_.MouseY);
        panFirst_ = QPoint(place.firstColumn, place.firstRow);
    }
    // The cursor square takes the new size over the cell under the pointer.
    cursor_.Resnap(state_.MouseX, state_.MouseY);
    if (cursor_.Bounds() != before) {
        host_.UpdateOverlay(before);
        host_.UpdateOverlay(cursor_.Bounds());
    }
    UpdateCursorBrush();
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
    const ViewSight sight = gestures_.context.view.Sight();
    place.firstColumn =
        static_cast<int>(std::clamp(column, 0.0, double(sight.ScrollMaxColumn(place.scale, map.Columns()))));
    place.firstRow = static_cast<int>(std::clamp(row, 0.0, double(sight.ScrollMaxRow(place.scale, map.Rows()))));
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
    if (picker_.IsOpen()) {
        ClosePicker();
        return;
    }
    CancelGesture();
    gestures_.capture.Cancel();
    gestures_.stamp.Drop();
    UpdateOutline();
}

// The unmatched cells' outlines speak of the map as the last terrain
// gesture left it, which the command changes.
void CanvasInput::CancelGesture() {
    if (held_) held_->Cancel();
    gestures_.brush.SetUnmatched({});
    UpdateOutline();
}

void CanvasInput::Interrupt() {
    if (held_) held_->Cancel();
    held_ = nullptr;
    if (panning_) EndPan();
    if (picker_.IsOpen()) {
        host_.UpdateOverlay(picker_.Marked());
        picker_.CancelPress();
    }
    SetCursorColour(CursorSquare::RestColour);
    UpdateOutline();
}

void CanvasInput::DropStamp() {
    gestures_.stamp.Drop();
    UpdateCursorBrush();
    UpdateOutline();
}

void CanvasInput::HoldStamp(Stamp stamp) {
    if (stamp.IsEmpty()) return;
    HoldVariations({{std::move(stamp), 1.0}});
}

void CanvasInput::HoldVariations(StampVariations variations) {
    if (variations.empty()) return;
    if (TerrainOn()) SetTool(Tool::NormalPaint);
    gestures_.stamp.Hold(std::move(variations));
    UpdateCursorBrush();
    UpdateOutline();
}

void CanvasInput::ToggleRandom() { SetTool(RandomOn() ? Tool::NormalPaint : Tool::RandomPaint); }

void CanvasInput::SetBrushSize(int size) {
    gestures_.stroke.SetBrushSize(size);
    gestures_.line.SetBrushSize(size);
    UpdateCursorBrush();
}

void CanvasInput::UpdateCursorBrush() {
    QRect area;
    const int size = gestures_.stroke.BrushSize();
    if (size > 1 && !PaintsStamp()) {
        const MapView& view = gestures_.context.view;
        const ViewScale scale = view.Scale();
        const QPoint first = host_.FirstCell();
        const auto column = scale.CellUnder(state_.MouseX, first.x());
        const auto row = scale.CellUnder(state_.MouseY, first.y());
        if (column && row) {
            // Cut at the map's edges and at the cells the view draws.
            const Map& map = gestures_.context.map;
            const CellRect drawn{first.x(), first.y(), scale.DrawnColumns(), scale.DrawnRows()};
            const CellRect square = Intersection(Intersection(BrushSquare({*column, *row}, size), drawn),
                                                 {0, 0, map.Columns(), map.Rows()});
            if (!square.Empty())
                area = view.CellRect(square.column, square.row, first.x(), first.y())
                           .united(view.CellRect(square.column + square.columns - 1, square.row + square.rows - 1,
                                                 first.x(), first.y()));
        }
    }
    const QRect before = cursor_.Bounds();
    if (cursor_.SetBrush(area)) {
        host_.UpdateOverlay(before);
        host_.UpdateOverlay(cursor_.Bounds());
    }
}

void CanvasInput::Redraw(int firstColumn, int firstRow) {
    if (held_) held_->Redraw(firstColumn, firstRow);
    if (picker_.IsOpen()) {
        const ViewSight sight = gestures_.context.view.Sight();
        picker_.Fit(QSize(sight.Width(), sight.Height()));
        host_.UpdateOverlay(CanvasArea());
    }
    UpdateCursorBrush();  // the map's edges may have come into the square
    UpdateOutline();      // the unmatched cells' outlines move with the view
}

void CanvasInput::SetTerrain(std::vector<TerrainSet> sets, std::string problem) {
    gestures_.brush.SetSets(std::move(sets), std::move(problem));
    UpdateOutline();
}

void CanvasInput::SetTool(Tool tool) {
    if (tool != tool_) {
        // The drag in progress ends here; its release will come all the same.
        if (held_) {
            held_->Cancel();
            held_ = &ended_;
            SetCursorColour(CursorSquare::RestColour);
        }
        gestures_.brush.SetUnmatched({});
        if (tool == Tool::TerrainPaint) gestures_.stamp.Drop();
        tool_ = tool;
    }
    state_.CurrentTool = LabelOf(tool);
    UpdateCursorBrush();
    UpdateOutline();
}

void CanvasInput::SetTerrain(const Tileset& tileset) {
    gestures_.brush.SetTileset(tileset);
    // Random painting draws each tile as often as its probability says.
    gestures_.random.SetTileWeight([&tileset](const MapCell& tile) {
        const std::optional<long long> id = tileset.IdOf(tile);
        return id ? tileset.Probability(*id) : 1.0;
    });
    UpdateOutline();
}

void CanvasInput::ToggleTerrain() {
    if (!TerrainOn() && !gestures_.brush.Usable()) {
        Interrupt();
        host_.TerrainUnavailable(gestures_.brush.Problem());
        return;
    }
    SetTool(TerrainOn() ? Tool::NormalPaint : Tool::TerrainPaint);
}

void CanvasInput::ChooseTerrainAt(const MapCell& cell, const CanvasPoint& at) {
    // The quarter of the tile is that of the cell as drawn, at the view's
    // cell size.
    const MapView& view = gestures_.context.view;
    const auto place = view.CellAt(at.x, at.y, at.firstColumn, at.firstRow);
    if (!place) return;
    gestures_.brush.ChooseFrom(cell, static_cast<int>(at.x) - place->x, static_cast<int>(at.y) - place->y,
                        view.Scale().CellSize());
}

bool CanvasInput::MendTerrain() {
    CancelGesture();
    TerrainBrush& brush = gestures_.brush;
    if (!brush.Usable()) {
        Interrupt();
        host_.TerrainUnavailable(brush.Problem());
        return false;
    }
    Map& map = gestures_.context.map;
    const TerrainMend mend = quelt::MendTerrain(map, brush.Sets());
    std::vector<CellPlace> unmatched;
    unmatched.reserve(mend.unmatched.size());
    for (const UnmatchedCell& cell : mend.unmatched) unmatched.push_back(cell.cell);
    brush.SetUnmatched(std::move(unmatched));
    UpdateOutline();
    return gestures_.context.history.Commit(map, mend.patch);
}

std::string CanvasInput::UnmatchedReasonAt(float x, float y) const {
    const TerrainBrush& brush = Terrain();
    if (!TerrainOn() || !brush.Set()) return {};
    const QPoint first = host_.FirstCell();
    for (const CellPlace& cell : brush.Unmatched())
        if (gestures_.context.view.CellRect(cell.column, cell.row, first.x(), first.y())
                .contains(static_cast<int>(x), static_cast<int>(y)))
            return WhyUnmatched(gestures_.context.map, *brush.Set(), cell, brush.Colour());
    return {};
}

QRect CanvasInput::UnmatchedArea() const {
    QRect area;
    if (!TerrainOn()) return area;
    const QPoint first = host_.FirstCell();
    for (const CellPlace& cell : gestures_.brush.Unmatched())
        area |= gestures_.context.view.CellRect(cell.column, cell.row, first.x(), first.y());
    return area;
}

void CanvasInput::DrawOverlay(QPainter& painter) const {
    if (TerrainOn()) {
        const QPoint first = host_.FirstCell();
        const MapView& view = gestures_.context.view;
        const int width = UnmatchedOutlineWidth(view.Scale());
        for (const CellPlace& cell : gestures_.brush.Unmatched())
            DrawOutline(painter, view.CellRect(cell.column, cell.row, first.x(), first.y()), width,
                        UnmatchedOutlineColour);
    }
    if (stampShown_ && !outline_.isEmpty()) {
        // Only where the stamp's cells land on the map and the canvas draws
        // them, as PaintStamp and the redraw leave them.
        const QPoint first = host_.FirstCell();
        const Map& map = gestures_.context.map;
        const MapView& view = gestures_.context.view;
        const QRect onMap =
            view.CellRect(0, 0, first.x(), first.y())
                .united(view.CellRect(map.UpperBoundColumn(), map.UpperBoundRow(), first.x(), first.y()));
        const ViewScale scale = view.Scale();
        const ViewSight sight = view.Sight();
        const QRect drawn(0, 0, sight.DrawnColumns(scale) * scale.CellSize(),
                          sight.DrawnRows(scale) * scale.CellSize());
        painter.save();
        painter.setClipRect(outline_ & onMap & drawn, Qt::IntersectClip);
        painter.drawImage(outline_.topLeft(), stampPicture_);
        painter.restore();
    }
    if (!outline_.isEmpty()) DrawOutline(painter, outline_, 1, StampOutlineColour);
    // The square marks only a cell that a press would paint: none past the
    // cells the canvas draws or past the map.
    const QRect square = cursor_.Bounds();
    const QPoint first = host_.FirstCell();
    if (gestures_.context.view.CellAt(square.x(), square.y(), first.x(), first.y()))
        DrawOutline(painter, square, CursorSquare::BorderWidth, cursor_.Colour());
    picker_.Draw(painter, CanvasArea());
}

QRect CanvasInput::CanvasArea() const { return QRect(QPoint(0, 0), gestures_.context.view.DrawableSize()); }

// A gesture in progress ends as at a change of tool: the picker takes the
// mouse.
void CanvasInput::OpenPicker() {
    Interrupt();
    const ViewSight sight = gestures_.context.view.Sight();
    picker_.Open(tiles_, QSize(sight.Width(), sight.Height()));
    host_.UpdateOverlay(CanvasArea());
}

void CanvasInput::ClosePicker() {
    picker_.Close();
    host_.UpdateOverlay(CanvasArea());
}

// A pick goes the way of a palette pick, which drops a held stamp; a drag
// then holds its tiles as the stamp, its press having picked the first, as
// a capture from the map does. The stamp is what a left press paints next,
// so taking one ends terrain painting, as a drag across the palette does.
void CanvasInput::Chosen(const TilePicker::Choice& choice) {
    switch (choice.kind) {
        case TilePicker::Choice::None: host_.UpdateOverlay(picker_.Marked()); return;
        case TilePicker::Choice::Closed: ClosePicker(); return;
        case TilePicker::Choice::Tile:
        case TilePicker::Choice::Tiles:
            ClosePicker();
            host_.SelectTile(choice.from, choice.inTile);
            if (choice.kind == TilePicker::Choice::Tiles) {
                SetTool(Tool::NormalPaint);
                gestures_.stamp.Hold(Stamp::OfTiles(choice.from, choice.to));
            }
            UpdateOutline();
            return;
    }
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
    UpdateCursorBrush();
}

void CanvasInput::UpdateOutline() {
    QRect outline;
    const QPoint first = host_.FirstCell();
    if (gestures_.capture.InProgress()) {
        outline = gestures_.capture.Outline(first.x(), first.y());
    } else if (PaintsStamp()) {
        const Stamp& held = gestures_.stamp.Variations()[HoveredVariation()].stamp;
        const int size = gestures_.context.view.Scale().CellSize();
        outline = QRect(cursor_.Cell().topLeft(), QSize(held.Columns() * size, held.Rows() * size));
    }
    const bool shown = TerrainOn() && !gestures_.brush.Unmatched().empty();
    if (shown || !shownUnmatched_.empty()) {
        const std::vector<CellPlace> now = shown ? gestures_.brush.Unmatched() : std::vector<CellPlace>{};
        const QRect area = UnmatchedArea();
        if (now != shownUnmatched_ || area != unmatchedArea_) {
            host_.UpdateOverlay(unmatchedArea_);
            host_.UpdateOverlay(area);
            shownUnmatched_ = now;
            unmatchedArea_ = area;
        }
    }
    const bool stampShown = !gestures_.capture.InProgress() && PaintsStamp();
    if (stampShown) UpdateStampPicture();
    if (stampShown != stampShown_) {
        stampShown_ = stampShown;
        host_.UpdateOverlay(outline_ | outline);
    }
    if (outline == outline_) return;
    host_.UpdateOverlay(outline_);
    outline_ = outline;
    host_.UpdateOverlay(outline_);
}

std::size_t CanvasInput::HoveredVariation() const {
    const ViewScale scale = gestures_.context.view.Scale();
    const QPoint first = host_.FirstCell();
    const auto column = scale.CellUnder(state_.MouseX, first.x());
    const auto row = scale.CellUnder(state_.MouseY, first.y());
    if (!column || !row) return 0;
    return gestures_.stamp.VariationAt({*column, *row});
}

void CanvasInput::UpdateStampPicture() {
    if (gestures_.stamp.Variations().empty()) return;
    // The variation a press under the pointer paints, drawn at the view's
    // cell size, as the press will paint it.
    const std::size_t variation = HoveredVariation();
    const Stamp* held = &gestures_.stamp.Variations()[variation].stamp;
    const int size = gestures_.context.view.Scale().CellSize();
    if (stampPictureOf_ == gestures_.stamp.Holds() && stampPictureSize_ == size &&
        stampPictureVariation_ == variation)
        return;
    stampPictureOf_ = gestures_.stamp.Holds();
    stampPictureSize_ = size;
    stampPictureVariation_ = variation;
    stampPicture_ = QImage(held->Columns() * size, held->Rows() * size, QImage::Format_ARGB32_Premultiplied);
    stampPicture_.fill(Qt::transparent);
    const QRgb background = canvas_.Background().rgb();
    const TileSource source = TileSource::Of(tiles_, size);
    for (int row = 0; row < held->Rows(); ++row)
        for (int column = 0; column < held->Columns(); ++column) {
            const MapCell& cell = held->At(column, row);
            if (cell.Used > 0) DrawCell(stampPicture_, column * size, row * size, cell, source, background);
        }
}

}  // namespace quelt
