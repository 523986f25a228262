#include "edit_history.h"

#include <algorithm>
#include <cstring>

namespace quelt {

namespace {

// A cell as one number: comparing two takes no branch, which keeps the
// scans fast on maps of random tiles.
uint64_t Key(const MapCell& cell) {
    return uint64_t{static_cast<uint16_t>(cell.TileX)} | uint64_t{static_cast<uint16_t>(cell.TileY)} << 16 |
           uint64_t{static_cast<uint16_t>(cell.Used)} << 32;
}

// Whole maps are scanned block by block where they can be: `memcmp` passes
// long stretches of equal cells far faster than a loop over cells. A cell's
// bytes are its three values, so equal bytes are equal cells.
constexpr std::size_t Block = 64;

bool SameCells(const MapCell* a, const MapCell* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(MapCell)) == 0;
}

// The end of the run of cells equal to *start, before `end`. Short runs end
// within a few cells; a long one goes on block by block, since when each
// cell of a block equals the one before it, all of them equal *start.
const MapCell* RunEnd(const MapCell* start, const MapCell* end) {
    const uint64_t key = Key(*start);
    const MapCell* const shortEnd = start + std::min<std::ptrdiff_t>(end - start, 32);
    const MapCell* at = start + 1;
    while (at < shortEnd && Key(*at) == key) ++at;
    if (at < shortEnd) return at;
    while (end - at >= static_cast<std::ptrdiff_t>(Block) && SameCells(at, at - 1, Block)) at += Block;
    while (at < end && Key(*at) == key) ++at;
    return at;
}

std::size_t RunEnd(const std::vector<MapCell>& cells, std::size_t start) {
    return static_cast<std::size_t>(RunEnd(cells.data() + start, cells.data() + cells.size()) - cells.data());
}

std::size_t ChangedCount(const std::vector<MapCell>& before, const std::vector<MapCell>& after) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); i += Block) {
        const std::size_t count = std::min(Block, before.size() - i);
        if (SameCells(&before[i], &after[i], count)) continue;
        for (std::size_t j = i; j < i + count; ++j) changed += Key(before[j]) != Key(after[j]);
    }
    return changed;
}

}  // namespace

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

bool EditHistory::RecordFill(Map& map, const std::vector<CellSpan>& spans, const MapCell& cell) {
    EndStroke(map);
    std::vector<MapCell>& cells = map.Cells();
    for (const CellSpan& span : spans)
        if (span.first > cells.size() || span.count > cells.size() - span.first) return false;
    // A span that touches the one before it, after or before it in storage
    // order, joins it, as a flood over whole rows finds them; the cells are
    // then read and written span by span of what was joined.
    static thread_local std::vector<CellSpan> joined;
    joined.clear();
    for (const CellSpan& span : spans) {
        if (span.count == 0) continue;
        CellSpan* last = joined.empty() ? nullptr : &joined.back();
        if (last && last->first + last->count == span.first) {
            last->count += span.count;
        } else if (last && span.first + span.count == last->first) {
            last->first = span.first;
            last->count += span.count;
        } else {
            joined.push_back(span);
        }
    }
    // The old cells are gathered in a buffer kept from one step to the next,
    // so that a step takes new memory only for what it keeps. The run being
    // gathered is kept aside until it ends, as it may go on into the next
    // span. Most spans hold one value only, so a span is first compared as
    // a whole, without a branch per cell.
    static thread_local PackedCells::Runs before;
    before.cells.clear();
    before.counts.clear();
    MapCell run;
    uint64_t key = 0;
    std::size_t count = 0;
    std::size_t total = 0;
    bool changed = false;
    const uint64_t fill = Key(cell);
    for (const CellSpan& span : joined) {
        MapCell* const first = cells.data() + span.first;
        MapCell* const end = first + span.count;
        total += span.count;
        uint64_t other = 0;
        for (const MapCell* at = first; at < end; ++at) other |= Key(*at) ^ key;
        if (count > 0 && other == 0) {
            count += span.count;
            changed |= key != fill;
        } else {
            for (const MapCell* at = first; at < end; ++at) {
                const uint64_t next = Key(*at);
                changed |= next != fill;
                if (count > 0 && next == key) {
                    ++count;
                    continue;
                }
                if (count > 0) {
                    before.cells.push_back(run);
                    before.counts.push_back(static_cast<uint32_t>(count));
                }
                run = *at;
                key = next;
                count = 1;
            }
        }
        std::fill(first, end, cell);
    }
    if (!changed) return false;
    before.cells.push_back(run);
    before.counts.push_back(static_cast<uint32_t>(count));
    Step step;
    step.before.runs = std::make_unique<PackedCells::Runs>(PackedCells::Runs{before.cells, before.counts, {}});
    step.after.runs =
        std::make_unique<PackedCells::Runs>(PackedCells::Runs{{cell}, {static_cast<uint32_t>(total)}, joined});
    Keep(std::move(step));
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
    Keep(std::move(step));
}

void EditHistory::Keep(Step step) {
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
    const std::size_t changed = ChangedCount(before, after);
    Step step;
    if (changed == 0) return step;
    // The two whole maps are the record where they take no more room than
    // the list of changed cells: once most of the map changed, or the maps
    // are made of long runs.
    const std::size_t budget = changed * sizeof(Change);
    step.before = Pack(before, budget);
    const std::size_t beforeBytes = SizeOf(step.before);
    if (!step.before.empty() && beforeBytes < budget) step.after = Pack(after, budget - beforeBytes);
    if (!step.after.empty()) return step;
    step.before = PackedCells{};
    step.changes.reserve(changed);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (Key(before[i]) != Key(after[i])) step.changes.push_back({static_cast<uint32_t>(i), before[i], after[i]});
    return step;
}

EditHistory::PackedCells EditHistory::Pack(const std::vector<MapCell>& cells, std::size_t budget) {
    PackedCells packed;
    const std::size_t asCells = sizeof(PackedCells::Runs) + cells.size() * sizeof(MapCell);
    const std::size_t room = std::min(budget, asCells);
    if (room < sizeof(PackedCells::Runs)) return packed;
    const std::size_t mostRuns = (room - sizeof(PackedCells::Runs)) / (sizeof(MapCell) + sizeof(uint32_t));
    // The runs are gathered in buffers kept from one step to the next, so
    // that a step takes new memory only for what it keeps.
    static thread_local PackedCells::Runs scratch;
    scratch.cells.clear();
    scratch.counts.clear();
    for (std::size_t i = 0, end = 0; i < cells.size() && scratch.cells.size() <= mostRuns; i = end) {
        end = RunEnd(cells, i);
        scratch.cells.push_back(cells[i]);
        scratch.counts.push_back(static_cast<uint32_t>(end - i));
    }
    if (scratch.cells.size() <= mostRuns)
        packed.runs = std::make_unique<PackedCells::Runs>(PackedCells::Runs{scratch.cells, scratch.counts, {}});
    else if (asCells <= budget) packed.runs = std::make_unique<PackedCells::Runs>(PackedCells::Runs{cells, {}, {}});
    return packed;
}

bool EditHistory::Unpack(const PackedCells& packed, std::vector<MapCell>& cells) {
    const PackedCells::Runs& in = *packed.runs;
    if (in.counts.empty()) {
        if (in.cells.size() != cells.size()) return false;
        std::copy(in.cells.begin(), in.cells.end(), cells.begin());
        return true;
    }
    std::size_t total = 0;
    for (uint32_t count : in.counts) total += count;
    if (total != cells.size()) return false;
    MapCell* out = cells.data();
    for (std::size_t r = 0; r < in.counts.size(); ++r) out = std::fill_n(out, in.counts[r], in.cells[r]);
    return true;
}

std::size_t EditHistory::SizeOf(const PackedCells& packed) {
    if (packed.empty()) return 0;
    return sizeof(PackedCells::Runs) + packed.runs->cells.capacity() * sizeof(MapCell) +
           packed.runs->counts.capacity() * sizeof(uint32_t) + packed.runs->spans.capacity() * sizeof(CellSpan);
}

std::size_t EditHistory::SizeOf(const Step& step) {
    return sizeof(Step) + step.changes.capacity() * sizeof(Change) + SizeOf(step.before) + SizeOf(step.after);
}

bool EditHistory::Apply(const Step& step, bool forward, Map& map) {
    std::vector<MapCell>& cells = map.Cells();
    if (!step.after.empty() && !step.after.runs->spans.empty()) return ApplySpans(step, forward, cells);
    if (!step.after.empty()) return Unpack(forward ? step.after : step.before, cells);
    for (const Change& change : step.changes)
        if (change.index >= cells.size()) return false;
    for (const Change& change : step.changes) cells[change.index] = forward ? change.after : change.before;
    return true;
}

bool EditHistory::ApplySpans(const Step& step, bool forward, std::vector<MapCell>& cells) {
    const PackedCells::Runs& in = *(forward ? step.after : step.before).runs;
    const std::vector<CellSpan>& spans = step.after.runs->spans;
    std::size_t total = 0;
    for (const CellSpan& span : spans) {
        if (span.first > cells.size() || span.count > cells.size() - span.first) return false;
        total += span.count;
    }
    std::size_t runTotal = 0;
    for (uint32_t count : in.counts) runTotal += count;
    if (runTotal != total) return false;
    // The runs are laid over the spans in order; a run may go on from one
    // span into the next.
    std::size_t run = 0;
    uint32_t left = in.counts.empty() ? 0 : in.counts[0];
    for (const CellSpan& span : spans) {
        MapCell* out = cells.data() + span.first;
        for (uint32_t todo = span.count; todo > 0;) {
            while (left == 0) left = in.counts[++run];
            const uint32_t n = std::min(todo, left);
            out = std::fill_n(out, n, in.cells[run]);
            todo -= n;
            left -= n;
        }
    }
    return true;
}

}  // namespace quelt
