#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/status.h"

namespace quelt::recovery {

// Recovery snapshots: the editor's own copies of the map, written beside the
// user's files so that work survives File > Exit, a crash or a kill. Each is
// an ordinary map file in a folder of its own; no file of the user's is ever
// written here.

// The folder in the program's directory, so that the Load prompt opens a
// snapshot as "recovery/<name>".
constexpr const char* FolderName = "recovery";

// Rotation: at most this many snapshots, none older than MaxAgeSeconds,
// except that the newest snapshot of each of the last KeptRuns runs stays.
constexpr std::size_t KeptSnapshots = 20;
constexpr std::size_t KeptRuns = 3;
constexpr std::time_t MaxAgeSeconds = 7 * 24 * 60 * 60;

// A snapshot's name: the UTC time it was taken, to the second, a counter for
// snapshots of one run within one second, and the run's id:
// "20261223T234512Z-000-4d2f1a9c.map". UTC keeps the order through changes
// of daylight saving time; as plain text the names sort by time, so the
// newest sorts last.
struct SnapshotName {
    std::time_t time = 0;  // seconds since the epoch, UTC
    unsigned counter = 0;  // 0..MaxCounter
    std::string run;       // RunIdLength lowercase hex digits
};
constexpr unsigned MaxCounter = 999;
constexpr std::size_t RunIdLength = 8;

std::string FormatName(const SnapshotName& name);
// The parts of a name the editor gives, or nothing for any other file name.
std::optional<SnapshotName> ParseName(const std::string& fileName);

// "2026-12-23 23:45:12 UTC": a snapshot's time as the command line shows it.
std::string FormatTime(std::time_t time);

// A fresh run id: RunIdLength random hex digits.
std::string NewRunId();

struct Snapshot {
    std::string path;
    SnapshotName name;
};

// The snapshots in `folder`, oldest first: regular files (not links) with a
// name the editor gives. A missing folder holds none.
std::vector<Snapshot> ListSnapshots(const std::string& folder);

// The snapshots of every folder in `folders`, newest first.
std::vector<Snapshot> ListNewestFirst(const std::vector<std::string>& folders);

// Which of `snapshots` (oldest first) rotation removes at `now`: all but the
// newest KeptSnapshots and those older than MaxAgeSeconds, except the
// newest snapshot of each of the KeptRuns runs with the newest snapshots.
std::vector<Snapshot> ChooseRemovals(const std::vector<Snapshot>& snapshots, std::time_t now);

// Removes what ChooseRemovals chooses in `folder`, but never `keep` (the
// snapshot just written, whatever the clocks of other runs said). Only files
// the editor named are ever looked at.
void Rotate(const std::string& folder, std::time_t now, const std::string& keep = {});

// `programDirectory`/recovery.
std::string PrimaryFolder(const std::string& programDirectory);

// $XDG_STATE_HOME/quelt-map-editor/recovery, with ~/.local/state for an
// unset, empty or relative XDG_STATE_HOME; empty when there is no home
// either. The arguments are the variables' values (null when unset).
std::string FallbackFolder(const char* xdgStateHome, const char* home);
// The same from the environment.
std::string FallbackFolder();

// Every folder that may hold snapshots: the primary, then the fallback.
std::vector<std::string> SnapshotFolders(const std::string& programDirectory);

// The snapshots of one run of the editor. Writes a map's bytes atomically
// (a temporary file in the same folder, flushed, then renamed) under a new
// name, into the primary folder or, once that cannot be written, into the
// fallback folder, which is said once through `report`. A failed write is
// reported once through `report`, until a write succeeds again; nothing else
// is told. Rotation follows every successful write.
//
// Writes can run off the caller's thread (WriteSoon); the object is used from
// one thread, which WriteSoon hands the work to, one write at a time.
class SnapshotWriter {
public:
    struct Options {
        std::string primaryFolder;
        std::string fallbackFolder;  // empty: none
        std::string runId = NewRunId();
        std::function<std::time_t()> clock = [] { return std::time(nullptr); };
        std::function<void(const std::string&)> report;  // default: a line on stderr
    };

    // `baseline` is the map as the run starts: an unchanged map is never
    // written.
    SnapshotWriter(Options options, std::vector<uint8_t> baseline);
    ~SnapshotWriter();  // waits for a write in progress

    // Whether `bytes` differ from the newest snapshot this run wrote (or
    // from the baseline before the first). Waits for a write in progress.
    bool Differs(const std::vector<uint8_t>& bytes);

    // Writes `bytes` now unless they equal the newest snapshot. Ok when
    // nothing needed writing.
    Status WriteNow(const std::vector<uint8_t>& bytes);

    // The same on a thread of its own. False, doing nothing, while an
    // earlier write is still running: the caller asks again later.
    bool WriteSoon(const std::vector<uint8_t>& bytes);
    bool Busy() const;

    // The newest snapshot this run wrote, empty before the first.
    const std::string& NewestPath();
    // Where snapshots go now: the primary folder until it failed.
    const std::string& Folder() const { return usingFallback_ ? options_.fallbackFolder : options_.primaryFolder; }

private:
    void Wait();
    Status Write(const std::vector<uint8_t>& bytes);
    SnapshotName NextName();

    Options options_;
    std::vector<uint8_t> newest_;
    std::string newestPath_;
    std::optional<SnapshotName> last_;
    bool usingFallback_ = false;
    bool failing_ = false;
    std::future<Status> pending_;
};

}  // namespace quelt::recovery
