// Reading a Tiled map: a TMX with 1 MB of elements at the most attributes
// the reader takes (64) against one with 1 MB of plain elements, and 4 MB of
// either against 1 MB, so that any cost growing faster than the file shows
// as a ratio above 1 or above 4. For sparse, full and block maps; the
// tileset's pixels play no part in reading.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/map_grid.h"
#include "persistence/tiled/tiled_import.h"
#include "persistence/tiled/tiled_map.h"
#include "persistence/tiled/tiled_writers.h"

namespace quelt {
namespace {

const tiled::TilesetImage Tileset{"Tiles.bmp", "Tiles", 320, 96};

Map MapOfKind(const std::string& kind) {
    Map map = StandardMap();
    int n = 0;
    for (int row = 0; row < StandardRows; ++row)
        for (int column = 0; column < StandardColumns; ++column, ++n) {
            const bool used = kind == "full"     ? true
                              : kind == "sparse" ? n % 37 == 0
                                                 : (column / 16 + row / 16) % 2 == 0;  // blocks
            if (used) map.Cell(column, row) = MapCell{static_cast<int16_t>((n % 10) * 32), 0, 1};
        }
    return map;
}

// The map's TMX with `bytes` of elements of `attributes` attributes each
// before its layer, which the reader reads and skips.
QByteArray PaddedTmx(const std::string& kind, int attributes, qsizetype bytes) {
    const Map map = MapOfKind(kind);
    QByteArray tmx =
        tiled::WriteTmx({StandardColumns, StandardRows, tiled::GidsOfMap(map, Tileset.Columns())}, Tileset);
    QByteArray element = "<x";
    for (int i = 0; i < attributes; ++i) element += " a" + QByteArray::number(i) + "=\"1\"";
    element += "/>\n";
    QByteArray padding;
    padding.reserve(bytes + element.size());
    while (padding.size() < bytes) padding += element;
    return tmx.insert(tmx.indexOf(" <layer"), padding);
}

void Import(benchmark::State& loop, const std::string& kind, int attributes, qsizetype bytes) {
    const QByteArray tmx = PaddedTmx(kind, attributes, bytes);
    const tiled::ReadTilesetFile none = [](const std::string&, QByteArray&) { return Status::Error("none"); };
    for (auto _ : loop) {
        Map map;
        if (!tiled::ImportTiledMap(tiled::TiledFormat::Tmx, tmx, none, map).ok()) loop.SkipWithError("refused");
        benchmark::DoNotOptimize(map.Cells().data());
    }
    loop.SetBytesProcessed(static_cast<int64_t>(loop.iterations()) * tmx.size());
}

constexpr qsizetype MB = 1 << 20;
const char* const Kinds[] = {"sparse", "full", "blocks"};

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* kind : quelt::Kinds) {
        const std::string name = std::string("ImportTmx/") + kind;
        const struct {
            const char* label;
            int attributes;
            qsizetype bytes;
        } cases[] = {{"plain_1MB", 1, quelt::MB},
                     {"attributes64_1MB", 64, quelt::MB},
                     {"plain_4MB", 1, 4 * quelt::MB},
                     {"attributes64_4MB", 64, 4 * quelt::MB}};
        for (const auto& c : cases) {
            const std::string kindName = kind;
            benchmark::RegisterBenchmark((name + "/" + c.label).c_str(), [kindName, c](benchmark::State& loop) {
                quelt::Import(loop, kindName, c.attributes, c.bytes);
            })->Unit(benchmark::kMillisecond);
        }
        pairs.push_back({name + "/attributes64_1MB", name + "/plain_1MB"});
        pairs.push_back({name + "/plain_4MB", name + "/plain_1MB"});
        pairs.push_back({name + "/attributes64_4MB", name + "/attributes64_1MB"});
    }
    benchmark::Initialize(&argc, argv);
    quelt::bench::RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
