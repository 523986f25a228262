#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/map.h"
#include "core/map_cell.h"

namespace quelt {

// One cell an edit writes: its index in Map::Cells() and its new value.
struct PatchCell {
    std::size_t index = 0;
    MapCell cell;
};

// The cells an edit will write, each once, with their new values, in the
// order they were first set. A gesture builds its patch before the map is
// touched, so the preview shows exactly what the release commits, and the
// history keeps exactly the cells the patch holds.
class CellPatch {
public:
    CellPatch() = default;
    // A patch for a map of `mapCells` cells; lookups are then one index.
    explicit CellPatch(std::size_t mapCells) : slotOf_(mapCells, NoSlot) {}

    // Sets (or sets again) the new value of cell `index`.
    void Set(std::size_t index, const MapCell& cell) {
        if (index >= slotOf_.size()) slotOf_.resize(index + 1, NoSlot);
        std::uint32_t& slot = slotOf_[index];
        if (slot == NoSlot) {
            slot = static_cast<std::uint32_t>(cells_.size());
            // Each field is written in place: a cell built aside and copied in
            // is read back whole before its parts have landed, which stalls.
            PatchCell& added = cells_.emplace_back();
            added.index = index;
            added.cell = cell;
        } else {
            cells_[slot].cell = cell;
        }
    }

    // Adds cell `index`, which the patch does not hold yet and has room for
    // (Room()), with its new value: Set without its checks, for a solver
    // that writes each cell once.
    void Add(std::size_t index, const MapCell& cell) {
        slotOf_[index] = static_cast<std::uint32_t>(cells_.size());
        PatchCell& added = cells_.emplace_back();
        added.index = index;
        added.cell = cell;
    }

    // The new value of cell `index`, or null when the patch leaves it.
    const MapCell* Find(std::size_t index) const {
        const std::size_t at = PlaceOf(index);
        return at == None ? nullptr : &cells_[at].cell;
    }
    // Where cell `index` stands in Cells(), or None when the patch leaves it.
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t PlaceOf(std::size_t index) const {
        if (index >= slotOf_.size() || slotOf_[index] == NoSlot) return None;
        return slotOf_[index];
    }

    // Room for `cells` cells without growing, for an edit that knows roughly
    // how many it will write.
    void Reserve(std::size_t cells) { cells_.reserve(cells); }

    const std::vector<PatchCell>& Cells() const { return cells_; }
    // How many map cells the patch has room for without growing.
    std::size_t Room() const { return slotOf_.size(); }
    bool Empty() const { return cells_.empty(); }
    std::size_t Size() const { return cells_.size(); }

    void Clear() {
        // A patch of much of the map is cleared in one sweep of its slots.
        if (cells_.size() * 4 > slotOf_.size()) {
            std::fill(slotOf_.begin(), slotOf_.end(), NoSlot);
        } else {
            for (const PatchCell& c : cells_) slotOf_[c.index] = NoSlot;
        }
        cells_.clear();
    }

    // Writes every cell of the patch into `map` (whose cells it indexes).
    void ApplyTo(Map& map) const {
        std::vector<MapCell>& cells = map.Cells();
        for (const PatchCell& c : cells_)
            if (c.index < cells.size()) cells[c.index] = c.cell;
    }

private:
    static constexpr std::uint32_t NoSlot = 0xFFFFFFFFu;
    std::vector<PatchCell> cells_;
    std::vector<std::uint32_t> slotOf_;  // per map cell: its place in cells_, NoSlot for none
};

}  // namespace quelt
