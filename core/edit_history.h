#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/cell_span.h"
#include "core/map.h"
#include "core/map_cell.h"

namespace quelt {

// Undo and redo for the map. A step is one paint stroke (press to release)
// or one command that changed the map (Clear, Fill, Load). Each step keeps
// only what changed: the changed cells with their old and new values, or,
// where most of the map changed, the old and the new map as runs of equal
// cells, whichever is smaller. Steps that change nothing are not kept. The
// oldest steps go once more than `maxSteps` are kept or they hold more than
// `maxBytes`.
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

    // Writes `cell` into every cell of `spans` (disjoint, on the map, in any
    // order) and keeps what changed as one step, as RecordCommand would: a
    // flood whose region is known before it is written. The step keeps the
    // spans, the old cells in them as runs and `cell`; the rest of the map is
    // never copied or compared. Returns whether the map changed. Spans that
    // do not lie on the map change nothing.
    bool RecordFill(Map& map, const std::vector<CellSpan>& spans, const MapCell& cell);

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
    struct Change {
        uint32_t index;  // c + r * columns
        MapCell before;
        MapCell after;
    };
    // A whole map kept compact: runs of equal cells (`cells[i]` repeated
    // `counts[i]` times), or the cells as they are (`counts` empty) where
    // runs would take more room, as on a map of random tiles. Held behind a
    // pointer so that the many steps of a few cells stay small.
    struct PackedCells {
        struct Runs {
            std::vector<MapCell> cells;
            std::vector<uint32_t> counts;
            // In the `after` of a fill of spans: where the cells of both
            // `before` and `after` lie, one span after the other. Kept here,
            // not in Step, so that the many steps of a few cells stay small.
            std::vector<CellSpan> spans;
        };
        std::unique_ptr<Runs> runs;
        bool empty() const { return !runs; }
    };
    // Either `changes`; or, for a change of most of the map, `before` and
    // `after` as whole maps; or, for a fill of spans, `before` and `after`
    // as the cells of the spans that `after` names.
    struct Step {
        std::vector<Change> changes;
        PackedCells before;
        PackedCells after;
    };

    void Record(const std::vector<MapCell>& before, const std::vector<MapCell>& after);
    void Keep(Step step);
    static bool ApplySpans(const Step& step, bool forward, std::vector<MapCell>& cells);
    static Step Difference(const std::vector<MapCell>& before, const std::vector<MapCell>& after);
    // `cells` packed, or nothing where that takes more than `budget` bytes.
    static PackedCells Pack(const std::vector<MapCell>& cells, std::size_t budget);
    static std::size_t SizeOf(const PackedCells& packed);
    static std::size_t SizeOf(const Step& step);
    static bool Unpack(const PackedCells& packed, std::vector<MapCell>& cells);
    static bool Apply(const Step& step, bool forward, Map& map);
    bool Move(std::deque<Step>& from, std::deque<Step>& to, bool forward, Map& map);
    void Changed();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::size_t bytes_ = 0;
    std::vector<MapCell> strokeStart_;  // the map when the open stroke began
    bool inStroke_ = false;
    std::uint64_t changes_ = 0;
    std::function<void()> onChange_;
};

}  // namespace quelt
