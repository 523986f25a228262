#include "paint_gestures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/brush_square.h"
#include "core/geometry.h"

namespace quelt {
namespace {

// Whether the pointer has moved the drag distance from where it was pressed.
bool MovedFar(const QPointF& from, const CanvasPoint& to, int distance) {
    return (QPointF(to.x, to.y) - from).manhattanLength() >= distance;
}

}  // namespace

std::optional<CellPlace> PaintGesture::CellAt(const CanvasPoint& at) const {
    const auto cell = context_.view.CellAt(at.x, at.y, at.firstColumn, at.firstRow);
    if (!cell) return std::nullopt;
    return CellPlace{cell->column, cell->row};
}

std::optional<CellSource::InCell> PaintGesture::InCellAt(const CanvasPoint& at) const {
    const auto cell = context_.view.CellAt(at.x, at.y, at.firstColumn, at.firstRow);
    if (!cell) return std::nullopt;
    const int size = context_.view.Scale().CellSize();
    const auto inside = [size](float pointer, int corner) {
        return std::clamp(static_cast<int>(std::floor(pointer)) - corner, 0, size - 1);
    };
    return CellSource::InCell{inside(at.x, cell->x), inside(at.y, cell->y), size};
}

std::optional<CellPlace> PaintGesture::CellToward(const CanvasPoint& at) const {
    return context_.view.CellToward(at.x, at.y, at.firstColumn, at.firstRow);
}

std::optional<CellPlace> PaintGesture::CellUnderPointer(const CanvasPoint& at) const {
    const ViewScale scale = context_.view.Scale();
    const auto column = scale.CellUnder(at.x, at.firstColumn);
    const auto row = scale.CellUnder(at.y, at.firstRow);
    if (!column || !row) return std::nullopt;
    return CellPlace{*column, *row};
}

bool PaintGesture::Paintable(CellPlace cell, const CanvasPoint& at) const {
    const QPointF corner = context_.view.CellCorner(cell.column, cell.row, at.firstColumn, at.firstRow);
    const auto found = context_.view.CellAt(static_cast<float>(corner.x()), static_cast<float>(corner.y()),
                                            at.firstColumn, at.firstRow);
    return found && found->column == cell.column && found->row == cell.row;
}

PaintGesture::DrawnCells::DrawnCells(const Map& map, const MapView& view, int firstColumn, int firstRow)
    : mapColumns_(static_cast<std::size_t>(std::max(map.Columns(), 1))),
      firstColumn_(static_cast<std::size_t>(firstColumn)),
      firstRow_(static_cast<std::size_t>(firstRow)),
      columns_(static_cast<std::size_t>(view.Sight().DrawnColumns(view.Scale()))),
      rows_(static_cast<std::size_t>(view.Sight().DrawnRows(view.Scale()))) {}

void PaintGesture::ShowCell(const DrawnCells& drawn, std::size_t index, const MapCell& cell, int firstColumn,
                            int firstRow) {
    CellPlace place;
    if (drawn.Find(index, place))
        context_.canvas.Show(context_.view.ShowCell(place.column, place.row, cell, firstColumn, firstRow));
}

void PaintGesture::ShowPatch(const CellPatch& patch, int firstColumn, int firstRow) {
    const DrawnCells drawn(context_.map, context_.view, firstColumn, firstRow);
    for (const PatchCell& cell : patch.Cells()) ShowCell(drawn, cell.index, cell.cell, firstColumn, firstRow);
}

void PaintPath::SetBrushSize(int size) { brushSize_ = BrushSizeWithin(size); }

void StrokePath::Press(const CanvasPoint& at) {
    last_.reset();
    start_.reset();
    reached_.clear();
    pressed_ = true;
    dragging_ = false;
    pressedAt_ = QPointF(at.x, at.y);
    source_->Begin();
    pressedCell_ = CellAt(at);
    leftPressedCell_ = false;
    PaintToward(at);
}

void StrokePath::Release(const CanvasPoint& at) {
    const auto cell = CellAt(at);
    const auto inCell = InCellAt(at);
    if (pressed_ && !leftPressedCell_ && pressedCell_ && cell == pressedCell_ && inCell && source_) {
        Map& map = context_.map;
        step_.Clear();
        source_->Click(map, *cell, *inCell, step_);
        if (!step_.Empty()) {
            context_.history.PaintStroke(map, step_);
            ShowPatch(step_, at.firstColumn, at.firstRow);
            context_.state.MiniMapDirty = TrueFlag;
        }
    }
    EndStroke();
}

void StrokePath::Move(const CanvasPoint& at) {
    if (pressed_ && !dragging_ && source_->WaitsForDrag()) {
        if (!MovedFar(pressedAt_, at, dragDistance_)) return;
        dragging_ = true;
    }
    PaintToward(at);
}

void StrokePath::ViewMoved(const CanvasPoint& pointer) {
    last_.reset();
    reached_.clear();
    start_ = CellUnderPointer(pointer);
}

void StrokePath::PaintToward(const CanvasPoint& at) {
    const auto cell = CellUnderPointer(at);
    if (!cell) {
        last_.reset();
        return;
    }
    if (cell == last_) return;
    const std::optional<CellPlace> from = last_ ? last_ : std::exchange(start_, std::nullopt);
    // The cell under the pointer is painted where a press there would paint;
    // the cells on the way to it where a press could.
    std::vector<CellPlace> places;
    for (const CellPlace& place : from ? LineCells(*from, *cell) : std::vector<CellPlace>{*cell}) {
        if (place == last_) continue;
        if (place == *cell ? CellAt(at).has_value() : Paintable(place, at)) places.push_back(place);
    }
    last_ = cell;
    if (pressedCell_ && *cell != *pressedCell_) leftPressedCell_ = true;
    if (places.empty()) return;
    Map& map = context_.map;
    if (Brushed()) {
        // Each cell of the path the brush square around it, cut at the map
        // and at the cells the view draws; the squares of the stroke's
        // earlier steps are not painted again.
        std::vector<CellPlace> square;
        AddBrushPath(places, brushSize_, {0, 0, map.Columns(), map.Rows()}, reached_, square);
        places.clear();
        for (const CellPlace& place : square)
            if (Paintable(place, at)) places.push_back(place);
        if (places.empty()) return;
    }
    step_.Clear();
    source_->StrokeStep(map, places, step_);
    if (step_.Empty()) return;
    context_.history.PaintStroke(map, step_);
    ShowPatch(step_, at.firstColumn, at.firstRow);
    context_.state.MiniMapDirty = TrueFlag;
}

void StrokePath::EndStroke() {
    last_.reset();
    start_.reset();
    reached_.clear();
    pressed_ = false;
    if (source_) source_->EndStroke();
    context_.history.EndStroke(context_.map);
}

void ShapePath::Press(const CanvasPoint& at) {
    source_->Begin();
    const auto cell = CellAt(at);
    if (!cell || !source_->Ready()) return;
    active_ = true;
    from_ = to_ = *cell;
    firstColumn_ = at.firstColumn;
    firstRow_ = at.firstRow;
    shown_.Clear();
    // Room for every cell of the map, so that no move grows the patches.
    const std::size_t cells = context_.map.Cells().size();
    for (CellPatch* patch : {&shown_, &next_})
        if (patch->Room() != cells) *patch = CellPatch(cells);
    ShowPreview();
}

void ShapePath::Move(const CanvasPoint& at) {
    if (!active_) return;
    const auto cell = CellToward(at);
    if (!cell || *cell == to_) return;
    to_ = *cell;
    ShowPreview();
}

// The patch is made afresh from the map at each move, as the release will
// write it. Cells whose value is new show it; cells that left it show the
// map again; the rest stay as they are.
void ShapePath::ShowPreview() {
    const Map& map = context_.map;
    next_.Clear();
    std::vector<CellPlace> cells = cells_(from_, to_);
    if (Brushed()) {
        // A thick line: the brush square around each of its cells, cut at
        // the map's edge only, as the line itself reaches beyond the view.
        std::vector<CellPlace> square;
        std::vector<char> reached;
        AddBrushPath(cells, brushSize_, {0, 0, map.Columns(), map.Rows()}, reached, square);
        cells = std::move(square);
    }
    source_->ShapeBetween(map, kind_, from_, to_, cells, next_);
    const std::vector<PatchCell>& shown = shown_.Cells();
    const DrawnCells drawn(map, context_.view, firstColumn_, firstRow_);
    stays_.assign(shown.size(), 0);
    // A shape's patch mostly holds the cells of the one before in the same
    // order: the cell after the last one found is tried before a lookup.
    std::size_t after = 0;
    for (const PatchCell& cell : next_.Cells()) {
        const bool inOrder = after < shown.size() && shown[after].index == cell.index;
        const std::size_t was = inOrder ? after : shown_.PlaceOf(cell.index);
        if (was != CellPatch::None) {
            stays_[was] = 1;
            after = was + 1;
        }
        if (was == CellPatch::None || shown[was].cell != cell.cell)
            ShowCell(drawn, cell.index, cell.cell, firstColumn_, firstRow_);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!stays_[i]) ShowCell(drawn, shown[i].index, map.Cells()[shown[i].index], firstColumn_, firstRow_);
    std::swap(shown_, next_);
}

void ShapePath::Release(const CanvasPoint& at) {
    if (!active_) return;
    Move(at);
    active_ = false;
    // The canvas shows the patch as the map will hold it, so nothing needs
    // drawing; only the minimap has to follow.
    context_.history.Commit(context_.map, shown_);
    if (!shown_.Empty()) context_.state.MiniMapDirty = TrueFlag;
    shown_.Clear();
}

void ShapePath::Cancel() {
    if (!active_) return;
    active_ = false;
    const std::vector<MapCell>& map = context_.map.Cells();
    const DrawnCells drawn(context_.map, context_.view, firstColumn_, firstRow_);
    for (const PatchCell& cell : shown_.Cells()) ShowCell(drawn, cell.index, map[cell.index], firstColumn_, firstRow_);
    shown_.Clear();
    source_->DropShape();
}

void ShapePath::Redraw(int firstColumn, int firstRow) {
    if (!active_) return;
    firstColumn_ = firstColumn;
    firstRow_ = firstRow;
    ShowPatch(shown_, firstColumn_, firstRow_);
}

void FloodPath::Press(const CanvasPoint& at) {
    source_->Begin();
    const auto cell = CellAt(at);
    if (!cell || !source_->Ready()) return;
    // A flood may change any part of the map: the view is drawn anew.
    if (source_->FloodAt(context_.map, context_.history, *cell, InCellAt(at).value_or(CellSource::InCell{})))
        context_.redraw();
}

void ReplaceGesture::Press(const CanvasPoint& at) {
    const auto cell = CellAt(at);
    if (!cell) return;
    const CellRemap pair{context_.map.Cell(cell->column, cell->row), tile_.Tile()};
    if (context_.history.RecordCommand(context_.map, [&] { RemapCells(context_.map, {pair}); })) context_.redraw();
}

void CaptureGesture::Press(const CanvasPoint& at) {
    const auto cell = CellAt(at);
    if (cell && pick_) pick_(context_.map.Cell(cell->column, cell->row));
    stamp_.Drop();
    active_ = cell.has_value();
    dragging_ = false;
    pressedAt_ = QPointF(at.x, at.y);
    if (cell) from_ = to_ = *cell;
}

void CaptureGesture::Move(const CanvasPoint& at) {
    if (!active_) return;
    if (!dragging_) {
        if (!MovedFar(pressedAt_, at, dragDistance_)) return;
        dragging_ = true;
    }
    if (const auto cell = CellToward(at)) to_ = *cell;
}

void CaptureGesture::Release(const CanvasPoint& at) {
    if (!active_) return;
    Move(at);
    active_ = false;
    if (to_ != from_) stamp_.Hold(Stamp::Capture(context_.map, from_, to_));
}

QRect CaptureGesture::Outline(int firstColumn, int firstRow) const {
    if (!active_ || to_ == from_) return {};
    const QRect first =
        context_.view.CellRect(std::min(from_.column, to_.column), std::min(from_.row, to_.row), firstColumn, firstRow);
    const QRect last =
        context_.view.CellRect(std::max(from_.column, to_.column), std::max(from_.row, to_.row), firstColumn, firstRow);
    return first.united(last);
}

void TerrainPickGesture::Press(const CanvasPoint& at) {
    const auto cell = CellAt(at);
    if (cell && pick_) pick_(context_.map.Cell(cell->column, cell->row), at);
}

}  // namespace quelt
