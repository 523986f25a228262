/*
 * Turns presses, moves and releases of the pointer into terrain painting on the map. The brush
 * supplies the set and colour and collects the cells that could not be matched. A stroke writes to
 * the map step by step, a shape paints a copy of the map until its release, and a flood does all
 * its work in the press. Writes to the map go through the history, and the changed cells are then
 * drawn one by one, or the whole view after a flood.
 */
#include "terrain_gestures.h"

#include <algorithm>

#include "core/geometry.h"

namespace quelt {

void TerrainBrush::SetSets(std::vector<TerrainSet> sets, std::string problem) {
    tileset_ = nullptr;
    ownSets_ = std::move(sets);
    Reset(std::move(problem));
}

void TerrainBrush::SetTileset(const Tileset& tileset) {
    tileset_ = &tileset;
    ownSets_.clear();
    Reset(tileset.TerrainProblem());
}

void TerrainBrush::Reset(std::string problem) {
    problem_ = std::move(problem);
    set_ = 0;
    // Colours count from 1. This reads Sets(), so tileset_ and ownSets_ must be assigned before
    // Reset runs.
    colour_ = Sets().empty() ? NoTerrain : TerrainColour{1};
    unmatched_.clear();
}

void TerrainBrush::ChooseFrom(const MapCell& cell, int x, int y, int tileSize) {
    if (!Usable()) return;
    const std::vector<TerrainSet>& sets = Sets();
    const std::size_t count = sets.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Tries the current set first, then the others with wrap-around: from set 1 of three the
        // order is 1, 2, 0. A tile found in several sets so keeps the current one where it can.
        const std::size_t set = (static_cast<std::size_t>(set_) + i) % count;
        if (const auto colour = TerrainOfPick(sets[set], cell, x, y, tileSize)) {
            set_ = static_cast<int>(set);
            colour_ = *colour;
            return;
        }
    }
}

void TerrainBrush::AddStep(const TerrainChange& change) {
    const auto in = [](const std::vector<CellPlace>& cells, CellPlace cell) {
        return std::find(cells.begin(), cells.end(), cell) != cells.end();
    };
    // Matched cells leave the list before the new unmatched ones join it, so a cell in both lists
    // stays outlined.
    if (!unmatched_.empty() && !change.changed.empty())
        unmatched_.erase(std::remove_if(unmatched_.begin(), unmatched_.end(),
                                        [&](CellPlace cell) { return in(change.changed, cell); }),
                         unmatched_.end());
    for (const CellPlace& cell : change.unmatched)
        if (!in(unmatched_, cell)) unmatched_.push_back(cell);
}

void TerrainGesture::ShowCells(const std::vector<CellPlace>& cells, const Map& map, int firstColumn, int firstRow) {
    for (const CellPlace& cell : cells)
        context_.canvas.Show(
            context_.view.ShowCell(cell.column, cell.row, map.Cell(cell.column, cell.row), firstColumn, firstRow));
}

// With last_ empty, Move takes the pressed cell as the start of a path and paints it alone.
void TerrainStrokeGesture::Press(const CanvasPoint& at) {
    brush_.SetUnmatched({});
    painter_.reset();
    last_.reset();
    Move(at);
}

void TerrainStrokeGesture::Move(const CanvasPoint& at) {
    const TerrainSet* set = brush_.Set();
    const auto cell = CellAt(at);
    if (!set || !cell) {
        // Off the canvas the path is not followed: coming back elsewhere
        // starts it anew instead of painting a line across the map.
        last_.reset();
        return;
    }
    // Moves within one cell end here. After a break in the path last_ is empty, so even the same
    // cell is painted again.
    if (cell == last_) return;
    std::vector<CellPlace> cells = last_ ? LineCells(*last_, *cell) : std::vector<CellPlace>{*cell};
    // The line begins with the cell that the previous step painted, so that one is dropped: from
    // column 2 to column 5 along a row, only 3, 4 and 5 are painted.
    if (last_) cells.erase(cells.begin());
    last_ = cell;
    // A drag that goes on after an undo ended its stroke starts a new one.
    if (!painter_) painter_.emplace(*set, brush_.Colour());
    context_.history.BeginStroke(context_.map);
    const TerrainChange change = painter_->PaintCells(context_.map, cells);
    brush_.AddStep(change);
    ShowCells(change.changed, context_.map, at.firstColumn, at.firstRow);
    if (!change.changed.empty()) context_.state.MiniMapDirty = TrueFlag;
}

// Release ends here too: the stroke is closed in the history and what it painted stays, as nothing
// here puts the map back.
void TerrainStrokeGesture::Cancel() {
    painter_.reset();
    last_.reset();
    context_.history.EndStroke(context_.map);
}

void TerrainShapeGesture::Press(const CanvasPoint& at) {
    brush_.SetUnmatched({});
    const auto cell = CellAt(at);
    // A press that misses the map's cells, or comes without a set, leaves active_ unset, and the
    // other methods then do nothing.
    if (!cell || !brush_.Set()) return;
    active_ = true;
    from_ = to_ = *cell;
    firstColumn_ = at.firstColumn;
    firstRow_ = at.firstRow;
    // The map is copied once per press. Later previews restore only the cells they changed, so the
    // copy matches elsewhere only while the map itself stays unchanged.
    preview_ = context_.map;
    changed_.clear();
    ShowPreview();
}

void TerrainShapeGesture::Move(const CanvasPoint& at) {
    if (!active_) return;
    const auto cell = CellToward(at);
    if (!cell || *cell == to_) return;
    to_ = *cell;
    ShowPreview();
}

// The preview is painted afresh from the map each time, as the release will
// paint it, so what the canvas shows is what the map will hold.
void TerrainShapeGesture::ShowPreview() {
    const Map& map = context_.map;
    const std::vector<CellPlace> before = std::move(changed_);
    // Takes the previous shape out of the copy before the new one is painted; without this a shape
    // that shrinks would leave its old tiles behind.
    for (const CellPlace& cell : before) preview_.Cell(cell.column, cell.row) = map.Cell(cell.column, cell.row);
    TerrainPainter painter(*brush_.Set(), brush_.Colour());
    TerrainChange change = painter.PaintCells(preview_, Cells(from_, to_));
    changed_ = std::move(change.changed);
    brush_.SetUnmatched(std::move(change.unmatched));
    // Cells that the shape no longer changes show the map again.
    ShowCells(before, preview_, firstColumn_, firstRow_);
    ShowCells(changed_, preview_, firstColumn_, firstRow_);
}

void TerrainShapeGesture::Release(const CanvasPoint& at) {
    if (!active_) return;
    // Brings to_ up to the release point. This has to come before active_ is cleared, since Move
    // returns at once without it.
    Move(at);
    active_ = false;
    const TerrainSet& set = *brush_.Set();
    const std::vector<CellPlace> cells = Cells(from_, to_);
    TerrainChange change;
    // The change is filled inside the command and used after it, for the outlines and the canvas.
    context_.history.RecordCommand(context_.map, [&] {
        TerrainPainter painter(set, brush_.Colour());
        change = painter.PaintCells(context_.map, cells);
    });
    brush_.SetUnmatched(std::move(change.unmatched));
    ShowCells(change.changed, context_.map, firstColumn_, firstRow_);
    if (!change.changed.empty()) context_.state.MiniMapDirty = TrueFlag;
    changed_.clear();
    preview_ = Map();
}

// The map was not written during the drag, so drawing the preview's cells from the map again is
// enough to take the shape off the canvas.
void TerrainShapeGesture::Cancel() {
    if (!active_) return;
    active_ = false;
    ShowCells(changed_, context_.map, firstColumn_, firstRow_);
    changed_.clear();
    preview_ = Map();
    brush_.SetUnmatched({});
}

// Keeps the new view position for later previews as well, since Move does not update it.
void TerrainShapeGesture::Redraw(int firstColumn, int firstRow) {
    if (!active_) return;
    firstColumn_ = firstColumn;
    firstRow_ = firstRow;
    ShowCells(changed_, preview_, firstColumn_, firstRow_);
}

void TerrainFloodGesture::Press(const CanvasPoint& at) {
    brush_.SetUnmatched({});
    const TerrainSet* set = brush_.Set();
    const auto cell = CellAt(at);
    if (!set || !cell) return;
    TerrainChange change;
    // The flood knows the cells it changed: the history keeps those alone.
    context_.history.RecordCells(context_.map, [&] {
        change = FloodTerrain(context_.map, *set, brush_.Colour(), *cell);
        std::vector<std::size_t> written;
        written.reserve(change.changed.size());
        // Cells are reported to the history as row-by-row indices: in a map 100 columns wide,
        // column 3 of row 2 is 203.
        const std::size_t columns = static_cast<std::size_t>(context_.map.Columns());
        for (const CellPlace& place : change.changed)
            written.push_back(static_cast<std::size_t>(place.column) + static_cast<std::size_t>(place.row) * columns);
        return written;
    });
    brush_.SetUnmatched(std::move(change.unmatched));
    // A flood may change any part of the map: the view is drawn anew.
    if (!change.changed.empty()) context_.redraw();
}

// Changes neither map nor brush itself; the cell and the pointer's place go to the callback, if
// one is set.
void TerrainPickGesture::Press(const CanvasPoint& at) {
    const auto cell = CellAt(at);
    if (cell && pick_) pick_(context_.map.Cell(cell->column, cell->row), at);
}

}  // namespace quelt
