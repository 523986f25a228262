/*
 * Checks a map against its tileset and reports the cells that do not fit, as text or as JSON. The
 * map and tileset are loaded first, then the cells are checked and the used ones counted, and the
 * terrain search runs only on request. All findings are gathered before the report is printed, and
 * both forms of it end in the same exit status, worked out once from the findings and the note on
 * the file's size.
 */
#include <cstdio>
#include <set>
#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_files.h"
#include "commands.h"
#include "terrain_sets.h"

namespace quelt::cli {
namespace {

constexpr std::size_t ListedCells = 10;

// What check --terrain finds: the seams of every set, and the cells that a
// mend would leave without a matching tile.
struct TerrainFindings {
    bool checked = false;
    std::vector<SetSeam> seams;
    std::vector<UnmatchedCell> unmatched;
    // Also true when the terrain was not checked, since both lists are then empty, so a plain
    // check is not failed by it.
    bool Clean() const { return seams.empty() && unmatched.empty(); }
};

TerrainFindings FindTerrainProblems(const Map& map, const std::vector<TerrainSet>& sets) {
    TerrainFindings findings;
    findings.checked = true;
    findings.seams = FindSeams(map, sets);
    // The mend is run only for its list of unmatched cells; the map itself is const here and stays
    // as it is.
    findings.unmatched = MendTerrain(map, sets).unmatched;
    return findings;
}

QJsonObject CellJson(CellPlace cell) { return QJsonObject{{"column", cell.column}, {"row", cell.row}}; }

void AddTerrainJson(QJsonObject& report, const TerrainFindings& findings) {
    QJsonArray seams;
    for (const auto& [set, seam] : findings.seams)
        seams.append(QJsonObject{{"set", QString::fromStdString(set->Name())},
                                 {"cell", CellJson(seam.cell)},
                                 {"neighbour", CellJson(seam.neighbour)},
                                 {"place", QString::fromStdString(PlaceName(seam.slot))},
                                 {"colour", QString::fromStdString(set->Colour(seam.colour).name)},
                                 {"neighbourColour", QString::fromStdString(set->Colour(seam.neighbourColour).name)}});
    QJsonArray unmatched;
    for (const UnmatchedCell& cell : findings.unmatched)
        unmatched.append(QJsonObject{
            {"column", cell.cell.column}, {"row", cell.cell.row}, {"reason", QString::fromStdString(cell.reason)}});
    report.insert("terrainSeams", seams);
    report.insert("terrainUnmatched", unmatched);
}

// The whole report as one JSON object on one line, for build scripts:
// every problem cell, not only the first few, with its raw values.
void PrintJson(const std::string& file, const MapInput& input, std::size_t used, std::size_t distinct,
               const std::vector<tiled::CellProblem>& problems, const TerrainFindings& terrain) {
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
    // The casts pick one constructor: QJsonValue has none for std::size_t, and the call would be
    // ambiguous without them.
    QJsonObject report{{"file", FileName(file)},
                       {"size", static_cast<qint64>(input.size)},
                       {"usedCells", static_cast<qint64>(used)},
                       {"distinctTiles", static_cast<qint64>(distinct)},
                       {"problemCells", cells}};
    // The terrain keys are left out when no check was asked for, so empty arrays mean that the
    // check ran and found nothing.
    if (terrain.checked) AddTerrainJson(report, terrain);
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
}

}  // namespace

void ReportCells(const std::string& file, const std::vector<tiled::CellProblem>& problems, const char* more,
                 const char* moreMany) {
    for (std::size_t i = 0; i < problems.size() && i < ListedCells; ++i)
        Problem(file, "column " + std::to_string(problems[i].column) + ", row " + std::to_string(problems[i].row) +
                          ": " + problems[i].what);
    // With 13 seams, ten lines are followed by "and 3 more seams"; with 11, by "and 1 more seam".
    if (problems.size() > ListedCells) Problem(file, "and " + Counted(problems.size() - ListedCells, more, moreMany));
}

int RunCheck(const Invocation& invocation) {
    const std::string& file = invocation.files[0];
    MapAndTileset loaded;
    // The loader prints its own failures, and its note on a wrong file size, to stderr, which
    // keeps stdout free for the report.
    if (const int status = LoadMapAndTileset(invocation, loaded); status != Done) return status;
    const MapInput& input = loaded.input;
    const QImage& tiles = loaded.tiles;

    const std::vector<tiled::CellProblem> problems = tiled::CheckCells(input.map, tiles.width(), tiles.height());
    std::size_t used = 0;
    // A set of tile positions, so a repeated tile counts once: cells using (2, 3), (2, 3) and (5,
    // 0) give 3 used cells and 2 distinct tiles.
    std::set<std::pair<int, int>> distinct;
    for (const MapCell& cell : input.map.Cells())
        if (cell.Used > 0) {
            ++used;
            distinct.insert({cell.TileX, cell.TileY});
        }
    TerrainFindings terrain;
    if (invocation.Has("terrain")) {
        if (const int status = UsableTerrainSets(loaded.tilesPath, loaded.tileset); status != Done) return status;
        terrain = FindTerrainProblems(input.map, loaded.tileset.Sets());
    }
    // A size note alone makes the check fail, even when each cell fits the tileset.
    const bool clean = problems.empty() && input.sizeNote.empty() && terrain.Clean();
    if (invocation.Has("json")) {
        PrintJson(file, input, used, distinct.size(), problems, terrain);
        return clean ? Done : InputProblem;
    }

    ReportCells(file, problems);
    ReportCells(file, SeamProblems(terrain.seams), "more seam", "more seams");
    ReportCells(file, UnmatchedProblems(terrain.unmatched));
    std::string summary = file + ": " + Counted(used, "used cell", "used cells") + ", " +
                          Counted(distinct.size(), "distinct tile", "distinct tiles");
    if (!problems.empty()) summary += ", " + Counted(problems.size(), "problem cell", "problem cells");
    // A count of 0 seams is still printed, which shows that the check ran; unmatched cells are
    // named only when there are some.
    if (terrain.checked) {
        summary += ", " + Counted(terrain.seams.size(), "terrain seam", "terrain seams");
        if (!terrain.unmatched.empty())
            summary += ", " + Counted(terrain.unmatched.size(), "terrain cell that no tile matches",
                                      "terrain cells that no tile matches");
    }
    std::printf("%s\n", summary.c_str());
    return clean ? Done : InputProblem;
}

}  // namespace quelt::cli
