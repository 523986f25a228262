/*
 * Carries a map's bytes from the writer to a snapshot file and feeds the result back. Begin packs
 * the bytes, a fresh name and the current state into a Job, Run turns the Job into an Outcome
 * without reading the writer, and Finish folds the Outcome into the members that steer the next
 * write. A failure leaves the newest bytes and the choice of folder as they were, so the same map
 * still counts as unsaved.
 */
#include "recovery_writer.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "persistence/recovery_folder.h"
#include "persistence/recovery_listing.h"
#include "persistence/recovery_rotation.h"
#include "platform/file_system.h"

namespace quelt::recovery {
namespace {

namespace fs = std::filesystem;

void DefaultReport(const std::string& line) { std::fprintf(stderr, "quelt-editor: %s\n", line.c_str()); }

// Writes the job's bytes into `folder`: the path written, or the failure as
// "<folder> (<reason>)".
Status WriteInto(const std::string& folder, bool makeParents, const SnapshotWriter::Job& job, std::string& path) {
    Status written = PrepareFolder(folder, makeParents);
    if (written) {
        // Set before the write, so after a failure it can name a file that was not written; Finish
        // ignores the path of a failed outcome.
        path = (fs::u8path(folder) / fs::u8path(job.fileName)).u8string();
        written = WriteFileAtomically(path, job.bytes);
    }
    if (!written) return Status::Error(folder + " (" + written.message() + ")");
    // Reached only once the new file is in place, so a failed write rotates nothing.
    KeepOrderOnDisk(folder, path);
    Rotate(folder, job.now, path);
    return Status::Ok();
}

}  // namespace

SnapshotWriter::SnapshotWriter(Options options, std::vector<uint8_t> baseline)
    : options_(std::move(options)),
      newest_(std::move(baseline)) {
    // Run calls the report without testing it, and calling an empty std::function throws, so each
    // Job must carry a usable one.
    if (!options_.report) options_.report = DefaultReport;
}

Status SnapshotWriter::Write(const std::vector<uint8_t>& bytes) {
    if (IsNewest(bytes)) return Status::Ok();
    return Finish(Run(Begin(bytes)));
}

SnapshotName SnapshotWriter::NextName() {
    // Names only grow within a run, even should the clock go back.
    SnapshotName name{options_.clock(), 0, options_.runId};
    // With the last name at time 1000, counter 0, a clock reading of 1000 or 990 gives time 1000,
    // counter 1. Past MaxCounter the name moves to 1001, counter 0, ahead of the clock, and later
    // names build on that.
    if (last_ && name.time <= last_->time) {
        name.time = last_->time;
        name.counter = last_->counter + 1;
        if (name.counter > MaxCounter) {
            ++name.time;
            name.counter = 0;
        }
    }
    // Recorded before any file work, so a failed write uses up its name and the next attempt gets
    // a later one.
    last_ = name;
    return name;
}

SnapshotWriter::Job SnapshotWriter::Begin(std::vector<uint8_t> bytes) {
    Job job;
    job.bytes = std::move(bytes);
    job.fileName = FormatName(NextName());
    job.primaryFolder = options_.primaryFolder;
    job.fallbackFolder = options_.fallbackFolder;
    job.primaryParents = options_.primaryParents;
    job.inFallback = inFallback_;
    job.failing = failing_;
    // The clock's own reading, not the name's time, which may have been pushed ahead of it.
    job.now = options_.clock();
    job.report = options_.report;
    return job;
}

SnapshotWriter::Outcome SnapshotWriter::Run(Job job) {
    Outcome outcome;
    outcome.inFallback = job.inFallback;
    try {
        Status written = Status::Ok();
        if (!job.inFallback) {
            written = WriteInto(job.primaryFolder, job.primaryParents, job, outcome.path);
            // When both folders fail, the status is the fallback's and inFallback stays false, so
            // the next snapshot tries the primary folder first again. After one success in the
            // fallback, the primary is not tried again in this run.
            if (!written && !job.fallbackFolder.empty()) {
                written = WriteInto(job.fallbackFolder, true, job, outcome.path);
                if (written) {
                    job.report("recovery snapshots cannot be written in " + job.primaryFolder + "; they go to " +
                               job.fallbackFolder + " instead");
                    outcome.inFallback = true;
                }
            }
        } else {
            written = WriteInto(job.fallbackFolder, true, job, outcome.path);
        }
        if (!written) {
            if (!job.failing)
                job.report("a recovery snapshot could not be written in " + written.message() +
                           "; the next change tries again");
            outcome.status = written;
            return outcome;
        }
        // Moved only now because both attempts above read the job's bytes; Finish keeps them for
        // IsNewest to compare with.
        outcome.bytes = std::move(job.bytes);
    } catch (const std::exception& error) {
        if (!job.failing) job.report(std::string("a recovery snapshot could not be written: ") + error.what());
        outcome.status = Status::Error(error.what());
    }
    return outcome;
}

Status SnapshotWriter::Finish(Outcome outcome) {
    failing_ = !outcome.status;
    if (failing_) return outcome.status;
    inFallback_ = outcome.inFallback;
    newest_ = std::move(outcome.bytes);
    newestPath_ = std::move(outcome.path);
    return Status::Ok();
}

}  // namespace quelt::recovery
