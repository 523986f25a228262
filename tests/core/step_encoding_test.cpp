#include "core/step_encoding.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/edit_steps.h"

namespace quelt {
namespace {

constexpr MapCell A{32, 0, 1};
constexpr MapCell B{64, 32, 1};
constexpr MapCell AUsed2{32, 0, 2};  // differs from A in Used only
constexpr std::size_t MapCells = 93 * 65;

std::vector<MapCell> Cells(std::size_t count, const MapCell& cell) { return std::vector<MapCell>(count, cell); }

// The runs of `cells`, found one cell at a time.
CellRuns ReferenceRuns(const std::vector<MapCell>& cells) {
    CellRuns runs;
    for (const MapCell& cell : cells) {
        if (!runs.cells.empty() && runs.cells.back() == cell) {
            ++runs.counts.back();
        } else {
            runs.cells.push_back(cell);
            runs.counts.push_back(1);
        }
    }
    return runs;
}

struct Pattern {
    const char* name;
    std::vector<MapCell> cells;
};

std::vector<Pattern> Patterns() {
    std::vector<Pattern> patterns{
        {"a full map of one tile", Cells(MapCells, A)},
        {"one cell", Cells(1, B)},
        {"alternating cells", {}},
        {"runs at the map's end", Cells(MapCells, A)},
        {"cells that differ in Used only", Cells(300, A)},
        {"raw values", {}},
    };
    for (std::size_t i = 0; i < MapCells; ++i) patterns[2].cells.push_back(i % 2 ? B : A);
    // A long run, one odd cell, a run of 70, and a last cell of its own.
    for (std::size_t i = MapCells - 72; i < MapCells - 1; ++i) patterns[3].cells[i] = B;
    patterns[3].cells[MapCells - 72] = AUsed2;
    patterns[3].cells[MapCells - 1] = A;
    // Breaks on either side of the block edges that a long run is scanned by.
    for (std::size_t at : {31u, 32u, 33u, 63u, 64u, 65u, 127u, 128u, 200u, 299u}) patterns[4].cells[at] = AUsed2;
    for (int n = 0; n < 500; ++n)
        patterns[5].cells.push_back(MapCell{static_cast<int16_t>(n / 3 * 7 - 300), static_cast<int16_t>(-(n / 50)),
                                            static_cast<int16_t>(n % 4)});
    return patterns;
}

// Whole, and cut into ranges that a run must go on across: the encoder
// finds the runs a cell-by-cell scan finds, and WriteRuns lays them back.
TEST(RunEncoder, FindsTheRunsOfEveryPatternWholeOrInRanges) {
    for (const Pattern& p : Patterns()) {
        const std::size_t size = p.cells.size();
        const CellRuns expected = ReferenceRuns(p.cells);
        for (const std::vector<std::size_t>& cuts :
             std::vector<std::vector<std::size_t>>{{}, {size / 2}, {1, 33, 97, size - 1}}) {
            RunEncoder encoder;
            std::vector<CellSpan> spans;
            std::size_t from = 0;
            for (std::size_t cut : cuts) {
                if (cut <= from || cut >= size) continue;
                EXPECT_TRUE(encoder.Add(p.cells.data() + from, p.cells.data() + cut));
                spans.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(cut - from)});
                from = cut;
            }
            EXPECT_TRUE(encoder.Add(p.cells.data() + from, p.cells.data() + size));
            spans.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(size - from)});
            const CellRuns runs = encoder.Finish();
            const std::string what = std::string(p.name) + ", " + std::to_string(spans.size()) + " ranges";
            EXPECT_EQ(runs.cells, expected.cells) << what;
            EXPECT_EQ(runs.counts, expected.counts) << what;
            std::vector<MapCell> out = Cells(size, MapCell{1, 1, 1});
            ASSERT_TRUE(WriteRuns(runs, spans, out)) << what;
            EXPECT_EQ(out, p.cells) << what;
        }
    }
}

// A packed map takes runs where they are small, else the cells as they are,
// never more than its budget, and unpacks to the exact cells.
TEST(PackCells, TakesTheSmallerFormWithinTheBudget) {
    const std::size_t plainBytes = sizeof(PackedCells) + MapCells * sizeof(MapCell);
    struct Case {
        const char* name;
        std::size_t pattern;  // into Patterns()
        std::size_t budget;
        enum { Runs, Plain, None } form;
    };
    const std::vector<Case> cases{
        {"a full map of one tile", 0, 1000, Case::Runs},
        {"a full map of one tile, no room", 0, sizeof(PackedCells) + 9, Case::None},
        {"alternating cells, room for plain cells", 2, plainBytes, Case::Plain},
        {"alternating cells, a byte short of plain cells", 2, plainBytes - 1, Case::None},
        {"runs at the map's end", 3, 1000, Case::Runs},
    };
    const std::vector<Pattern> patterns = Patterns();
    for (const Case& c : cases) {
        const std::vector<MapCell>& cells = patterns[c.pattern].cells;
        const std::optional<PackedCells> packed = PackCells(cells, c.budget);
        if (c.form == Case::None) {
            EXPECT_FALSE(packed) << c.name;
            continue;
        }
        ASSERT_TRUE(packed) << c.name;
        EXPECT_EQ(std::holds_alternative<CellRuns>(*packed), c.form == Case::Runs) << c.name;
        EXPECT_LE(PackedBytes(*packed), c.budget) << c.name;
        std::vector<MapCell> out = Cells(cells.size(), MapCell{});
        ASSERT_TRUE(UnpackCells(*packed, out)) << c.name;
        EXPECT_EQ(out, cells) << c.name;
    }
}

// A whole map packed as runs has the runs a cell-by-cell scan finds, from
// its first cell to its last however short the map, in lists without spare
// room; a map of more runs than its room holds goes plain.
TEST(PackCells, WholeMapsOfAnyLengthKeepTheirRuns) {
    std::vector<Pattern> patterns = Patterns();
    patterns.push_back({"two equal cells", Cells(2, A)});
    patterns.push_back({"two cells that differ", {A, B}});
    patterns.push_back({"three cells, the last of its own", {A, A, AUsed2}});
    patterns.push_back({"three cells, the first of its own", {B, A, A}});
    for (const Pattern& p : patterns) {
        const std::optional<PackedCells> packed = PackCells(p.cells, std::size_t{1} << 20);
        ASSERT_TRUE(packed) << p.name;
        const CellRuns expected = ReferenceRuns(p.cells);
        const std::size_t room = p.cells.size() * sizeof(MapCell) / (sizeof(MapCell) + sizeof(uint32_t));
        if (!std::holds_alternative<CellRuns>(*packed)) {
            EXPECT_GT(expected.counts.size(), room) << p.name;
            continue;
        }
        const CellRuns& runs = std::get<CellRuns>(*packed);
        EXPECT_EQ(runs.cells, expected.cells) << p.name;
        EXPECT_EQ(runs.counts, expected.counts) << p.name;
        EXPECT_EQ(runs.Bytes(), expected.cells.size() * sizeof(MapCell) + expected.counts.size() * sizeof(uint32_t))
            << p.name;
    }
}

TEST(JoinSpans, JoinsTouchingNeighboursInEitherOrderAndDropsEmptySpans) {
    struct Case {
        const char* name;
        std::vector<CellSpan> spans;
        std::vector<std::pair<uint32_t, uint32_t>> joined;
    };
    const std::vector<Case> cases{
        {"rows down", {{93, 93}, {186, 93}, {279, 10}}, {{93, 196}}},
        {"rows up", {{186, 93}, {93, 93}, {0, 93}}, {{0, 279}}},
        {"apart", {{0, 5}, {6, 5}, {3000, 1}}, {{0, 5}, {6, 5}, {3000, 1}}},
        {"an empty span between neighbours", {{0, 5}, {5, 0}, {5, 5}}, {{0, 10}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<CellSpan> spans = c.spans;
        JoinSpans(spans);
        std::vector<std::pair<uint32_t, uint32_t>> got;
        for (const CellSpan& span : spans) got.push_back({span.first, span.count});
        EXPECT_EQ(got, c.joined) << c.name;
    }
}

// A step read onto cells of another size writes nothing: every kind, both
// ways, and the readers of runs and spans on their own.
TEST(EditStep, EveryKindRefusesCellsOfAnotherSizeAndWritesNothing) {
    const std::vector<MapCell> before = Cells(MapCells, A);
    std::vector<MapCell> oneCell = before;
    oneCell.back() = B;
    const std::vector<MapCell> plain = Patterns()[2].cells;
    std::vector<EditStep> steps;
    steps.push_back(*StepBetween(before, oneCell));
    steps.push_back(*StepBetween(before, plain));
    steps.push_back(*StepBetween(before, Cells(MapCells, B)));
    steps.push_back(FillStep({{MapCells - 10, 10}}, CellRuns{{A}, {10}}, B));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::vector<MapCell> smaller = Cells(MapCells - 1, AUsed2);
        const std::vector<MapCell> untouched = smaller;
        EXPECT_FALSE(steps[i].Undo(smaller)) << "step " << i;
        EXPECT_FALSE(steps[i].Redo(smaller)) << "step " << i;
        EXPECT_EQ(smaller, untouched) << "step " << i;
    }
    std::vector<MapCell> cells = Cells(10, A);
    EXPECT_FALSE(WriteRuns(CellRuns{{B}, {5}}, {{6, 5}}, cells));  // one past the end
    EXPECT_FALSE(WriteRuns(CellRuns{{B}, {4}}, {{5, 5}}, cells));  // fewer cells than the span
    EXPECT_FALSE(WriteRuns(CellRuns{{B}, {5}}, {{0xFFFFFFFEu, 5}}, cells));
    EXPECT_EQ(cells, Cells(10, A));
    EXPECT_TRUE(WriteRuns(CellRuns{{B}, {5}}, {{5, 5}}, cells));  // up to the last cell
    EXPECT_EQ(cells.back(), B);
}

// What a step holds: one changed cell is a small step; a whole map of one
// tile over another is two runs, not two maps; both round-trip exactly.
TEST(StepBetween, OneCellAndAWholeMapOfOneTileAreSmallSteps) {
    const std::vector<MapCell> before = Cells(MapCells, A);
    std::vector<MapCell> oneCell = before;
    oneCell[MapCells - 1] = AUsed2;
    struct Case {
        const char* name;
        std::vector<MapCell> after;
        std::size_t mostBytes;
    };
    const std::vector<Case> cases{
        {"one cell, the map's last", oneCell, sizeof(EditStep) + sizeof(CellChange)},
        {"a whole map of one tile", Cells(MapCells, B), 256},
    };
    for (const Case& c : cases) {
        const std::optional<EditStep> step = StepBetween(before, c.after);
        ASSERT_TRUE(step) << c.name;
        EXPECT_LE(step->Bytes(), c.mostBytes) << c.name;
        std::vector<MapCell> cells = c.after;
        ASSERT_TRUE(step->Undo(cells)) << c.name;
        EXPECT_EQ(cells, before) << c.name;
        ASSERT_TRUE(step->Redo(cells)) << c.name;
        EXPECT_EQ(cells, c.after) << c.name;
    }
    EXPECT_FALSE(StepBetween(before, before));
}

}  // namespace
}  // namespace quelt
