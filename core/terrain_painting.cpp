#include "terrain_painting.h"

#include <algorithm>
#include <array>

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
    if (state_[at] != 0) return;
    state_[at] = 1;
    touched_.push_back(cell);
    const std::optional<Corners> view = set_.CornersOf(map_->Cells()[at]);
    inSet_[at] = view.has_value();
    if (view) views_[at] = *view;
}

std::optional<Corners> TerrainPainter::View(const Map& map, int cell) const {
    const std::size_t at = static_cast<std::size_t>(cell);
    if (state_[at] == 0) return set_.CornersOf(map.Cells()[at]);
    if (!inSet_[at]) return std::nullopt;
    return views_[at];
}

std::optional<Corners> TerrainPainter::Want(const Map& map, int cell) const {
    const std::optional<Corners> view = View(map, cell);
    if (!view && !forced_[static_cast<std::size_t>(cell)]) return std::nullopt;
    // The cell's corners in the corner grid, clockwise from the top-left.
    const int topLeft = cell + cell / columns_;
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
                    const bool fits = (view && *view == *otherWant) || set_.HasTileWith(*otherWant);
                    const bool failing = state_[static_cast<std::size_t>(other)] == 2;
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

    state_[static_cast<std::size_t>(cell)] = 1;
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
            const bool fits = (view && *view == *otherWant) || set_.HasTileWith(*otherWant);
            state_[static_cast<std::size_t>(other)] = fits ? 1 : 2;
        }
    }
    return true;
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
        painted_[static_cast<std::size_t>(k)] = 1;
        const int x = k % stride;
        const int y = k / stride;
        painted = Box{std::min(painted.left, x), std::min(painted.top, y), std::max(painted.right, x),
                      std::max(painted.bottom, y)};
    }
    for (int cell : cells) forced_[static_cast<std::size_t>(cell)] = 1;
    const Box free{std::max(0, painted.left - 1), std::max(0, painted.top - 1), std::min(columns_, painted.right + 1),
                   std::min(rows_, painted.bottom + 1)};
    for (int k : corners) {
        const int x = k % stride;
        const int y = k / stride;
        for (const CellAround& around : CellsAround) {
            const int column = x + around.dx;
            const int row = y + around.dy;
            if (column >= 0 && row >= 0 && column < columns_ && row < rows_) Touch(column + row * columns_);
        }
    }
    for (int cell : touched_) {
        const std::optional<Corners> want = Want(map, cell);
        if (!want) continue;
        const std::optional<Corners> view = View(map, cell);
        if ((view && *view == *want) || set_.HasTileWith(*want)) continue;
        state_[static_cast<std::size_t>(cell)] = 2;
    }
    // A mended cell may let a neighbour that failed be mended too, so the
    // failing cells are tried again while that helps, a few times at most.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> failing;
        for (int cell : touched_)
            if (state_[static_cast<std::size_t>(cell)] == 2) failing.push_back(cell);
        std::sort(failing.begin(), failing.end());
        bool mended = false;
        for (int cell : failing)
            if (state_[static_cast<std::size_t>(cell)] == 2 && Bridge(map, cell, free)) mended = true;
        if (!mended) break;
    }

    // Row by row: sorted, or for a large part of the map in one pass over it.
    const std::size_t cellCount = map.Cells().size();
    if (touched_.size() * 16 < cellCount) {
        std::sort(touched_.begin(), touched_.end());
    } else {
        touched_.clear();
        for (std::size_t i = 0; i < cellCount; ++i)
            if (state_[i] != 0) touched_.push_back(static_cast<int>(i));
    }
    for (int cell : touched_) {
        const std::optional<Corners> want = Want(map, cell);
        if (!want) continue;
        MapCell& mapCell = map.Cells()[static_cast<std::size_t>(cell)];
        const std::optional<Corners> view = View(map, cell);
        if (view && *view == *want) continue;
        const CellPlace place{cell % columns_, cell / columns_};
        const std::optional<MapCell> tile = set_.ChooseTile(*want, place.column, place.row);
        if (!tile) {
            change.unmatched.push_back(place);
            continue;
        }
        if (mapCell == *tile) continue;
        mapCell = *tile;
        change.changed.push_back(place);
    }
    for (int cell : touched_) state_[static_cast<std::size_t>(cell)] = 0;
    for (int cell : cells) forced_[static_cast<std::size_t>(cell)] = 0;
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

// The corners of every cell of the map, read once; a cell in no set has
// none (NoTerrain at each corner).
std::vector<Corners> AllCellCorners(const Map& map, const TerrainSet& set) {
    std::vector<Corners> all(map.Cells().size(), Corners{});
    for (std::size_t i = 0; i < all.size(); ++i)
        if (const std::optional<Corners> corners = set.CornersOf(map.Cells()[i])) all[i] = *corners;
    return all;
}

// The colour that the cells of the set around corner (x, y) agree on;
// NoTerrain where none of them is in the set or they disagree.
TerrainColour AgreedColour(const Map& map, const std::vector<Corners>& all, int x, int y) {
    TerrainColour agreed = NoTerrain;
    for (const CellAround& around : CellsAround) {
        const int column = x + around.dx;
        const int row = y + around.dy;
        if (!map.Contains(column, row)) continue;
        const TerrainColour colour =
            all[static_cast<std::size_t>(column + row * map.Columns())][static_cast<std::size_t>(around.which)];
        if (colour == NoTerrain) continue;
        if (agreed != NoTerrain && colour != agreed) return NoTerrain;
        agreed = colour;
    }
    return agreed;
}

}  // namespace

TerrainChange FloodTerrain(Map& map, const TerrainSet& set, TerrainColour terrain, CellPlace start) {
    const std::optional<Corners> own = CellCorners(map, set, start);
    if (!own) return {};
    const TerrainColour colour = (*own)[0];
    for (TerrainColour c : *own)
        if (c != colour) return {};
    if (colour == terrain) return {};
    const int stride = map.Columns() + 1;
    const int rows = map.Rows() + 1;
    // 0: not of the colour; 1: of the colour, not reached; 2: in the region.
    std::vector<uint8_t> state(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows), 0);
    {
        const std::vector<Corners> all = AllCellCorners(map, set);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < stride; ++x)
                state[static_cast<std::size_t>(x + y * stride)] = AgreedColour(map, all, x, y) == colour ? 1 : 0;
    }
    // The clicked cell's own corners are in the region whatever its
    // neighbours say; from there it grows over corners all agree on.
    std::vector<int> next;
    const int topLeft = start.column + start.row * stride;
    for (int seed : {topLeft, topLeft + 1, topLeft + stride, topLeft + stride + 1}) {
        state[static_cast<std::size_t>(seed)] = 2;
        next.push_back(seed);
    }
    std::vector<CornerPlace> region;
    while (!next.empty()) {
        const int at = next.back();
        next.pop_back();
        const int x = at % stride;
        const int y = at / stride;
        region.push_back({x, y});
        const auto reach = [&](bool inside, int corner) {
            if (!inside || state[static_cast<std::size_t>(corner)] != 1) return;
            state[static_cast<std::size_t>(corner)] = 2;
            next.push_back(corner);
        };
        reach(x > 0, at - 1);
        reach(x + 1 < stride, at + 1);
        reach(y > 0, at - stride);
        reach(y + 1 < rows, at + stride);
    }
    TerrainPainter painter(set, terrain);
    return painter.PaintCorners(map, region);
}

}  // namespace quelt
