#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "persistence/tiled/map_check.h"

namespace quelt::cli {

// Each command returns the program's exit status.
int RunCheck(const Invocation& invocation);
int RunRender(const Invocation& invocation);
int RunExport(const Invocation& invocation);
int RunImport(const Invocation& invocation);

// The command table: one row per command, and nothing else registers one.
// The parser checks the file count and the options against the row, --help
// prints the rows, and main runs the row's function. A new command is its
// Run function declared above and one row here; a new option is one row in
// Options below, named in the rows of the commands that take it.
inline const std::vector<Command> Commands = {
    {"check", 1, 1, {"tiles"}, "MAP [--tiles TILESET]",
     "lists the cells that are neither empty nor a whole tile of the tileset\n"
     "and prints how many cells and distinct tiles the map uses.",
     RunCheck},
    {"render", 2, 2, {"tiles"}, "MAP OUT.png|OUT.bmp [--tiles TILESET]",
     "draws the whole map, 2976 x 2080 pixels; empty cells are transparent in PNG\n"
     "and the canvas grey in BMP.",
     RunRender},
    {"export", 2, 2, {"tiles", "lossy"}, "MAP OUT.tmx|OUT.tmj [--tiles TILESET] [--lossy]",
     "writes the map for Tiled (TMX or TMJ), with the tileset image referenced\n"
     "relative to the output's folder.",
     RunExport},
    {"import", 2, 2, {}, "IN.tmx|IN.tmj OUT.map", "reads a map written by Tiled into a map file.", RunImport},
};

// The options that the rows above name.
inline const std::vector<Option> Options = {
    {"tiles", "TILESET", false, "The tileset image (default: Tiles.bmp beside quelt-map)."},
    {"lossy", nullptr, false, "export: write cells that Tiled cannot hold as empty cells or as their tile."},
};

// Prints the first few problem cells of `file`, then how many more there are.
void ReportCells(const std::string& file, const std::vector<tiled::CellProblem>& problems);

}  // namespace quelt::cli
