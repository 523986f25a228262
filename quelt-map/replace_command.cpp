#include <csignal>
#include <cstdio>
#include <set>
#include <utility>

#include <QString>

#include "cli_files.h"
#include "commands.h"
#include "core/geometry.h"
#include "core/map_edits.h"
#include "map_text.h"
#include "persistence/map_file.h"
#include "persistence/tiled/count_text.h"

namespace quelt::cli {
namespace {

// A 16-bit number as the map stores it, read as every numeric option is.
bool ParseNumber(const std::string& text, int16_t& number) {
    const auto value = WholeNumber(text);
    if (!value || *value < INT16_MIN || *value > INT16_MAX) return false;
    number = static_cast<int16_t>(*value);
    return true;
}

// "X,Y": the used cell that holds the tile at X, Y.
bool ParseTile(const std::string& text, MapCell& cell) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    cell.Used = CellUsed;
    return ParseNumber(text.substr(0, comma), cell.TileX) && ParseNumber(text.substr(comma + 1), cell.TileY);
}

// Whether a tileset can hold the tile: a whole 32 x 32 tile from its
// top-left corner. A FROM tile need not be one, so that replace can mend
// the cells that check refuses.
bool OnTileGrid(const MapCell& cell) {
    return cell.TileX >= 0 && cell.TileY >= 0 && cell.TileX % TileSize == 0 && cell.TileY % TileSize == 0;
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
        if (pair.to.Used == CellUsed && !OnTileGrid(pair.to))
            return Usage("--tile " + text + ": no tileset holds the tile " + CellToken(pair.to) +
                         "; TO must be 'empty' or X,Y with both multiples of 32 from 0 up");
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

    // Every map that changed is written before the report is printed, and
    // a closed pipe on stdout (`| head`) fails the write instead of killing
    // the run, so that the batch is never left half-applied by the report.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::size_t done = planned.size();  // the maps up to the first that could not be written
    std::size_t written = 0, changing = 0;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        // A map that did not change is not written at all.
        if (planned[i].changed == 0) continue;
        ++changing;
        if (dryRun || done < planned.size()) continue;
        if (WriteOutput(planned[i].file, EncodeMap(planned[i].map)) != Done) done = i;
        else ++written;
    }
    for (std::size_t i = 0; i < done; ++i)
        std::printf("%s: %s\n", planned[i].file.c_str(),
                    Counted(planned[i].changed, "cell changed", "cells changed").c_str());
    if (done < planned.size()) {
        FlushStandardOutput();
        std::fprintf(stderr,
                     "quelt-map: replace: stopped at %s: %s of the %s that change were replaced (those listed "
                     "before it), the others were not written\n",
                     planned[done].file.c_str(), tiled::CountText(written).c_str(),
                     Counted(changing, "map", "maps").c_str());
        return InputProblem;
    }
    if (!FlushStandardOutput()) {
        const std::string what = dryRun ? "--dry-run, no file was written"
                                 : changing == 0
                                     ? "no map changed, so none was written"
                                     : "all " + Counted(changing, "map", "maps") + " that changed were replaced";
        std::fprintf(stderr, "quelt-map: replace: %s; only the report on the standard output is incomplete\n",
                     what.c_str());
        return InputProblem;
    }
    if (dryRun) std::fputs("quelt-map: replace: --dry-run, no file was written\n", stderr);
    return Done;
}

}  // namespace quelt::cli
