#include "paint_gestures.h"

#include <algorithm>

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

std::optional<CellPlace> PaintGesture::CellToward(const CanvasPoint& at) const {
    const auto column = CellUnder(at.x, at.firstColumn);
    const auto row = CellUnder(at.y, at.firstRow);
    if (!column || !row) return std::nullopt;
    const Map& map = context_.map;
    return CellPlace{std::clamp(*column, 0, map.UpperBoundColumn()), std::clamp(*row, 0, map.UpperBoundRow())};
}

std::optional<CellPlace> PaintGesture::CellUnderPointer(const CanvasPoint& at) const {
    const auto column = CellUnder(at.x, at.firstColumn);
    const auto row = CellUnder(at.y, at.firstRow);
    if (!column || !row) return std::nullopt;
    return CellPlace{*column, *row};
}

bool PaintGesture::Paintable(CellPlace cell, const CanvasPoint& at) const {
    const QPointF corner = context_.view.CellCorner(cell.column, cell.row, at.firstColumn, at.firstRow);
    const auto found = context_.view.CellAt(static_cast<float>(corner.x()), static_cast<float>(corner.y()),
                                            at.firstColumn, at.firstRow);
    return found && found->column == cell.column && found->row == cell.row;
}

void StrokeGesture::Press(const CanvasPoint& at) {
    last_.reset();
    Move(at);
}

void StrokeGesture::Move(const CanvasPoint& at) {
    // A drag that goes on after an undo ended its stroke starts a new one.
    context_.history.BeginStroke(context_.map);
    const auto cell = CellUnderPointer(at);
    // The cells between the last position's and this one's, where a press
    // could paint them; the cell under the pointer is painted from the
    // position itself, as a press paints it.
    if (last_ && cell)
        for (const CellPlace& between : LineCells(*last_, *cell)) {
            if (between == *last_ || between == *cell || !Paintable(between, at)) continue;
            const QPointF corner = context_.view.CellCorner(between.column, between.row, at.firstColumn, at.firstRow);
            context_.canvas.Show(context_.view.PaintTile(static_cast<float>(corner.x()), static_cast<float>(corner.y()),
                                                         at.firstColumn, at.firstRow));
        }
    context_.canvas.Show(context_.view.PaintTile(at.x, at.y, at.firstColumn, at.firstRow));
    last_ = cell;
}

void StrokeGesture::EndStroke() {
    last_.reset();
    context_.history.EndStroke(context_.map);
}

void ShapeGesture::Press(const CanvasPoint& at) {
    const auto cell = CellAt(at);
    if (!cell) return;
    active_ = true;
    from_ = to_ = *cell;
    tile_ = SelectedTile();
    firstColumn_ = at.firstColumn;
    firstRow_ = at.firstRow;
    const std::size_t cells = context_.map.Cells().size();
    inShown_.assign(cells, 0);
    inNext_.assign(cells, 0);
    shown_.clear();
    ShowPreview(Cells(from_, to_));
}

void ShapeGesture::Move(const CanvasPoint& at) {
    if (!active_) return;
    const auto cell = CellToward(at);
    if (!cell || *cell == to_) return;
    to_ = *cell;
    ShowPreview(Cells(from_, to_));
}

void ShapeGesture::Release(const CanvasPoint& at) {
    if (!active_) return;
    Move(at);
    active_ = false;
    // The canvas shows the preview's cells as the map will hold them, so
    // nothing needs drawing; only the minimap has to follow.
    const std::vector<CellPlace> cells = Cells(from_, to_);
    context_.history.RecordCommand(context_.map, [&] { PaintCells(context_.map, cells, tile_); });
    context_.state.MiniMapDirty = TrueFlag;
    shown_.clear();
}

void ShapeGesture::Cancel() {
    if (!active_) return;
    active_ = false;
    const std::vector<MapCell>& map = context_.map.Cells();
    for (const int index : shown_) ShowCell(index, map[static_cast<std::size_t>(index)]);
    shown_.clear();
}

void ShapeGesture::Redraw(int firstColumn, int firstRow) {
    if (!active_) return;
    firstColumn_ = firstColumn;
    firstRow_ = firstRow;
    for (const int index : shown_) ShowCell(index, tile_);
}

void ShapeGesture::ShowPreview(std::vector<CellPlace> cells) {
    const Map& map = context_.map;
    std::vector<int> next;
    next.reserve(cells.size());
    for (const CellPlace& cell : cells) {
        if (!map.Contains(cell.column, cell.row)) continue;
        const int index = cell.column + cell.row * map.Columns();
        next.push_back(index);
        inNext_[static_cast<std::size_t>(index)] = 1;
    }
    // Cells that left the shape show the map again; cells that joined it
    // show the tile; cells in both stay as they are.
    for (const int index : shown_)
        if (!inNext_[static_cast<std::size_t>(index)]) ShowCell(index, map.Cells()[static_cast<std::size_t>(index)]);
    for (const int index : next)
        if (!inShown_[static_cast<std::size_t>(index)]) ShowCell(index, tile_);
    for (const int index : shown_) inShown_[static_cast<std::size_t>(index)] = 0;
    std::swap(inShown_, inNext_);
    shown_ = std::move(next);
}

void ShapeGesture::ShowCell(int index, const MapCell& cell) {
    const int columns = context_.map.Columns();
    context_.canvas.Show(context_.view.ShowCell(index % columns, index / columns, cell, firstColumn_, firstRow_));
}

void FloodGesture::Press(const CanvasPoint& at) {
    const auto cell = CellAt(at);
    if (!cell) return;
    const MapCell tile = SelectedTile();
    // A region that already holds the tile changes nothing (FloodFill's rule).
    if (CellsMatch(context_.map.Cell(cell->column, cell->row), tile)) return;
    // The region is found once, before it is written: the history keeps
    // only its cells instead of comparing the whole map before and after.
    if (context_.history.RecordFill(context_.map, FloodSpans(context_.map, *cell), tile)) context_.redraw();
}

void ReplaceGesture::Press(const CanvasPoint& at) {
    const auto cell = CellAt(at);
    if (!cell) return;
    const CellRemap pair{context_.map.Cell(cell->column, cell->row), SelectedTile()};
    if (context_.history.RecordCommand(context_.map, [&] { RemapCells(context_.map, {pair}); })) context_.redraw();
}

void StampGesture::Press(const CanvasPoint& at) {
    last_.reset();
    pressed_ = true;
    dragging_ = false;
    pressedAt_ = QPointF(at.x, at.y);
    PaintToward(at);
}

void StampGesture::Move(const CanvasPoint& at) {
    if (pressed_ && !dragging_) {
        if (!MovedFar(pressedAt_, at, dragDistance_)) return;
        dragging_ = true;
    }
    PaintToward(at);
}

void StampGesture::PaintToward(const CanvasPoint& at) {
    const auto cell = CellUnderPointer(at);
    if (!stamp_ || !cell || cell == last_) return;
    const std::vector<CellPlace> path = last_ ? LineCells(*last_, *cell) : std::vector<CellPlace>{*cell};
    for (const CellPlace& place : path) {
        // The cell under the pointer is painted where a press there would
        // paint; the cells on the way to it where a press could.
        const bool allowed = place == *cell ? CellAt(at).has_value() : Paintable(place, at);
        if (place == last_ || !allowed) continue;
        context_.history.BeginStroke(context_.map);
        PaintAt(place, at.firstColumn, at.firstRow);
    }
    last_ = cell;
}

void StampGesture::EndStroke() {
    last_.reset();
    pressed_ = false;
    context_.history.EndStroke(context_.map);
}

void StampGesture::PaintAt(CellPlace place, int firstColumn, int firstRow) {
    Map& map = context_.map;
    PaintStamp(map, *stamp_, place);
    for (int row = 0; row < stamp_->Rows(); ++row)
        for (int column = 0; column < stamp_->Columns(); ++column) {
            const int c = place.column + column;
            const int r = place.row + row;
            if (map.Contains(c, r))
                context_.canvas.Show(context_.view.ShowCell(c, r, map.Cell(c, r), firstColumn, firstRow));
        }
    context_.state.MiniMapDirty = TrueFlag;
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
    const int left = std::min(from_.column, to_.column) - firstColumn;
    const int top = std::min(from_.row, to_.row) - firstRow;
    const int columns = std::abs(to_.column - from_.column) + 1;
    const int rows = std::abs(to_.row - from_.row) + 1;
    return QRect(left * TileSize, top * TileSize, columns * TileSize, rows * TileSize);
}

}  // namespace quelt
