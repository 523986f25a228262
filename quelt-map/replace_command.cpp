#include <cstdio>
#include <set>
#include <utility>

#include "cli_files.h"
#include "commands.h"
#include "core/map_edits.h"
#include "map_text.h"
#include "persistence/map_file.h"
#include "persistence/tiled/count_text.h"

namespace quelt::cli {
namespace {

// A 16-bit number as the map stores it, written in decimal.
bool ParseNumber(const std::string& text, int16_t& number) {
    if (text.empty() || text.size() > 6) return false;
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used, 10);
    } catch (const std::exception&) {
        return false;
    }
    if (used != text.size() || text.front() == '+' || value < INT16_MIN || value > INT16_MAX) return false;
    number = static_cast<int16_t>(value);
    return true;
}

// "X,Y": the used cell that holds the tile at X, Y.
bool ParseTile(const std::string& text, MapCell& cell) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    cell.Used = CellUsed;
    return ParseNumber(text.substr(0, comma), cell.TileX) && ParseNumber(text.substr(comma + 1), cell.TileY);
}

// "FROM=TO", where TO may also be "empty".
bool ParsePair(const std::string& text, CellRemap& pair) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || !ParseTile(text.substr(0, equals), pair.from)) return false;
    const std::string to = text.substr(equals + 1);
    if (to == "empty") {
        pair.to = EmptyCell;
        return true;
    }
    return ParseTile(to, pair.to);
}

// A map that replace will write: read, checked, remapped in memory.
struct Planned {
    std::string file;
    Map map;
    int changed = 0;
};

}  // namespace

int RunReplace(const Invocation& invocation) {
    std::vector<CellRemap> pairs;
    std::set<std::pair<int16_t, int16_t>> froms;
    const auto given = invocation.options.find("tile");
    if (given == invocation.options.end()) return Usage("replace needs at least one --tile FROM=TO");
    for (const std::string& text : given->second) {
        CellRemap pair;
        if (!ParsePair(text, pair))
            return Usage("--tile takes FROM=TO with tiles X,Y (TO may be 'empty'), not '" + text + "'");
        if (!froms.insert({pair.from.TileX, pair.from.TileY}).second)
            return Usage("--tile " + CellToken(pair.from) + " is given more than once");
        pairs.push_back(pair);
    }
    const bool dryRun = invocation.Has("dry-run");

    // Every map is read, checked and remapped before any is written, so that
    // one bad file among many leaves them all as they were.
    std::vector<Planned> planned;
    bool refused = false;
    for (const std::string& file : invocation.files) {
        MapInput input;
        if (Status status = ReadMapFile(file, input); !status) {
            Problem(file, "cannot be read: " + status.message());
            refused = true;
            continue;
        }
        if (input.size != MapFileSize) {
            Problem(file, "the file is " + tiled::CountText(input.size) + " bytes, not " +
                              tiled::CountText(MapFileSize) + ", so it is no map file");
            refused = true;
            continue;
        }
        Planned map{file, std::move(input.map), 0};
        map.changed = RemapCells(map.map, pairs);
        if (!dryRun && map.changed > 0)
            if (Status status = CheckWritable(file); !status) {
                Problem(file, "cannot be written: " + status.message());
                refused = true;
            }
        planned.push_back(std::move(map));
    }
    if (refused) {
        std::fputs("quelt-map: replace: no file was written\n", stderr);
        return InputProblem;
    }

    // A map that did not change is not written at all.
    for (const Planned& map : planned) {
        if (!dryRun && map.changed > 0)
            if (WriteOutput(map.file, EncodeMap(map.map)) != Done) return InputProblem;
        std::printf("%s: %s\n", map.file.c_str(), Counted(map.changed, "cell changed", "cells changed").c_str());
    }
    if (dryRun) std::fputs("quelt-map: replace: --dry-run, no file was written\n", stderr);
    return Done;
}

}  // namespace quelt::cli
