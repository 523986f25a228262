#pragma once

#include <array>
#include <cstddef>

#include "core/map_edits.h"
#include "core/terrain_solver.h"
#include "core/wang_id.h"

namespace quelt {

// The places of a map that a Wang set colours, numbered once for the whole
// map so that the cells sharing a place find it by the same number: for a
// corner set the (columns + 1) x (rows + 1) corners, for an edge set the
// columns x (rows + 1) horizontal edges followed by the (columns + 1) x rows
// vertical ones. A mixed set colours both; it is not numbered here.
class WangPlaceGrid {
public:
    WangPlaceGrid(int columns, int rows, WangSetType type)
        : columns_(columns),
          rows_(rows),
          edges_(type == WangSetType::Edge) {}

    bool Edges() const { return edges_; }
    // The slots of a cell that name places of this grid, clockwise from the
    // top-left corner or from the top edge.
    const std::array<int, 4>& Slots() const {
        static constexpr std::array<int, 4> corners{SlotTopLeft, SlotTopRight, SlotBottomRight, SlotBottomLeft};
        static constexpr std::array<int, 4> edges{SlotTop, SlotRight, SlotBottom, SlotLeft};
        return edges_ ? edges : corners;
    }

    std::size_t Count() const {
        const auto c = static_cast<std::size_t>(columns_);
        const auto r = static_cast<std::size_t>(rows_);
        return edges_ ? c * (r + 1) + (c + 1) * r : (c + 1) * (r + 1);
    }

    // The number of slot `slot` (one of Slots()) of the cell at (column, row).
    std::size_t IndexOf(int column, int row, int slot) const {
        if (!edges_) {
            const int x = column + (slot == SlotTopRight || slot == SlotBottomRight ? 1 : 0);
            const int y = row + (slot == SlotBottomLeft || slot == SlotBottomRight ? 1 : 0);
            return static_cast<std::size_t>(x + y * (columns_ + 1));
        }
        if (slot == SlotTop || slot == SlotBottom)
            return static_cast<std::size_t>(column + (row + (slot == SlotBottom ? 1 : 0)) * columns_);
        const std::size_t horizontal = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_ + 1);
        return horizontal + static_cast<std::size_t>(column + (slot == SlotRight ? 1 : 0) + row * (columns_ + 1));
    }
    std::size_t IndexOf(CellPlace cell, int slot) const { return IndexOf(cell.column, cell.row, slot); }

    // The numbers of the cell's four places, in the order of Slots().
    std::array<std::size_t, 4> PlacesOf(int column, int row) const {
        if (!edges_) {
            const auto topLeft = static_cast<std::size_t>(column + row * (columns_ + 1));
            const auto below = static_cast<std::size_t>(columns_ + 1);
            return {topLeft, topLeft + 1, topLeft + below + 1, topLeft + below};
        }
        const auto top = static_cast<std::size_t>(column + row * columns_);
        const std::size_t left = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_ + 1) +
                                 static_cast<std::size_t>(column + row * (columns_ + 1));
        return {top, left + 1, top + static_cast<std::size_t>(columns_), left};
    }

    // Where a cell's own vote on each of its places goes among the four a
    // place keeps, in the order of Slots(): by the cell's position round
    // the place (above left, above right, below left, below right of a
    // corner; above or left, below or right of an edge).
    const std::array<int, 4>& BallotOfSlot() const {
        static constexpr std::array<int, 4> corners{3, 2, 0, 1};
        static constexpr std::array<int, 4> edges{1, 0, 0, 1};
        return edges_ ? edges : corners;
    }

    // The cell and slot that name place `place` from position `ballot`
    // round it (as BallotOfSlot gives them).
    WangPlace NamedBy(std::size_t place, int ballot) const {
        const std::size_t horizontal = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_ + 1);
        if (!edges_) {
            const int x = static_cast<int>(place % static_cast<std::size_t>(columns_ + 1));
            const int y = static_cast<int>(place / static_cast<std::size_t>(columns_ + 1));
            static constexpr std::array<int, 4> slots{SlotBottomRight, SlotBottomLeft, SlotTopRight, SlotTopLeft};
            return {{x - (ballot % 2 == 0 ? 1 : 0), y - (ballot < 2 ? 1 : 0)}, slots[static_cast<std::size_t>(ballot)]};
        }
        if (place < horizontal) {
            const int x = static_cast<int>(place % static_cast<std::size_t>(columns_));
            const int y = static_cast<int>(place / static_cast<std::size_t>(columns_));
            return ballot == 0 ? WangPlace{{x, y - 1}, SlotBottom} : WangPlace{{x, y}, SlotTop};
        }
        const int x = static_cast<int>((place - horizontal) % static_cast<std::size_t>(columns_ + 1));
        const int y = static_cast<int>((place - horizontal) / static_cast<std::size_t>(columns_ + 1));
        return ballot == 0 ? WangPlace{{x - 1, y}, SlotRight} : WangPlace{{x, y}, SlotLeft};
    }

    // The cells of the map that share place `place`; returns how many (up
    // to four around a corner, two beside an edge).
    int CellsAround(std::size_t place, std::array<CellPlace, 4>& cells) const {
        int x = 0;
        int y = 0;
        bool vertical = false;
        const std::size_t horizontal = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_ + 1);
        if (!edges_) {
            x = static_cast<int>(place % static_cast<std::size_t>(columns_ + 1));
            y = static_cast<int>(place / static_cast<std::size_t>(columns_ + 1));
        } else if (place < horizontal) {
            x = static_cast<int>(place % static_cast<std::size_t>(columns_));
            y = static_cast<int>(place / static_cast<std::size_t>(columns_));
        } else {
            vertical = true;
            x = static_cast<int>((place - horizontal) % static_cast<std::size_t>(columns_ + 1));
            y = static_cast<int>((place - horizontal) / static_cast<std::size_t>(columns_ + 1));
        }
        int count = 0;
        const auto add = [&](int column, int row) {
            if (column >= 0 && row >= 0 && column < columns_ && row < rows_)
                cells[static_cast<std::size_t>(count++)] = {column, row};
        };
        if (!edges_) {
            add(x - 1, y - 1);
            add(x, y - 1);
            add(x - 1, y);
            add(x, y);
        } else if (vertical) {
            add(x - 1, y);
            add(x, y);
        } else {
            add(x, y - 1);
            add(x, y);
        }
        return count;
    }

private:
    int columns_;
    int rows_;
    bool edges_;
};

}  // namespace quelt
