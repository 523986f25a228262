#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/cell_patch.h"
#include "core/edit_steps.h"
#include "core/map.h"
#include "core/map_cell.h"

namespace quelt {

// Undo and redo for the map. A step (edit_steps.h) is one paint stroke
// (press to release), one patch a gesture wrote (a line, a rectangle, a
// terrain flood), one command that changed the map (Clear, Fill, Load) or one
// flood. Each step keeps only what changed: the changed cells with their old
// and new values, or, where most of the map changed, the old and the new map
// packed, whichever is smaller; a flood its spans with their old cells.
// Steps that change nothing are not kept. The oldest steps go once
// more than `maxSteps` are kept or they hold more than `maxBytes`. The
// history writes the map only to undo and redo its steps.
class EditHistory {
public:
    static constexpr std::size_t DefaultMaxSteps = 1000;
    static constexpr std::size_t DefaultMaxBytes = std::size_t{64} << 20;

    explicit EditHistory(std::size_t maxSteps = DefaultMaxSteps, std::size_t maxBytes = DefaultMaxBytes)
        : maxSteps_(maxSteps),
          maxBytes_(maxBytes) {}

    // A paint stroke, whose patch grows move by move: each call writes
    // `patch` into the map, and the open step keeps the value each cell had
    // before the stroke first wrote it. EndStroke keeps the cells that then
    // differ from those values as one step, however often the stroke crossed
    // them. The first paint opens the stroke, so every paint may be one.
    void PaintStroke(Map& map, const CellPatch& patch);
    void EndStroke(const Map& map);
    bool InStroke() const { return inStroke_; }

    // Writes `patch` into the map and keeps the cells whose value it changed
    // as one step: a gesture's whole patch (a line, a rectangle, a terrain
    // flood), so that the map is never copied or compared whole. An open
    // stroke ends first. Returns whether the map changed.
    bool Commit(Map& map, const CellPatch& patch);

    // Runs a command that may change the map and keeps what it changed as one
    // step. An open stroke ends first. Returns whether the map changed.
    bool RecordCommand(Map& map, const std::function<void()>& command);

    // Runs `fill`, an edit that writes the map itself and returns the step
    // that takes its write back (nothing where it changed no cell), and
    // keeps that step: a flood, whose region is known before it is written,
    // so that the rest of the map is never copied or compared. An open
    // stroke ends first. Returns whether the map changed.
    bool RecordFill(Map& map, const std::function<std::optional<FillStep>()>& fill);

    // Each ends an open stroke first, then takes back (puts back) the newest
    // step, cell values exactly as they were. False when there is none.
    bool Undo(Map& map);
    bool Redo(Map& map);

    // Counts the changes of the map that went through the history: every
    // step recorded, every undo and every redo. An open stroke counts once,
    // when it ends. `onChange`, when set, runs after each count.
    std::uint64_t ChangeCount() const { return changes_; }
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size(); }
    // Memory the kept steps take, their bookkeeping included.
    std::size_t Bytes() const { return bytes_; }

private:
    bool CommitMany(Map& map, const CellPatch& patch);
    void Record(const std::vector<MapCell>& before, const std::vector<MapCell>& after);
    // Keeps `changes` (not in any order) over the map as `after` holds it.
    void KeepChanges(const std::vector<MapCell>& after, std::vector<CellChange>& changes);
    void Keep(EditStep step);
    bool Move(std::deque<EditStep>& from, std::deque<EditStep>& to, bool forward, Map& map);
    void Changed();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::deque<EditStep> undo_;
    std::deque<EditStep> redo_;
    std::size_t bytes_ = 0;
    CellPatch strokeBefore_;               // the open stroke's cells, each with its value before the stroke
    std::vector<MapCell> scratch_;         // the map before a step of many cells, while it is packed
    std::vector<CellChange> stepChanges_;  // the cells a step changes, while it is made
    bool inStroke_ = false;
    std::uint64_t changes_ = 0;
    std::function<void()> onChange_;
};

}  // namespace quelt
