// quelt-map recover: the editor's recovery snapshots, newest first, and a copy
// of the newest one.
#include <cstdio>
#include <filesystem>

#include "cli_files.h"
#include "commands.h"
#include "persistence/map_file.h"
#include "persistence/recovery_folder.h"
#include "persistence/recovery_listing.h"
#include "persistence/tiled/count_text.h"
#include "platform/locations.h"

namespace quelt::cli {
namespace {

std::size_t UsedCells(const Map& map) {
    std::size_t used = 0;
    for (const MapCell& cell : map.Cells()) used += cell.Used > 0;
    return used;
}

// Whether `out` is named as a snapshot in a snapshot folder: copying onto
// one would change it. (A link to one, or another name of one, is refused
// with the other inputs once they are listed.)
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

// "damaged: 1,000 bytes, not 36,270": a file with a snapshot's name that
// holds no whole map. The editor writes every snapshot whole through a
// rename, so such a file is never offered as one.
std::string Damage(const recovery::Snapshot& snapshot) {
    return "damaged: " + Counted(snapshot.size, "byte", "bytes") + ", not " + tiled::CountText(MapFileSize);
}

// A snapshot folder that is a symbolic link to a folder holds no snapshots:
// the editor never writes through one. Said unless the folder it leads to
// is listed anyway (a fallback linked to the primary).
void NoteLinkedFolders(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        std::error_code error;
        if (recovery::IsRealFolder(folder) || !fs::is_directory(fs::u8path(folder), error)) continue;
        bool listed = false;
        for (const std::string& other : folders)
            listed = listed || (other != folder && recovery::IsRealFolder(other) &&
                                fs::equivalent(fs::u8path(folder), fs::u8path(other), error));
        if (!listed)
            std::fprintf(stderr, "quelt-map: %s is a symbolic link, which the editor writes no snapshot through\n",
                         folder.c_str());
    }
}

std::string Folders(const std::vector<std::string>& folders) {
    std::string where = folders.front();
    for (std::size_t i = 1; i < folders.size(); ++i) where += " or " + folders[i];
    return where;
}

int CopyNewest(const std::string& out, const recovery::Listing& listing) {
    std::vector<std::string> inputs;
    for (const recovery::Snapshot& snapshot : listing.snapshots) inputs.push_back(snapshot.path);
    if (const int refused = RefuseOutputOverInputs("recover", out, inputs); refused != Done) return refused;
    // The newest might be in a folder that cannot be read: copying another
    // as "the newest" could lose work.
    if (!listing.unreadable.empty()) {
        std::fprintf(stderr, "quelt-map: the newest recovery snapshot cannot be told; nothing was copied\n");
        return InputProblem;
    }
    for (const recovery::Snapshot& snapshot : listing.snapshots) {
        if (!snapshot.Sound()) {
            std::fprintf(stderr, "%s: %s; skipped\n", snapshot.path.c_str(), Damage(snapshot).c_str());
            continue;
        }
        MapInput input;
        if (Status status = ReadMapFile(snapshot.path, input); !status)
            return Problem(snapshot.path, "cannot be read: " + status.message());
        if (const int status = WriteOutput(out, EncodeMap(input.map)); status != Done) return status;
        std::printf("%s: copied from %s (%s)\n", out.c_str(), snapshot.path.c_str(),
                    recovery::FormatTime(snapshot.name.time).c_str());
        return Done;
    }
    std::fprintf(stderr, "quelt-map: no sound recovery snapshot to copy\n");
    return InputProblem;
}

}  // namespace

int RunRecover(const Invocation& invocation) {
    const std::vector<std::string> folders = recovery::SnapshotFolders(ProgramLocations().filesFolder);
    const std::string out = invocation.Value("latest");
    if (!out.empty() && IsSnapshot(out, folders))
        return Usage(out + " is a recovery snapshot; copy the newest one elsewhere");

    const recovery::Listing listing = recovery::ListNewestFirst(folders);
    NoteLinkedFolders(folders);
    for (const std::string& folder : listing.unreadable)
        std::fprintf(stderr, "quelt-map: cannot read the recovery folder %s\n", folder.c_str());
    if (listing.snapshots.empty() && listing.unreadable.empty()) {
        std::fprintf(stderr, "quelt-map: no recovery snapshots in %s\n", Folders(folders).c_str());
        return out.empty() ? Done : InputProblem;
    }
    if (!out.empty()) return CopyNewest(out, listing);

    for (const recovery::Snapshot& snapshot : listing.snapshots) {
        std::string cells;
        if (!snapshot.Sound()) {
            cells = Damage(snapshot);
        } else {
            MapInput input;
            const Status read = ReadMapFile(snapshot.path, input);
            cells =
                read ? Counted(UsedCells(input.map), "used cell", "used cells") : "cannot be read: " + read.message();
        }
        std::printf("%s  %s  %s\n", recovery::FormatTime(snapshot.name.time).c_str(), snapshot.path.c_str(),
                    cells.c_str());
    }
    return listing.unreadable.empty() ? Done : InputProblem;
}

}  // namespace quelt::cli
