#include "edit_history.h"

namespace quelt {

void EditHistory::BeginStroke(const Map& map) {
    if (inStroke_) return;
    strokeStart_ = map.Cells();  // reuses the buffer of the last stroke
    inStroke_ = true;
}

void EditHistory::EndStroke(const Map& map) {
    if (!inStroke_) return;
    inStroke_ = false;
    Record(strokeStart_, map.Cells());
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

bool EditHistory::RecordCells(Map& map, const std::function<std::vector<std::size_t>()>& edit) {
    EndStroke(map);
    commandStart_ = map.Cells();  // reuses the buffer of the last edit
    const std::vector<std::size_t> written = edit();
    const std::vector<MapCell>& after = map.Cells();
    if (after.size() != commandStart_.size()) {  // a new map: nothing to compare with, but a change
        Changed();
        return true;
    }
    std::vector<CellChange> changes;
    changes.reserve(written.size());
    for (const std::size_t index : written)
        if (index < after.size() && commandStart_[index] != after[index])
            changes.push_back({static_cast<uint32_t>(index), commandStart_[index], after[index]});
    if (changes.empty()) return false;
    Keep(StepOfChanges(commandStart_, after, std::move(changes)));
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
