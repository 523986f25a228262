#include <cstdio>
#include <set>
#include <utility>

#include "cli_files.h"
#include "commands.h"
#include "persistence/tiled/count_text.h"

namespace quelt::cli {
namespace {

constexpr std::size_t ListedCells = 10;

std::string Count(std::size_t count, const char* one, const char* many) {
    return tiled::CountText(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void ReportCells(const std::string& file, const std::vector<tiled::CellProblem>& problems) {
    for (std::size_t i = 0; i < problems.size() && i < ListedCells; ++i)
        Problem(file, "column " + std::to_string(problems[i].column) + ", row " + std::to_string(problems[i].row) +
                          ": " + problems[i].what);
    if (problems.size() > ListedCells)
        Problem(file, "and " + Count(problems.size() - ListedCells, "more cell", "more cells"));
}

int RunCheck(const Invocation& invocation) {
    const std::string& file = invocation.files[0];
    MapAndTileset loaded;
    if (const int status = LoadMapAndTileset(invocation, loaded); status != Done) return status;
    const MapInput& input = loaded.input;
    const QImage& tiles = loaded.tiles;

    const std::vector<tiled::CellProblem> problems = tiled::CheckCells(input.map, tiles.width(), tiles.height());
    ReportCells(file, problems);

    std::size_t used = 0;
    std::set<std::pair<int, int>> distinct;
    for (const MapCell& cell : input.map.Cells())
        if (cell.Used > 0) {
            ++used;
            distinct.insert({cell.TileX, cell.TileY});
        }
    std::string summary = file + ": " + Count(used, "used cell", "used cells") + ", " +
                          Count(distinct.size(), "distinct tile", "distinct tiles");
    if (!problems.empty()) summary += ", " + Count(problems.size(), "problem cell", "problem cells");
    std::printf("%s\n", summary.c_str());
    return problems.empty() && input.sizeNote.empty() ? Done : InputProblem;
}

}  // namespace quelt::cli
