// quelt-map recover: the editor's recovery snapshots, newest first, and a copy
// of the newest one.
#include <cstdio>
#include <filesystem>

#include "cli_files.h"
#include "commands.h"
#include "persistence/map_file.h"
#include "persistence/recovery.h"
#include "persistence/tiled/count_text.h"
#include "platform/program_directory.h"

namespace quelt::cli {
namespace {

std::size_t UsedCells(const Map& map) {
    std::size_t used = 0;
    for (const MapCell& cell : map.Cells()) used += cell.Used > 0;
    return used;
}

// Whether `out` is a snapshot itself: copying onto one would change it.
bool IsSnapshot(const std::string& out, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    const fs::path path = fs::u8path(out);
    if (!recovery::ParseName(path.filename().u8string())) return false;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code error;
    for (const std::string& snapshots : folders)
        if (fs::equivalent(folder, fs::u8path(snapshots), error)) return true;
    return false;
}

}  // namespace

int RunRecover(const Invocation& invocation) {
    const std::vector<std::string> folders = recovery::SnapshotFolders(ProgramDirectory());
    const std::string out = invocation.Value("latest");
    if (!out.empty() && IsSnapshot(out, folders))
        return Usage(out + " is a recovery snapshot; copy the newest one elsewhere");

    const std::vector<recovery::Snapshot> snapshots = recovery::ListNewestFirst(folders);
    if (snapshots.empty()) {
        std::string where = folders.front();
        for (std::size_t i = 1; i < folders.size(); ++i) where += " or " + folders[i];
        std::fprintf(stderr, "quelt-map: no recovery snapshots in %s\n", where.c_str());
        return out.empty() ? Done : InputProblem;
    }

    if (!out.empty()) {
        const recovery::Snapshot& newest = snapshots.front();
        MapInput input;
        if (Status status = ReadMapFile(newest.path, input); !status)
            return Problem(newest.path, "cannot be read: " + status.message());
        if (const int status = WriteOutput(out, EncodeMap(input.map)); status != Done) return status;
        std::printf("%s: copied from %s (%s)\n", out.c_str(), newest.path.c_str(),
                    recovery::FormatTime(newest.name.time).c_str());
        return Done;
    }

    for (const recovery::Snapshot& snapshot : snapshots) {
        MapInput input;
        const Status read = ReadMapFile(snapshot.path, input);
        const std::size_t used = read ? UsedCells(input.map) : 0;
        const std::string cells = !read       ? "cannot be read: " + read.message()
                                  : used == 1 ? std::string("1 used cell")
                                              : tiled::CountText(used) + " used cells";
        std::printf("%s  %s  %s\n", recovery::FormatTime(snapshot.name.time).c_str(), snapshot.path.c_str(),
                    cells.c_str());
    }
    return Done;
}

}  // namespace quelt::cli
