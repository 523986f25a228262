// Terrain painting against the redraws it must stay under, on Tiled's desert
// sample (its corner set read from desert.tsx, as converted to 32-pixel tiles
// without margin) and on the default tileset with the Tiles.tsx the build
// writes beside it, each with flat, checkered and noise tile pixels and on
// sparse, full and block maps: one drag step to a new cell, from the move to
// the redrawn cells, against one DrawMap; a whole-map terrain flood, from the
// click to the redrawn view and minimap, against one DrawMap plus
// DrawMiniMap; Ctrl+T, the mend of a whole map of blobs of plain tiles, with
// its redrawn view and minimap against the same redraw; and a drag step of a
// fence (an edge set of its own, solved directly, and the default tileset's
// through the editor's gestures) against one DrawMap.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/tile_and_map_kinds.h"
#include "core/edit_history.h"
#include "core/map_grid.h"
#include "core/edge_joins.h"
#include "core/terrain_mend.h"
#include "core/terrain_painting.h"
#include "persistence/tiled/tsx_terrain_reader.h"
#include "platform/locations.h"
#include "platform/surface.h"
#include "views/map_view.h"
#include "views/minimap.h"
#include "views/paint_gestures.h"

namespace quelt {
namespace {

const QColor Face(239, 239, 239);

using bench::Hash;

// A terrain set with a tileset image of its size, and the two colours the
// benchmarks paint: the ground and one that joins it.
struct SetUnderTest {
    TerrainSet set;
    int width = 0;
    int height = 0;
    TerrainColour ground = 1;
    TerrainColour other = 2;
};

// Tiled's desert sample as `quelt-map tileset desert.tsx Tiles.bmp` gives
// it: 8 x 6 tiles without margin or spacing.
std::optional<SetUnderTest> Desert() {
    for (const char* folder : {"/usr/share/doc/tiled/examples", "/usr/share/tiled/examples"}) {
        QFile file(QString(folder) + "/desert.tsx");
        if (!file.open(QIODevice::ReadOnly)) continue;
        QByteArray tsx = file.readAll();
        tsx.replace(R"(spacing="1" margin="1")", R"(spacing="0" margin="0")");
        tsx.replace("tmw_desert_spacing.png", "Tiles.bmp");
        tsx.replace(R"(width="265" height="199")", R"(width="256" height="192")");
        tiled::TilesetTerrain terrain;
        if (!tiled::ReadTerrainTsx(tsx, 256, 192, terrain)) return std::nullopt;
        return SetUnderTest{terrain.sets.front(), 256, 192, 1, 2};
    }
    return std::nullopt;
}

// The default tileset's sets, from the Tiles.tsx beside the built
// Tiles.bmp: the first set of `type` (its ground, then its wooden fence),
// with its first two colours.
std::optional<SetUnderTest> Default(WangSetType type) {
    const QImage image(QString::fromStdString(TilesetPath(ProgramLocations())));
    if (image.isNull()) return std::nullopt;
    tiled::TilesetTerrain terrain;
    bool present = false;
    if (!tiled::LoadTerrainBeside(ProgramLocations().tilesetFolder, image.width(), image.height(), terrain, present))
        return std::nullopt;
    for (const TerrainSet& set : terrain.sets)
        if (set.Type() == type) return SetUnderTest{set, image.width(), image.height(), 1, 2};
    return std::nullopt;
}

// An edge set of two colours, Grass and Fence, over the first 16 tiles of a
// 128 x 128 image: tile n has Fence on the edges whose bits are set in n (1
// top, 2 right, 4 bottom, 8 left).
std::optional<SetUnderTest> Fences() {
    TerrainSet set("Fences", {{"Grass", 1}, {"Fence", 1}}, WangSetType::Edge);
    for (int n = 0; n < 16; ++n) {
        WangId id;
        id[SlotTop] = n & 1 ? 2 : 1;
        id[SlotRight] = n & 2 ? 2 : 1;
        id[SlotBottom] = n & 4 ? 2 : 1;
        id[SlotLeft] = n & 8 ? 2 : 1;
        set.AddTile({static_cast<int16_t>(n % 4 * 32), static_cast<int16_t>(n / 4 * 32), {}, 1, id});
    }
    return SetUnderTest{set, 128, 128, 1, 2};
}

const SetUnderTest* TheSet(const std::string& name) {
    static const std::optional<SetUnderTest> desert = Desert();
    static const std::optional<SetUnderTest> standard = Default(WangSetType::Corner);
    static const std::optional<SetUnderTest> fence = Default(WangSetType::Edge);
    static const std::optional<SetUnderTest> fences = Fences();
    const std::optional<SetUnderTest>& found = name == "desert"   ? desert
                                               : name == "fences" ? fences
                                               : name == "fence"  ? fence
                                                                  : standard;
    return found ? &*found : nullptr;
}

// Tile pixels of one colour a tile, 4-pixel checkers, or noise.
using Pixels = bench::Tiles;
using bench::MakeTiles;

// The ground everywhere with the other terrain: in single cells one in
// sixteen (sparse), nowhere (full: one region of ground), or in 8 x 8 blocks
// on every other block of a checkerboard (blocks).
enum class Cells { Sparse, Full, Blocks };
Map MakeMap(const SetUnderTest& s, Cells kind) {
    Map map = StandardMap();
    const TerrainColour g = s.ground;
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c) map.Cell(c, r) = *s.set.ChooseTile({g, g, g, g}, c, r);
    std::vector<CellPlace> other;
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c) {
            if (kind == Cells::Sparse && c % 4 == 1 && r % 4 == 1) other.push_back({c, r});
            if (kind == Cells::Blocks && (c / 8 + r / 8) % 2 == 1 && c % 8 != 0 && r % 8 != 0) other.push_back({c, r});
        }
    TerrainPainter(s.set, s.other).PaintCells(map, other);
    return map;
}

// A meadow of the fence set's plain grass: with nothing more (full), with
// short fences one row in four (sparse), or with the border of every 8 x 8
// block fenced (blocks).
Map FenceMap(const SetUnderTest& s, Cells kind) {
    Map map = StandardMap();
    map.Fill(0, 0);
    EdgeJoin fences;
    const auto add = [&](const EdgeJoin& join) {
        fences.edges.insert(fences.edges.end(), join.edges.begin(), join.edges.end());
        fences.cells.insert(fences.cells.end(), join.cells.begin(), join.cells.end());
    };
    for (int r = 0; r < map.Rows(); r += 8)
        for (int c = 0; c < map.Columns(); c += 8) {
            if (kind == Cells::Blocks) add(JoinRectangleBorder({c, r}, {c + 7, r + 7}));
            if (kind == Cells::Sparse) add(JoinPath(LineCells({c + 1, r + 2}, {c + 4, r + 2})));
        }
    SolveTerrain(map, s.set, JoinRequest(fences, s.other, map.Columns(), map.Rows())).patch.ApplyTo(map);
    return map;
}

// The map a benchmark of `s` paints on: fences for an edge set.
Map MapOf(const SetUnderTest& s, Cells kind) {
    return s.set.Type() == WangSetType::Edge ? FenceMap(s, kind) : MakeMap(s, kind);
}

// The view, the minimap and the gestures painting terrain over one map, as
// the editor has them.
struct Editor {
    Map map;
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles;
    Surface miniMap{minimap::Width, minimap::Height, Qt::black};
    MapView view{map, state, canvas, tiles};
    PaintGestures gestures{{map, state, history, view, canvas, [this] { view.DrawMap(firstColumn, firstRow); }}};
    TerrainBrush& brush = gestures.brush;
    int firstColumn = 35;
    int firstRow = 24;

    Editor(const SetUnderTest& s, Map m, Pixels kind) : map(std::move(m)), tiles(MakeTiles(kind, s.width, s.height)) {
        brush.SetSets({s.set}, "");
        gestures.stroke.Use(gestures.terrain);
        gestures.flood.Use(gestures.terrain);
        view.DrawMap(firstColumn, firstRow);
    }
    // A pick of a tile that has the colour at every place of its set.
    void Choose(TerrainColour colour) {
        const uint8_t placeMask = SlotMaskOf(brush.Set()->Type());
        for (const TerrainTile& tile : brush.Set()->Tiles()) {
            bool all = true;
            for (int slot = 0; slot < WangSlots; ++slot)
                if (placeMask >> slot & 1) all = all && tile.wangId[slot] == colour;
            if (!all) continue;
            brush.ChooseFrom({tile.tileX, tile.tileY, CellUsed}, 0, 0, TileSize);
            return;
        }
    }
    CanvasPoint ViewCell(int column, int row) const {
        return {column * 32 + 16.0f, row * 32 + 16.0f, firstColumn, firstRow};
    }
};

bool Skip(benchmark::State& loop, const SetUnderTest* s) {
    if (s) return false;
    loop.SkipWithError("no terrain set (Tiled's desert.tsx, or Tiles.tsx beside the built Tiles.bmp)");
    return true;
}

// The floor of a drag step: one full redraw of the view.
void DrawMapFloor(benchmark::State& loop, std::string set, Pixels pixels, Cells cells) {
    const SetUnderTest* s = TheSet(set);
    if (Skip(loop, s)) return;
    Editor e(*s, MapOf(*s, cells), pixels);
    for (auto _ : loop) {
        e.view.DrawMap(e.firstColumn, e.firstRow);
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
}

// A terrain drag over the view, one step to the next cell of a row at a
// time, each step painting the other terrain into a cell it did not hold and
// redrawing the cells around it. The map and the stroke start over (outside
// the timing) once the drag has crossed the view.
void TerrainDragStep(benchmark::State& loop, std::string set, Pixels pixels, Cells cells) {
    const SetUnderTest* s = TheSet(set);
    if (Skip(loop, s)) return;
    const Map start = MapOf(*s, cells);
    Editor e(*s, start, pixels);
    e.Choose(s->other);
    long long step = 0;
    for (auto _ : loop) {
        const long long cell = step++ % (18 * 15);
        if (cell == 0) {
            loop.PauseTiming();
            e.gestures.stroke.Release(e.ViewCell(0, 0));
            e.map = start;
            e.view.DrawMap(e.firstColumn, e.firstRow);
            e.gestures.stroke.Press(e.ViewCell(1, 1));
            loop.ResumeTiming();
        }
        e.gestures.stroke.Move(e.ViewCell(static_cast<int>(1 + cell % 18), static_cast<int>(1 + cell / 18)));
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
    e.gestures.stroke.Release(e.ViewCell(0, 0));
}

// One full redraw of the view and the minimap, over and over: the floor of
// the whole-map gestures.
void RedrawLoop(benchmark::State& loop, Editor& e) {
    for (auto _ : loop) {
        e.view.DrawMap(e.firstColumn, e.firstRow);
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
    }
}

// The floor of the flood.
void RedrawViewAndMiniMap(benchmark::State& loop, std::string set, Pixels pixels, Cells cells) {
    const SetUnderTest* s = TheSet(set);
    if (Skip(loop, s)) return;
    Editor e(*s, MakeMap(*s, cells), pixels);
    RedrawLoop(loop, e);
}

// A Ctrl-click that floods the ground's region over the whole map with the
// other terrain and back, each one undo step, then the minimap redraw that
// the next tick does.
void TerrainFloodWholeMap(benchmark::State& loop, std::string set, Pixels pixels, Cells cells) {
    const SetUnderTest* s = TheSet(set);
    if (Skip(loop, s)) return;
    Editor e(*s, MakeMap(*s, cells), pixels);
    bool back = false;
    std::size_t floods = 0;
    long long changed = 0;
    for (auto _ : loop) {
        if (++floods % 400 == 0) {
            loop.PauseTiming();
            e.history = EditHistory();
            loop.ResumeTiming();
        }
        e.Choose(back ? s->ground : s->other);
        back = !back;
        const std::size_t steps = e.history.UndoSteps();
        e.gestures.flood.Press(e.ViewCell(8, 4));  // a cell of the ground's region on every map
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
        changed += e.history.UndoSteps() > steps ? 1 : 0;
    }
    loop.counters["floods_that_changed"] = benchmark::Counter(static_cast<double>(changed) / floods);
}

// Maps of plain tiles, as Normal Paint leaves them: the ground with a dozen
// discs of the other terrain (pair), of two others in turn (triple), or sixty
// small discs of every other terrain (many). Every border is a seam.
enum class Blobs { Pair, Triple, Many };
Map BlobMap(const SetUnderTest& s, Blobs kind) {
    Map map = StandardMap();
    const auto plain = [&](TerrainColour c, int column, int row) {
        return *s.set.ChooseTile({c, c, c, c}, column, row);
    };
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c) map.Cell(c, r) = plain(s.ground, c, r);
    const int discs = kind == Blobs::Many ? 60 : 12;
    for (int i = 0; i < discs; ++i) {
        const uint32_t h = Hash(static_cast<uint32_t>(i) * 7919u + static_cast<uint32_t>(kind));
        const int cx = static_cast<int>(h % 93);
        const int cy = static_cast<int>(h / 93 % 65);
        const int radius =
            kind == Blobs::Many ? 1 + static_cast<int>(h / 6045 % 3) : 2 + static_cast<int>(h / 6045 % 6);
        TerrainColour colour = s.other;
        if (kind == Blobs::Triple && i % 2 == 1) colour = 3;
        if (kind == Blobs::Many) colour = static_cast<TerrainColour>(1 + (i % s.set.ColourCount()));
        for (int r = std::max(0, cy - radius); r <= std::min(map.Rows() - 1, cy + radius); ++r)
            for (int c = std::max(0, cx - radius); c <= std::min(map.Columns() - 1, cx + radius); ++c)
                if ((c - cx) * (c - cx) + (r - cy) * (r - cy) <= radius * radius) map.Cell(c, r) = plain(colour, c, r);
    }
    return map;
}

// The floor of a mend.
void RedrawBlobMap(benchmark::State& loop, std::string set, Pixels pixels, Blobs blobs) {
    const SetUnderTest* s = TheSet(set);
    if (Skip(loop, s)) return;
    Editor e(*s, BlobMap(*s, blobs), pixels);
    RedrawLoop(loop, e);
}

// Ctrl+T on a map of blobs: the mend of the whole map, its patch written
// and the view and the minimap redrawn. The map starts over each time (a
// copy of 6,045 cells, timed with the rest).
void TerrainMendWholeMap(benchmark::State& loop, std::string set, Pixels pixels, Blobs blobs) {
    const SetUnderTest* s = TheSet(set);
    if (Skip(loop, s)) return;
    const Map start = BlobMap(*s, blobs);
    Editor e(*s, start, pixels);
    std::size_t changed = 0;
    std::size_t unmatched = 0;
    for (auto _ : loop) {
        e.map = start;
        const TerrainMend mend = MendTerrain(e.map, s->set);
        mend.patch.ApplyTo(e.map);
        e.view.DrawMap(e.firstColumn, e.firstRow);
        minimap::DrawMiniMap(e.miniMap, e.map, e.tiles, e.state);
        benchmark::DoNotOptimize(e.miniMap.Image().constBits());
        changed = mend.patch.Size();
        unmatched = mend.unmatched.size();
    }
    loop.counters["cells_changed"] = static_cast<double>(changed);
    loop.counters["cells_unmatched"] = static_cast<double>(unmatched);
}


// A fence drawn across the view, one step to the next cell of a row at a
// time: the edge it crosses joined, the cells it changes written and drawn.
// Each row is a stroke of its own, begun outside the timing; the map starts
// over once the drag has crossed the view.
void EdgeDragStep(benchmark::State& loop, Pixels pixels, Cells cells) {
    const SetUnderTest* s = TheSet("fences");
    const Map start = FenceMap(*s, cells);
    Editor e(*s, start, pixels);
    std::optional<TerrainStroke> stroke;
    CellPlace last{};
    long long step = 0;
    for (auto _ : loop) {
        const long long at = step++ % (18 * 15);
        const CellPlace cell{e.firstColumn + 1 + static_cast<int>(at % 18), e.firstRow + 1 + static_cast<int>(at / 18)};
        if (at % 18 == 0) {
            loop.PauseTiming();
            if (at == 0) {
                e.map = start;
                e.view.DrawMap(e.firstColumn, e.firstRow);
            }
            stroke.emplace(s->set, s->other);
            last = {cell.column - 1, cell.row};
            loop.ResumeTiming();
        }
        const TerrainSolution solution =
            stroke->Step(e.map, JoinRequest(JoinPath({last, cell}), s->other, e.map.Columns(), e.map.Rows()));
        solution.patch.ApplyTo(e.map);
        for (const PatchCell& changed : solution.patch.Cells()) {
            const int column = static_cast<int>(changed.index % static_cast<std::size_t>(e.map.Columns()));
            const int row = static_cast<int>(changed.index / static_cast<std::size_t>(e.map.Columns()));
            e.view.ShowCell(column, row, changed.cell, e.firstColumn, e.firstRow);
        }
        last = cell;
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
}

// Its floor: one full redraw of the view over the same map.
void EdgeDrawMapFloor(benchmark::State& loop, Pixels pixels, Cells cells) {
    const SetUnderTest* s = TheSet("fences");
    Editor e(*s, FenceMap(*s, cells), pixels);
    for (auto _ : loop) {
        e.view.DrawMap(e.firstColumn, e.firstRow);
        benchmark::DoNotOptimize(e.canvas.Image().constBits());
    }
}

BENCHMARK_CAPTURE(EdgeDrawMapFloor, fences_flat_sparse, Pixels::Flat, Cells::Sparse);
BENCHMARK_CAPTURE(EdgeDragStep, fences_flat_sparse, Pixels::Flat, Cells::Sparse);
BENCHMARK_CAPTURE(EdgeDrawMapFloor, fences_checkers_full, Pixels::Checkers, Cells::Full);
BENCHMARK_CAPTURE(EdgeDragStep, fences_checkers_full, Pixels::Checkers, Cells::Full);
BENCHMARK_CAPTURE(EdgeDrawMapFloor, fences_noise_blocks, Pixels::Noise, Cells::Blocks);
BENCHMARK_CAPTURE(EdgeDragStep, fences_noise_blocks, Pixels::Noise, Cells::Blocks);

#define QUELT_TERRAIN_MEND_BENCH(name, set, pixels, blobs)      \
    BENCHMARK_CAPTURE(RedrawBlobMap, name, set, pixels, blobs); \
    BENCHMARK_CAPTURE(TerrainMendWholeMap, name, set, pixels, blobs)->Unit(benchmark::kMicrosecond);
QUELT_TERRAIN_MEND_BENCH(desert_flat_pair, "desert", Pixels::Flat, Blobs::Pair)
QUELT_TERRAIN_MEND_BENCH(desert_checkers_triple, "desert", Pixels::Checkers, Blobs::Triple)
QUELT_TERRAIN_MEND_BENCH(desert_noise_many, "desert", Pixels::Noise, Blobs::Many)
QUELT_TERRAIN_MEND_BENCH(default_flat_pair, "default", Pixels::Flat, Blobs::Pair)
QUELT_TERRAIN_MEND_BENCH(default_checkers_triple, "default", Pixels::Checkers, Blobs::Triple)
QUELT_TERRAIN_MEND_BENCH(default_noise_many, "default", Pixels::Noise, Blobs::Many)

#define QUELT_TERRAIN_BENCH(name, set, pixels, cells)                  \
    BENCHMARK_CAPTURE(DrawMapFloor, name, set, pixels, cells);         \
    BENCHMARK_CAPTURE(TerrainDragStep, name, set, pixels, cells);      \
    BENCHMARK_CAPTURE(RedrawViewAndMiniMap, name, set, pixels, cells); \
    BENCHMARK_CAPTURE(TerrainFloodWholeMap, name, set, pixels, cells)->Unit(benchmark::kMicrosecond);
QUELT_TERRAIN_BENCH(desert_flat_sparse, "desert", Pixels::Flat, Cells::Sparse)
QUELT_TERRAIN_BENCH(desert_checkers_full, "desert", Pixels::Checkers, Cells::Full)
QUELT_TERRAIN_BENCH(desert_noise_blocks, "desert", Pixels::Noise, Cells::Blocks)
QUELT_TERRAIN_BENCH(desert_noise_full, "desert", Pixels::Noise, Cells::Full)
QUELT_TERRAIN_BENCH(default_flat_sparse, "default", Pixels::Flat, Cells::Sparse)
QUELT_TERRAIN_BENCH(default_checkers_full, "default", Pixels::Checkers, Cells::Full)
QUELT_TERRAIN_BENCH(default_noise_blocks, "default", Pixels::Noise, Cells::Blocks)
QUELT_TERRAIN_BENCH(default_noise_full, "default", Pixels::Noise, Cells::Full)
// The default tileset's fence painted through the editor's gestures: each
// drag step joins the cell to the one before by their shared edge.
#define QUELT_FENCE_GESTURE_BENCH(name, pixels, cells)              \
    BENCHMARK_CAPTURE(DrawMapFloor, name, "fence", pixels, cells); \
    BENCHMARK_CAPTURE(TerrainDragStep, name, "fence", pixels, cells);
QUELT_FENCE_GESTURE_BENCH(fence_flat_sparse, Pixels::Flat, Cells::Sparse)
QUELT_FENCE_GESTURE_BENCH(fence_checkers_full, Pixels::Checkers, Cells::Full)
QUELT_FENCE_GESTURE_BENCH(fence_noise_blocks, Pixels::Noise, Cells::Blocks)

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);  // the program's directory, where the default tileset lies
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* set : {"desert", "default"})
        for (const char* kind : {"_flat_sparse", "_checkers_full", "_noise_blocks", "_noise_full"}) {
            const std::string name = std::string(set) + kind;
            pairs.push_back({"TerrainDragStep/" + name, "DrawMapFloor/" + name});
            pairs.push_back({"TerrainFloodWholeMap/" + name, "RedrawViewAndMiniMap/" + name});
        }
    for (const char* set : {"desert", "default"})
        for (const char* kind : {"_flat_pair", "_checkers_triple", "_noise_many"}) {
            const std::string name = std::string(set) + kind;
            pairs.push_back({"TerrainMendWholeMap/" + name, "RedrawBlobMap/" + name});
        }
    for (const char* kind : {"fence_flat_sparse", "fence_checkers_full", "fence_noise_blocks"})
        pairs.push_back({std::string("TerrainDragStep/") + kind, std::string("DrawMapFloor/") + kind});
    for (const char* kind : {"fences_flat_sparse", "fences_checkers_full", "fences_noise_blocks"})
        pairs.push_back({std::string("EdgeDragStep/") + kind, std::string("EdgeDrawMapFloor/") + kind});
    quelt::bench::RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
