#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/cell_span.h"
#include "core/map_cell.h"
#include "core/step_encoding.h"

namespace quelt {

// The kinds of step the undo history keeps. Each takes its change back
// (Undo) and puts it back (Redo) on the map's cells, to the exact values, and
// says how much memory it holds outside its own object (Bytes). Undo and
// Redo return false, writing nothing, when the cells are not those of a map
// of the step's size.

// The changed cells, each with its old and new value: a stroke, or a
// command that changed a few cells.
class CellsStep {
public:
    explicit CellsStep(std::vector<CellChange> changes) : changes_(std::move(changes)) {}

    bool Undo(std::vector<MapCell>& cells) const { return Write(cells, false); }
    bool Redo(std::vector<MapCell>& cells) const { return Write(cells, true); }
    std::size_t Bytes() const { return changes_.capacity() * sizeof(CellChange); }

private:
    bool Write(std::vector<MapCell>& cells, bool after) const;

    std::vector<CellChange> changes_;
};

// The old and the new map, each packed: a command that changed most of the
// map. Both are held behind pointers so that the many steps of a few cells,
// which share the history's list with these, stay small.
class WholeMapStep {
public:
    WholeMapStep(PackedCells before, PackedCells after)
        : before_(std::make_unique<PackedCells>(std::move(before))),
          after_(std::make_unique<PackedCells>(std::move(after))) {}

    bool Undo(std::vector<MapCell>& cells) const { return UnpackCells(*before_, cells); }
    bool Redo(std::vector<MapCell>& cells) const { return UnpackCells(*after_, cells); }
    std::size_t Bytes() const { return PackedBytes(*before_) + PackedBytes(*after_); }

private:
    std::unique_ptr<PackedCells> before_;
    std::unique_ptr<PackedCells> after_;
};

// One cell written into spans of the map, as a flood writes its region: the
// spans, the cells they held as runs laid over them in order, and the cell.
// The rest of the map is not kept. Held behind a pointer, as WholeMapStep.
class FillStep {
public:
    // `spans` as JoinSpans leaves them; `before` holds as many cells.
    FillStep(std::vector<CellSpan> spans, CellRuns before, const MapCell& after);

    bool Undo(std::vector<MapCell>& cells) const;
    bool Redo(std::vector<MapCell>& cells) const;
    std::size_t Bytes() const;

private:
    struct Held {
        std::vector<CellSpan> spans;
        CellRuns before;
        MapCell after;
    };
    std::unique_ptr<Held> held_;
};

// One step of the history, of whichever kind.
class EditStep {
public:
    EditStep(CellsStep step) : kind_(std::move(step)) {}
    EditStep(WholeMapStep step) : kind_(std::move(step)) {}
    EditStep(FillStep step) : kind_(std::move(step)) {}

    bool Undo(std::vector<MapCell>& cells) const {
        return std::visit([&](const auto& kind) { return kind.Undo(cells); }, kind_);
    }
    bool Redo(std::vector<MapCell>& cells) const {
        return std::visit([&](const auto& kind) { return kind.Redo(cells); }, kind_);
    }
    // The memory the step takes, its own object included.
    std::size_t Bytes() const {
        return sizeof(EditStep) + std::visit([](const auto& kind) { return kind.Bytes(); }, kind_);
    }

private:
    std::variant<CellsStep, WholeMapStep, FillStep> kind_;
};

// The step from `before` to `after`, two states of one map of the same size:
// both maps packed where that takes no more room than the list of changed
// cells (once most of the map changed, or the maps are long runs), else
// that list. Nothing where no cell changed.
std::optional<EditStep> StepBetween(const std::vector<MapCell>& before, const std::vector<MapCell>& after);
// The same where `changed` cells are known to differ (not 0).
EditStep StepBetween(const std::vector<MapCell>& before, const std::vector<MapCell>& after, std::size_t changed);
// The same where the changed cells are known (`changes`, not empty, in any
// order, each index within `after`): `after` is the map they were written
// into. The map before them is laid out in `scratch` only where they are
// many (then it is packed as fast as `after`); otherwise it is read from
// `after` and the changes. `changes` may come back sorted; a step that keeps
// the list keeps a copy of its own size, so the caller's room is reused.
EditStep StepOfChanges(const std::vector<MapCell>& after, std::vector<CellChange>& changes,
                       std::vector<MapCell>& scratch);
// Both maps packed, when that takes less than `budget` bytes; else nothing.
std::optional<EditStep> PackedStepWithin(const std::vector<MapCell>& before, const std::vector<MapCell>& after,
                                         std::size_t budget);

}  // namespace quelt
