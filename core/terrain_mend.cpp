#include "terrain_mend.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/terrain_solver.h"
#include "core/wang_place_grid.h"

namespace quelt {
namespace {

// A mend is solved again on its own result while that changes something: a
// cell given a tile next to one that kept its own may move a vote. Past this
// many rounds the last one stands.
constexpr int MaxRounds = 8;

// The colours the set's tiles around a place give it, one byte for each
// cell sharing the place (NoTerrain for a cell in no set or off the map),
// so that counting is a plain store per cell and place.
using Ballots = std::array<TerrainColour, 4>;

// The votes of one round over the whole map, and what each place takes.
class PlaceVote {
public:
    PlaceVote(const Map& map, const TerrainSet& set)
        : set_(set),
          grid_(map.Columns(), map.Rows(), set.Type()),
          ballots_(grid_.Count()),
          decided_(grid_.Count(), NoTerrain),
          parted_(grid_.Count(), NoTerrain) {
        // Each tile's colours at its four places, read once rather than
        // once per cell.
        tileColours_.reserve(set.Tiles().size());
        tileWords_.reserve(set.Tiles().size());
        for (const TerrainTile& tile : set.Tiles()) {
            std::array<TerrainColour, 4> colours{};
            for (std::size_t i = 0; i < 4; ++i) colours[i] = tile.wangId[grid_.Slots()[i]];
            tileColours_.push_back(colours);
            tileWords_.push_back(Pack(colours));
        }
        TableWordsByPosition();
    }

    const WangPlaceGrid& Grid() const { return grid_; }
    TerrainColour Decided(std::size_t place) const { return decided_[place]; }
    // Gives a place a colour whatever its votes (a border parted by a
    // third terrain); returns whether that is new.
    bool Part(std::size_t place, TerrainColour colour) {
        if (parted_[place] == colour) return false;
        if (parted_[place] == NoTerrain) partedPlaces_.push_back(place);
        parted_[place] = colour;
        return true;
    }

    // Counts the votes of `map` and decides every place, or when `changed`
    // is given, only the places of its cells and those disputed before (the
    // map as the last run saw it, with `changed` written since); returns the
    // places that some tile around them disagrees with, with what they take.
    std::vector<FixedPlace> Run(const Map& map, const CellPatch* changed = nullptr) {
        if (changed) {
            Recount(map, *changed);
        } else {
            CountAndDecide(map);
        }
        std::vector<std::size_t> places = disputed_;
        for (std::size_t place : partedPlaces_)
            if (Voted(ballots_[place])) {
                decided_[place] = parted_[place];
                places.push_back(place);
            }
        Unique(places);
        std::vector<FixedPlace> contested;
        contested.reserve(places.size());
        for (std::size_t place : places) {
            const Ballots& b = ballots_[place];
            bool agreed = true;
            int named = -1;
            for (std::size_t i = 0; i < 4; ++i) {
                if (b[i] == NoTerrain) continue;
                if (named < 0) named = static_cast<int>(i);
                agreed = agreed && b[i] == decided_[place];
            }
            if (agreed) continue;
            contested.push_back({grid_.NamedBy(place, named), decided_[place]});
        }
        return contested;
    }

private:
    static bool Voted(const Ballots& b) {
        return b[0] != NoTerrain || b[1] != NoTerrain || b[2] != NoTerrain || b[3] != NoTerrain;
    }

    // A tile's four colours as one word, colour `i` (in the order of
    // Slots()) in byte `i`; 0 for a cell in no set.
    static uint32_t Pack(const std::array<TerrainColour, 4>& colours) {
        return static_cast<uint32_t>(colours[0]) | static_cast<uint32_t>(colours[1]) << 8 |
               static_cast<uint32_t>(colours[2]) << 16 | static_cast<uint32_t>(colours[3]) << 24;
    }
    static TerrainColour ColourIn(uint32_t packed, int i) { return static_cast<TerrainColour>(packed >> (8 * i)); }
    // An edge's ballots, packed: the cell above or left, then the other.
    static uint32_t TwoBallots(TerrainColour first, TerrainColour second) {
        return static_cast<uint32_t>(first) | static_cast<uint32_t>(second) << 8;
    }

    // The tiles' packed colours by their place in the tileset, column +
    // row * wordColumns_, when every tile of the set lies on the 32-pixel
    // grid within a box not far larger than the tiles: a cell's colours are
    // then read without a test that the machine could guess wrong, as it
    // would for the many tiles of a terrain chosen at random. The last
    // entry, 0, answers for every cell in no set.
    void TableWordsByPosition() {
        int columns = 0;
        int rows = 0;
        for (const TerrainTile& tile : set_.Tiles()) {
            if (tile.tileX < 0 || tile.tileY < 0 || tile.tileX % 32 != 0 || tile.tileY % 32 != 0) return;
            columns = std::max(columns, tile.tileX / 32 + 1);
            rows = std::max(rows, tile.tileY / 32 + 1);
        }
        const std::size_t size = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
        if (size > 64 + 16 * set_.Tiles().size()) return;
        wordColumns_ = static_cast<unsigned>(columns);
        wordRows_ = static_cast<unsigned>(rows);
        wordAt_.assign(size + 1, 0);
        for (std::size_t i = 0; i < set_.Tiles().size(); ++i) {
            const TerrainTile& tile = set_.Tiles()[i];
            wordAt_[static_cast<std::size_t>(tile.tileX / 32 + tile.tileY / 32 * columns)] = tileWords_[i];
        }
    }

    // The colours of every cell, packed, on a grid one cell wider on each
    // side than the map (0 there), so that the cells around any place are
    // read without a test of the map's border.
    void ReadCells(const Map& map) {
        const std::size_t columns = static_cast<std::size_t>(map.Columns());
        const std::size_t rows = static_cast<std::size_t>(map.Rows());
        padded_.assign((columns + 2) * (rows + 2), 0);
        const MapCell* const cells = map.Cells().data();
        if (!wordAt_.empty()) {
            const uint32_t* const wordAt = wordAt_.data();
            const unsigned wordColumns = wordColumns_;
            const unsigned wordRows = wordRows_;
            const std::size_t none = wordAt_.size() - 1;
            for (std::size_t row = 0; row < rows; ++row) {
                uint32_t* const out = &padded_[(row + 1) * (columns + 2) + 1];
                const MapCell* const in = cells + row * columns;
                for (std::size_t column = 0; column < columns; ++column) {
                    // As TerrainSet::TileIndexOf finds a tile on the grid: an
                    // empty cell, or one off the grid or beyond the tiles,
                    // is in no set.
                    const unsigned x = static_cast<uint16_t>(in[column].TileX);
                    const unsigned y = static_cast<uint16_t>(in[column].TileY);
                    const unsigned tileColumn = x >> 5;
                    const unsigned tileRow = y >> 5;
                    const bool inSet = in[column].Used > 0 && ((x | y) & 0x801Fu) == 0 && tileColumn < wordColumns &&
                                       tileRow < wordRows;
                    out[column] = wordAt[inSet ? tileColumn + tileRow * wordColumns : none];
                }
            }
            return;
        }
        const uint32_t* const tileWords = tileWords_.data();
        for (std::size_t row = 0; row < rows; ++row) {
            uint32_t* const out = &padded_[(row + 1) * (columns + 2) + 1];
            const MapCell* const in = cells + row * columns;
            // A row of one terrain mostly repeats a tile: the cell before
            // answers for its like without a lookup.
            MapCell before = EmptyCell;
            uint32_t beforeWord = 0;
            for (std::size_t column = 0; column < columns; ++column) {
                const MapCell cell = in[column];
                if (column == 0 || cell != before) {
                    const int tile = set_.TileIndexOf(cell);
                    beforeWord = tile < 0 ? 0 : tileWords[static_cast<std::size_t>(tile)];
                    before = cell;
                }
                out[column] = beforeWord;
            }
        }
    }

    // The ballots of every place, gathered from the cells around it, and
    // every place decided as DecideOne does.
    void CountAndDecide(const Map& map) {
        ReadCells(map);
        held_.assign(static_cast<std::size_t>(set_.ColourCount()) + 1, 0);
        heldBy_.assign(ballots_.size(), NoTerrain);
        disputed_.clear();
        std::vector<std::size_t> ties;
        const std::size_t columns = static_cast<std::size_t>(map.Columns());
        const std::size_t rows = static_cast<std::size_t>(map.Rows());
        const std::size_t stride = columns + 2;
        const uint32_t* const padded = padded_.data();
        // Everything the loop writes goes through locals: a store of a byte
        // may change anything the compiler cannot see is private, and would
        // make it read the vectors' places again. The places that are not
        // agreed on are decided after it, in order.
        Ballots* const ballotsOf = ballots_.data();
        TerrainColour* const decided = decided_.data();
        TerrainColour* const heldBy = heldBy_.data();
        undecided_.clear();
        undecided_.reserve(ballots_.size() / 4);
        disputed_.reserve(ballots_.size() / 4);
        std::size_t place = 0;
        // The places of one colour in a row are counted into held_ at the
        // end of their run: an increment of held_ per place would wait for
        // the one before.
        TerrainColour runColour = NoTerrain;
        std::size_t run = 0;
        // Each place's ballots from the cells above left, above right, below
        // left and below right of a corner (padded (x, y) is cell (x - 1,
        // y - 1)), or above and below a horizontal edge, left and right of a
        // vertical one; decided at once where they all give one colour, as
        // most places inside a terrain are.
        const auto vote = [&](uint32_t ballots) {
            ballotsOf[place] = {ColourIn(ballots, 0), ColourIn(ballots, 1), ColourIn(ballots, 2), ColourIn(ballots, 3)};
            const TerrainColour first = static_cast<TerrainColour>(ballots);
            if (first != NoTerrain && ballots == first * 0x01010101u) {
                decided[place] = first;
                heldBy[place] = first;
                if (first != runColour) {
                    held_[runColour] += run;
                    runColour = first;
                    run = 0;
                }
                ++run;
            } else {
                undecided_.push_back(place);
            }
            ++place;
        };
        if (!grid_.Edges()) {
            for (std::size_t y = 0; y <= rows; ++y) {
                const uint32_t* const above = padded + y * stride;
                const uint32_t* const below = above + stride;
                for (std::size_t x = 0; x <= columns; ++x)
                    vote(static_cast<uint32_t>(ColourIn(above[x], 2)) |
                         static_cast<uint32_t>(ColourIn(above[x + 1], 3)) << 8 |
                         static_cast<uint32_t>(ColourIn(below[x], 1)) << 16 |
                         static_cast<uint32_t>(ColourIn(below[x + 1], 0)) << 24);
            }
        } else {
            for (std::size_t y = 0; y <= rows; ++y) {
                const uint32_t* const above = padded + y * stride + 1;
                const uint32_t* const below = above + stride;
                for (std::size_t x = 0; x < columns; ++x)
                    vote(TwoBallots(ColourIn(above[x], 2), ColourIn(below[x], 0)));
            }
            for (std::size_t y = 0; y < rows; ++y) {
                const uint32_t* const row = padded + (y + 1) * stride;
                for (std::size_t x = 0; x <= columns; ++x)
                    vote(TwoBallots(ColourIn(row[x], 1), ColourIn(row[x + 1], 3)));
            }
        }
        for (std::size_t undecided : undecided_) DecideOne(undecided, ties);
        held_[runColour] += run;
        DecideTies(ties);
    }

    // Leaves each place once, in the order first given (no sort: the solver
    // answers alike in any order).
    void Unique(std::vector<std::size_t>& places) {
        if (marked_.size() != ballots_.size()) marked_.assign(ballots_.size(), 0);
        // Without a test the machine could guess wrong: each place is
        // written, and kept when it was not marked yet.
        std::size_t kept = 0;
        for (std::size_t place : places) {
            places[kept] = place;
            kept += marked_[place] ? 0 : 1;
            marked_[place] = 1;
        }
        places.resize(kept);
        for (std::size_t place : places) marked_[place] = 0;
    }

    // The colours given at a place, each once in the order first given,
    // with their votes.
    struct Tally {
        std::array<TerrainColour, 4> colours{};
        std::array<int, 4> votes{};
        int count = 0;
        int most = 0;
    };
    static Tally TallyOf(const Ballots& b) {
        Tally tally;
        for (std::size_t i = 0; i < 4; ++i) {
            const TerrainColour colour = b[i];
            if (colour == NoTerrain) continue;
            // Counted at the first ballot of its colour, for all of them.
            bool before = false;
            for (std::size_t j = 0; j < i; ++j) before = before || b[j] == colour;
            if (before) continue;
            int votes = 0;
            for (std::size_t j = i; j < 4; ++j) votes += b[j] == colour ? 1 : 0;
            tally.colours[static_cast<std::size_t>(tally.count)] = colour;
            tally.votes[static_cast<std::size_t>(tally.count)] = votes;
            ++tally.count;
            tally.most = std::max(tally.most, votes);
        }
        return tally;
    }

    // The votes of the cells of `changed` written again, and their places
    // and those disputed before decided again.
    void Recount(const Map& map, const CellPatch& changed) {
        const std::array<int, 4>& at = grid_.BallotOfSlot();
        std::vector<std::size_t> places = std::move(disputed_);
        places.reserve(places.size() + 4 * changed.Size());
        // A patch comes row by row: the row is worked out again only when
        // it changes.
        const std::size_t columns = static_cast<std::size_t>(map.Columns());
        std::size_t rowStart = 0;
        int row = 0;
        for (const PatchCell& cell : changed.Cells()) {
            if (cell.index < rowStart || cell.index >= rowStart + columns) {
                row = static_cast<int>(cell.index / columns);
                rowStart = static_cast<std::size_t>(row) * columns;
            }
            const int column = static_cast<int>(cell.index - rowStart);
            const int tile = set_.TileIndexOf(map.Cells()[cell.index]);
            const std::array<TerrainColour, 4> colours =
                tile < 0 ? std::array<TerrainColour, 4>{} : tileColours_[static_cast<std::size_t>(tile)];
            const std::array<std::size_t, 4> around = grid_.PlacesOf(column, row);
            for (std::size_t i = 0; i < 4; ++i) {
                ballots_[around[i]][static_cast<std::size_t>(at[i])] = colours[i];
                places.push_back(around[i]);
            }
        }
        Unique(places);
        disputed_.clear();
        disputed_.reserve(places.size());
        std::vector<std::size_t> ties;
        for (std::size_t place : places) {
            if (heldBy_[place] != NoTerrain) --held_[heldBy_[place]];
            heldBy_[place] = NoTerrain;
            DecideOne(place, ties);
        }
        DecideTies(ties);
    }

    // A majority decides a place; a tie goes to the colour that fewer places
    // have by a majority, then to the lower number.
    void DecideOne(std::size_t place, std::vector<std::size_t>& ties) {
        const Ballots& b = ballots_[place];
        // Most places are agreed on: every colour given is the first.
        const TerrainColour first = b[0] ? b[0] : b[1] ? b[1] : b[2] ? b[2] : b[3];
        decided_[place] = first;
        if (first == NoTerrain) return;
        if ((b[1] == NoTerrain || b[1] == first) && (b[2] == NoTerrain || b[2] == first) &&
            (b[3] == NoTerrain || b[3] == first)) {
            ++held_[first];
            heldBy_[place] = first;
            return;
        }
        disputed_.push_back(place);
        const Tally tally = TallyOf(b);
        int winners = 0;
        for (int k = 0; k < tally.count; ++k) {
            if (tally.votes[static_cast<std::size_t>(k)] != tally.most) continue;
            ++winners;
            decided_[place] = tally.colours[static_cast<std::size_t>(k)];
        }
        if (winners > 1) {
            ties.push_back(place);
            return;
        }
        ++held_[decided_[place]];
        heldBy_[place] = decided_[place];
    }

    void DecideTies(const std::vector<std::size_t>& ties) {
        for (std::size_t place : ties) {
            const Tally tally = TallyOf(ballots_[place]);
            TerrainColour best = NoTerrain;
            for (int k = 0; k < tally.count; ++k) {
                const TerrainColour c = tally.colours[static_cast<std::size_t>(k)];
                if (tally.votes[static_cast<std::size_t>(k)] != tally.most) continue;
                if (best == NoTerrain || held_[c] < held_[best] || (held_[c] == held_[best] && c < best)) best = c;
            }
            decided_[place] = best;
        }
    }

    const TerrainSet& set_;
    WangPlaceGrid grid_;
    std::vector<Ballots> ballots_;
    std::vector<TerrainColour> decided_;
    std::vector<std::size_t> held_;          // per colour: the places it has by a majority
    std::vector<TerrainColour> heldBy_;      // per place: the colour it counts for in held_, or NoTerrain
    std::vector<TerrainColour> parted_;      // per place: the colour it takes whatever its votes, or NoTerrain
    std::vector<std::size_t> partedPlaces_;  // the places with a colour in parted_
    std::vector<std::size_t> disputed_;      // the places of the last Count whose tiles disagree
    std::vector<uint8_t> marked_;            // per place, for Unique
    std::vector<uint32_t> padded_;           // per cell and round the map, for CountAndDecide: as ReadCells
    std::vector<std::size_t> undecided_;     // for CountAndDecide: the places not agreed on
    std::vector<std::array<TerrainColour, 4>> tileColours_;  // per tile of the set: its colours, as Slots()
    std::vector<uint32_t> tileWords_;                        // the same, packed
    std::vector<uint32_t> wordAt_;  // tileWords_ by the tile's place (TableWordsByPosition), or empty
    unsigned wordColumns_ = 0;
    unsigned wordRows_ = 0;
};

// Where three terrains meet in one cell and no tile holds three, no choice
// of tiles near the cell can end the seam: one of them, one that joins both
// others, has to run between the other two all along their border. Of the
// ways to part them at each such cell, the one that gives the fewest places
// a new colour is taken. Returns whether some place was given a new one.
bool PartBorders(const TerrainSet& set, const Map& map, PlaceVote& vote, const std::vector<CellPlace>& unmatched) {
    const WangPlaceGrid& grid = vote.Grid();
    std::vector<uint8_t> seen(grid.Count(), 0);
    const std::size_t columns = static_cast<std::size_t>(map.Columns());
    const std::size_t rows = static_cast<std::size_t>(map.Rows());
    // Calls `visit` with every place that shares a cell with `place` (some
    // more than once, and `place` itself): the cells round it in the order
    // of CellsAround, and each cell's places in the order of PlacesOf.
    const auto forNeighbours = [&](std::size_t place, const auto& visit) {
        if (!grid.Edges()) {
            // A corner's cells and theirs by offsets on the corner grid.
            const std::size_t width = columns + 1;
            const std::size_t x = place % width;
            const std::size_t y = place / width;
            if (x > 0 && y > 0) {
                visit(place - width - 1);
                visit(place - width);
                visit(place);
                visit(place - 1);
            }
            if (x < columns && y > 0) {
                visit(place - width);
                visit(place - width + 1);
                visit(place + 1);
                visit(place);
            }
            if (x > 0 && y < rows) {
                visit(place - 1);
                visit(place);
                visit(place + width);
                visit(place + width - 1);
            }
            if (x < columns && y < rows) {
                visit(place);
                visit(place + 1);
                visit(place + width + 1);
                visit(place + width);
            }
            return;
        }
        std::array<CellPlace, 4> cells{};
        const int count = grid.CellsAround(place, cells);
        for (int i = 0; i < count; ++i) {
            const CellPlace cell = cells[static_cast<std::size_t>(i)];
            for (std::size_t other : grid.PlacesOf(cell.column, cell.row)) visit(other);
        }
    };
    const auto touches = [&](std::size_t place, TerrainColour a) {
        bool found = false;
        forNeighbours(place, [&](std::size_t other) { found = found || vote.Decided(other) == a; });
        return found;
    };
    // The places of colour `b` that share a cell with one of colour `a`,
    // connected to those of `cell`.
    std::vector<uint8_t> in(grid.Count(), 0);
    // Per place, for one border: whether it touches `a` (1), does not (2),
    // or is not looked at yet (0). The colours decided do not change while
    // borders are found, and a place of the border is asked about from each
    // of its neighbours.
    std::vector<uint8_t> touchesA(grid.Count(), 0);
    std::vector<std::size_t> asked;
    // Kept from one border to the next, so that finding one allocates
    // nothing once the first has grown them.
    std::vector<std::size_t> found;
    std::vector<std::size_t> next;
    const auto border = [&](CellPlace cell, TerrainColour a, TerrainColour b) -> const std::vector<std::size_t>& {
        const auto touchesOnce = [&](std::size_t place) {
            uint8_t& known = touchesA[place];
            if (known == 0) {
                known = touches(place, a) ? 1 : 2;
                asked.push_back(place);
            }
            return known == 1;
        };
        found.clear();
        next.clear();
        for (std::size_t place : grid.PlacesOf(cell.column, cell.row))
            if (vote.Decided(place) == b && !in[place] && touchesOnce(place)) {
                in[place] = 1;
                next.push_back(place);
            }
        while (!next.empty()) {
            const std::size_t place = next.back();
            next.pop_back();
            found.push_back(place);
            forNeighbours(place, [&](std::size_t q) {
                if (in[q] || vote.Decided(q) != b || !touchesOnce(q)) return;
                in[q] = 1;
                next.push_back(q);
            });
        }
        for (std::size_t place : found) in[place] = 0;
        for (std::size_t place : asked) touchesA[place] = 0;
        asked.clear();
        return found;
    };
    bool parted = false;
    std::vector<std::size_t> best;
    for (const CellPlace& cell : unmatched) {
        std::vector<TerrainColour> colours;
        bool handled = false;
        for (int slot : grid.Slots()) {
            const std::size_t place = grid.IndexOf(cell, slot);
            handled = handled || seen[place];
            const TerrainColour c = vote.Decided(place);
            if (c != NoTerrain && std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
        if (handled || colours.size() < 3) continue;
        best.clear();
        TerrainColour between = NoTerrain;
        for (TerrainColour j : colours)
            for (TerrainColour a : colours)
                for (TerrainColour b : colours) {
                    if (j == a || j == b || a == b || !set.Joins(j, a) || !set.Joins(j, b)) continue;
                    const std::vector<std::size_t>& places = border(cell, a, b);
                    if (places.empty() || (between != NoTerrain && places.size() >= best.size())) continue;
                    best = places;
                    between = j;
                }
        for (std::size_t place : best) {
            seen[place] = 1;
            parted = vote.Part(place, between) || parted;
        }
    }
    return parted;
}

bool RowByRow(const UnmatchedCell& a, const UnmatchedCell& b) {
    return a.cell.row < b.cell.row || (a.cell.row == b.cell.row && a.cell.column < b.cell.column);
}

}  // namespace

std::string UnmatchedReason(const TerrainSet& set, const WangId& wanted, TerrainColour first) {
    const bool edges = set.Type() == WangSetType::Edge;
    const WangPlaceGrid grid(1, 1, set.Type());
    std::vector<TerrainColour> colours;
    for (int slot : grid.Slots())
        if (wanted[slot] != NoTerrain && std::find(colours.begin(), colours.end(), wanted[slot]) == colours.end())
            colours.push_back(wanted[slot]);
    std::sort(colours.begin(), colours.end(),
              [first](TerrainColour a, TerrainColour b) { return (a == first) != (b == first) ? a == first : a < b; });
    const auto name = [&](TerrainColour c) {
        return c >= 1 && c <= set.ColourCount() ? set.Colour(c).name : std::string("colour ") + std::to_string(c);
    };
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t j = i + 1; j < colours.size(); ++j)
            if (!set.Joins(colours[i], colours[j]))
                return "no tile joins " + name(colours[i]) + " and " + name(colours[j]);
    static const char* const cornerNames[] = {"top-left", "top-right", "bottom-right", "bottom-left"};
    static const char* const edgeNames[] = {"top", "right", "bottom", "left"};
    std::string listed;
    for (std::size_t i = 0; i < 4; ++i) {
        const TerrainColour c = wanted[grid.Slots()[i]];
        listed += (i == 0 ? "" : ", ") + std::string(edges ? edgeNames[i] : cornerNames[i]) + " " +
                  (c == NoTerrain ? std::string("none") : name(c));
    }
    return std::string("no tile has these ") + (edges ? "edges: " : "corners: ") + listed;
}

TerrainMend MendTerrain(const Map& map, const TerrainSet& set) {
    TerrainMend mend;
    if (set.Type() == WangSetType::Mixed || map.Cells().empty()) return mend;
    Map work = map;
    PlaceVote vote(map, set);
    std::vector<CellPlace> unmatched;
    CellPatch written;                     // what the round before wrote, whose votes change
    std::vector<std::size_t> everWritten;  // the cells any round wrote
    for (int round = 0; round < MaxRounds; ++round) {
        TerrainRequest request;
        request.preferred = vote.Run(work, round == 0 ? nullptr : &written);
        if (request.preferred.empty()) {
            unmatched.clear();
            break;
        }
        TerrainSolution solution = SolveTerrain(work, set, request);
        unmatched = std::move(solution.unmatched);
        if (solution.patch.Empty() && (unmatched.empty() || !PartBorders(set, work, vote, unmatched))) break;
        solution.patch.ApplyTo(work);
        // Each round's patch comes in row order, so the cells stay in order
        // by a merge.
        const std::size_t before = everWritten.size();
        for (const PatchCell& cell : solution.patch.Cells()) everWritten.push_back(cell.index);
        std::inplace_merge(everWritten.begin(), everWritten.begin() + static_cast<std::ptrdiff_t>(before),
                           everWritten.end());
        written = std::move(solution.patch);
        // Every cell around a disputed place now has a tile that matches
        // what it was given, and every cell around a joining colour too:
        // with none unmatched, no seam is left to vote on.
        if (unmatched.empty()) break;
    }

    // Only the cells that end unlike they began, in the map's order: a later
    // round may give a cell back its tile.
    everWritten.erase(std::unique(everWritten.begin(), everWritten.end()), everWritten.end());
    mend.patch = CellPatch(map.Cells().size());
    mend.patch.Reserve(everWritten.size());
    for (std::size_t at : everWritten)
        if (work.Cells()[at] != map.Cells()[at]) mend.patch.Set(at, work.Cells()[at]);
    const WangPlaceGrid& grid = vote.Grid();
    for (const CellPlace& cell : unmatched) {
        WangId wanted;
        for (int slot : grid.Slots()) wanted[slot] = vote.Decided(grid.IndexOf(cell, slot));
        mend.unmatched.push_back({cell, UnmatchedReason(set, wanted)});
    }
    std::sort(mend.unmatched.begin(), mend.unmatched.end(), RowByRow);
    return mend;
}

TerrainMend MendTerrain(const Map& map, const std::vector<TerrainSet>& sets) {
    TerrainMend mend;
    mend.patch = CellPatch(map.Cells().size());
    Map work = map;
    for (const TerrainSet& set : sets) {
        TerrainMend one = MendTerrain(work, set);
        one.patch.ApplyTo(work);
        for (UnmatchedCell& cell : one.unmatched) {
            const auto same = [&](const UnmatchedCell& u) { return u.cell == cell.cell; };
            if (std::none_of(mend.unmatched.begin(), mend.unmatched.end(), same))
                mend.unmatched.push_back(std::move(cell));
        }
    }
    for (std::size_t at = 0; at < map.Cells().size(); ++at)
        if (work.Cells()[at] != map.Cells()[at]) mend.patch.Set(at, work.Cells()[at]);
    std::sort(mend.unmatched.begin(), mend.unmatched.end(), RowByRow);
    return mend;
}

}  // namespace quelt
