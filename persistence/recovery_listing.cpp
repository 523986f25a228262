/*
 * Reads snapshot folders into sorted lists and keeps modification times in writing order.
 * ReadSnapshots does the scanning for the other functions, and WrittenBefore gives the order they
 * share. KeepOrderOnDisk is meant to run after a snapshot is in its folder, since it looks the
 * file up in a fresh scan.
 */
#include "recovery_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "persistence/map_file.h"

namespace quelt::recovery {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
bool ModifiedTime(const fs::path& path, std::time_t& modified) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    modified = info.st_mtime;
    return true;
}

bool SetModifiedTime(const fs::path& path, std::time_t modified) {
    struct timespec times[2] = {};
    // Leaves the access time as it is; only the second entry, the modification time, is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = modified;
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
#else
// std::filesystem's clock has no portable epoch in C++17: its distance to
// the system clock is measured now.
std::chrono::seconds FileClockOffset() {
    // Both clocks are cut to whole seconds and read one after the other, so the offset can differ
    // by a second between calls.
    return std::chrono::duration_cast<std::chrono::seconds>(fs::file_time_type::clock::now().time_since_epoch()) -
           std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
}

bool ModifiedTime(const fs::path& path, std::time_t& modified) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) return false;
    modified = static_cast<std::time_t>(
        (std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()) - FileClockOffset()).count());
    return true;
}

bool SetModifiedTime(const fs::path& path, std::time_t modified) {
    std::error_code error;
    fs::last_write_time(path, fs::file_time_type(std::chrono::seconds(modified) + FileClockOffset()), error);
    return !error;
}
#endif

}  // namespace

// A file whose size could not be read also fails this test, because file_size then returns the
// largest uintmax_t value.
bool Snapshot::Sound() const { return size == MapFileSize; }

bool WrittenBefore(const Snapshot& a, const Snapshot& b) {
    if (a.modified != b.modified) return a.modified < b.modified;
    return NamedBefore(a.name, b.name);
}

Status ReadSnapshots(const std::string& folder, std::vector<Snapshot>& snapshots) {
    snapshots.clear();
    const fs::path path = fs::u8path(folder);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // A missing folder may come with an error code as well, so the type is checked before this
    // counts as a failure.
    if (error && status.type() != fs::file_type::not_found) return Status::Error(error.message());
    if (!fs::is_directory(status)) return Status::Ok();  // missing, a link or a file: no snapshot folder
    error.clear();
    fs::directory_iterator entries(path, error);
    // A failed increment sets `error` and ends the loop, which makes the check after it necessary
    // to tell a failure from the end of the folder.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code statusError;
        if (!fs::is_regular_file(entry.symlink_status(statusError))) continue;
        auto name = ParseName(entry.path().filename().u8string());
        if (!name) continue;
        Snapshot snapshot{entry.path().u8string(), std::move(*name)};
        if (!ModifiedTime(entry.path(), snapshot.modified)) continue;  // gone meanwhile
        snapshot.size = entry.file_size(statusError);
        snapshots.push_back(std::move(snapshot));
    }
    if (error) {
        // A partly read folder yields no list at all, so no caller takes some of the snapshots for
        // all of them.
        snapshots.clear();
        return Status::Error(error.message());
    }
    std::sort(snapshots.begin(), snapshots.end(), WrittenBefore);
    return Status::Ok();
}

std::vector<Snapshot> ListSnapshots(const std::string& folder) {
    std::vector<Snapshot> snapshots;
    // The status can be dropped because a failed read leaves the list empty.
    ReadSnapshots(folder, snapshots);
    return snapshots;
}

Listing ListNewestFirst(const std::vector<std::string>& folders) {
    Listing listing;
    for (const std::string& folder : folders) {
        std::vector<Snapshot> found;
        if (const Status read = ReadSnapshots(folder, found); !read)
            listing.unreadable.push_back(folder + ": " + read.message());
        listing.snapshots.insert(listing.snapshots.end(), found.begin(), found.end());
    }
    // Each folder's list is sorted only within itself, so the joined list is sorted again.
    // Swapping the arguments gives newest first, and snapshots equal in time and name stay in the
    // order of `folders`.
    std::stable_sort(listing.snapshots.begin(), listing.snapshots.end(),
                     [](const Snapshot& a, const Snapshot& b) { return WrittenBefore(b, a); });
    return listing;
}

void KeepOrderOnDisk(const std::string& folder, const std::string& written) {
    std::vector<Snapshot> snapshots;
    if (!ReadSnapshots(folder, snapshots)) return;
    // Paths are compared as text, so `written` must be spelled as the scan spells it: `folder`
    // joined with the file name.
    const auto self =
        std::find_if(snapshots.begin(), snapshots.end(), [&](const Snapshot& s) { return s.path == written; });
    if (self == snapshots.end()) return;
    const Snapshot& newest = snapshots.back();  // oldest first
    if (self->path == newest.path) return;
    // With 1000 on the written file and 5000 on the newest, the written file gets 5001 and sorts
    // last. On an equal time with a lower name it also moves one second ahead.
    SetModifiedTime(fs::u8path(written), newest.modified + 1);
}

}  // namespace quelt::recovery
