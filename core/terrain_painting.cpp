#include "terrain_painting.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace quelt {

std::optional<Corners> CellCorners(const Map& map, const TerrainSet& set, CellPlace cell) {
    if (!map.Contains(cell.column, cell.row)) return std::nullopt;
    return set.CornersOf(map.Cell(cell.column, cell.row));
}

namespace {

// The cells around a corner, each with the index of that corner among its
// own four: up-left, up-right, down-left, down-right of the corner.
struct CellAround {
    int dx, dy, which;
};
constexpr std::array<CellAround, 4> CellsAround{
    {{-1, -1, BottomRight}, {0, -1, BottomLeft}, {-1, 0, TopRight}, {0, 0, TopLeft}}};

// More joining colours than this for one cell's free corners are not tried:
// a set with a hundred colours would otherwise take seconds for one cell.
constexpr long long MaxBridgeTries = 4096;

}  // namespace

TerrainPainter::TerrainPainter(const TerrainSet& set, TerrainColour terrain) : set_(set), terrain_(terrain) {}

void TerrainPainter::Prepare(const Map& map) {
    if (columns_ == map.Columns() && rows_ == map.Rows()) return;
    columns_ = map.Columns();
    rows_ = map.Rows();
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    painted_.assign(static_cast<std::size_t>(columns_ + 1) * static_cast<std::size_t>(rows_ + 1), 0);
    forced_.assign(cells, 0);
    state_.assign(cells, 0);
    views_.assign(cells, Corners{});
    inSet_.assign(cells, 0);
    wants_.assign(cells, Corners{});
    hasWant_.assign(cells, 0);
}

int TerrainPainter::CornerOf(int cell, int which) const {
    const int column = cell % columns_;
    const int row = cell / columns_;
    const int x = column + (which == TopRight || which == BottomRight ? 1 : 0);
    const int y = row + (which == BottomLeft || which == BottomRight ? 1 : 0);
    return x + y * (columns_ + 1);
}

void TerrainPainter::Touch(int cell) {
    const std::size_t at = static_cast<std::size_t>(cell);
    if (state_[at] != Untouched) return;
    state_[at] = Touched;
    touched_.push_back(cell);
    const std::optional<Corners> view = set_.CornersOf(map_->Cells()[at]);
    inSet_[at] = view.has_value();
    if (view) views_[at] = *view;
}

std::optional<Corners> TerrainPainter::View(const Map& map, int cell) const {
    const std::size_t at = static_cast<std::size_t>(cell);
    if (state_[at] == Untouched) return set_.CornersOf(map.Cells()[at]);
    if (!inSet_[at]) return std::nullopt;
    return views_[at];
}

std::optional<Corners> TerrainPainter::Want(const Map& map, int cell) const {
    return Want(map, cell, cell + cell / columns_);
}

std::optional<Corners> TerrainPainter::Want(const Map& map, int cell, int topLeft) const {
    const std::optional<Corners> view = View(map, cell);
    if (!view && !forced_[static_cast<std::size_t>(cell)]) return std::nullopt;
    // The cell's corners in the corner grid, clockwise from the top-left.
    const std::array<int, 4> corners{topLeft, topLeft + 1, topLeft + columns_ + 2, topLeft + columns_ + 1};
    Corners want{};
    for (std::size_t which = 0; which < 4; ++which) {
        const int corner = corners[which];
        if (painted_[static_cast<std::size_t>(corner)]) {
            want[which] = terrain_;
            continue;
        }
        const auto bridged = bridged_.empty() ? bridged_.end() : bridged_.find(corner);
        if (bridged != bridged_.end()) want[which] = bridged->second;
        else want[which] = view ? (*view)[which] : NoTerrain;
    }
    return want;
}

// Tries colours for the corners of a failing cell that may still change
// (not painted, inside `free`), so that the cell and every cell of the set
// around those corners find a tile. Prefers the fewest changed corners, then
// the most other failing cells mended, then the likeliest colours; changes
// nothing when no choice breaks no other cell.
bool TerrainPainter::Bridge(const Map& map, int cell, const Box& free) {
    const std::optional<Corners> current = Want(map, cell);
    if (!current) return false;
    const Corners want = *current;
    std::array<int, 4> corner{};
    std::array<bool, 4> isFree{};
    for (int which = 0; which < 4; ++which) {
        corner[static_cast<std::size_t>(which)] = CornerOf(cell, which);
        const int k = corner[static_cast<std::size_t>(which)];
        isFree[static_cast<std::size_t>(which)] =
            !painted_[static_cast<std::size_t>(k)] && free.Contains(k % (columns_ + 1), k / (columns_ + 1));
    }
    // Each free corner may keep its colour or take one that joins every
    // corner that stays.
    std::array<std::vector<TerrainColour>, 4> choices;
    long long tries = 1;
    bool anyFree = false;
    for (std::size_t which = 0; which < 4; ++which) {
        choices[which].push_back(want[which]);
        if (!isFree[which]) continue;
        anyFree = true;
        for (int colour = 1; colour <= set_.ColourCount(); ++colour) {
            const auto c = static_cast<TerrainColour>(colour);
            if (c == want[which]) continue;
            bool joins = true;
            for (std::size_t other = 0; other < 4; ++other)
                if (!isFree[other] && !set_.Joins(c, want[other])) joins = false;
            if (joins) choices[which].push_back(c);
        }
        tries *= static_cast<long long>(choices[which].size());
    }
    if (!anyFree || tries > MaxBridgeTries) return false;

    struct Choice {
        Corners corners{};
        int changes = 5;
        int mended = -1;
        double likelihood = -1;
    };
    Choice best;
    std::array<std::size_t, 4> pick{};
    for (;;) {
        Corners tried = want;
        for (std::size_t which = 0; which < 4; ++which) tried[which] = choices[which][pick[which]];
        int changes = 0;
        for (std::size_t which = 0; which < 4; ++which) changes += tried[which] != want[which] ? 1 : 0;
        if (changes > 0 && changes <= best.changes && set_.HasTileWith(tried)) {
            // Try it: the changed corners take their colours for a moment.
            std::array<std::pair<bool, TerrainColour>, 4> saved{};
            double likelihood = 1;
            for (std::size_t which = 0; which < 4; ++which) {
                if (tried[which] == want[which]) continue;
                const int k = corner[which];
                const auto found = bridged_.find(k);
                saved[which] = {found != bridged_.end(), found != bridged_.end() ? found->second : NoTerrain};
                bridged_[k] = tried[which];
                likelihood *= set_.Colour(tried[which]).probability;
            }
            int broken = 0;
            int mended = 0;
            std::vector<int> seen;
            for (std::size_t which = 0; which < 4; ++which) {
                if (tried[which] == want[which]) continue;
                const int k = corner[which];
                const int x = k % (columns_ + 1);
                const int y = k / (columns_ + 1);
                for (const CellAround& around : CellsAround) {
                    const int column = x + around.dx;
                    const int row = y + around.dy;
                    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) continue;
                    const int other = column + row * columns_;
                    if (other == cell || std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
                    seen.push_back(other);
                    const std::optional<Corners> otherWant = Want(map, other);
                    if (!otherWant) continue;
                    const std::optional<Corners> view = View(map, other);
                    const bool fits = (view && SameCorners(*view, *otherWant)) || set_.HasTileWith(*otherWant);
                    const bool failing = state_[static_cast<std::size_t>(other)] == Failing;
                    if (!fits && !failing) ++broken;
                    if (fits && failing) ++mended;
                }
            }
            for (std::size_t which = 0; which < 4; ++which) {
                if (tried[which] == want[which]) continue;
                if (saved[which].first) bridged_[corner[which]] = saved[which].second;
                else bridged_.erase(corner[which]);
            }
            const bool better = changes < best.changes || (changes == best.changes && mended > best.mended) ||
                                (changes == best.changes && mended == best.mended && likelihood > best.likelihood);
            if (broken == 0 && better) best = Choice{tried, changes, mended, likelihood};
        }
        std::size_t which = 0;
        while (which < 4 && ++pick[which] == choices[which].size()) pick[which++] = 0;
        if (which == 4) break;
    }
    if (best.mended < 0) return false;

    state_[static_cast<std::size_t>(cell)] = Touched;
    for (std::size_t which = 0; which < 4; ++which) {
        if (best.corners[which] == want[which]) continue;
        const int k = corner[which];
        bridged_[k] = best.corners[which];
        const int x = k % (columns_ + 1);
        const int y = k / (columns_ + 1);
        for (const CellAround& around : CellsAround) {
            const int column = x + around.dx;
            const int row = y + around.dy;
            if (column < 0 || row < 0 || column >= columns_ || row >= rows_) continue;
            const int other = column + row * columns_;
            Touch(other);
            const std::optional<Corners> otherWant = Want(map, other);
            if (!otherWant) continue;
            const std::optional<Corners> view = View(map, other);
            const bool fits = (view && SameCorners(*view, *otherWant)) || set_.HasTileWith(*otherWant);
            state_[static_cast<std::size_t>(other)] = fits ? Touched : Failing;
        }
    }
    return true;
}

// The corners the cell should have, kept for the write; a cell whose tile
// no longer matches them and that the set has no tile for is failing.
void TerrainPainter::Evaluate(const Map& map, int cell, int topLeft) {
    const std::size_t at = static_cast<std::size_t>(cell);
    const std::optional<Corners> want = Want(map, cell, topLeft);
    hasWant_[at] = want.has_value();
    if (!want) return;
    wants_[at] = *want;
    if ((inSet_[at] && SameCorners(views_[at], *want)) || set_.HasTileWith(*want)) return;
    state_[at] = Failing;
}

TerrainChange TerrainPainter::Paint(Map& map, const std::vector<int>& corners, const std::vector<int>& cells) {
    TerrainChange change;
    if (corners.empty()) return change;
    map_ = &map;
    touched_.clear();
    bridged_.clear();
    const int stride = columns_ + 1;
    Box painted{stride, rows_ + 1, -1, -1};
    for (int k : corners) {
        painted_[static_cast<std::size_t>(k)] = PaintedNow;
        const int x = k % stride;
        const int y = k / stride;
        painted = Box{std::min(painted.left, x), std::min(painted.top, y), std::max(painted.right, x),
                      std::max(painted.bottom, y)};
    }
    for (int cell : cells) forced_[static_cast<std::size_t>(cell)] = 1;
    const Box free{std::max(0, painted.left - 1), std::max(0, painted.top - 1), std::min(columns_, painted.right + 1),
                   std::min(rows_, painted.bottom + 1)};
    const std::size_t cellCount = map.Cells().size();
    // The cells around the painted corners: found from the corners, or for a
    // large part of the map by one pass over the cells of their box, which
    // also finds them row by row.
    const bool large = corners.size() * 4 > cellCount;
    const int firstRow = std::max(0, painted.top - 1);
    const int lastRow = std::min(rows_ - 1, painted.bottom);
    const int firstColumn = std::max(0, painted.left - 1);
    const int lastColumn = std::min(columns_ - 1, painted.right);
    if (large) {
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const int topLeft = column + row * stride;
                const auto at = static_cast<std::size_t>(topLeft);
                if (painted_[at] != PaintedNow && painted_[at + 1] != PaintedNow &&
                    painted_[at + static_cast<std::size_t>(stride)] != PaintedNow &&
                    painted_[at + static_cast<std::size_t>(stride) + 1] != PaintedNow)
                    continue;
                const int cell = column + row * columns_;
                Touch(cell);
                Evaluate(map, cell, topLeft);
            }
    } else {
        for (int k : corners) {
            const int x = k % stride;
            const int y = k / stride;
            for (const CellAround& around : CellsAround) {
                const int column = x + around.dx;
                const int row = y + around.dy;
                if (column >= 0 && row >= 0 && column < columns_ && row < rows_) Touch(column + row * columns_);
            }
        }
    }
    if (!large)
        for (int cell : touched_) Evaluate(map, cell, cell + cell / columns_);
    // A mended cell may let a neighbour that failed be mended too, so the
    // failing cells are tried again while that helps, a few times at most.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> failing;
        for (int cell : touched_)
            if (state_[static_cast<std::size_t>(cell)] == Failing) failing.push_back(cell);
        if (failing.empty()) break;
        std::sort(failing.begin(), failing.end());
        bool mended = false;
        for (int cell : failing)
            if (state_[static_cast<std::size_t>(cell)] == Failing && Bridge(map, cell, free)) mended = true;
        if (!mended) break;
    }

    const bool bridged = !bridged_.empty();
    const auto write = [&](int cell, CellPlace place) {
        const std::size_t at = static_cast<std::size_t>(cell);
        // The corners found above, unless joining colours changed some.
        std::optional<Corners> want;
        if (bridged) want = Want(map, cell);
        else if (hasWant_[at]) want = wants_[at];
        if (!want) return;
        if (inSet_[at] && SameCorners(views_[at], *want)) return;
        const std::optional<MapCell> tile = set_.ChooseTile(*want, place.column, place.row);
        if (!tile) {
            change.unmatched.push_back(place);
            return;
        }
        MapCell& mapCell = map.Cells()[at];
        if (mapCell == *tile) return;
        mapCell = *tile;
        change.changed.push_back(place);
    };
    if (large) {
        // Row by row, in the same pass over the box that found the cells.
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const int cell = column + row * columns_;
                if (state_[static_cast<std::size_t>(cell)] != Untouched) write(cell, {column, row});
            }
    } else {
        std::sort(touched_.begin(), touched_.end());
        for (int cell : touched_) write(cell, {cell % columns_, cell / columns_});
    }
    for (int cell : touched_) state_[static_cast<std::size_t>(cell)] = Untouched;
    for (int cell : cells) forced_[static_cast<std::size_t>(cell)] = 0;
    for (int k : corners) painted_[static_cast<std::size_t>(k)] = PaintedBefore;
    touched_.clear();
    bridged_.clear();
    return change;
}

TerrainChange TerrainPainter::PaintCells(Map& map, const std::vector<CellPlace>& cells) {
    Prepare(map);
    std::vector<int> corners;
    std::vector<int> indices;
    corners.reserve(cells.size() * 4);
    indices.reserve(cells.size());
    for (const CellPlace& place : cells) {
        if (!map.Contains(place.column, place.row)) continue;
        const int cell = place.column + place.row * columns_;
        indices.push_back(cell);
        for (int which = 0; which < 4; ++which) corners.push_back(CornerOf(cell, which));
    }
    return Paint(map, corners, indices);
}

TerrainChange TerrainPainter::PaintCorners(Map& map, const std::vector<CornerPlace>& corners) {
    Prepare(map);
    std::vector<int> indices;
    indices.reserve(corners.size());
    for (const CornerPlace& place : corners)
        if (place.x >= 0 && place.y >= 0 && place.x <= columns_ && place.y <= rows_)
            indices.push_back(place.x + place.y * (columns_ + 1));
    return Paint(map, indices, {});
}

namespace {

// Per corner of the map, 1 where the cells of the set around it agree on
// `colour` (at least one of them in the set), else 0. `inSet` gets, per
// cell, whether it is in the set.
std::vector<uint8_t> CornersOfColour(const Map& map, const TerrainSet& set, TerrainColour colour,
                                     std::vector<uint8_t>& inSet) {
    const int columns = map.Columns();
    const std::size_t stride = static_cast<std::size_t>(columns) + 1;
    // Bit 1: a cell gives the corner `colour`; bit 2: a cell gives it another.
    std::vector<uint8_t> seen(stride * static_cast<std::size_t>(map.Rows() + 1), 0);
    inSet.assign(map.Cells().size(), 0);
    // Those bits of each tile's four corners, worked out once per tile of the
    // set rather than once per cell.
    std::vector<std::array<uint8_t, 4>> bits(set.Tiles().size());
    for (std::size_t i = 0; i < bits.size(); ++i)
        for (std::size_t which = 0; which < 4; ++which)
            bits[i][which] = static_cast<uint8_t>(set.Tiles()[i].corners[which] == colour ? 1 : 2);
    const MapCell* cells = map.Cells().data();
    for (int row = 0; row < map.Rows(); ++row)
        for (int column = 0; column < columns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(column + row * columns);
            const int tile = set.TileIndexOf(cells[cell]);
            if (tile < 0) continue;
            inSet[cell] = 1;
            const std::array<uint8_t, 4>& of = bits[static_cast<std::size_t>(tile)];
            const std::size_t topLeft = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * stride;
            seen[topLeft] |= of[TopLeft];
            seen[topLeft + 1] |= of[TopRight];
            seen[topLeft + stride + 1] |= of[BottomRight];
            seen[topLeft + stride] |= of[BottomLeft];
        }
    for (uint8_t& corner : seen) corner = corner == 1 ? 1 : 0;
    return seen;
}

// A cell in no set: the cells that hold its tile, 4-connected, are painted
// with the terrain, so that deep water or an empty map takes it at once.
TerrainChange PaintTileRegion(Map& map, const TerrainSet& set, TerrainColour terrain, CellPlace start) {
    std::vector<CellPlace> cells;
    const std::size_t columns = static_cast<std::size_t>(map.Columns());
    for (const CellSpan& span : FloodSpans(map, start))
        for (std::size_t at = span.first; at < std::size_t(span.first) + span.count; ++at)
            cells.push_back({static_cast<int>(at % columns), static_cast<int>(at / columns)});
    if (cells.empty()) return {};
    return TerrainPainter(set, terrain).PaintCells(map, cells);
}

}  // namespace

// The region is found on the corner grid. Cells of the set whose four
// corners all lie in it simply take a tile of the terrain all round, written
// here in one pass; only the corners of the cells on its edge go through
// the painter, which finds the edge tiles (and any joining colour) for them
// exactly as if the whole region had been given to it.
TerrainChange FloodTerrain(Map& map, const TerrainSet& set, TerrainColour terrain, CellPlace start) {
    const std::optional<Corners> own = CellCorners(map, set, start);
    if (!own) return PaintTileRegion(map, set, terrain, start);
    const TerrainColour colour = (*own)[0];
    for (TerrainColour c : *own)
        if (c != colour) return {};
    if (colour == terrain) return {};
    const int columns = map.Columns();
    const int stride = columns + 1;
    const int rows = map.Rows() + 1;
    std::vector<uint8_t> inSet;
    // 0: not of the colour; 1: of the colour, not reached; 2: in the region.
    std::vector<uint8_t> state = CornersOfColour(map, set, colour, inSet);
    // The clicked cell's own corners are in the region whatever its
    // neighbours say; from there it grows over corners all agree on.
    // Each corner enters the stack once, so it never holds more than all.
    std::vector<CornerPlace> next(state.size());
    std::size_t top = 0;
    const auto reach = [&](int x, int y) {
        uint8_t& corner = state[static_cast<std::size_t>(x + y * stride)];
        if (corner == 2) return;
        corner = 2;
        next[top++] = {x, y};
    };
    for (const CornerPlace& seed :
         {CornerPlace{start.column, start.row}, CornerPlace{start.column + 1, start.row},
          CornerPlace{start.column, start.row + 1}, CornerPlace{start.column + 1, start.row + 1}})
        reach(seed.x, seed.y);
    const auto ofColour = [&](int x, int y) { return state[static_cast<std::size_t>(x + y * stride)] == 1; };
    while (top > 0) {
        const CornerPlace at = next[--top];
        if (at.x > 0 && ofColour(at.x - 1, at.y)) reach(at.x - 1, at.y);
        if (at.x + 1 < stride && ofColour(at.x + 1, at.y)) reach(at.x + 1, at.y);
        if (at.y > 0 && ofColour(at.x, at.y - 1)) reach(at.x, at.y - 1);
        if (at.y + 1 < rows && ofColour(at.x, at.y + 1)) reach(at.x, at.y + 1);
    }

    // The inside, and the corners of the edge.
    const Corners all{terrain, terrain, terrain, terrain};
    const std::vector<int>& allTiles = set.TilesWith(all);
    const bool anyTile = !allTiles.empty();
    // The inside's changed cells, row by row, written field by field.
    std::vector<CellPlace> inside(map.Cells().size());
    std::size_t insideCount = 0;
    std::vector<uint8_t> edge(state.size(), 0);
    for (int row = 0; row < map.Rows(); ++row)
        for (int column = 0; column < columns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(column + row * columns);
            if (!inSet[cell]) continue;
            const std::size_t corner = static_cast<std::size_t>(column + row * stride);
            const std::array<std::size_t, 4> corners{corner, corner + 1, corner + static_cast<std::size_t>(stride),
                                                     corner + static_cast<std::size_t>(stride) + 1};
            int reached = 0;
            for (std::size_t k : corners) reached += state[k] == 2 ? 1 : 0;
            if (reached == 0) continue;
            if (reached == 4 && anyTile) {
                MapCell& mapCell = map.Cells()[cell];
                const TerrainTile& tile = set.ChooseTileAmong(allTiles, column, row);
                if (mapCell.TileX != tile.tileX || mapCell.TileY != tile.tileY || mapCell.Used != CellUsed) {
                    mapCell.TileX = tile.tileX;
                    mapCell.TileY = tile.tileY;
                    mapCell.Used = CellUsed;
                    inside[insideCount].column = column;
                    inside[insideCount].row = row;
                    ++insideCount;
                }
                continue;
            }
            for (std::size_t k : corners)
                if (state[k] == 2) edge[k] = 1;
        }
    inside.resize(insideCount);
    std::vector<CornerPlace> edgeCorners;
    for (std::size_t k = 0; k < edge.size(); ++k)
        if (edge[k]) edgeCorners.push_back({static_cast<int>(k) % stride, static_cast<int>(k) / stride});
    TerrainChange change;
    if (!edgeCorners.empty()) change = TerrainPainter(set, terrain).PaintCorners(map, edgeCorners);
    if (change.changed.empty()) {
        change.changed = std::move(inside);
        return change;
    }
    // Both lists are row by row and hold different cells.
    std::vector<CellPlace> edgeChanged = std::move(change.changed);
    change.changed.clear();
    change.changed.reserve(inside.size() + edgeChanged.size());
    std::merge(inside.begin(), inside.end(), edgeChanged.begin(), edgeChanged.end(), std::back_inserter(change.changed),
               [](CellPlace a, CellPlace b) { return a.row < b.row || (a.row == b.row && a.column < b.column); });
    return change;
}

}  // namespace quelt
