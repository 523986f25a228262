/*
 * Builds the undo history's steps and writes them back to the map. A step made from two maps, or
 * from a list of changes, is held in the smaller of two forms: both maps packed, or the changed
 * cells. The list's size is the byte budget that packing must keep within, and the old map is
 * packed first so that the new one gets what is left. A flood skips that choice and keeps its
 * spans.
 */
#include "edit_steps.h"

#include <algorithm>

namespace quelt {

bool CellsStep::Write(std::vector<MapCell>& cells, bool after) const {
    // Every index is checked before the first write, so a map of the wrong size is left untouched.
    for (const CellChange& change : changes_)
        if (change.index >= cells.size()) return false;
    for (const CellChange& change : changes_) cells[change.index] = after ? change.after : change.before;
    return true;
}

FillStep::FillStep(std::vector<CellSpan> spans, CellRuns before, const MapCell& after) {
    // The spans come as a flood found them, in a list that grew: a kept
    // step holds no spare room.
    spans.shrink_to_fit();
    held_ = std::make_unique<Held>(Held{std::move(spans), std::move(before), after});
}

bool FillStep::Undo(std::vector<MapCell>& cells) const { return WriteRuns(held_->before, held_->spans, cells); }

bool FillStep::Redo(std::vector<MapCell>& cells) const {
    // Checked before any span is filled, for the same all-or-nothing result.
    if (!SpansFit(held_->spans, cells.size())) return false;
    for (const CellSpan& span : held_->spans) std::fill_n(cells.begin() + span.first, span.count, held_->after);
    return true;
}

std::size_t FillStep::Bytes() const {
    // Counts capacity rather than size, since that is the memory really held, and Held itself
    // because it lies outside the step object.
    return sizeof(Held) + held_->spans.capacity() * sizeof(CellSpan) + held_->before.Bytes();
}

std::optional<EditStep> StepBetween(const std::vector<MapCell>& before, const std::vector<MapCell>& after) {
    const std::size_t changed = CountChangedCells(before, after);
    if (changed == 0) return std::nullopt;
    return StepBetween(before, after, changed);
}

EditStep StepBetween(const std::vector<MapCell>& before, const std::vector<MapCell>& after, std::size_t changed) {
    // The budget is what the list of changes would take.
    std::optional<EditStep> packed = PackedStepWithin(before, after, changed * sizeof(CellChange));
    if (packed) return std::move(*packed);
    return EditStep(CellsStep(ChangedCells(before, after, changed)));
}

EditStep StepOfChanges(const std::vector<MapCell>& after, std::vector<CellChange>& changes,
                       std::vector<MapCell>& scratch) {
    // Copies the list instead of moving it, so the caller's vector keeps its room and the step
    // holds none to spare.
    const auto kept = [&] { return EditStep(CellsStep(std::vector<CellChange>(changes.begin(), changes.end()))); };
    const auto byIndex = [](const CellChange& a, const CellChange& b) { return a.index < b.index; };
    // A patch mostly comes in storage order already.
    if (!std::is_sorted(changes.begin(), changes.end(), byIndex)) std::sort(changes.begin(), changes.end(), byIndex);
    const std::size_t budget = changes.size() * sizeof(CellChange);
    // Where many cells changed, the old map is laid out once and packed as
    // the new one is, which is faster than packing it between the changes.
    if (changes.size() >= after.size() / 16) {
        scratch.assign(after.begin(), after.end());
        // `scratch` starts as the new map, and putting the old values back over it gives the map
        // before the step.
        for (const CellChange& change : changes) scratch[change.index] = change.before;
        std::optional<EditStep> packed = PackedStepWithin(scratch, after, budget);
        if (packed) return std::move(*packed);
        return kept();
    }
    std::optional<PackedCells> packedBefore = PackCellsBefore(after, changes, budget);
    if (packedBefore) {
        const std::size_t beforeBytes = PackedBytes(*packedBefore);
        std::optional<PackedCells> packedAfter =
            beforeBytes < budget ? PackCells(after, budget - beforeBytes) : std::nullopt;
        if (packedAfter) return EditStep(WholeMapStep(std::move(*packedBefore), std::move(*packedAfter)));
    }
    return kept();
}

std::optional<EditStep> PackedStepWithin(const std::vector<MapCell>& before, const std::vector<MapCell>& after,
                                         std::size_t budget) {
    std::optional<PackedCells> packedBefore = PackCells(before, budget);
    if (packedBefore) {
        const std::size_t beforeBytes = PackedBytes(*packedBefore);
        std::optional<PackedCells> packedAfter =
            beforeBytes < budget ? PackCells(after, budget - beforeBytes) : std::nullopt;
        if (packedAfter) return EditStep(WholeMapStep(std::move(*packedBefore), std::move(*packedAfter)));
    }
    // Either map going over the budget ends here, and the caller falls back to the list of
    // changes.
    return std::nullopt;
}

}  // namespace quelt
