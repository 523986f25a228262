#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/status.h"
#include "persistence/recovery_names.h"

namespace quelt::recovery {

// A snapshot found on disk. Its name says what its run's clock said; its
// modification time is the order on disk, which every writer keeps in the
// order the snapshots were written (see KeepOrderOnDisk), so a run with a
// wrong clock still sorts where it ran.
struct Snapshot {
    std::string path;
    SnapshotName name;
    std::time_t modified = 0;  // seconds since the epoch
    std::uintmax_t size = 0;
    // Every snapshot the editor writes is one whole map: a file of another
    // size with a snapshot's name was damaged (or never was one).
    bool Sound() const;
};

// The order on disk: by modification time, then by name (two snapshots of
// one second, or a file system that keeps whole seconds only).
bool WrittenBefore(const Snapshot& a, const Snapshot& b);

// The snapshots in `folder`, oldest on disk first: regular files (not links)
// with a name the editor gives. A missing folder, a link and anything that
// is not a folder hold none; a folder that cannot be read fails.
Status ReadSnapshots(const std::string& folder, std::vector<Snapshot>& snapshots);
// The same, with a folder that cannot be read holding none.
std::vector<Snapshot> ListSnapshots(const std::string& folder);

// The snapshots of every folder in `folders`, newest on disk first, and
// "<folder>: <reason>" for each folder that could not be read.
struct Listing {
    std::vector<Snapshot> snapshots;
    std::vector<std::string> unreadable;
};
Listing ListNewestFirst(const std::vector<std::string>& folders);

// Keeps the order on disk after `written` (just put in `folder`): when its
// time is not after every other snapshot's there (this run's clock is
// behind an earlier run's), it is given the time one second after the
// newest of them. Best effort: a file system that refuses leaves the names
// to break the tie.
void KeepOrderOnDisk(const std::string& folder, const std::string& written);

}  // namespace quelt::recovery
