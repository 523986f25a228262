/*
 * Finds a tileset's terrain file, reports which of its sets are usable and words terrain results
 * as cell problems. Seams are collected with a pointer to their set, and SeamProblems later
 * follows that pointer for the colour and set names. The pointers lead into the vector given to
 * FindSeams, so it must outlive the seams and not change meanwhile.
 */
#include "terrain_sets.h"

#include "cli_files.h"
#include "persistence/tiled/tsx_terrain_reader.h"

namespace quelt::cli {

std::string TerrainPathOf(const std::string& tilesPath) {
    const std::size_t slash = tilesPath.rfind('/');
    // The folder keeps its slash: "maps/Tiles.bmp" splits into "maps/" and "Tiles.bmp". Without a
    // slash the folder is empty and the whole path is the name.
    const std::string folder = slash == std::string::npos ? std::string() : tilesPath.substr(0, slash + 1);
    return folder + tiled::TsxNameOf(tilesPath.substr(folder.size()));
}

int UsableTerrainSets(const std::string& tilesPath, const Tileset& tileset) {
    if (tileset.Sets().empty()) return Problem(tilesPath, "has no usable terrain: " + tileset.TerrainProblem());
    const std::string path = TerrainPathOf(tilesPath);
    // A set left out is only reported: at least one usable set remains here, so the result is
    // still Done.
    for (const Tileset::LeftOut& set : tileset.LeftOutSets()) Problem(path, set.reason + "; it is left out");
    return Done;
}

std::string PlaceName(int slot) {
    static const char* const names[WangSlots] = {
        "top edge",    "top-right corner",   "right edge", "bottom-right corner",
        "bottom edge", "bottom-left corner", "left edge",  "top-left corner"};
    // A slot outside 0 to WangSlots - 1 gets a neutral word instead of a read past the table.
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
