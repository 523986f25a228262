#include "recovery_rotation.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "persistence/recovery_folder.h"

namespace quelt::recovery {
namespace {

namespace fs = std::filesystem;

// ".quelt-save-" and six letters or digits, as the atomic save names its
// temporary file.
bool IsLeftoverName(const std::string& name) {
    constexpr const char* Prefix = ".quelt-save-";
    const std::size_t prefix = std::strlen(Prefix);
    if (name.size() != prefix + 6 || name.compare(0, prefix, Prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void RemoveLeftovers(const fs::path& folder, std::time_t now) {
#ifndef _WIN32
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& path = entries->path();
        if (!IsLeftoverName(path.filename().string())) continue;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - info.st_mtime <= LeftoverAgeSeconds) continue;  // a write may still be running
        std::error_code ignored;
        fs::remove(path, ignored);
    }
#else
    (void)folder;
    (void)now;  // the atomic save leaves no temporary file where it writes in place
#endif
}

}  // namespace

std::vector<Snapshot> ChooseRemovals(const std::vector<Snapshot>& snapshots, std::time_t now, const std::string& keep) {
    std::vector<Snapshot> newestFirst = snapshots;
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const Snapshot& a, const Snapshot& b) { return WrittenBefore(b, a); });
    const std::size_t count = newestFirst.size();
    std::vector<bool> kept(count, false);

    // The snapshot just written, and whatever is newer on disk: this run's
    // clock may be the wrong one.
    const auto keptAt = std::find_if(newestFirst.begin(), newestFirst.end(),
                                     [&](const Snapshot& s) { return !keep.empty() && s.path == keep; });
    if (keptAt != newestFirst.end())
        for (std::size_t i = 0; i <= static_cast<std::size_t>(keptAt - newestFirst.begin()); ++i) kept[i] = true;

    // The runs in the order of their newest snapshots on disk, newest first:
    // the first KeptRuns keep their newest sound snapshot (or, with none
    // sound, their newest).
    std::vector<std::string> runs;
    for (const Snapshot& snapshot : newestFirst) {
        if (runs.size() == KeptRuns) break;
        if (std::find(runs.begin(), runs.end(), snapshot.name.run) == runs.end()) runs.push_back(snapshot.name.run);
    }
    for (const std::string& run : runs) {
        std::size_t chosen = count;
        for (std::size_t i = 0; i < count; ++i) {
            if (newestFirst[i].name.run != run) continue;
            if (chosen == count) chosen = i;
            if (newestFirst[i].Sound()) {
                chosen = i;
                break;
            }
        }
        kept[chosen] = true;
    }

    std::vector<Snapshot> removed;
    for (std::size_t i = 0; i < count; ++i) {
        const bool beyondCount = i >= KeptSnapshots;
        const bool tooOld = now - newestFirst[i].modified > MaxAgeSeconds;
        if (!kept[i] && (beyondCount || tooOld)) removed.push_back(newestFirst[i]);
    }
    return removed;
}

void Rotate(const std::string& folder, std::time_t now, const std::string& keep) {
    if (!IsRealFolder(folder)) return;
    std::vector<Snapshot> snapshots;
    if (!ReadSnapshots(folder, snapshots)) return;
    for (const Snapshot& snapshot : ChooseRemovals(snapshots, now, keep)) {
        std::error_code ignored;  // a file someone else removed meanwhile is gone all the same
        fs::remove(fs::u8path(snapshot.path), ignored);
    }
    RemoveLeftovers(fs::u8path(folder), now);
}

}  // namespace quelt::recovery
