#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/status.h"
#include "persistence/recovery_names.h"

namespace quelt::recovery {

// Writes the snapshots of one run of the editor: a map's bytes atomically
// (a temporary file in the same folder, flushed, then renamed) under a new
// name, into the primary folder or, once that cannot be written, into the
// fallback folder, which is said once through `report`. A failed write is
// reported once through `report`, until a write succeeds again; nothing else
// is told. Rotation follows every successful write.
//
// A write is three steps so that the file work can run on another thread:
// Begin takes a copy of everything the write needs, Run does the file work
// and touches no writer at all, and Finish takes its outcome back. Begin and
// Finish run on the writer's own thread, one write at a time (Finish before
// the next Begin); RecoverySnapshots hands Run to a thread of its own and
// gets the Outcome back through the thread's future. Write does all three.
class SnapshotWriter {
public:
    struct Options {
        std::string primaryFolder;
        // The primary folder's parents may be missing (the user's own files
        // folder, made when first needed): they are made with it.
        bool primaryParents = false;
        std::string fallbackFolder;  // empty: none
        std::string runId = NewRunId();
        std::function<std::time_t()> clock = [] { return std::time(nullptr); };
        // Called on the thread that runs the write. Default: a line on stderr.
        std::function<void(const std::string&)> report;
    };

    // `baseline` is the map as the run starts: an unchanged map is never
    // written.
    SnapshotWriter(Options options, std::vector<uint8_t> baseline);

    // Whether `bytes` are the newest snapshot this run wrote (or the
    // baseline before the first): then nothing needs writing.
    bool IsNewest(const std::vector<uint8_t>& bytes) const { return bytes == newest_; }

    // Writes `bytes` now unless they are the newest snapshot. Ok when
    // nothing needed writing.
    Status Write(const std::vector<uint8_t>& bytes);

    struct Job {
        std::vector<uint8_t> bytes;
        std::string fileName;
        std::string primaryFolder, fallbackFolder;
        bool primaryParents = false;
        bool inFallback = false;  // the primary folder failed earlier in this run
        bool failing = false;     // the last write failed, and was reported
        std::time_t now = 0;
        std::function<void(const std::string&)> report;
    };
    struct Outcome {
        Status status = Status::Ok();
        std::vector<uint8_t> bytes;
        std::string path;  // the snapshot written
        bool inFallback = false;
    };
    Job Begin(std::vector<uint8_t> bytes);
    static Outcome Run(Job job);
    Status Finish(Outcome outcome);

    // The newest snapshot this run wrote, empty before the first.
    const std::string& NewestPath() const { return newestPath_; }
    // Where snapshots go now: the primary folder until it failed.
    const std::string& Folder() const { return inFallback_ ? options_.fallbackFolder : options_.primaryFolder; }

private:
    SnapshotName NextName();

    Options options_;
    std::vector<uint8_t> newest_;
    std::string newestPath_;
    std::optional<SnapshotName> last_;
    bool inFallback_ = false;
    bool failing_ = false;
};

}  // namespace quelt::recovery
