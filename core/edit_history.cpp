#include "edit_history.h"

namespace quelt {

void EditHistory::PaintStroke(Map& map, const CellPatch& patch) {
    std::vector<MapCell>& cells = map.Cells();
    if (!inStroke_) {
        // Reuses the room of the last stroke.
        strokeBefore_.Clear();
        inStroke_ = true;
    }
    for (const PatchCell& written : patch.Cells()) {
        if (written.index >= cells.size()) continue;
        MapCell& cell = cells[written.index];
        if (!strokeBefore_.Find(written.index)) strokeBefore_.Set(written.index, cell);
        cell = written.cell;
    }
}

void EditHistory::EndStroke(const Map& map) {
    if (!inStroke_) return;
    inStroke_ = false;
    const std::vector<MapCell>& after = map.Cells();
    std::vector<CellChange>& changes = stepChanges_;
    changes.clear();
    for (const PatchCell& before : strokeBefore_.Cells())
        if (before.index < after.size() && before.cell != after[before.index]) {
            CellChange& change = changes.emplace_back();
            change.index = static_cast<uint32_t>(before.index);
            change.before = before.cell;
            change.after = after[before.index];
        }
    strokeBefore_.Clear();
    KeepChanges(after, changes);
}

bool EditHistory::Commit(Map& map, const CellPatch& patch) {
    EndStroke(map);
    std::vector<MapCell>& cells = map.Cells();
    if (patch.Size() >= cells.size() / 16) return CommitMany(map, patch);
    std::vector<CellChange>& changes = stepChanges_;
    changes.clear();
    changes.reserve(patch.Size());
    for (const PatchCell& written : patch.Cells()) {
        if (written.index >= cells.size()) continue;
        MapCell& cell = cells[written.index];
        if (cell == written.cell) continue;
        // Each field is written in place: a change built aside and copied in
        // is read back whole before its parts have landed, which stalls.
        CellChange& change = changes.emplace_back();
        change.index = static_cast<uint32_t>(written.index);
        change.before = cell;
        change.after = written.cell;
        cell = written.cell;
    }
    if (changes.empty()) return false;
    KeepChanges(cells, changes);
    return true;
}

// A patch of much of the map: the old map is laid out once and the patch
// written over the map with no list of its changes, and the two maps are
// packed as any step of many cells is.
bool EditHistory::CommitMany(Map& map, const CellPatch& patch) {
    std::vector<MapCell>& cells = map.Cells();
    scratch_.assign(cells.begin(), cells.end());
    std::size_t changed = 0;
    for (const PatchCell& written : patch.Cells()) {
        if (written.index >= cells.size()) continue;
        MapCell& cell = cells[written.index];
        changed += cell != written.cell;
        cell = written.cell;
    }
    if (changed == 0) return false;
    Keep(StepBetween(scratch_, cells, changed));
    return true;
}

void EditHistory::KeepChanges(const std::vector<MapCell>& after, std::vector<CellChange>& changes) {
    if (!changes.empty()) Keep(StepOfChanges(after, changes, scratch_));
}

bool EditHistory::RecordCommand(Map& map, const std::function<void()>& command) {
    EndStroke(map);
    const std::vector<MapCell> before = map.Cells();
    command();
    if (before == map.Cells()) return false;
    Record(before, map.Cells());
    return true;
}

bool EditHistory::RecordFill(Map& map, const std::function<std::optional<FillStep>()>& fill) {
    EndStroke(map);
    std::optional<FillStep> step = fill();
    if (!step) return false;
    Keep(std::move(*step));
    return true;
}

bool EditHistory::Undo(Map& map) {
    EndStroke(map);
    return Move(undo_, redo_, false, map);
}

bool EditHistory::Redo(Map& map) {
    EndStroke(map);
    return Move(redo_, undo_, true, map);
}

bool EditHistory::Move(std::deque<EditStep>& from, std::deque<EditStep>& to, bool forward, Map& map) {
    if (from.empty()) return false;
    const EditStep& step = from.back();
    if (!(forward ? step.Redo(map.Cells()) : step.Undo(map.Cells()))) {
        // The map no longer has the size the steps were taken on.
        undo_.clear();
        redo_.clear();
        bytes_ = 0;
        return false;
    }
    to.push_back(std::move(from.back()));
    from.pop_back();
    Changed();
    return true;
}

void EditHistory::Record(const std::vector<MapCell>& before, const std::vector<MapCell>& after) {
    if (before.size() != after.size()) {  // a new map: nothing to compare with, but a change
        Changed();
        return;
    }
    std::optional<EditStep> step = StepBetween(before, after);
    if (step) Keep(std::move(*step));
}

void EditHistory::Keep(EditStep step) {
    // A new edit makes the steps taken back unreachable.
    for (const EditStep& dropped : redo_) bytes_ -= dropped.Bytes();
    redo_.clear();
    bytes_ += step.Bytes();
    undo_.push_back(std::move(step));
    while (!undo_.empty() && (undo_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= undo_.front().Bytes();
        undo_.pop_front();
    }
    Changed();
}

void EditHistory::Changed() {
    ++changes_;
    if (onChange_) onChange_();
}

}  // namespace quelt
