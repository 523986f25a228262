#pragma once

// Terrain sets for the tests: a small complete two-colour corner set,
// Tiled's desert sample read from Tiled's own desert.tsx, as the tileset
// conversion gives it (32-pixel tiles packed without margin or spacing), and
// the default tileset's set from the Tiles.tsx the build writes.

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/map.h"
#include "core/terrain_set.h"
#include "core/tileset.h"

namespace quelt::testing {

// Where Tiled's examples lie, or empty when Tiled is not installed.
#ifndef QUELT_TILED_EXAMPLES
#define QUELT_TILED_EXAMPLES ""
#endif
// The Tiles.tsx the build writes beside Tiles.bmp.
#ifndef QUELT_TILESET_TSX_PATH
#define QUELT_TILESET_TSX_PATH ""
#endif

// Colours 1 "Grass" and 2 "Water"; tile n (column n % 4, row n / 4) has
// Water at the corners whose bits are set in n: 1 top-left, 2 top-right,
// 4 bottom-right, 8 bottom-left, so tile 0 is all Grass and 15 all Water.
inline TerrainSet SyntheticSet() {
    TerrainSet set("Shore", {{"Grass", 1.0}, {"Water", 1.0}});
    for (int n = 0; n < 16; ++n) {
        TerrainTile tile;
        tile.tileX = static_cast<int16_t>(n % 4 * 32);
        tile.tileY = static_cast<int16_t>(n / 4 * 32);
        for (int which = 0; which < 4; ++which) tile.corners[static_cast<std::size_t>(which)] = n >> which & 1 ? 2 : 1;
        set.AddTile(tile);
    }
    return set;
}

// The corner set `name` of a .tsx file whose tiles lie `columns` to a row of
// 32-pixel cells without margin or spacing. Read with a pattern rather than
// an XML reader, since the core layer's tests link no toolkit. Nothing when
// the file cannot be read.
inline std::optional<TerrainSet> SetOfTsx(const std::string& path, const std::string& name, int columns) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    const std::string tsx = text.str();
    // The colours and tiles of the set named `name` only.
    const std::size_t begin = tsx.find("<wangset name=\"" + name + "\"");
    if (begin == std::string::npos) return std::nullopt;
    const std::string wangSet = tsx.substr(begin, tsx.find("</wangset>", begin) - begin);
    std::vector<TerrainColourInfo> colours;
    const std::regex colour(R"re(<wangcolor name="([^"]*)"[^>]*probability="([0-9.]+)")re");
    for (auto it = std::sregex_iterator(wangSet.begin(), wangSet.end(), colour); it != std::sregex_iterator(); ++it)
        colours.push_back({(*it)[1], std::stod((*it)[2])});
    std::map<int, double> probability;
    const std::regex tileProbability(R"re(<tile id="(\d+)" probability="([0-9.]+)")re");
    for (auto it = std::sregex_iterator(tsx.begin(), tsx.end(), tileProbability); it != std::sregex_iterator(); ++it)
        probability[std::stoi((*it)[1])] = std::stod((*it)[2]);
    TerrainSet set(name, colours);
    const std::regex wangTile(R"re(<wangtile tileid="(\d+)" wangid="([0-9,]+)")re");
    const TileGrid grid{32, 32, columns, 0, 0};
    for (auto it = std::sregex_iterator(wangSet.begin(), wangSet.end(), wangTile); it != std::sregex_iterator(); ++it) {
        const int id = std::stoi((*it)[1]);
        std::vector<int> wangId;
        std::stringstream list((*it)[2]);
        for (std::string entry; std::getline(list, entry, ',');) wangId.push_back(std::stoi(entry));
        if (wangId.size() != 8) return std::nullopt;
        TerrainTile tile;
        const MapCell cell = *CellOfTileId(grid, id);
        tile.tileX = cell.TileX;
        tile.tileY = cell.TileY;
        for (std::size_t which = 0; which < 4; ++which)
            tile.corners[which] =
                static_cast<TerrainColour>(wangId[static_cast<std::size_t>(WangIdIndexOfCorner[which])]);
        tile.probability = probability.count(id) ? probability[id] : 1.0;
        set.AddTile(tile);
    }
    return set;
}

// Tiled's desert sample: colours 1 Desert, 2 Brick, 3 Cobblestone, 4 Dirt.
// Nothing when Tiled's examples are missing.
inline std::optional<TerrainSet> DesertSet() {
    const std::string folder = QUELT_TILED_EXAMPLES;
    if (folder.empty()) return std::nullopt;
    std::optional<TerrainSet> set = SetOfTsx(folder + "/desert.tsx", "Desert", 8);
    if (!set || set->ColourCount() != 4 || set->Tiles().size() != 48) return std::nullopt;
    return set;
}

// The default tileset's set: colours 1 Grass, 2 Water, 3 Sand, 4 Dirt path,
// in complete two-colour sets of grass-water, grass-sand, sand-water and
// grass-dirt path (ten tiles a row). Nothing when the file cannot be read.
inline std::optional<TerrainSet> DefaultTilesetSet() {
    std::optional<TerrainSet> set = SetOfTsx(QUELT_TILESET_TSX_PATH, "Ground", 10);
    if (!set || set->ColourCount() != 4) return std::nullopt;
    return set;
}

// The seams of a map: each pair of neighbouring cells of the set that
// disagree on a corner they share, named by the first cell.
inline std::vector<std::string> Seams(const Map& map, const TerrainSet& set) {
    std::vector<std::string> seams;
    const auto corners = [&](int column, int row) -> std::optional<Corners> {
        if (!map.Contains(column, row)) return std::nullopt;
        return set.CornersOf(map.Cell(column, row));
    };
    for (int row = 0; row < map.Rows(); ++row)
        for (int column = 0; column < map.Columns(); ++column) {
            const auto here = corners(column, row);
            if (!here) continue;
            const std::string at = "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
            const auto right = corners(column + 1, row);
            if (right && ((*here)[TopRight] != (*right)[TopLeft] || (*here)[BottomRight] != (*right)[BottomLeft]))
                seams.push_back(at + " and its right neighbour");
            const auto below = corners(column, row + 1);
            if (below && ((*here)[BottomLeft] != (*below)[TopLeft] || (*here)[BottomRight] != (*below)[TopRight]))
                seams.push_back(at + " and the cell below");
        }
    return seams;
}

// A map (standard size unless told) of one terrain: every cell holds the
// tile that the set chooses there for that colour all round.
inline Map UniformMap(const TerrainSet& set, TerrainColour colour, int columns = 93, int rows = 65) {
    Map map;
    map.Allocate(columns - 1, rows - 1);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            map.Cell(column, row) = *set.ChooseTile({colour, colour, colour, colour}, column, row);
    return map;
}

}  // namespace quelt::testing
