#include "step_encoding.h"

#include <algorithm>
#include <cstring>

namespace quelt {

namespace {

// Cells are compared as bytes below: a cell's bytes are its three values.
static_assert(sizeof(MapCell) == 3 * sizeof(int16_t), "MapCell has padding");

// A cell as one number: comparing two takes no branch, which keeps the
// scans fast on maps of random tiles.
uint64_t Key(const MapCell& cell) {
    return uint64_t{static_cast<uint16_t>(cell.TileX)} | uint64_t{static_cast<uint16_t>(cell.TileY)} << 16 |
           uint64_t{static_cast<uint16_t>(cell.Used)} << 32;
}

// Whether two cells are the same, in two loads of each.
bool Same(const MapCell* a, const MapCell* b) {
    uint32_t a4 = 0;
    uint32_t b4 = 0;
    uint16_t a2 = 0;
    uint16_t b2 = 0;
    std::memcpy(&a4, a, sizeof a4);
    std::memcpy(&b4, b, sizeof b4);
    std::memcpy(&a2, reinterpret_cast<const char*>(a) + sizeof a4, sizeof a2);
    std::memcpy(&b2, reinterpret_cast<const char*>(b) + sizeof b4, sizeof b2);
    return ((a4 ^ b4) | static_cast<uint32_t>(a2 ^ b2)) == 0;
}

// The six bytes first in memory: the low ones of a little-endian number.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr uint64_t FirstSixBytes = ~uint64_t{0} << 16;
#else
constexpr uint64_t FirstSixBytes = ~uint64_t{0} >> 16;
#endif

// A cell's six bytes as one number, read in one load of eight: the cell
// after it must exist, as its first two bytes are read and dropped.
uint64_t BytesBeforeNext(const MapCell* cell) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, cell, sizeof bytes);
    return bytes & FirstSixBytes;
}

// Long stretches are scanned block by block where they can be: `memcmp`
// passes them far faster than a loop over cells.
constexpr std::size_t Block = 64;

bool SameCells(const MapCell* a, const MapCell* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(MapCell)) == 0;
}

// The end of the cells equal to `cell` from `from` on, before `end`. Short
// runs end within a few cells; a long one goes on block by block, since
// once the cell before a block equals `cell`, a block equal to the block one
// cell earlier holds `cell` throughout. That cell lies at or after `from`:
// the block scan starts only after the first few cells matched.
const MapCell* RunEnd(const MapCell& cell, const MapCell* from, const MapCell* end) {
    const uint64_t key = Key(cell);
    const MapCell* const shortEnd = from + std::min<std::ptrdiff_t>(end - from, 32);
    const MapCell* at = from;
    while (at < shortEnd && Key(*at) == key) ++at;
    if (at < shortEnd || at == from) return at;
    while (end - at >= static_cast<std::ptrdiff_t>(Block) && SameCells(at, at - 1, Block)) at += Block;
    while (at < end && Key(*at) == key) ++at;
    return at;
}

bool Fits(const CellSpan& span, std::size_t cellCount) {
    return span.first <= cellCount && span.count <= cellCount - span.first;
}

// Lays the runs over the spans, unchecked: the callers have made sure that
// the spans fit and that the runs hold as many cells as they do.
void LayRuns(const CellRuns& runs, const CellSpan* first, const CellSpan* end, MapCell* cells) {
    std::size_t run = 0;
    uint32_t left = runs.counts.empty() ? 0 : runs.counts[0];
    for (const CellSpan* span = first; span < end; ++span) {
        MapCell* out = cells + span->first;
        for (uint32_t todo = span->count; todo > 0;) {
            while (left == 0) left = runs.counts[++run];
            const uint32_t n = std::min(todo, left);
            out = std::fill_n(out, n, runs.cells[run]);
            todo -= n;
            left -= n;
        }
    }
}

bool ListsAgree(const CellRuns& runs) { return runs.cells.size() == runs.counts.size(); }

// Finds where the runs of `cells` (not empty) start, into `starts`, which
// has room for one more than the cells, and returns how many runs there are.
// No branch depends on where runs end, which a map of mixed tiles makes
// unforeseeable, and each cell writes one number: the place after the last
// run found, which the next run's start then takes.
std::size_t FindRunStarts(const std::vector<MapCell>& cells, uint32_t* starts) {
    const MapCell* const at = cells.data();
    const std::size_t last = cells.size() - 1;
    std::size_t runs = 1;
    starts[0] = 0;
    if (last > 0) {
        uint64_t before = BytesBeforeNext(at);
        for (std::size_t i = 1; i < last; ++i) {
            // A long run is passed a block at a time, as RunEnd passes it:
            // a block equal to the block one cell earlier holds no start.
            if ((i & (Block - 1)) == 0 && i + Block < last && SameCells(at + i, at + i - 1, Block)) {
                i += Block - 1;
                continue;
            }
            const uint64_t bytes = BytesBeforeNext(at + i);
            starts[runs] = static_cast<uint32_t>(i);
            runs += bytes != before;
            before = bytes;
        }
        starts[runs] = static_cast<uint32_t>(last);
        runs += !Same(at + last, at + last - 1);
    }
    return runs;
}

// The runs of `cells` whose starts FindRunStarts found.
CellRuns RunsAt(const std::vector<MapCell>& cells, const uint32_t* starts, std::size_t runs) {
    CellRuns out;
    out.cells.resize(runs);
    out.counts.resize(runs);
    for (std::size_t k = 0; k < runs; ++k) {
        const uint32_t end = k + 1 < runs ? starts[k + 1] : static_cast<uint32_t>(cells.size());
        out.cells[k] = cells[starts[k]];
        out.counts[k] = end - starts[k];
    }
    return out;
}

}  // namespace

std::size_t CellRuns::CellCount() const {
    std::size_t total = 0;
    for (uint32_t count : counts) total += count;
    return total;
}

std::size_t CellRuns::Bytes() const {
    return cells.capacity() * sizeof(MapCell) + counts.capacity() * sizeof(uint32_t);
}

bool RunEncoder::Add(const MapCell* first, const MapCell* end) {
    if (runs_ > mostRuns_) return false;
    // The many short ranges of a flood mostly go on with the run's cell: such
    // a range is compared as a whole first, without a branch per cell.
    if (count_ > 0 && end - first <= 32) {
        const uint64_t key = Key(cell_);
        uint64_t other = 0;
        for (const MapCell* at = first; at < end; ++at) other |= Key(*at) ^ key;
        if (other == 0) {
            count_ += static_cast<std::size_t>(end - first);
            return true;
        }
    }
    for (const MapCell* at = first; at < end;) {
        if (count_ == 0 || Key(*at) != Key(cell_)) {
            StartRun(*at);
            if (runs_ > mostRuns_) return false;
        }
        const MapCell* const next = RunEnd(cell_, at, end);
        count_ += static_cast<std::size_t>(next - at);
        at = next;
    }
    return true;
}

void RunEncoder::StartRun(const MapCell& cell) {
    if (count_ > 0) {
        done_.cells.push_back(cell_);
        done_.counts.push_back(static_cast<uint32_t>(count_));
    }
    cell_ = cell;
    count_ = 0;
    ++runs_;
}

CellRuns RunEncoder::Finish() {
    if (count_ > 0) {
        done_.cells.push_back(cell_);
        done_.counts.push_back(static_cast<uint32_t>(count_));
    }
    // The lists grew as runs were found; a kept step holds no spare room.
    done_.cells.shrink_to_fit();
    done_.counts.shrink_to_fit();
    count_ = 0;
    runs_ = 0;
    return std::move(done_);
}

std::optional<PackedCells> PackCells(const std::vector<MapCell>& cells, std::size_t budget) {
    return PackCellsBefore(cells, {}, budget);
}

std::optional<PackedCells> PackCellsBefore(const std::vector<MapCell>& cells, const std::vector<CellChange>& changes,
                                           std::size_t budget) {
    const std::size_t asCells = sizeof(PackedCells) + cells.size() * sizeof(MapCell);
    const std::size_t room = std::min(budget, asCells);
    if (room < sizeof(PackedCells)) return std::nullopt;
    // Runs beyond this many take more room than the budget or the plain
    // cells: the scan stops there, which it soon does on a map of random tiles.
    const std::size_t mostRuns = (room - sizeof(PackedCells)) / (sizeof(MapCell) + sizeof(uint32_t));
    if (changes.empty() && !cells.empty()) {
        // The whole map as it is, in one pass: where its runs start is found
        // aside, and the runs are made where they fit.
        thread_local std::vector<uint32_t> starts;
        if (starts.size() < cells.size() + 1) starts.resize(cells.size() + 1);
        const std::size_t runs = FindRunStarts(cells, starts.data());
        if (runs <= mostRuns) return PackedCells{RunsAt(cells, starts.data(), runs)};
        if (asCells > budget) return std::nullopt;
        return PackedCells{cells};
    }
    RunEncoder encoder(mostRuns);
    // The cells between two changed ones as they are, each changed one as it
    // was before.
    bool fits = true;
    std::size_t from = 0;
    for (const CellChange& change : changes) {
        fits = fits && encoder.Add(cells.data() + from, cells.data() + change.index) &&
               encoder.Add(&change.before, &change.before + 1);
        from = change.index + std::size_t{1};
    }
    fits = fits && encoder.Add(cells.data() + from, cells.data() + cells.size());
    if (fits) return PackedCells{encoder.Finish()};
    if (asCells > budget) return std::nullopt;
    std::vector<MapCell> plain = cells;
    for (const CellChange& change : changes) plain[change.index] = change.before;
    return PackedCells{std::move(plain)};
}

std::size_t PackedBytes(const PackedCells& packed) {
    if (const CellRuns* runs = std::get_if<CellRuns>(&packed)) return sizeof(PackedCells) + runs->Bytes();
    return sizeof(PackedCells) + std::get<std::vector<MapCell>>(packed).capacity() * sizeof(MapCell);
}

bool UnpackCells(const PackedCells& packed, std::vector<MapCell>& cells) {
    if (const CellRuns* runs = std::get_if<CellRuns>(&packed)) {
        if (!ListsAgree(*runs) || runs->CellCount() != cells.size()) return false;
        const CellSpan whole{0, static_cast<uint32_t>(cells.size())};
        LayRuns(*runs, &whole, &whole + 1, cells.data());
        return true;
    }
    const std::vector<MapCell>& plain = std::get<std::vector<MapCell>>(packed);
    if (plain.size() != cells.size()) return false;
    std::copy(plain.begin(), plain.end(), cells.begin());
    return true;
}

bool SpansFit(const std::vector<CellSpan>& spans, std::size_t cellCount) {
    return std::all_of(spans.begin(), spans.end(), [&](const CellSpan& span) { return Fits(span, cellCount); });
}

void JoinSpans(std::vector<CellSpan>& spans) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const CellSpan span = spans[i];
        if (span.count == 0) continue;
        if (kept > 0) {
            CellSpan& last = spans[kept - 1];
            // In 64 bits: the ends of spans off the map do not wrap around.
            if (uint64_t{last.first} + last.count == span.first) {
                last.count += span.count;
                continue;
            }
            if (uint64_t{span.first} + span.count == last.first) {
                last.first = span.first;
                last.count += span.count;
                continue;
            }
        }
        spans[kept++] = span;
    }
    spans.resize(kept);
}

bool WriteRuns(const CellRuns& runs, const std::vector<CellSpan>& spans, std::vector<MapCell>& cells) {
    if (!SpansFit(spans, cells.size()) || !ListsAgree(runs)) return false;
    std::size_t total = 0;
    for (const CellSpan& span : spans) total += span.count;
    if (runs.CellCount() != total) return false;
    LayRuns(runs, spans.data(), spans.data() + spans.size(), cells.data());
    return true;
}

std::size_t CountChangedCells(const std::vector<MapCell>& before, const std::vector<MapCell>& after) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); i += Block) {
        const std::size_t count = std::min(Block, before.size() - i);
        if (SameCells(&before[i], &after[i], count)) continue;
        for (std::size_t j = i; j < i + count; ++j) changed += Key(before[j]) != Key(after[j]);
    }
    return changed;
}

std::vector<CellChange> ChangedCells(const std::vector<MapCell>& before, const std::vector<MapCell>& after,
                                     std::size_t count) {
    std::vector<CellChange> changes;
    changes.reserve(count);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (Key(before[i]) != Key(after[i])) changes.push_back({static_cast<uint32_t>(i), before[i], after[i]});
    return changes;
}

}  // namespace quelt
