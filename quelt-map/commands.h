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
int RunDiff(const Invocation& invocation);
int RunShow(const Invocation& invocation);
int RunReplace(const Invocation& invocation);
int RunTileset(const Invocation& invocation);
int RunRecover(const Invocation& invocation);
int RunTerrainFix(const Invocation& invocation);

// The command table: one row per command, and nothing else registers one.
// The parser checks the file count and the options against the row, --help
// prints the rows, and main runs the row's function. A new command is its
// Run function declared above and one row here; a new option is one row in
// Options below, named in the rows of the commands that take it.
// clang-format off
inline const std::vector<Command> Commands = {
    {"check", 1, 1, {"tiles", "json", "terrain"}, "MAP [--tiles TILESET] [--json] [--terrain]",
     "lists the cells that are neither empty nor a whole tile of the\n"
     "tileset and prints how many cells and distinct tiles the map uses;\n"
     "--terrain also lists each terrain seam and each terrain cell that no\n"
     "tile matches; --json prints all of it as one JSON object.",
     RunCheck},
    {"render", 2, 2, {"tiles", "cell-size"}, "MAP OUT.png|OUT.bmp [--tiles TILESET]\n      [--cell-size N]",
     "draws the whole map, 2976 x 2080 pixels; empty cells are transparent\n"
     "in PNG and the canvas grey in BMP. --cell-size 16, 8 or 4 draws it\n"
     "smaller, the tiles reduced as the editor's zoom reduces them.",
     RunRender},
    {"export", 2, 2, {"tiles", "lossy"}, "MAP OUT.tmx|OUT.tmj [--tiles TILESET] [--lossy]",
     "writes the map for Tiled (TMX or TMJ), with the tileset image\n"
     "referenced relative to the output's folder.",
     RunExport},
    {"import", 2, 2, {"tiles", "pad", "crop"}, "IN.tmx|IN.tmj OUT.map [--tiles TILESET] [--pad] [--crop]",
     "reads a map written by Tiled into a map file; every cell must be a\n"
     "whole tile of the tileset. --pad takes a smaller map, --crop a larger one.",
     RunImport},
    {"diff", 2, 2, {"png", "tiles"}, "A.map B.map [--png OUT.png] [--tiles TILESET]",
     "lists every cell that differs (column, row, old cell, new cell) and\n"
     "how many; --png draws B with the changed cells outlined. Exit status\n"
     "as diff(1): 0 same, 1 different, 2 trouble.",
     RunDiff},
    {"show", 1, 1, {}, "MAP",
     "prints the map as text, one line per row: the row number, then each\n"
     "cell: '.' empty, X,Y a used tile, [X,Y,Used] any other. For git:\n"
     "*.map diff=quelt in .gitattributes and\n"
     "git config diff.quelt.textconv \"quelt-map show\".",
     RunShow},
    {"replace", 1, AnyNumber, {"tile", "dry-run"}, "MAP... --tile FROM=TO [--tile FROM=TO ...] [--dry-run]",
     "replaces tiles in the maps (FROM and TO are tiles X,Y, TO may be\n"
     "'empty'; all pairs apply at once, so two can swap); writes only the\n"
     "maps that change, and none unless all can be read and written.",
     RunReplace},
    {"tileset", 2, 2, {"tile-size", "margin", "spacing", "background"},
     "IN.png|IN.bmp|IN.gif|IN.tsx|IN.tsj OUT.bmp [--tile-size N] [--margin M] [--spacing S] [--background COLOUR]",
     "makes the editor's tileset (32 x 32 tiles) from a tileset sheet of 8,\n"
     "16 or 32 pixel tiles, in the same columns and rows; an image sheet\n"
     "needs --tile-size, a .tsx or .tsj gives its own. From a .tsx it also\n"
     "writes OUT.tsx beside OUT.bmp, with the Wang sets for terrain painting.",
     RunTileset},
    {"recover", 0, 0, {"latest"}, "[--latest OUT.map]",
     "lists the editor's recovery snapshots, newest first, or copies the\n"
     "newest out.",
     RunRecover},
    {"terrain fix", 2, 2, {"tiles"}, "IN OUT [--tiles TILESET]",
     "mends the terrain of the whole map as the editor's Ctrl+T does and\n"
     "writes the mended map to OUT; the terrain sets come from the .tsx\n"
     "named after the tileset (Tiles.tsx beside Tiles.bmp).",
     RunTerrainFix},
};
// clang-format on

// The options that the rows above name.
inline const std::vector<Option> Options = {
    {"tiles", "TILESET", false, "The tileset image (default: the editor's Tiles.bmp)."},
    {"lossy", nullptr, false, "export: what Tiled cannot hold becomes empty cells or tiles."},
    {"json", nullptr, false, "check: print the report as one JSON object."},
    {"terrain", nullptr, false, "check: also list the terrain's seams and the terrain cells no tile matches."},
    {"png", "OUT.png", false, "diff: also draw the new map with the changed cells outlined."},
    {"tile", "FROM=TO", true, "replace: a tile X,Y and what it becomes, X,Y or 'empty'."},
    {"dry-run", nullptr, false, "replace: say what would change and write nothing."},
    {"pad", nullptr, false, "import: a smaller map goes top-left, with empty cells around it."},
    {"crop", nullptr, false, "import: a larger map keeps its top-left 93 x 65 cells."},
    {"tile-size", "N", false, "tileset: the sheet's tile size, 8, 16 or 32 pixels."},
    {"margin", "M", false, "tileset: pixels before the first tile (default 0)."},
    {"spacing", "S", false, "tileset: pixels between tiles (default 0)."},
    {"background", "COLOUR", false, "tileset: the colour of transparent pixels, #RRGGBB (default: the canvas grey)."},
    {"cell-size", "N", false, "render: pixels per cell, 32 (the default), 16, 8 or 4."},
    {"latest", "OUT.map", false, "recover: copy the newest recovery snapshot to OUT.map."},
};

// Prints the first few problem cells of `file`, then how many more there are
// ("and 5 more cells", or of what `more` and `moreMany` name).
void ReportCells(const std::string& file, const std::vector<tiled::CellProblem>& problems,
                 const char* more = "more cell", const char* moreMany = "more cells");

}  // namespace quelt::cli
