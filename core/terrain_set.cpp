/*
 * Keeps the tiles of a terrain set and answers which of them have given colours, how many steps
 * lie between two colours, and which of several matching tiles a cell gets. AddTile checks a tile
 * and enters it in lookups by tileset place and by colours, which hold indices into tiles_ and so
 * depend on its order. Beside them runs a sum of probabilities for each group of equally coloured
 * tiles, from which the weighted choice is made. Colour distances are worked out on first use and
 * dropped whenever a tile is indexed.
 */
#include "terrain_set.h"

#include "core/place_number.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quelt {

WangId WangIdOfCorners(const Corners& corners) {
    WangId id;
    for (std::size_t which = 0; which < 4; ++which) id[WangIdIndexOfCorner[which]] = corners[which];
    return id;
}

Corners CornersOfWangId(const WangId& id) {
    Corners corners{};
    for (std::size_t which = 0; which < 4; ++which) corners[which] = id[WangIdIndexOfCorner[which]];
    return corners;
}

TerrainSet::TerrainSet(std::string name, std::vector<TerrainColourInfo> colours, WangSetType type)
    : name_(std::move(name)),
      type_(type),
      colours_(std::move(colours)) {
    // Tiles that use a colour cut off here are later refused by AddTile, which checks colours
    // against this list.
    if (colours_.size() > MaxTerrainColours) colours_.resize(MaxTerrainColours);
}

uint32_t TerrainSet::PlaceKey(int16_t tileX, int16_t tileY) {
    // The casts through uint16_t keep a negative coordinate from spreading its sign bits into the
    // other half: (-1, 2) gives 0x0002FFFF.
    return static_cast<uint32_t>(static_cast<uint16_t>(tileX)) | static_cast<uint32_t>(static_cast<uint16_t>(tileY))
                                                                     << 16;
}

void TerrainSet::SetColourTile(TerrainColour colour, const MapCell& tile) {
    // Colours count from 1, so colour 1 is kept at index 0; NoTerrain has no entry and must not
    // reach the subtraction below.
    if (colour == NoTerrain || colour > colours_.size()) return;
    colourTiles_.resize(colours_.size());
    colourTiles_[colour - 1u] = tile;
}

std::optional<MapCell> TerrainSet::ColourTile(TerrainColour colour) const {
    // Compared with colourTiles_, not colours_, because that list stays empty until the first
    // SetColourTile.
    if (colour == NoTerrain || colour > colourTiles_.size()) return std::nullopt;
    return colourTiles_[colour - 1u];
}

// A tile given again for the same tileset place replaces the earlier one and moves to the end of
// the list. If the new one is invalid, the earlier one is still removed.
void TerrainSet::AddTile(const TerrainTile& given) {
    TerrainTile tile = given;
    // A tile may come with corners alone. The id is filled from them first, then the corners are
    // read back from the id, so that the two agree whichever was given.
    if (tile.wangId == WangId{}) tile.wangId = WangIdOfCorners(tile.corners);
    tile.corners = CornersOfWangId(tile.wangId);
    // A corner set's tile has a colour at every corner; an edge or mixed
    // set's may leave slots without one (a fence's end piece). No set's tile
    // has a colour at a slot its type does not colour.
    const uint8_t mask = SlotMaskOf(type_);
    bool valid = type_ != WangSetType::Corner || tile.wangId.Complete(mask);
    for (int slot = 0; slot < WangSlots; ++slot) {
        const TerrainColour colour = tile.wangId[slot];
        if (colour > colours_.size() || (colour != NoTerrain && !(mask >> slot & 1))) valid = false;
    }
    const auto existing = tileAt_.find(PlaceKey(tile.tileX, tile.tileY));
    if (existing != tileAt_.end()) {
        // Erasing moves the later tiles down by one, so the indices held by the lookups no longer
        // fit.
        tiles_.erase(tiles_.begin() + existing->second);
        if (valid) tiles_.push_back(tile);
        Index();
        return;
    }
    if (!valid) return;
    tiles_.push_back(tile);
    IndexTile(tiles_.size() - 1);
}

// Tiles have to be indexed in rising order, as each running sum builds on the one before it in the
// same group. Probabilities 1, 0 and 3 in one group give sums 1, 1 and 4, so the last tile's entry
// is the group's total. A negative probability counts as 0.
void TerrainSet::IndexTile(std::size_t i) {
    const TerrainTile& tile = tiles_[i];
    tileAt_[PlaceKey(tile.tileX, tile.tileY)] = static_cast<int>(i);
    IndexDense(i);
    std::vector<int>& group = withColours_[tile.wangId.Key()];
    group.push_back(static_cast<int>(i));
    cumulative_.resize(tiles_.size());
    const double before = group.size() > 1 ? cumulative_[static_cast<std::size_t>(group[group.size() - 2])] : 0.0;
    cumulative_[i] = before + std::max(0.0, tile.probability);
    // The new tile may join colours that had no path or a longer one.
    distances_.clear();
}

void TerrainSet::IndexDense(std::size_t i) {
    if (offGrid_) return;
    const TerrainTile& tile = tiles_[i];
    if (tile.tileX < 0 || tile.tileY < 0 || tile.tileX % 32 != 0 || tile.tileY % 32 != 0) {
        // One tile off the grid of 32 rules out the table for the whole set; the flag holds until
        // Index resets it.
        offGrid_ = true;
        denseOff_ = true;
        denseAt_ = std::vector<int>();
        denseColumns_ = denseRows_ = 0;
        return;
    }
    const int column = tile.tileX / 32;
    const int row = tile.tileY / 32;
    boundColumns_ = std::max(boundColumns_, column + 1);
    boundRows_ = std::max(boundRows_, row + 1);
    // A few tiles spread over a large tileset are hashed instead: the table
    // stays within a small multiple of the tiles it holds. It is made (again)
    // once the tiles fill their box enough.
    const long long size = static_cast<long long>(boundColumns_) * boundRows_;
    // With 10 tiles the box may have up to 64 + 160 = 224 places before the table is given up.
    if (size > 64 + 16 * static_cast<long long>(tiles_.size())) {
        if (!denseOff_) {
            denseOff_ = true;
            denseAt_ = std::vector<int>();
            denseColumns_ = denseRows_ = 0;
        }
        return;
    }
    if (denseOff_ || boundColumns_ != denseColumns_ || boundRows_ != denseRows_) {
        denseAt_.assign(static_cast<std::size_t>(size), -1);
        denseColumns_ = boundColumns_;
        denseRows_ = boundRows_;
        denseOff_ = false;
        for (std::size_t k = 0; k < tiles_.size(); ++k) {
            const TerrainTile& placed = tiles_[k];
            denseAt_[static_cast<std::size_t>(placed.tileX / 32 + placed.tileY / 32 * denseColumns_)] =
                static_cast<int>(k);
        }
        return;
    }
    denseAt_[static_cast<std::size_t>(column + row * denseColumns_)] = static_cast<int>(i);
}

// Rebuilt only when a tile is given twice, which Tiled never writes.
void TerrainSet::Index() {
    tileAt_.clear();
    denseAt_.clear();
    denseColumns_ = denseRows_ = 0;
    boundColumns_ = boundRows_ = 0;
    denseOff_ = false;
    offGrid_ = false;
    // cumulative_ needs no clearing: with the groups empty, each entry is written again before a
    // later tile of its group reads it.
    withColours_.clear();
    distances_.clear();
    for (std::size_t i = 0; i < tiles_.size(); ++i) IndexTile(i);
}

const std::vector<int>& TerrainSet::NoTiles() {
    // TilesWithId returns a reference, so its empty answer needs a list that outlives the call.
    static const std::vector<int> none;
    return none;
}

int TerrainSet::TileIndexOfHashed(const MapCell& cell) const {
    const auto found = tileAt_.find(PlaceKey(cell.TileX, cell.TileY));
    return found == tileAt_.end() ? -1 : static_cast<int>(found->second);
}

const std::vector<int>& TerrainSet::TilesWithId(const WangId& id) const {
    const auto found = withColours_.find(id.Key());
    return found == withColours_.end() ? NoTiles() : found->second;
}

// Breadth first from each colour over "a tile holds both".
void TerrainSet::WorkOutDistances() const {
    const std::size_t count = colours_.size();
    std::vector<uint8_t> joins(count * count, 0);
    for (const TerrainTile& tile : tiles_)
        for (TerrainColour a : tile.wangId.colours)
            for (TerrainColour b : tile.wangId.colours)
                if (a != NoTerrain && b != NoTerrain) joins[(a - 1u) * count + (b - 1u)] = 1;
    distances_.assign(count * count, NoPath);
    std::vector<std::size_t> queue;
    for (std::size_t from = 0; from < count; ++from) {
        uint8_t* row = &distances_[from * count];
        queue.clear();
        if (joins[from * count + from]) {
            row[from] = 0;
            queue.push_back(from);
        }
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const std::size_t at = queue[next];
            for (std::size_t to = 0; to < count; ++to)
                if (joins[at * count + to] && row[to] == NoPath) {
                    // Capped one below NoPath, so that a very long path is not taken for none.
                    row[to] = static_cast<uint8_t>(std::min<int>(row[at] + 1, NoPath - 1));
                    queue.push_back(to);
                }
        }
        // A colour that only appears beside others is one step from them.
        for (std::size_t to = 0; to < count; ++to)
            if (joins[from * count + to] && row[to] == NoPath) row[to] = 1;
    }
}

uint8_t TerrainSet::Distance(TerrainColour a, TerrainColour b) const {
    if (a == NoTerrain || b == NoTerrain || a > colours_.size() || b > colours_.size()) return NoPath;
    // Even a const call may fill the cache here, after tiles were added.
    if (distances_.empty()) WorkOutDistances();
    return distances_[(a - 1u) * colours_.size() + (b - 1u)];
}

// A colour joins itself when some tile holds it, at distance 0.
bool TerrainSet::Joins(TerrainColour a, TerrainColour b) const { return Distance(a, b) <= 1; }

std::optional<MapCell> TerrainSet::ChooseTile(const Corners& corners, int column, int row) const {
    const std::vector<int>& candidates = TilesWith(corners);
    // The choice below reads the last candidate, so an empty list must stop here.
    if (candidates.empty()) return std::nullopt;
    return ChooseAmong(candidates, column, row);
}

// The same weighted choice when the probabilities' sum overflows: each is
// taken as a share of the largest, so equal ones keep equal chances.
const TerrainTile& TerrainSet::ChooseScaled(const std::vector<int>& candidates, double number) const {
    // Probabilities 1e308, 1e308 and 5e307 overflow when summed, but have shares 1, 1 and 0.5.
    // Number 0.5 then reaches 1.25 of 2.5 and takes the second. If one is infinite, only the
    // infinite ones have a share.
    double largest = 0;
    for (int i : candidates) largest = std::max(largest, tiles_[static_cast<std::size_t>(i)].probability);
    const auto share = [&](int i) {
        const double p = tiles_[static_cast<std::size_t>(i)].probability;
        return std::isfinite(largest) ? std::max(0.0, p) / largest : (std::isinf(p) ? 1.0 : 0.0);
    };
    double total = 0;
    for (int i : candidates) total += share(i);
    const double reach = number * total;
    double upTo = 0;
    for (int i : candidates) {
        const double weight = share(i);
        upTo += weight;
        if (weight > 0 && reach < upTo) return tiles_[static_cast<std::size_t>(i)];
    }
    // Reached when no running sum passed the number, for instance through rounding; the last tile
    // with a share is taken.
    for (auto i = candidates.rbegin(); i != candidates.rend(); ++i)
        if (share(*i) > 0) return tiles_[static_cast<std::size_t>(*i)];
    return tiles_[static_cast<std::size_t>(candidates.back())];
}

const TerrainTile& TerrainSet::ChooseTileAmong(const std::vector<int>& candidates, int column, int row) const {
    if (candidates.size() == 1) return tiles_[static_cast<std::size_t>(candidates.front())];
    return ChooseTileAt(candidates, PlaceNumber(column, row));
}

// Relies on the candidates being a whole group as TilesWithId gives it, since the running sums
// span the group. The number must be at least 0 and below 1, or the equal choice would index past
// the list.
const TerrainTile& TerrainSet::ChooseTileAt(const std::vector<int>& candidates, double number) const {
    if (candidates.size() == 1) return tiles_[static_cast<std::size_t>(candidates.front())];
    const double total = cumulative_[static_cast<std::size_t>(candidates.back())];
    int chosen = candidates.back();
    if (!std::isfinite(total)) return ChooseScaled(candidates, number);
    if (total > 0) {
        // The first tile whose share reaches past the number; tiles of
        // probability 0 have no share.
        const double reach = number * total;
        // With sums 1, 1 and 4, number 0.5 reaches 2 and takes the third tile; the second adds
        // nothing to the sum and is passed over.
        double below = 0;
        for (int i : candidates) {
            const double upTo = cumulative_[static_cast<std::size_t>(i)];
            if (upTo > below) chosen = i;
            if (reach < upTo) break;
            below = upTo;
        }
    } else {
        // No candidate has a share, so all get equal chances: of three, number 0.5 takes index 1.
        chosen = candidates[static_cast<std::size_t>(number * static_cast<double>(candidates.size()))];
    }
    return tiles_[static_cast<std::size_t>(chosen)];
}

MapCell TerrainSet::ChooseAmong(const std::vector<int>& candidates, int column, int row) const {
    const TerrainTile& tile = ChooseTileAmong(candidates, column, row);
    return MapCell{tile.tileX, tile.tileY, CellUsed};
}

std::optional<TerrainColour> TerrainOfPick(const TerrainSet& set, const MapCell& cell, int x, int y, int tileSize) {
    const std::optional<Corners> corners = set.CornersOf(cell);
    if (!corners) return std::nullopt;
    const Corners& c = *corners;
    if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) return c[0];
    // The colour comes from the quarter of the tile under the point. In a tile of 32, x = 15 is
    // left and x = 16 right; doubling x avoids rounding half of an odd size.
    const bool right = x * 2 >= tileSize;
    const bool bottom = y * 2 >= tileSize;
    if (bottom) return right ? c[BottomRight] : c[BottomLeft];
    return right ? c[TopRight] : c[TopLeft];
}

}  // namespace quelt
