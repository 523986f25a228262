#include "terrain_sets.h"

#include <QByteArray>

#include "cli_files.h"
#include "persistence/tiled/tsx_terrain_reader.h"

namespace quelt::cli {

std::string TerrainPathOf(const std::string& tilesPath) {
    const std::size_t slash = tilesPath.rfind('/');
    const std::size_t dot = tilesPath.rfind('.');
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (extension ? tilesPath.substr(0, dot) : tilesPath) + ".tsx";
}

int LoadTerrainSets(const std::string& tilesPath, const QImage& tiles, std::vector<TerrainSet>& sets) {
    const std::string path = TerrainPathOf(tilesPath);
    const auto name = [](const std::string& file) { return file.substr(file.rfind('/') + 1); };
    QByteArray bytes;
    if (Status status = ReadTiledFile(path, bytes); !status) {
        if (status.message() == "no such file")
            return Problem(path, "is missing: terrain needs the Wang sets of a " + name(path) + " beside " +
                                     name(tilesPath) + ", as Tiled writes them");
        return Problem(path, "cannot be read: " + status.message());
    }
    tiled::TilesetTerrain terrain;
    if (Status status = tiled::ReadTerrainTsx(bytes, tiles.width(), tiles.height(), terrain); !status)
        return Problem(path, "cannot be used for terrain: " + status.message());
    for (const std::string& note : terrain.notes) Problem(path, note + "; it is left out");
    sets = std::move(terrain.sets);
    return Done;
}

std::string PlaceName(int slot) {
    static const char* const names[WangSlots] = {"top edge",    "top-right corner",   "right edge", "bottom-right corner",
                                                 "bottom edge", "bottom-left corner", "left edge",  "top-left corner"};
    return slot >= 0 && slot < WangSlots ? names[slot] : "place";
}

std::vector<SetSeam> FindSeams(const Map& map, const std::vector<TerrainSet>& sets) {
    std::vector<SetSeam> seams;
    for (const TerrainSet& set : sets)
        for (const TerrainSeam& seam : quelt::FindSeams(map, set)) seams.push_back({&set, seam});
    return seams;
}

std::vector<tiled::CellProblem> SeamProblems(const std::vector<SetSeam>& seams) {
    std::vector<tiled::CellProblem> problems;
    for (const auto& [set, seam] : seams) {
        const auto colour = [&](TerrainColour c) { return set->Colour(c).name; };
        problems.push_back({seam.cell.column, seam.cell.row,
                            "its " + PlaceName(seam.slot) + " is " + colour(seam.colour) + " where column " +
                                std::to_string(seam.neighbour.column) + ", row " + std::to_string(seam.neighbour.row) +
                                " has " + colour(seam.neighbourColour) + " (terrain set \"" + set->Name() + "\")"});
    }
    return problems;
}

std::vector<tiled::CellProblem> UnmatchedProblems(const std::vector<UnmatchedCell>& cells) {
    std::vector<tiled::CellProblem> problems;
    for (const UnmatchedCell& cell : cells) problems.push_back({cell.cell.column, cell.cell.row, cell.reason});
    return problems;
}

}  // namespace quelt::cli
