#include <cstdio>
#include <set>
#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_files.h"
#include "commands.h"

namespace quelt::cli {
namespace {

constexpr std::size_t ListedCells = 10;

// The whole report as one JSON object on one line, for build scripts:
// every problem cell, not only the first few, with its raw values.
void PrintJson(const std::string& file, const MapInput& input, std::size_t used, std::size_t distinct,
               const std::vector<tiled::CellProblem>& problems) {
    QJsonArray cells;
    for (const tiled::CellProblem& problem : problems) {
        const MapCell& cell = input.map.Cell(problem.column, problem.row);
        cells.append(QJsonObject{{"column", problem.column},
                                 {"row", problem.row},
                                 {"tileX", cell.TileX},
                                 {"tileY", cell.TileY},
                                 {"used", cell.Used},
                                 {"reason", QString::fromStdString(problem.what)}});
    }
    QJsonObject report{{"file", FileName(file)},
                       {"size", static_cast<qint64>(input.size)},
                       {"usedCells", static_cast<qint64>(used)},
                       {"distinctTiles", static_cast<qint64>(distinct)},
                       {"problemCells", cells}};
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
}

}  // namespace

void ReportCells(const std::string& file, const std::vector<tiled::CellProblem>& problems) {
    for (std::size_t i = 0; i < problems.size() && i < ListedCells; ++i)
        Problem(file, "column " + std::to_string(problems[i].column) + ", row " + std::to_string(problems[i].row) +
                          ": " + problems[i].what);
    if (problems.size() > ListedCells)
        Problem(file, "and " + Counted(problems.size() - ListedCells, "more cell", "more cells"));
}

int RunCheck(const Invocation& invocation) {
    const std::string& file = invocation.files[0];
    MapAndTileset loaded;
    if (const int status = LoadMapAndTileset(invocation, loaded); status != Done) return status;
    const MapInput& input = loaded.input;
    const QImage& tiles = loaded.tiles;

    const std::vector<tiled::CellProblem> problems = tiled::CheckCells(input.map, tiles.width(), tiles.height());
    std::size_t used = 0;
    std::set<std::pair<int, int>> distinct;
    for (const MapCell& cell : input.map.Cells())
        if (cell.Used > 0) {
            ++used;
            distinct.insert({cell.TileX, cell.TileY});
        }
    const bool clean = problems.empty() && input.sizeNote.empty();
    if (invocation.Has("json")) {
        PrintJson(file, input, used, distinct.size(), problems);
        return clean ? Done : InputProblem;
    }

    ReportCells(file, problems);
    std::string summary = file + ": " + Counted(used, "used cell", "used cells") + ", " +
                          Counted(distinct.size(), "distinct tile", "distinct tiles");
    if (!problems.empty()) summary += ", " + Counted(problems.size(), "problem cell", "problem cells");
    std::printf("%s\n", summary.c_str());
    return clean ? Done : InputProblem;
}

}  // namespace quelt::cli
