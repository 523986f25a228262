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

bool EditHistory::Undo(Map& map) {
    EndStroke(map);
    return Move(undo_, redo_, false, map);
}

bool EditHistory::Redo(Map& map) {
    EndStroke(map);
    return Move(redo_, undo_, true, map);
}

bool EditHistory::Move(std::deque<Step>& from, std::deque<Step>& to, bool forward, Map& map) {
    if (from.empty()) return false;
    if (!Apply(from.back(), forward, map)) {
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
    Step step = Difference(before, after);
    if (step.changes.empty() && step.after.empty()) return;

    // A new edit makes the steps taken back unreachable.
    for (const Step& dropped : redo_) bytes_ -= SizeOf(dropped);
    redo_.clear();
    bytes_ += SizeOf(step);
    undo_.push_back(std::move(step));
    while (!undo_.empty() && (undo_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= SizeOf(undo_.front());
        undo_.pop_front();
    }
    Changed();
}

void EditHistory::Changed() {
    ++changes_;
    if (onChange_) onChange_();
}

EditHistory::Step EditHistory::Difference(const std::vector<MapCell>& before, const std::vector<MapCell>& after) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    Step step;
    if (changed == 0) return step;
    // Two whole maps are the smaller record once enough cells changed.
    if (changed * sizeof(Change) >= 2 * before.size() * sizeof(MapCell)) {
        step.before = before;
        step.after = after;
        return step;
    }
    step.changes.reserve(changed);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) step.changes.push_back({static_cast<uint32_t>(i), before[i], after[i]});
    return step;
}

std::size_t EditHistory::SizeOf(const Step& step) {
    return sizeof(Step) + step.changes.capacity() * sizeof(Change) +
           (step.before.capacity() + step.after.capacity()) * sizeof(MapCell);
}

bool EditHistory::Apply(const Step& step, bool forward, Map& map) {
    std::vector<MapCell>& cells = map.Cells();
    if (!step.after.empty()) {
        if (cells.size() != step.after.size()) return false;
        cells = forward ? step.after : step.before;
        return true;
    }
    for (const Change& change : step.changes)
        if (change.index >= cells.size()) return false;
    for (const Change& change : step.changes) cells[change.index] = forward ? change.after : change.before;
    return true;
}

}  // namespace quelt
