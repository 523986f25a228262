#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/edit_steps.h"
#include "core/map.h"
#include "core/map_cell.h"

namespace quelt {

// Undo and redo for the map. A step (edit_steps.h) is one paint stroke
// (press to release), one command that changed the map (Clear, Fill, Load)
// or one flood. Each step keeps only what changed: the changed cells with
// their old and new values, or, where most of the map changed, the old and
// the new map packed, whichever is smaller; a flood its spans with their old
// cells. Steps that change nothing are not kept. The oldest steps go once
// more than `maxSteps` are kept or they hold more than `maxBytes`. The
// history writes the map only to undo and redo its steps.
class EditHistory {
public:
    static constexpr std::size_t DefaultMaxSteps = 1000;
    static constexpr std::size_t DefaultMaxBytes = std::size_t{64} << 20;

    explicit EditHistory(std::size_t maxSteps = DefaultMaxSteps, std::size_t maxBytes = DefaultMaxBytes)
        : maxSteps_(maxSteps),
          maxBytes_(maxBytes) {}

    // A paint stroke: the map as it was at the first paint is kept until the
    // stroke ends, and the step holds the cells that differ from it then,
    // however often the stroke crossed them. Beginning an open stroke does
    // nothing, so every paint may begin one.
    void BeginStroke(const Map& map);
    void EndStroke(const Map& map);
    bool InStroke() const { return inStroke_; }

    // Runs a command that may change the map and keeps what it changed as one
    // step. An open stroke ends first. Returns whether the map changed.
    bool RecordCommand(Map& map, const std::function<void()>& command);

    // Runs `fill`, an edit that writes the map itself and returns the step
    // that takes its write back (nothing where it changed no cell), and
    // keeps that step: a flood, whose region is known before it is written,
    // so that the rest of the map is never copied or compared. An open
    // stroke ends first. Returns whether the map changed.
    bool RecordFill(Map& map, const std::function<std::optional<FillStep>()>& fill);

    // Runs `edit`, an edit that writes the map itself and returns the
    // indices of the cells it wrote (each once, in any order), and keeps
    // those among them whose value changed as one step: an edit that knows
    // where it wrote, so that the map is copied but never compared or packed
    // whole. An open stroke ends first. Returns whether the map changed.
    bool RecordCells(Map& map, const std::function<std::vector<std::size_t>()>& edit);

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
    void Record(const std::vector<MapCell>& before, const std::vector<MapCell>& after);
    void Keep(EditStep step);
    bool Move(std::deque<EditStep>& from, std::deque<EditStep>& to, bool forward, Map& map);
    void Changed();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::deque<EditStep> undo_;
    std::deque<EditStep> redo_;
    std::size_t bytes_ = 0;
    std::vector<MapCell> strokeStart_;   // the map when the open stroke began
    std::vector<MapCell> commandStart_;  // the map before RecordCells' edit
    bool inStroke_ = false;
    std::uint64_t changes_ = 0;
    std::function<void()> onChange_;
};

}  // namespace quelt
