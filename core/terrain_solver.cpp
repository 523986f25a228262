#include "terrain_solver.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/bit_rows.h"
#include "core/tile_chooser.h"

namespace quelt {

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

bool RowByRow(CellPlace a, CellPlace b) { return a.row < b.row || (a.row == b.row && a.column < b.column); }

// Colours given to some places for one call, looked up by place in one
// step: a mend gives thousands of them. NoTerrain is none.
class PlaceColours {
public:
    void Resize(std::size_t places) {
        colours_.assign(places, NoTerrain);
        given_.clear();
    }
    TerrainColour Find(int place) const { return colours_[static_cast<std::size_t>(place)]; }
    void Set(int place, TerrainColour colour) {
        TerrainColour& at = colours_[static_cast<std::size_t>(place)];
        if (at == NoTerrain) given_.push_back(place);
        at = colour;
    }
    void Clear() {
        for (int place : given_) colours_[static_cast<std::size_t>(place)] = NoTerrain;
        given_.clear();
    }

private:
    std::vector<TerrainColour> colours_;
    std::vector<int> given_;  // the places set since the last Clear
};

}  // namespace

// A flood's region on the grid of corners of a corner set, as SolveFlood
// finds it: its corners as spans of corner indices, row by row, and as bits,
// their box, and per cell whether its tile stays once all four of its
// corners take the flood's colour (a tile in no set, or one of that colour
// all round).
struct CornerRegion {
    std::vector<CellSpan> spans;
    BitRows corners;
    std::size_t places = 0;
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    BitRows keeps;
};

// The solver of a corner set on the map's grid of corners: corner (x, y) is
// the top-left corner of cell (x, y). Corners fixed in earlier calls stay
// fixed (a stroke's), so the object lives as long as the gesture.
class CornerSolver {
public:
    // `keepFixed`: places fixed in one call stay fixed in the next (a
    // stroke's); else each call starts with none fixed.
    CornerSolver(const TerrainSet& set, bool keepFixed)
        : set_(&set),
          edges_(set.Type() == WangSetType::Edge),
          keepFixed_(keepFixed) {}

    const TerrainSet& Set() const { return *set_; }
    // The solver of one call on `set`: one per thread, kept from call to
    // call so that a solve does not make its tables afresh. Nothing fixed
    // carries over.
    static CornerSolver& ForOneCall(const TerrainSet& set) {
        thread_local CornerSolver solver(set, false);
        if (solver.set_ != &set || solver.edges_ != (set.Type() == WangSetType::Edge)) {
            solver.set_ = &set;
            solver.edges_ = set.Type() == WangSetType::Edge;
            solver.columns_ = solver.rows_ = -1;  // the places are laid out anew
        }
        solver.lastList_ = nullptr;
        solver.tabled_.clear();
        solver.joins_.clear();
        solver.hasTile_.clear();
        return solver;
    }

    // `corners`: corner indices with their colours; `cells`: the painted
    // cells' indices. Reads `map` with `overlay` laid over it (may be null).
    void Solve(const Map& map, const CellPatch* overlay, const std::vector<std::pair<int, TerrainColour>>& corners,
               const std::vector<int>& cells, TerrainSolution& solution,
               const std::vector<std::pair<int, TerrainColour>>& preferred = {});

    // A flood's region of places, all fixed to `colour`.
    void SolveRegion(const Map& map, const CornerRegion& region, TerrainColour colour, TerrainSolution& solution);

    int Columns() const { return columns_; }
    void Prepare(const Map& map);

private:
    struct Box {
        int left, top, right, bottom;
        bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
        std::size_t Area() const {
            return static_cast<std::size_t>(right - left + 1) * static_cast<std::size_t>(bottom - top + 1);
        }
    };
    // The cells a large solve writes: the box of the touched cells and one
    // cell beyond it, as joining colours reach one corner beyond the fixed
    // ones.
    Box WriteBox(int firstRow, int lastRow, int firstColumn, int lastColumn) const {
        return Box{std::max(0, firstColumn - 1), std::max(0, firstRow - 1), std::min(columns_ - 1, lastColumn + 1),
                   std::min(rows_ - 1, lastRow + 1)};
    }

    const MapCell& CellAt(std::size_t at) const {
        if (overlay_)
            if (const MapCell* patched = overlay_->Find(at)) return *patched;
        return map_->Cells()[at];
    }
    bool HasTileWith(const Corners& corners) const { return !TilesWith(corners).empty(); }
    // Corners as one word, corner `which` in byte `which`, and back.
    static uint32_t PackCorners(const Corners& c) {
        return static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]) << 16 |
               static_cast<uint32_t>(c[3]) << 24;
    }
    static Corners UnpackCorners(uint32_t packed) {
        return {static_cast<TerrainColour>(packed), static_cast<TerrainColour>(packed >> 8),
                static_cast<TerrainColour>(packed >> 16), static_cast<TerrainColour>(packed >> 24)};
    }
    // HasTileWith of packed corners, kept for sets of few colours in a table
    // by the four colours, made from the set's tiles at the first call: the
    // joining colours' tries ask it for every cell round each try. Up to
    // seven colours, three bits a colour make the index.
    bool HasTileWithPacked(uint32_t packed) const {
        const std::size_t n = static_cast<std::size_t>(set_->ColourCount()) + 1;
        if (n <= 8) {
            if (hasTile_.empty()) MakeHasTileTable(n);
            // A colour beyond the set's has no tile.
            if (packed & 0xF8F8F8F8u) return false;
            return hasTile_[ThreeBitIndex(packed)] != 0;
        }
        const std::size_t c0 = packed & 0xFFu;
        const std::size_t c1 = packed >> 8 & 0xFFu;
        const std::size_t c2 = packed >> 16 & 0xFFu;
        const std::size_t c3 = packed >> 24;
        if (n > MaxTabledColours + 1 || std::max({c0, c1, c2, c3}) >= n) return HasTileWith(UnpackCorners(packed));
        if (hasTile_.empty()) MakeHasTileTable(n);
        return hasTile_[((c0 * n + c1) * n + c2) * n + c3] != 0;
    }
    static std::size_t ThreeBitIndex(uint32_t packed) {
        return (packed & 0x7u) | (packed >> 5 & 0x38u) | (packed >> 10 & 0x1C0u) | (packed >> 15 & 0xE00u);
    }
    void MakeHasTileTable(std::size_t n) const {
        hasTile_.assign(n <= 8 ? 4096 : n * n * n * n, 0);
        for (const TerrainTile& tile : set_->Tiles()) {
            const Corners c = ColoursOfTile(tile);
            const std::size_t index =
                n <= 8 ? ThreeBitIndex(PackCorners(c)) : ((c[0] * n + c[1]) * n + c[2]) * n + c[3];
            hasTile_[index] = 1;
        }
    }
    // TilesWith, remembering the last answer: most cells of a large paint
    // want the same corners.
    const std::vector<int>& TilesWith(const Corners& corners) const {
        if (!lastList_ || !SameCorners(lastCorners_, corners)) {
            lastCorners_ = corners;
            lastList_ = Lookup(corners);
        }
        return *lastList_;
    }
    // The set's answer, kept for sets of few colours in a table by the four
    // colours, so that the many lookups of a large solve or of the joining
    // colours' tries hash each arrangement once.
    const std::vector<int>* Lookup(const Corners& corners) const {
        const std::size_t n = static_cast<std::size_t>(set_->ColourCount()) + 1;
        if (n > MaxTabledColours + 1 || corners[0] >= n || corners[1] >= n || corners[2] >= n || corners[3] >= n)
            return Ask(corners);
        if (tabled_.empty()) tabled_.assign(n * n * n * n, nullptr);
        const std::vector<int>*& entry = tabled_[((corners[0] * n + corners[1]) * n + corners[2]) * n + corners[3]];
        if (!entry) entry = Ask(corners);
        return entry;
    }
    const std::vector<int>* Ask(const Corners& corners) const {
        return edges_ ? &set_->TilesWithId(IdOfEdges(corners)) : &set_->TilesWith(corners);
    }
    std::optional<Corners> Want(int cell) const;
    void Evaluate(int cell);
    // The solve once its places are fixed: `fixedCount` places, in the box
    // `painted`; `eachFixed` calls its argument with each fixed place.
    // `inside`, when given, is the colours of every place fixed (a flood's
    // one colour), so a cell whose places are all fixed need not read them;
    // `region`, when given with it, is the flood's region they make.
    template <class EachFixed>
    void SolveFixed(const Box& painted, std::size_t fixedCount, const std::vector<int>& cells,
                    TerrainSolution& solution, EachFixed eachFixed, const Corners* inside = nullptr,
                    const CornerRegion* region = nullptr);
    // The cells of a large region given as bits (SolveRegion): those whose
    // four corners are fixed into insideCells_, the others around it touched
    // and evaluated, row by row.
    void FindRegionCells(const BitRows& region, int firstRow, int lastRow);
    // The write of a region's cells, row by row as the write of any large
    // solve: the inside by bits, each cell there that changes taking a tile
    // of `plain` from one list; the other cells with a state by `write`.
    template <class WriteInside, class Write>
    void WriteRegion(const CornerRegion& region, const Corners& plain, int firstRow, int lastRow, int firstColumn,
                     int lastColumn, TerrainSolution& solution, WriteInside writeInside, Write write);
    // The places of cell (column, row), as PlacesOf, without a division.
    std::array<int, 4> PlacesAt(int column, int row) const {
        const int cell = column + row * columns_;
        if (!edges_) {
            const int topLeft = cell + row;
            return {topLeft, topLeft + 1, topLeft + columns_ + 2, topLeft + columns_ + 1};
        }
        const int vertical = columns_ * (rows_ + 1) + column + row * (columns_ + 1);
        return {cell, vertical + 1, cell + columns_, vertical};
    }
    // Whether all four places of the cell are fixed: its tile comes straight
    // from them, and no joining colour can change it.
    bool AllFixed(const std::array<int, 4>& places) const {
        return fixed_[static_cast<std::size_t>(places[0])] && fixed_[static_cast<std::size_t>(places[1])] &&
               fixed_[static_cast<std::size_t>(places[2])] && fixed_[static_cast<std::size_t>(places[3])];
    }
    bool Bridge(int cell, const Box& free);
    // The set's Joins, kept for sets of few colours in a table by the two
    // colours: the joining colours' choices ask it many times per cell.
    bool Joins(TerrainColour a, TerrainColour b) const {
        const std::size_t n = static_cast<std::size_t>(set_->ColourCount()) + 1;
        if (n > MaxTabledColours + 1 || a >= n || b >= n) return set_->Joins(a, b);
        if (joins_.empty()) joins_.assign(n * n, 0);
        uint8_t& entry = joins_[a * n + b];
        if (!entry) entry = set_->Joins(a, b) ? 1 : 2;
        return entry == 1;
    }
    // Calls `visit` with each cell on the map that shares place `k`.
    template <class Visit>
    void ForCellsAround(int k, Visit visit) const {
        std::array<Around, 4> around{};
        const int count = AroundOf(k, around);
        for (int i = 0; i < count; ++i) visit(around[static_cast<std::size_t>(i)].cell);
    }
    void Touch(int cell);
    // Reads the tile of a touched cell, for View.
    void ReadView(int cell);
    // Puts touched_ in row order. Many cells touched within a small span of
    // the map (a mend's) are found again by a scan of their states, which
    // is cheaper than a sort: in the small branch a cell has a state exactly
    // when it is in touched_.
    void SortTouched() {
        if (touched_.empty()) return;
        const auto [low, high] = std::minmax_element(touched_.begin(), touched_.end());
        const int first = *low;
        const int last = *high;
        if (touched_.size() * 8 < static_cast<std::size_t>(last - first + 1)) {
            std::sort(touched_.begin(), touched_.end());
            return;
        }
        // Without a test the machine could guess wrong: each cell is
        // written, and kept when it has a state; the one slot more takes
        // the writes past the last.
        const std::size_t count = touched_.size();
        touched_.resize(count + 1);
        std::size_t kept = 0;
        for (int cell = first; cell <= last; ++cell) {
            touched_[kept] = cell;
            kept += state_[static_cast<std::size_t>(cell)] != Untouched ? 1 : 0;
        }
        touched_.resize(count);
    }

    // The places of the set's type: for a corner set the corners of the
    // grid, (x, y) the top-left corner of cell (x, y); for an edge set the
    // horizontal edges, (x, y) the top edge of cell (x, y), then the
    // vertical ones, (x, y) its left edge. A cell's four, in the order of
    // `Corners`: clockwise from the top-left corner, or from the top edge.
    std::array<int, 4> PlacesOf(int cell) const;
    // The place's (x, y).
    void PositionOf(int place, int& x, int& y) const;
    // The cells around a place, each with the place's index among its four;
    // returns how many (up to four for a corner, two for an edge).
    struct Around {
        int cell, which;
    };
    int AroundOf(int place, std::array<Around, 4>& around) const;
    // A cell's colours at its four places; nothing for a tile in no set.
    std::optional<Corners> ColoursOf(const MapCell& cell) const {
        if (!edges_) return set_->CornersOf(cell);
        const int tile = set_->TileIndexOf(cell);
        if (tile < 0) return std::nullopt;
        return ColoursOfTile(set_->Tiles()[static_cast<std::size_t>(tile)]);
    }
    // A tile's colours at its four places: the tiles with them are
    // exactly those TilesWith gives, since no tile of a set colours a slot
    // its type does not.
    Corners ColoursOfTile(const TerrainTile& tile) const {
        if (!edges_) return tile.corners;
        const WangId& id = tile.wangId;
        return Corners{id[SlotTop], id[SlotRight], id[SlotBottom], id[SlotLeft]};
    }
    static WangId IdOfEdges(const Corners& edges) {
        WangId id;
        id[SlotTop] = edges[0];
        id[SlotRight] = edges[1];
        id[SlotBottom] = edges[2];
        id[SlotLeft] = edges[3];
        return id;
    }
    std::optional<Corners> View(int cell) const;
    bool Fits(int cell, const Corners& want) const {
        const std::optional<Corners> view = View(cell);
        return (view && SameCorners(*view, want)) || HasTileWith(want);
    }

    const TerrainSet* set_;
    bool edges_;
    bool keepFixed_;
    const Map* map_ = nullptr;  // the map of the call in progress
    const CellPatch* overlay_ = nullptr;
    int columns_ = -1;
    int rows_ = -1;
    // Inside: a cell whose places are all fixed, left to the write, which
    // takes its tile from them; no other step reads it (a joining colour
    // only goes to a place that is not fixed).
    enum : uint8_t { Untouched = 0, Touched = 1, Failing = 2, Inside = 3 };
    std::vector<TerrainColour> fixed_;  // per corner: its colour once fixed (NoTerrain if not)
    std::vector<uint8_t> now_;          // per corner: fixed in this call
    std::vector<uint8_t> preferred_;    // per corner: given a preferred colour in this call
    std::vector<uint8_t> forced_;       // per cell: painted in this call
    std::vector<uint8_t> state_;        // per cell, in this call
    std::vector<int> touched_;          // the cells with a state, in the order found
    std::vector<Corners> views_;        // per touched cell: View()
    std::vector<uint8_t> inSet_;        // per touched cell: whether View() has corners
    std::vector<Corners> wants_;        // per touched cell: Want()
    std::vector<uint8_t> hasWant_;      // per touched cell: whether Want() gave corners
    std::vector<int> rowOfCell_;        // per cell: its row
    std::vector<int> rowOfPlace_;       // per place: its y (PositionOf)
    PlaceColours bridged_;              // corners given a joining colour in this call
    int failing_ = 0;                   // cells found failing before any joining colour
    mutable Corners lastCorners_{};
    mutable const std::vector<int>* lastList_ = nullptr;
    static constexpr std::size_t MaxTabledColours = 15;
    mutable std::vector<const std::vector<int>*> tabled_;  // Lookup's answers, by the four colours
    BitRows insideCells_;                   // per cell of a region given as bits: whether its four corners are fixed
    BitRows touchedCells_;                  // per cell, while a region's cells are written: whether it has a state
    std::vector<uint8_t> placeBuckets_;     // per cell: TileChooser::BucketOf, once a region needs them
    mutable std::vector<uint8_t> joins_;    // Joins' answers, by the two colours: 0 not asked yet
    mutable std::vector<uint8_t> hasTile_;  // HasTileWithPacked's answers, by the four colours
    std::vector<uint8_t> fitsByChoice_;     // Bridge's answers for the cells around one cell, kept for its room
};

void CornerSolver::Prepare(const Map& map) {
    if (columns_ == map.Columns() && rows_ == map.Rows()) return;
    columns_ = map.Columns();
    rows_ = map.Rows();
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    const std::size_t c = static_cast<std::size_t>(columns_);
    const std::size_t r = static_cast<std::size_t>(rows_);
    const std::size_t corners = edges_ ? c * (r + 1) + (c + 1) * r : (c + 1) * (r + 1);
    fixed_.assign(corners, NoTerrain);
    now_.assign(corners, 0);
    preferred_.assign(corners, 0);
    bridged_.Resize(corners);
    forced_.assign(cells, 0);
    state_.assign(cells, 0);
    views_.assign(cells, Corners{});
    inSet_.assign(cells, 0);
    wants_.assign(cells, Corners{});
    hasWant_.assign(cells, 0);
    touched_.reserve(cells);
    placeBuckets_.clear();
    // The rows of cells and places, so that finding a cell's places or a
    // place's cells takes no division.
    rowOfCell_.clear();
    for (int row = 0; row < rows_; ++row) rowOfCell_.insert(rowOfCell_.end(), c, row);
    rowOfPlace_.clear();
    if (!edges_) {
        for (int y = 0; y <= rows_; ++y) rowOfPlace_.insert(rowOfPlace_.end(), c + 1, y);
    } else {
        for (int y = 0; y <= rows_; ++y) rowOfPlace_.insert(rowOfPlace_.end(), c, y);
        for (int y = 0; y < rows_; ++y) rowOfPlace_.insert(rowOfPlace_.end(), c + 1, y);
    }
}

std::array<int, 4> CornerSolver::PlacesOf(int cell) const {
    const int row = rowOfCell_[static_cast<std::size_t>(cell)];
    if (!edges_) {
        const int topLeft = cell + row;
        return {topLeft, topLeft + 1, topLeft + columns_ + 2, topLeft + columns_ + 1};
    }
    const int column = cell - row * columns_;
    const int vertical = columns_ * (rows_ + 1) + column + row * (columns_ + 1);
    return {cell, vertical + 1, cell + columns_, vertical};
}

inline void CornerSolver::PositionOf(int place, int& x, int& y) const {
    const int horizontal = columns_ * (rows_ + 1);
    y = rowOfPlace_[static_cast<std::size_t>(place)];
    if (!edges_) x = place - y * (columns_ + 1);
    else if (place < horizontal) x = place - y * columns_;
    else x = place - horizontal - y * (columns_ + 1);
}

inline int CornerSolver::AroundOf(int place, std::array<Around, 4>& around) const {
    int x = 0;
    int y = 0;
    PositionOf(place, x, y);
    int count = 0;
    const auto add = [&](int column, int row, int which) {
        if (column >= 0 && row >= 0 && column < columns_ && row < rows_)
            around[static_cast<std::size_t>(count++)] = {column + row * columns_, which};
    };
    if (!edges_) {
        for (const CellAround& cell : CellsAround) add(x + cell.dx, y + cell.dy, cell.which);
    } else if (place < columns_ * (rows_ + 1)) {
        add(x, y - 1, 2);  // the cell above: its bottom edge
        add(x, y, 0);      // the cell below: its top edge
    } else {
        add(x - 1, y, 1);  // the cell on the left: its right edge
        add(x, y, 3);      // the cell on the right: its left edge
    }
    return count;
}

void CornerSolver::Touch(int cell) {
    const std::size_t at = static_cast<std::size_t>(cell);
    if (state_[at] != Untouched) return;
    state_[at] = Touched;
    touched_.push_back(cell);
    ReadView(cell);
}

void CornerSolver::ReadView(int cell) {
    const std::size_t at = static_cast<std::size_t>(cell);
    const std::optional<Corners> view = ColoursOf(CellAt(at));
    inSet_[at] = view.has_value();
    if (view) views_[at] = *view;
}

// The corners of the cell's tile as the map holds it, nothing for a tile in
// no set; read once per call for the cells it touches.
inline std::optional<Corners> CornerSolver::View(int cell) const {
    const std::size_t at = static_cast<std::size_t>(cell);
    if (state_[at] == Untouched || state_[at] == Inside) return ColoursOf(CellAt(at));
    if (!inSet_[at]) return std::nullopt;
    return views_[at];
}

// The corners the cell should have now, or nothing for a cell that stays.
inline std::optional<Corners> CornerSolver::Want(int cell) const {
    const std::optional<Corners> view = View(cell);
    if (!view && !forced_[static_cast<std::size_t>(cell)]) return std::nullopt;
    const std::array<int, 4> corners = PlacesOf(cell);
    Corners want{};
    for (std::size_t which = 0; which < 4; ++which) {
        const int corner = corners[which];
        if (const TerrainColour fixed = fixed_[static_cast<std::size_t>(corner)]) {
            want[which] = fixed;
            continue;
        }
        const TerrainColour bridged = bridged_.Find(corner);
        if (bridged != NoTerrain) want[which] = bridged;
        else want[which] = view ? (*view)[which] : NoTerrain;
    }
    return want;
}

// Tries colours for the corners of a failing cell that may still change
// (not fixed, inside `free`), so that the cell and every cell of the set
// around those corners find a tile. Prefers the fewest changed corners, then
// the most other failing cells mended, then the likeliest colours; changes
// nothing when no choice breaks no other cell.
bool CornerSolver::Bridge(int cell, const Box& free) {
    const std::optional<Corners> current = Want(cell);
    if (!current) return false;
    const Corners want = *current;
    const std::array<int, 4> corner = PlacesOf(cell);
    std::array<bool, 4> isFree{};
    for (std::size_t which = 0; which < 4; ++which) {
        const int k = corner[which];
        int x = 0;
        int y = 0;
        PositionOf(k, x, y);
        isFree[which] = !fixed_[static_cast<std::size_t>(k)] && free.Contains(x, y);
    }
    // Each free corner may keep its colour or take one that joins every
    // corner that stays; a corner of a preferred colour only one that also
    // joins every colour the tiles around it give, so that a seam between
    // two terrains that do not join is never settled by one of them.
    // Each corner's choices, its own colour first; on the stack, as a cell
    // asks for them only once.
    struct Choices {
        std::array<TerrainColour, MaxTerrainColours + 1> colours;
        std::size_t count = 0;
        void push_back(TerrainColour colour) { colours[count++] = colour; }
        std::size_t size() const { return count; }
        TerrainColour operator[](std::size_t i) const { return colours[i]; }
    };
    std::array<Choices, 4> choices;
    long long tries = 1;
    bool anyFree = false;
    for (std::size_t which = 0; which < 4; ++which) {
        choices[which].push_back(want[which]);
        if (!isFree[which]) continue;
        anyFree = true;
        std::array<TerrainColour, 4> given{};
        if (preferred_[static_cast<std::size_t>(corner[which])]) {
            std::array<Around, 4> around{};
            const int count = AroundOf(corner[which], around);
            for (int i = 0; i < count; ++i) {
                const Around& a = around[static_cast<std::size_t>(i)];
                if (const std::optional<Corners> view = View(a.cell))
                    given[static_cast<std::size_t>(i)] = (*view)[static_cast<std::size_t>(a.which)];
            }
        }
        for (int colour = 1; colour <= set_->ColourCount(); ++colour) {
            const auto c = static_cast<TerrainColour>(colour);
            if (c == want[which]) continue;
            bool joinsAround = true;
            for (TerrainColour g : given)
                if (g != NoTerrain && !Joins(c, g)) joinsAround = false;
            if (!joinsAround) continue;
            bool joins = true;
            for (std::size_t other = 0; other < 4; ++other)
                if (!isFree[other] && !Joins(c, want[other])) joins = false;
            if (joins) choices[which].push_back(c);
        }
        tries *= static_cast<long long>(choices[which].size());
    }
    if (!anyFree || tries > MaxBridgeTries) return false;

    // The cells that share a free corner with this one, each read once:
    // nothing a try changes but the colours of the free corners, so whether
    // such a cell fits depends only on the choices at the corners it shares.
    // That answer is kept for each cell by those choices: the tries ask the
    // same of it many times over.
    struct Neighbour {
        int cell = -1;
        uint32_t want = 0;  // as PackCorners
        uint32_t view = 0;
        bool inSet = false;
        bool failing = false;
        uint8_t shares = 0;                // bit `which`: shares this cell's corner `which`
        std::array<uint8_t, 4> shiftOf{};  // for each shared corner, the shift of its byte in `want`
        std::size_t answers = 0;           // where its answers begin in fitsByChoice_
    };
    std::array<Neighbour, 8> neighbours{};
    std::size_t neighbourCount = 0;
    for (std::size_t which = 0; which < 4; ++which) {
        if (!isFree[which]) continue;
        std::array<Around, 4> around{};
        const int count = AroundOf(corner[which], around);
        for (int i = 0; i < count; ++i) {
            const Around& a = around[static_cast<std::size_t>(i)];
            if (a.cell == cell) continue;
            std::size_t n = 0;
            while (n < neighbourCount && neighbours[n].cell != a.cell) ++n;
            if (n == neighbourCount) {
                // A cell that wants nothing (in no set, not painted) is
                // neither broken nor mended by any try.
                const std::optional<Corners> otherWant = Want(a.cell);
                if (!otherWant) continue;
                const std::optional<Corners> view = View(a.cell);
                Neighbour& added = neighbours[neighbourCount++];
                added.cell = a.cell;
                added.want = PackCorners(*otherWant);
                added.inSet = view.has_value();
                if (view) added.view = PackCorners(*view);
                added.failing = state_[static_cast<std::size_t>(a.cell)] == Failing;
            }
            neighbours[n].shares = static_cast<uint8_t>(neighbours[n].shares | 1u << which);
            neighbours[n].shiftOf[which] = static_cast<uint8_t>(8 * a.which);
        }
    }
    // Each cell's answers by the choices at its shared corners, the first
    // shared corner's choice counting fastest: 0 not asked yet, 1 fits, 2
    // does not.
    std::array<std::array<std::size_t, 4>, 8> strides{};
    std::size_t answerCount = 0;
    for (std::size_t n = 0; n < neighbourCount; ++n) {
        neighbours[n].answers = answerCount;
        std::size_t size = 1;
        for (std::size_t which = 0; which < 4; ++which) {
            if (!(neighbours[n].shares >> which & 1)) continue;
            strides[n][which] = size;
            size *= choices[which].size();
        }
        answerCount += size;
    }
    fitsByChoice_.assign(answerCount, 0);
    const auto fits = [&](std::size_t n, const std::array<std::size_t, 4>& pick) {
        const Neighbour& other = neighbours[n];
        std::size_t index = 0;
        for (std::size_t which = 0; which < 4; ++which) index += pick[which] * strides[n][which];
        uint8_t& answer = fitsByChoice_[other.answers + index];
        if (!answer) {
            // The colours tried at the shared corners that change, put into
            // what the cell wants; it keeps its own at the others.
            uint32_t otherWant = other.want;
            for (std::size_t which = 0; which < 4; ++which) {
                if (!(other.shares >> which & 1) || pick[which] == 0) continue;
                const uint32_t colour = choices[which][pick[which]];
                otherWant = (otherWant & ~(0xFFu << other.shiftOf[which])) | colour << other.shiftOf[which];
            }
            answer = (other.inSet && other.view == otherWant) || HasTileWithPacked(otherWant) ? 1 : 2;
        }
        return answer == 1;
    };

    struct Choice {
        Corners corners{};
        int changes = 5;
        int mended = -1;
        double likelihood = -1;
    };
    Choice best;
    // The corners tried, as one word: changed in a register as the choices
    // turn over, not byte by byte in memory, which would stall the reads of
    // the whole word. The first choice of each corner is the colour it has,
    // so the tries start from `want`, with no corner changed.
    std::array<std::size_t, 4> pick{};
    uint32_t tried = PackCorners(want);
    unsigned changed = 0;
    static constexpr std::array<int, 16> changesOf{0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    for (;;) {
        const int changes = changesOf[changed];
        if (changes > 0 && changes <= best.changes && HasTileWithPacked(tried)) {
            int broken = 0;
            int mended = 0;
            for (std::size_t n = 0; n < neighbourCount && broken == 0; ++n) {
                const Neighbour& other = neighbours[n];
                if (!(other.shares & changed)) continue;
                const bool fit = fits(n, pick);
                if (!fit && !other.failing) ++broken;
                if (fit && other.failing) ++mended;
            }
            if (broken == 0) {
                double likelihood = 1;
                for (std::size_t which = 0; which < 4; ++which)
                    if (changed >> which & 1) likelihood *= set_->Colour(choices[which][pick[which]]).probability;
                const bool better = changes < best.changes || (changes == best.changes && mended > best.mended) ||
                                    (changes == best.changes && mended == best.mended && likelihood > best.likelihood);
                if (better) best = Choice{UnpackCorners(tried), changes, mended, likelihood};
            }
        }
        std::size_t which = 0;
        while (which < 4 && ++pick[which] == choices[which].size()) pick[which++] = 0;
        if (which == 4) break;
        // The corners that turned over, and the one that moved on.
        for (std::size_t turned = 0; turned <= which; ++turned) {
            const unsigned shift = static_cast<unsigned>(8 * turned);
            tried = (tried & ~(0xFFu << shift)) | static_cast<uint32_t>(choices[turned][pick[turned]]) << shift;
            if (pick[turned] != 0) changed |= 1u << turned;
            else changed &= ~(1u << turned);
        }
    }
    if (best.mended < 0) return false;

    state_[static_cast<std::size_t>(cell)] = Touched;
    for (std::size_t which = 0; which < 4; ++which) {
        if (best.corners[which] == want[which]) continue;
        const int k = corner[which];
        bridged_.Set(k, best.corners[which]);
        // What the cells around the corner want changes only here, so it is
        // kept up to date for the write.
        ForCellsAround(k, [&](int other) {
            Touch(other);
            const std::size_t at = static_cast<std::size_t>(other);
            const std::optional<Corners> otherWant = Want(other);
            hasWant_[at] = otherWant.has_value();
            if (!otherWant) return;
            wants_[at] = *otherWant;
            state_[at] = Fits(other, *otherWant) ? Touched : Failing;
        });
    }
    return true;
}

// The corners the cell should have, kept for the write; a cell whose tile
// no longer matches them and that the set has no tile for is failing.
void CornerSolver::Evaluate(int cell) {
    const std::size_t at = static_cast<std::size_t>(cell);
    const std::optional<Corners> want = Want(cell);
    hasWant_[at] = want.has_value();
    if (!want) return;
    wants_[at] = *want;
    if ((inSet_[at] && SameCorners(views_[at], *want)) || HasTileWith(*want)) return;
    state_[at] = Failing;
    ++failing_;
}

void CornerSolver::Solve(const Map& map, const CellPatch* overlay,
                         const std::vector<std::pair<int, TerrainColour>>& corners, const std::vector<int>& cells,
                         TerrainSolution& solution, const std::vector<std::pair<int, TerrainColour>>& preferred) {
    if (corners.empty() && preferred.empty()) return;
    Prepare(map);
    map_ = &map;
    overlay_ = overlay;
    bridged_.Clear();
    Box painted{columns_ + 1, rows_ + 1, -1, -1};
    const auto widen = [&](int k) {
        int x = 0;
        int y = 0;
        PositionOf(k, x, y);
        painted = Box{std::min(painted.left, x), std::min(painted.top, y), std::max(painted.right, x),
                      std::max(painted.bottom, y)};
    };
    for (const auto& [k, colour] : corners) {
        fixed_[static_cast<std::size_t>(k)] = colour;
        now_[static_cast<std::size_t>(k)] = 1;
        widen(k);
    }
    // A preferred colour starts as a joining colour would, so a failing cell
    // may change it again.
    for (const auto& [k, colour] : preferred) {
        if (fixed_[static_cast<std::size_t>(k)]) continue;
        bridged_.Set(k, colour);
        now_[static_cast<std::size_t>(k)] = 1;
        preferred_[static_cast<std::size_t>(k)] = 1;
        widen(k);
    }
    SolveFixed(painted, corners.size() + preferred.size(), cells, solution, [&](auto visit) {
        for (const auto* list : {&corners, &preferred})
            for (const auto& fixed : *list) visit(fixed.first);
    });
    for (const auto& fixed : corners) now_[static_cast<std::size_t>(fixed.first)] = 0;
    for (const auto& place : preferred) {
        now_[static_cast<std::size_t>(place.first)] = 0;
        preferred_[static_cast<std::size_t>(place.first)] = 0;
    }
    if (!keepFixed_)
        for (const auto& fixed : corners) fixed_[static_cast<std::size_t>(fixed.first)] = NoTerrain;
    map_ = nullptr;
    overlay_ = nullptr;
}

void CornerSolver::SolveRegion(const Map& map, const CornerRegion& region, TerrainColour colour,
                               TerrainSolution& solution) {
    if (region.spans.empty()) return;
    Prepare(map);
    map_ = &map;
    overlay_ = nullptr;
    bridged_.Clear();
    for (const CellSpan& span : region.spans) {
        std::fill_n(fixed_.begin() + span.first, span.count, colour);
        std::fill_n(now_.begin() + span.first, span.count, uint8_t{1});
    }
    // Only the region's places are fixed: a stroke's earlier ones do not
    // carry over into a solve of one call.
    const Corners plain{colour, colour, colour, colour};
    SolveFixed(
        Box{region.left, region.top, region.right, region.bottom}, region.places, {}, solution,
        [&](auto visit) {
            for (const CellSpan& span : region.spans)
                for (uint32_t i = 0; i < span.count; ++i) visit(static_cast<int>(span.first + i));
        },
        keepFixed_ ? nullptr : &plain, keepFixed_ || edges_ ? nullptr : &region);
    for (const CellSpan& span : region.spans) {
        std::fill_n(now_.begin() + span.first, span.count, uint8_t{0});
        if (!keepFixed_) std::fill_n(fixed_.begin() + span.first, span.count, NoTerrain);
    }
    map_ = nullptr;
}

void CornerSolver::FindRegionCells(const BitRows& region, int firstRow, int lastRow) {
    insideCells_.Reset(columns_, rows_);
    const int words = region.Words();
    // Bits of a row of corners moved one place down: bit c then holds
    // corner c + 1, the top-right corner of cell c.
    const auto next = [&](const uint64_t* row, int word) {
        return row[word] >> 1 | (word + 1 < words ? row[word + 1] << 63 : 0);
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        const uint64_t* const top = region.Row(row);
        const uint64_t* const bottom = region.Row(row + 1);
        uint64_t* const inside = insideCells_.Row(row);
        for (int word = 0; word < words && word < insideCells_.Words(); ++word) {
            const uint64_t topRight = next(top, word);
            const uint64_t bottomRight = next(bottom, word);
            // Only the map's columns: the last corner has no cell of its own.
            const int firstColumn = word * 64;
            const uint64_t onMap =
                columns_ - firstColumn >= 64 ? ~uint64_t{0} : (uint64_t{1} << (columns_ - firstColumn)) - 1;
            const uint64_t all = top[word] & topRight & bottom[word] & bottomRight & onMap;
            uint64_t some = (top[word] | topRight | bottom[word] | bottomRight) & onMap & ~all;
            inside[word] = all;
            while (some) {
                const int cell = firstColumn + __builtin_ctzll(some) + row * columns_;
                some &= some - 1;
                Touch(cell);
                Evaluate(cell);
            }
        }
    }
}

template <class WriteInside, class Write>
void CornerSolver::WriteRegion(const CornerRegion& region, const Corners& plain, int firstRow, int lastRow,
                               int firstColumn, int lastColumn, TerrainSolution& solution, WriteInside writeInside,
                               Write write) {
    const std::vector<int>& plainTiles = TilesWith(plain);
    std::optional<TileChooser> chooser;
    if (!plainTiles.empty()) chooser.emplace(*set_, plainTiles);
    touchedCells_.Reset(columns_, rows_);
    for (int cell : touched_) touchedCells_.Set(cell % columns_, cell / columns_);
    // Worked out on the first region written on a map of this size: the
    // solver of one call lives on from flood to flood.
    if (placeBuckets_.empty()) {
        placeBuckets_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < columns_; ++column)
                placeBuckets_[static_cast<std::size_t>(column + row * columns_)] = TileChooser::BucketOf(column, row);
    }
    const Box box = WriteBox(firstRow, lastRow, firstColumn, lastColumn);
    const int columnFrom = box.left;
    const int columnTo = box.right;
    solution.patch.Reserve(solution.patch.Size() + box.Area());
    for (int row = box.top; row <= box.bottom; ++row) {
        const uint64_t* const inside = insideCells_.Row(row);
        const uint64_t* const keeps = region.keeps.Row(row);
        const uint64_t* const touched = touchedCells_.Row(row);
        for (int word = columnFrom >> 6; word <= columnTo >> 6; ++word) {
            const int first = word * 64;
            // The columns of the box within this word.
            uint64_t inBox = ~uint64_t{0};
            if (columnFrom > first) inBox &= ~uint64_t{0} << (columnFrom - first);
            if (columnTo - first < 63) inBox &= ~uint64_t{0} >> (63 - (columnTo - first));
            const uint64_t changes = inside[word] & ~keeps[word] & inBox;
            for (uint64_t cells = changes | (touched[word] & inBox); cells != 0; cells &= cells - 1) {
                const int column = first + __builtin_ctzll(cells);
                const int cell = column + row * columns_;
                if (changes >> (column - first) & 1) {
                    // A tile of the set with other colours: never the tile
                    // chosen.
                    const std::size_t at = static_cast<std::size_t>(cell);
                    if (chooser) solution.patch.Add(at, chooser->At(column, row, placeBuckets_[at]));
                    else writeInside(cell, {column, row});
                    continue;
                }
                write(cell, {column, row});
                state_[static_cast<std::size_t>(cell)] = Untouched;
            }
        }
    }
}

template <class EachFixed>
void CornerSolver::SolveFixed(const Box& painted, std::size_t fixedCount, const std::vector<int>& cells,
                              TerrainSolution& solution, EachFixed eachFixed, const Corners* inside,
                              const CornerRegion* region) {
    const Map& map = *map_;
    touched_.clear();
    failing_ = 0;
    for (int cell : cells) forced_[static_cast<std::size_t>(cell)] = 1;
    const Box free{std::max(0, painted.left - 1), std::max(0, painted.top - 1), std::min(columns_, painted.right + 1),
                   std::min(rows_, painted.bottom + 1)};
    const std::size_t cellCount = map.Cells().size();
    // The cells around the fixed corners: found from the corners, or for a
    // large part of the map by one pass over the cells of their box, which
    // also finds them row by row. There a cell whose places are all fixed
    // is only marked: the write takes its tile from them.
    const bool large = fixedCount * 4 > cellCount;
    const int firstRow = std::max(0, painted.top - 1);
    const int lastRow = std::min(rows_ - 1, painted.bottom);
    const int firstColumn = std::max(0, painted.left - 1);
    const int lastColumn = std::min(columns_ - 1, painted.right);
    if (large && region) {
        FindRegionCells(region->corners, firstRow, lastRow);
    } else if (large) {
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const std::array<int, 4> places = PlacesAt(column, row);
                if (!now_[static_cast<std::size_t>(places[0])] && !now_[static_cast<std::size_t>(places[1])] &&
                    !now_[static_cast<std::size_t>(places[2])] && !now_[static_cast<std::size_t>(places[3])])
                    continue;
                const int cell = column + row * columns_;
                if (AllFixed(places)) {
                    state_[static_cast<std::size_t>(cell)] = Inside;
                    continue;
                }
                Touch(cell);
                Evaluate(cell);
            }
    } else {
        // Each cell round the fixed places is found from up to four of them:
        // it is written each time, and kept the first, without a test the
        // machine could guess wrong; then its tile is read once.
        touched_.resize(fixedCount * 4 + 1);
        std::size_t found = 0;
        eachFixed([&](int k) {
            std::array<Around, 4> around{};
            const int count = AroundOf(k, around);
            for (int i = 0; i < count; ++i) {
                const int cell = around[static_cast<std::size_t>(i)].cell;
                uint8_t& state = state_[static_cast<std::size_t>(cell)];
                touched_[found] = cell;
                found += state == Untouched ? 1 : 0;
                state = Touched;
            }
        });
        touched_.resize(found);
        for (int cell : touched_) {
            ReadView(cell);
            Evaluate(cell);
        }
    }
    // A mended cell may let a neighbour that failed be mended too, so the
    // failing cells are tried again while that helps, a few times at most.
    for (int pass = 0; pass < 3 && failing_ > 0; ++pass) {
        std::vector<int> failing;
        for (int cell : touched_)
            if (state_[static_cast<std::size_t>(cell)] == Failing) failing.push_back(cell);
        if (failing.empty()) break;
        std::sort(failing.begin(), failing.end());
        bool mended = false;
        for (int cell : failing)
            if (state_[static_cast<std::size_t>(cell)] == Failing && Bridge(cell, free)) mended = true;
        if (!mended) break;
    }

    if (solution.patch.Empty() && solution.patch.Room() < cellCount) solution.patch = CellPatch(cellCount);
    const auto choose = [&](std::size_t at, CellPlace place, const Corners& want) {
        const std::vector<int>& candidates = TilesWith(want);
        if (candidates.empty()) {
            solution.unmatched.push_back(place);
            return;
        }
        const MapCell tile = set_->ChooseAmong(candidates, place.column, place.row);
        if (CellAt(at) == tile) return;
        solution.patch.Set(at, tile);
    };
    const auto write = [&](int cell, CellPlace place) {
        const std::size_t at = static_cast<std::size_t>(cell);
        // The corners found above, or since by a joining colour.
        if (!hasWant_[at]) return;
        const Corners& want = wants_[at];
        if (inSet_[at] && SameCorners(views_[at], want)) return;
        choose(at, place, want);
    };
    // A cell whose places are all fixed: in no set and not painted it stays.
    const auto writeInside = [&](int cell, CellPlace place) {
        const std::size_t at = static_cast<std::size_t>(cell);
        Corners want{};
        if (inside) {
            want = *inside;
        } else {
            const std::array<int, 4> places = PlacesAt(place.column, place.row);
            for (std::size_t i = 0; i < 4; ++i) want[i] = fixed_[static_cast<std::size_t>(places[i])];
        }
        const std::optional<Corners> view = ColoursOf(CellAt(at));
        if (!view && !forced_[at]) return;
        if (view && SameCorners(*view, want)) return;
        choose(at, place, want);
    };
    if (large && region) {
        WriteRegion(*region, *inside, firstRow, lastRow, firstColumn, lastColumn, solution, writeInside, write);
    } else if (large) {
        // Row by row over the box of the touched cells.
        const Box box = WriteBox(firstRow, lastRow, firstColumn, lastColumn);
        solution.patch.Reserve(solution.patch.Size() + box.Area());
        for (int row = box.top; row <= box.bottom; ++row)
            for (int column = box.left; column <= box.right; ++column) {
                const int cell = column + row * columns_;
                uint8_t& state = state_[static_cast<std::size_t>(cell)];
                if (state == Untouched) continue;
                if (state == Inside) writeInside(cell, {column, row});
                else write(cell, {column, row});
                state = Untouched;
            }
    } else {
        solution.patch.Reserve(solution.patch.Size() + touched_.size());
        SortTouched();
        for (int cell : touched_) {
            const int row = rowOfCell_[static_cast<std::size_t>(cell)];
            write(cell, {cell - row * columns_, row});
        }
        for (int cell : touched_) state_[static_cast<std::size_t>(cell)] = Untouched;
    }
    for (int cell : cells) forced_[static_cast<std::size_t>(cell)] = 0;
    touched_.clear();
    bridged_.Clear();
}

namespace {

// The solver's index of a place of the set's type (CornerSolver::PlacesOf),
// or -1 for a place of another type or off the map.
int PlaceIndex(const TerrainSet& set, const Map& map, const WangPlace& place) {
    const int columns = map.Columns();
    const int rows = map.Rows();
    if (set.Type() != WangSetType::Edge) {
        if (!IsCornerSlot(place.slot)) return -1;
        const int x = place.cell.column + (place.slot == SlotTopRight || place.slot == SlotBottomRight ? 1 : 0);
        const int y = place.cell.row + (place.slot == SlotBottomLeft || place.slot == SlotBottomRight ? 1 : 0);
        if (x < 0 || y < 0 || x > columns || y > rows) return -1;
        return x + y * (columns + 1);
    }
    if (IsCornerSlot(place.slot)) return -1;
    if (place.slot == SlotTop || place.slot == SlotBottom) {
        const int x = place.cell.column;
        const int y = place.cell.row + (place.slot == SlotBottom ? 1 : 0);
        if (x < 0 || y < 0 || x >= columns || y > rows) return -1;
        return x + y * columns;
    }
    const int x = place.cell.column + (place.slot == SlotRight ? 1 : 0);
    const int y = place.cell.row;
    if (x < 0 || y < 0 || x > columns || y >= rows) return -1;
    return columns * (rows + 1) + x + y * (columns + 1);
}

void SolveWith(CornerSolver& solver, const Map& map, const CellPatch* overlay, const TerrainRequest& request,
               TerrainSolution& solution) {
    std::vector<std::pair<int, TerrainColour>> corners;
    corners.reserve(request.fixed.size());
    for (const FixedPlace& fixed : request.fixed) {
        const int k = PlaceIndex(solver.Set(), map, fixed.place);
        if (k >= 0) corners.emplace_back(k, fixed.colour);
    }
    std::vector<std::pair<int, TerrainColour>> preferred;
    preferred.reserve(request.preferred.size());
    for (const FixedPlace& place : request.preferred) {
        const int k = PlaceIndex(solver.Set(), map, place.place);
        if (k >= 0) preferred.emplace_back(k, place.colour);
    }
    std::vector<int> cells;
    cells.reserve(request.painted.size());
    for (const CellPlace& place : request.painted)
        if (map.Contains(place.column, place.row)) cells.push_back(place.column + place.row * map.Columns());
    solver.Solve(map, overlay, corners, cells, solution, preferred);
}

// Mixed sets are painted by no solver: the painted cells are unmatched.
bool Unsolvable(const TerrainSet& set, const Map& map, const TerrainRequest& request, TerrainSolution& solution) {
    if (set.Type() != WangSetType::Mixed) return false;
    for (const CellPlace& place : request.painted)
        if (map.Contains(place.column, place.row)) solution.unmatched.push_back(place);
    std::sort(solution.unmatched.begin(), solution.unmatched.end(), RowByRow);
    return true;
}

}  // namespace

std::vector<CellPlace> TerrainSolution::Changed(const Map& map) const {
    std::vector<CellPlace> places;
    places.reserve(patch.Size());
    const std::size_t columns = static_cast<std::size_t>(map.Columns());
    for (const PatchCell& cell : patch.Cells()) {
        const std::size_t row = cell.index / columns;
        places.push_back({static_cast<int>(cell.index - row * columns), static_cast<int>(row)});
    }
    // The solver writes a solution's patch row by row already.
    if (!std::is_sorted(places.begin(), places.end(), RowByRow)) std::sort(places.begin(), places.end(), RowByRow);
    return places;
}

TerrainRequest PaintCellsRequest(const TerrainSet& set, TerrainColour colour, const std::vector<CellPlace>& cells) {
    TerrainRequest request;
    request.painted = cells;
    const uint8_t mask = SlotMaskOf(set.Type());
    for (const CellPlace& cell : cells)
        for (int slot = 0; slot < WangSlots; ++slot)
            if (mask >> slot & 1) request.fixed.push_back({{cell, slot}, colour});
    return request;
}

TerrainSolution SolveTerrain(const Map& map, const TerrainSet& set, const TerrainRequest& request) {
    TerrainSolution solution;
    if (Unsolvable(set, map, request, solution)) return solution;
    SolveWith(CornerSolver::ForOneCall(set), map, nullptr, request, solution);
    return solution;
}

TerrainSolution SolveShape(const Map& map, const TerrainSet& set, TerrainColour colour,
                           const std::vector<CellPlace>& cells) {
    return SolveTerrain(map, set, PaintCellsRequest(set, colour, cells));
}

namespace {

// Per corner of the map in `seen`, 1 where the cells of the set around it
// agree on `from` (at least one of them in the set), else another value; per
// cell in `keeps`, whether its tile would stay with all four corners `to`.
void ReadCorners(const Map& map, const TerrainSet& set, TerrainColour from, TerrainColour to,
                 std::vector<uint8_t>& seen, std::vector<std::array<uint8_t, 4>>& bits, std::vector<uint8_t>& plain,
                 BitRows& keeps) {
    const int columns = map.Columns();
    const std::size_t stride = static_cast<std::size_t>(columns) + 1;
    // Bit 1: a cell gives the corner `from`; bit 2: a cell gives it another.
    seen.assign(stride * static_cast<std::size_t>(map.Rows() + 1), 0);
    // Those bits of each tile's four corners, and whether the tile is `to`
    // all round, worked out once per tile of the set rather than once per
    // cell; entry 0 is a cell in no set.
    bits.assign(set.Tiles().size() + 1, {0, 0, 0, 0});
    plain.assign(set.Tiles().size() + 1, 1);
    const Corners plainTo{to, to, to, to};
    for (std::size_t i = 0; i < set.Tiles().size(); ++i) {
        for (std::size_t which = 0; which < 4; ++which)
            bits[i + 1][which] = static_cast<uint8_t>(set.Tiles()[i].corners[which] == from ? 1 : 2);
        plain[i + 1] = SameCorners(set.Tiles()[i].corners, plainTo);
    }
    keeps.Reset(columns, map.Rows());
    const MapCell* cells = map.Cells().data();
    const TerrainSet::Indexer tileIndexOf(set);
    const std::array<uint8_t, 4>* const tileBits = bits.data();
    const uint8_t* const plainTile = plain.data();
    for (int row = 0; row < map.Rows(); ++row) {
        uint8_t* const top = seen.data() + static_cast<std::ptrdiff_t>(row) * static_cast<std::ptrdiff_t>(stride);
        uint8_t* const bottom = top + stride;
        uint64_t* const keepRow = keeps.Row(row);
        // The right corners of the cell before, which it shares with this
        // one: carried along the row, so that no byte is written twice in a
        // row.
        uint8_t topRight = 0;
        uint8_t bottomRight = 0;
        uint64_t keepWord = 0;
        for (int column = 0; column < columns; ++column) {
            const std::size_t tile =
                static_cast<std::size_t>(tileIndexOf(cells[static_cast<std::size_t>(column + row * columns)]) + 1);
            const std::array<uint8_t, 4>& of = tileBits[tile];
            top[column] |= of[TopLeft] | topRight;
            bottom[column] = of[BottomLeft] | bottomRight;
            topRight = of[TopRight];
            bottomRight = of[BottomRight];
            keepWord |= uint64_t{plainTile[tile]} << (column & 63);
            if ((column & 63) == 63 || column + 1 == columns) {
                keepRow[column >> 6] = keepWord;
                keepWord = 0;
            }
        }
        top[columns] |= topRight;
        bottom[columns] = bottomRight;
    }
}

// What a flood keeps from one call to the next, so that a flood allocates
// nothing once the first has run.
struct FloodRoom {
    std::vector<uint8_t> state;
    std::vector<std::array<uint8_t, 4>> bits;
    std::vector<uint8_t> plain;
    BitRows within;  // the corners of the colour, and the clicked cell's
    CornerRegion region;
};

}  // namespace

namespace {

// The 4-connected cells that hold the tile of `start` (FloodSpans), row by
// row: a flood from a cell in no set paints them, so that deep water or an
// empty map takes the terrain at once.
std::vector<CellPlace> CellsHoldingTileOf(const Map& map, CellPlace start) {
    std::vector<CellPlace> cells;
    const std::size_t columns = static_cast<std::size_t>(map.Columns());
    for (const CellSpan& span : FloodSpans(map, start))
        for (std::size_t at = span.first; at < static_cast<std::size_t>(span.first) + span.count; ++at)
            cells.push_back({static_cast<int>(at % columns), static_cast<int>(at / columns)});
    return cells;
}

}  // namespace

// The region is found on the corner grid, as spans of corners along rows,
// and handed to the solver as fixed corners, as a paint of those corners
// would be.
void SolveFlood(const Map& map, const TerrainSet& set, TerrainColour colour, CellPlace start,
                TerrainSolution& solution) {
    solution.patch.Clear();
    solution.unmatched.clear();
    if (set.Type() != WangSetType::Corner || !map.Contains(start.column, start.row)) return;
    const std::optional<Corners> own = set.CornersOf(map.Cell(start.column, start.row));
    if (!own) {
        solution = SolveShape(map, set, colour, CellsHoldingTileOf(map, start));
        return;
    }
    const TerrainColour from = (*own)[0];
    for (TerrainColour c : *own)
        if (c != from) return;
    if (from == colour) return;
    thread_local FloodRoom room;
    const int stride = map.Columns() + 1;
    const int rows = map.Rows() + 1;
    // 1 where the corner is of the colour.
    std::vector<uint8_t>& state = room.state;
    CornerRegion& region = room.region;
    ReadCorners(map, set, from, colour, state, room.bits, room.plain, region.keeps);
    BitRows& within = room.within;
    within.Reset(stride, rows);
    for (int y = 0; y < rows; ++y) {
        const uint8_t* const corners = state.data() + static_cast<std::ptrdiff_t>(y) * stride;
        uint64_t* const bits = within.Row(y);
        for (int word = 0; word < within.Words(); ++word) {
            const int first = word * 64;
            const int count = std::min(64, stride - first);
            uint64_t of = 0;
            for (int bit = 0; bit < count; ++bit) of |= uint64_t{corners[first + bit] == 1} << bit;
            bits[word] = of;
        }
    }
    // The clicked cell's own corners are in the region whatever its
    // neighbours say; from there it grows over corners all agree on.
    within.Set(start.column, start.row);
    within.Set(start.column + 1, start.row);
    within.Set(start.column, start.row + 1);
    within.Set(start.column + 1, start.row + 1);
    GrowRegion(within, start.column, start.row, region.corners);
    region.spans.clear();
    region.places = 0;
    region.left = stride;
    region.top = rows;
    region.right = -1;
    region.bottom = -1;
    ForEachRun(region.corners, [&](int y, int first, int last) {
        CellSpan& span = region.spans.emplace_back();
        span.first = static_cast<uint32_t>(first + y * stride);
        span.count = static_cast<uint32_t>(last - first + 1);
        region.places += span.count;
        region.left = std::min(region.left, first);
        region.right = std::max(region.right, last);
        region.top = std::min(region.top, y);
        region.bottom = std::max(region.bottom, y);
    });
    CornerSolver::ForOneCall(set).SolveRegion(map, region, colour, solution);
}

TerrainSolution SolveFlood(const Map& map, const TerrainSet& set, TerrainColour colour, CellPlace start) {
    TerrainSolution solution;
    SolveFlood(map, set, colour, start, solution);
    return solution;
}

struct TerrainStroke::State {
    State(const TerrainSet& s, TerrainColour c) : solver(s, true), colour(c) {}
    CornerSolver solver;
    TerrainColour colour;
    CellPatch patch;
};

TerrainStroke::TerrainStroke(const TerrainSet& set, TerrainColour colour)
    : state_(std::make_unique<State>(set, colour)) {}
TerrainStroke::~TerrainStroke() = default;
TerrainStroke::TerrainStroke(TerrainStroke&&) noexcept = default;
TerrainStroke& TerrainStroke::operator=(TerrainStroke&&) noexcept = default;

const TerrainSet& TerrainStroke::Set() const { return state_->solver.Set(); }
TerrainColour TerrainStroke::Colour() const { return state_->colour; }
const CellPatch& TerrainStroke::Patch() const { return state_->patch; }

namespace {

TerrainSolution StrokeStep(CornerSolver& solver, CellPatch& patch, const Map& map, const TerrainRequest& request) {
    TerrainSolution solution;
    if (Unsolvable(solver.Set(), map, request, solution)) return solution;
    if (patch.Empty()) patch = CellPatch(map.Cells().size());
    SolveWith(solver, map, &patch, request, solution);
    for (const PatchCell& cell : solution.patch.Cells()) patch.Set(cell.index, cell.cell);
    return solution;
}

}  // namespace

TerrainSolution TerrainStroke::Paint(const Map& map, const std::vector<CellPlace>& cells) {
    return StrokeStep(state_->solver, state_->patch, map, PaintCellsRequest(Set(), state_->colour, cells));
}

TerrainSolution TerrainStroke::Step(const Map& map, const TerrainRequest& request) {
    return StrokeStep(state_->solver, state_->patch, map, request);
}

TerrainSolution TerrainStroke::Fix(const Map& map, const std::vector<WangPlace>& places) {
    TerrainRequest request;
    for (const WangPlace& place : places) request.fixed.push_back({place, state_->colour});
    return StrokeStep(state_->solver, state_->patch, map, request);
}

}  // namespace quelt
